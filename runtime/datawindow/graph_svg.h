// Drawing a graph object's data as an SVG picture, for a person to look at what the
// headless runtime holds: columns, bars, lines, areas, points or pies by the graph
// type, with the categories, the value axis and a legend of the series.
#pragma once

#include <string>
#include <string_view>

#include "common/datawindow.h"

namespace tq5::dw {

enum class GraphKind { Area, Bar, Column, Line, Pie, Scatter };

// How a graph-type code draws: 1 areas, 2–6 horizontal bars (3, 4 and 6 in depth; 5
// and 6 stacked), 7–11 columns (8, 9 and 11 in depth; 10 and 11 stacked), 12 lines,
// 13 a pie, 14 points, 15 areas in depth, 16 lines in depth, 17 a pie in depth. Any
// other code draws columns.
struct GraphStyle {
  GraphKind kind = GraphKind::Column;
  bool depth = false;
  bool stacked = false;
};
GraphStyle graph_style(int type);
// "columns", "bars 3D", "lines 3D", "stacked columns", ... for a transcript.
std::string graph_style_name(int type);

// The whole SVG document (UTF-8), `width` by `height` pixels.
std::string graph_svg(const GraphData& graph, int width = 880, int height = 500);

}  // namespace tq5::dw
