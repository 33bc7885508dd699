// SVG drawing of a graph object's data. Amounts stay exact in GraphData; only the
// positions on the picture are worked out in floating point.
#include "runtime/datawindow/graph_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "runtime/value/xml_escape.h"

namespace tq5::dw {

namespace {

constexpr const char* kColours[] = {"#2f6fb0", "#d9822b", "#4e9a4a", "#b8403a", "#7b5ea7",
                                    "#8c6d46", "#c9579c", "#6f7f8f", "#b7a33a", "#2aa6a0"};
constexpr size_t kNColours = sizeof kColours / sizeof kColours[0];

// Coordinates are written with one decimal.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// A darker shade of a "#rrggbb" colour, for the sides of what is drawn in depth.
std::string shade(const std::string& colour, double factor) {
  // Skips the '#' and scales each channel, cutting fractions: #2f6fb0 at 0.7 becomes #204d7b. A
  // factor above 1 lightens instead. The clamp to 255 keeps two hex digits a channel, so the text
  // fills out's eight bytes exactly, terminator included.
  unsigned r = 0, g = 0, b = 0;
  std::sscanf(colour.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
  auto f = [&](unsigned c) { return static_cast<unsigned>(std::clamp(c * factor, 0.0, 255.0)); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", f(r), f(g), f(b));
  return out;
}

// The palette repeats: with ten colours, index 10 gets the colour of index 0.
std::string colour(size_t i) { return kColours[i % kNColours]; }

// A cell without a sum is null and is drawn as zero.
double amount(const Value& v) { return v.is_null() ? 0.0 : v.as_double(); }

// A rounded step of about a fifth of the range, and the tick labels' decimals.
double tick_step(double range) {
  // An empty range has no logarithm to take, so it gets a step of 1.
  if (range <= 0) return 1;
  double raw = range / 5;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double f = raw / mag;
  // Rounds up to 1, 2, 5 or 10 times the power of ten: a range of 730 gives raw 146, mag 100, f
  // 1.46, and so a step of 200.
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

std::string tick_label(double v, double step) {
  char b[48];
  // Adding steps up from a negative bound can leave a tiny remainder where zero belongs; anything
  // below a millionth of the step is printed as 0, which also avoids "-0".
  std::snprintf(b, sizeof b, step >= 1 ? "%.0f" : "%.2f", std::abs(v) < step / 1e6 ? 0.0 : v);
  std::string s = b;
  // thousands separators in the whole part
  size_t start = s[0] == '-' ? 1 : 0;
  size_t dot = s.find('.');
  size_t end = dot == std::string::npos ? s.size() : dot;
  // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
  // 1,234,567. Counting from start keeps the sign out, so -123 gets no comma.
  for (size_t i = end; i > start + 3; i -= 3) s.insert(i - 3, ",");
  return s;
}

// Collects SVG elements as text in call order, and later elements cover earlier ones, so callers
// draw from back to front. Only text() escapes its content; colours, path data and `extra` go in
// as given, and `extra` must bring its own leading space.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {}
  void rect(double x, double y, double w, double h, const std::string& fill, const std::string& extra = "") {
    // SVG does not accept negative sizes, so such a rectangle is turned round to start at its
    // other edge.
    if (h < 0) y += h, h = -h;
    if (w < 0) x += w, w = -w;
    out_ << "<rect x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\"" << num(w) << "\" height=\"" << num(h)
         << "\" fill=\"" << fill << "\"" << extra << "/>\n";
  }
  void line(double x1, double y1, double x2, double y2, const std::string& stroke, double width = 1) {
    out_ << "<line x1=\"" << num(x1) << "\" y1=\"" << num(y1) << "\" x2=\"" << num(x2) << "\" y2=\"" << num(y2)
         << "\" stroke=\"" << stroke << "\" stroke-width=\"" << num(width) << "\"/>\n";
  }
  void polygon(const std::vector<std::pair<double, double>>& pts, const std::string& fill,
               const std::string& extra = "") {
    out_ << "<polygon points=\"" << points(pts) << "\" fill=\"" << fill << "\"" << extra << "/>\n";
  }
  void polyline(const std::vector<std::pair<double, double>>& pts, const std::string& stroke, double width) {
    out_ << "<polyline points=\"" << points(pts) << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\""
         << num(width) << "\" stroke-linejoin=\"round\"/>\n";
  }
  void circle(double x, double y, double r, const std::string& fill) {
    out_ << "<circle cx=\"" << num(x) << "\" cy=\"" << num(y) << "\" r=\"" << num(r) << "\" fill=\"" << fill
         << "\"/>\n";
  }
  void path(const std::string& d, const std::string& fill) {
    out_ << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\"#ffffff\" stroke-width=\"1\"/>\n";
  }
  // anchor: start, middle, end
  void text(double x, double y, std::string_view t, const char* anchor = "start", int size = 12,
            const std::string& extra = "") {
    out_ << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-size=\"" << size << "\" text-anchor=\"" << anchor
         << "\"" << extra << ">" << xml_escape(t) << "</text>\n";
  }
  std::string done() const {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w_ << "\" height=\"" << h_ << "\" viewBox=\"0 0 "
      << w_ << " " << h_ << "\" font-family=\"sans-serif\">\n"
      << out_.str() << "</svg>\n";
    return s.str();
  }

 private:
  static std::string points(const std::vector<std::pair<double, double>>& pts) {
    std::string s;
    for (const auto& [x, y] : pts) s += (s.empty() ? "" : " ") + num(x) + "," + num(y);
    return s;
  }
  int w_, h_;
  std::ostringstream out_;
};

// The legend at the right: one swatch and name a line.
void legend(Canvas& c, double x, double y, const std::vector<std::string>& names) {
  // y is the baseline of the first name. Swatch i takes colour(i), so the names must come in the
  // same order the drawing code numbers its colours.
  for (size_t i = 0; i < names.size(); ++i) {
    double ly = y + 22.0 * static_cast<double>(i);
    c.rect(x, ly - 11, 14, 14, colour(i));
    c.text(x + 20, ly, names[i].empty() ? "(sin nombre)" : names[i]);
  }
}

// Draws one pie for each series, side by side, with the categories as slices. Negative amounts
// count as nothing, both in the total and as slices.
void pies(Canvas& c, const GraphData& g, double left, double top, double w, double h, bool depth) {
  const size_t ns = std::max<size_t>(g.series.size(), 1);
  const double cell = w / static_cast<double>(ns);
  // The radius fits the narrower of the pie's cell and the height less room for the name, with a
  // 10 pixel margin and a floor of 10. With w 440, h 334 and two series, the cell is 220 and the
  // radius 100.
  const double r = std::max(10.0, std::min(cell, h - 40) / 2 - 10);
  for (size_t s = 0; s < g.series.size(); ++s) {
    const double cx = left + cell * (static_cast<double>(s) + 0.5), cy = top + 10 + r;
    double total = 0;
    for (const Value& v : g.values[s]) total += std::max(0.0, amount(v));
    c.text(cx, cy + r + (depth ? 34 : 24), g.series[s], "middle", 13);
    // With nothing positive to share out, a grey disc stands in for the slices and the division by
    // total is avoided.
    if (total <= 0) {
      c.circle(cx, cy, r, "#eeeeee");
      continue;
    }
    // Drawn before the slices, so that only the part below the disc shows as its edge.
    if (depth) c.rect(cx - r, cy, 2 * r, 12, "#999999", " rx=\"" + num(r) + "\"");
    // Starts at twelve o'clock; as y grows downwards in SVG, increasing angles run clockwise.
    double angle = -M_PI / 2;
    for (size_t k = 0; k < g.categories.size(); ++k) {
      const double part = std::max(0.0, amount(g.values[s][k])) / total;
      if (part <= 0) continue;
      const double end = angle + part * 2 * M_PI;
      std::string fill = colour(k);
      // An arc whose ends coincide draws nothing, so a slice that is practically the whole pie
      // becomes a circle.
      if (part >= 0.9999) {
        c.circle(cx, cy, r, fill);
      } else {
        // Centre, line to the rim, arc, and back. The large-arc flag is 1 for a slice over half
        // the pie, as the two end points alone would also fit the shorter arc.
        std::string d = "M" + num(cx) + "," + num(cy) + " L" + num(cx + r * std::cos(angle)) + "," +
                        num(cy + r * std::sin(angle)) + " A" + num(r) + "," + num(r) + " 0 " +
                        (end - angle > M_PI ? "1" : "0") + ",1 " + num(cx + r * std::cos(end)) + "," +
                        num(cy + r * std::sin(end)) + " Z";
        c.path(d, fill);
      }
      const double mid = (angle + end) / 2;
      char pct[16];
      std::snprintf(pct, sizeof pct, "%.0f%%", part * 100);
      // Slices under 4% are drawn without a percentage, for lack of room.
      if (part >= 0.04) c.text(cx + r * 0.65 * std::cos(mid), cy + r * 0.65 * std::sin(mid) + 4, pct, "middle", 11,
                               " fill=\"#ffffff\"");
      angle = end;
    }
  }
}

}  // namespace

// Codes without a case of their own, including the 0 read from a missing type, are drawn as plain
// columns.
GraphStyle graph_style(int type) {
  switch (type) {
    case 1: return {GraphKind::Area, false, false};
    case 2: return {GraphKind::Bar, false, false};
    case 3:
    case 4: return {GraphKind::Bar, true, false};
    case 5: return {GraphKind::Bar, false, true};
    case 6: return {GraphKind::Bar, true, true};
    case 8:
    case 9: return {GraphKind::Column, true, false};
    case 10: return {GraphKind::Column, false, true};
    case 11: return {GraphKind::Column, true, true};
    case 12: return {GraphKind::Line, false, false};
    case 13: return {GraphKind::Pie, false, false};
    case 14: return {GraphKind::Scatter, false, false};
    case 15: return {GraphKind::Area, true, false};
    case 16: return {GraphKind::Line, true, false};
    case 17: return {GraphKind::Pie, true, false};
    default: return {GraphKind::Column, false, false};
  }
}

std::string graph_style_name(int type) {
  const GraphStyle s = graph_style(type);
  // Indexed by the value of GraphKind, so this order must follow the order of its enumerators.
  static const char* names[] = {"areas", "bars", "columns", "lines", "pie", "points"};
  std::string out = (s.stacked ? "stacked " : "") + std::string(names[static_cast<int>(s.kind)]);
  return s.depth ? out + " 3D" : out;
}

// Lays out title, legend and plot, and hands pies over early. Other kinds share one value axis:
// the range is found first, then rounded to whole steps, and value_at and slot_start turn amounts
// and categories into positions for grid, labels and shapes.
std::string graph_svg(const GraphData& g, int width, int height) {
  Canvas c(width, height);
  const GraphStyle style = graph_style(g.type);
  c.rect(0, 0, width, height, "#d2d2d2");
  const double top = g.title.empty() ? 20 : 46;
  if (!g.title.empty()) c.text(width / 2.0, 28, g.title, "middle", 16, " font-weight=\"bold\"");
  const double legend_w = 170;
  const double right = width - legend_w - 10;
  const bool pie = style.kind == GraphKind::Pie;
  // Pie slices are coloured by category, the other kinds by series, and the legend has to match.
  legend(c, right + 20, top + 14, pie ? g.categories : g.series);
  // The code below divides by the number of categories and series and takes the first and last
  // point, so neither list may be empty from here on.
  if (g.categories.empty() || g.series.empty()) {
    c.text((right + 60) / 2, height / 2.0, "Sin datos", "middle", 14);
    return c.done();
  }
  if (pie) {
    pies(c, g, 20, top, right - 20, height - top - 20, style.depth);
    return c.done();
  }

  const size_t nc = g.categories.size(), ns = g.series.size();
  // The value range, from zero, of what is drawn (stacked: the sums per category).
  double lo = 0, hi = 0;
  for (size_t k = 0; k < nc; ++k) {
    double pos = 0, neg = 0;
    for (size_t s = 0; s < ns; ++s) {
      double v = amount(g.values[s][k]);
      // Positive and negative amounts stack separately: 30, -10 and 20 in one category reach from
      // -10 to 50, not just to their sum of 40.
      if (style.stacked) (v >= 0 ? pos : neg) += v;
      else lo = std::min(lo, v), hi = std::max(hi, v);
    }
    if (style.stacked) lo = std::min(lo, neg), hi = std::max(hi, pos);
  }
  const double step = tick_step(hi - lo);
  // Widens the range to whole steps: -10 to 50 gives a step of 20 and an axis from -20 to 60.
  lo = std::floor(lo / step) * step;
  hi = std::ceil(hi / step) * step;
  // When every amount is zero both ends are 0; one step of height keeps value_at from dividing by
  // zero.
  if (hi <= lo) hi = lo + step;

  const bool horizontal = style.kind == GraphKind::Bar;
  const double depth = style.depth ? 10 : 0;
  const double left = horizontal ? 110 : 90, bottom = height - (horizontal ? 40 : 70);
  // Depth shifts faces up and to the right, so the plot gives up that much at its top and right
  // edges.
  const double plot_top = top + depth, plot_right = right - depth;
  // Where a value lies along the value axis, and the category slots along the other.
  auto value_at = [&](double v) {
    // Bars grow rightwards from left; otherwise larger values lie higher, at a smaller y. With
    // bottom 330, plot_top 46 and an axis from -20 to 60, the value 20 is halfway, at 188.
    return horizontal ? left + (v - lo) / (hi - lo) * (plot_right - left)
                      : bottom - (v - lo) / (hi - lo) * (bottom - plot_top);
  };
  const double span = horizontal ? bottom - plot_top : plot_right - left;
  const double slot = span / static_cast<double>(nc);
  auto slot_start = [&](size_t k) {
    return horizontal ? plot_top + slot * static_cast<double>(k) : left + slot * static_cast<double>(k);
  };

  // Grid and value axis.
  for (double v = lo; v <= hi + step / 2; v += step) {
    // The loop's half step of slack keeps the top line even when repeated addition drifts slightly
    // past hi.
    double p = value_at(v);
    if (horizontal) {
      c.line(p, plot_top, p, bottom, "#b4b4b4");
      c.text(p, bottom + 18, tick_label(v, step), "middle", 11);
    } else {
      c.line(left, p, plot_right, p, "#b4b4b4");
      c.text(left - 8, p + 4, tick_label(v, step), "end", 11);
    }
  }
  // The range starts from zero and only widens, so this line lies within the plot. It is drawn
  // after the grid to cover the grid line there.
  const double zero = value_at(0);
  if (horizontal) c.line(zero, plot_top, zero, bottom, "#404040", 1.5);
  else c.line(left, zero, plot_right, zero, "#404040", 1.5);
  // Category labels.
  for (size_t k = 0; k < nc; ++k) {
    double mid = slot_start(k) + slot / 2;
    if (horizontal) {
      c.text(left - 8, mid + 4, g.categories[k], "end", 11);
    } else if (nc > 8) {
      // More than eight labels are slanted to avoid running into each other. The rotation is about
      // the label's own anchor, its end, which thus stays under the middle of the slot.
      c.text(mid, bottom + 16, g.categories[k], "end", 11,
             " transform=\"rotate(-35 " + num(mid) + " " + num(bottom + 16) + ")\"");
    } else {
      c.text(mid, bottom + 18, g.categories[k], "middle", 12);
    }
  }

  if (style.kind == GraphKind::Column || style.kind == GraphKind::Bar) {
    // Columns take three quarters of the slot. Unstacked series split that width, while stacked
    // ones use it whole; the 0.92 below leaves a small gap between neighbours.
    const double group = slot * 0.75;
    const double thick = style.stacked ? group : group / static_cast<double>(ns);
    for (size_t k = 0; k < nc; ++k) {
      double pos = 0, neg = 0;
      for (size_t s = 0; s < ns; ++s) {
        const double v = amount(g.values[s][k]);
        double from = 0, to = v;
        if (style.stacked) {
          // base refers to the running end on the amount's own side of zero, and is moved on after
          // use: 30, -10 and 20 span 0 to 30, 0 to -10 and 30 to 50.
          double& base = v >= 0 ? pos : neg;
          from = base, to = base + v, base = to;
        }
        // Half of the unused quarter goes before the group, which centres it in its slot.
        const double at = slot_start(k) + (slot - group) / 2 + (style.stacked ? 0 : thick * static_cast<double>(s));
        const double a = value_at(from), b = value_at(to);
        const std::string fill = colour(s);
        if (horizontal) {
          // A negative amount ends left of where it starts, hence the smaller end and the absolute
          // length.
          c.rect(std::min(a, b), at, std::abs(b - a), thick * 0.92, fill);
          if (depth > 0) {
            double x2 = std::max(a, b);
            // The lighter top face and the darker right end are added after the front, each
            // joining a front edge to the same edge moved right and up by depth.
            c.polygon({{std::min(a, b), at}, {std::min(a, b) + depth, at - depth}, {x2 + depth, at - depth}, {x2, at}},
                      shade(fill, 1.25));
            c.polygon({{x2, at}, {x2 + depth, at - depth}, {x2 + depth, at + thick * 0.92 - depth}, {x2, at + thick * 0.92}},
                      shade(fill, 0.7));
          }
        } else {
          const double w = thick * 0.92;
          c.rect(at, std::min(a, b), w, std::abs(b - a), fill);
          if (depth > 0) {
            // y1 is the upper edge on the picture, whichever sign the amount has, so the light
            // face sits on top of negative columns too.
            double y1 = std::min(a, b), y2 = std::max(a, b);
            c.polygon({{at, y1}, {at + depth, y1 - depth}, {at + w + depth, y1 - depth}, {at + w, y1}}, shade(fill, 1.25));
            c.polygon({{at + w, y1}, {at + w + depth, y1 - depth}, {at + w + depth, y2 - depth}, {at + w, y2}},
                      shade(fill, 0.7));
          }
        }
      }
    }
    return c.done();
  }

  // Lines, areas and points: one point a category, at the middle of its slot. Areas
  // are drawn from the last series to the first, so that the first is in front; in
  // depth each series lies one step further back than the one before it.
  for (size_t i = 0; i < ns; ++i) {
    // With three areas the order is 2, 1, 0. Colours and values go by s, not by i, so they still
    // agree with the legend.
    const size_t s = style.kind == GraphKind::Area ? ns - 1 - i : i;
    // In depth, series 2 is moved 20 pixels right and 20 up, and series 0 stays in place.
    const double back = style.kind == GraphKind::Area && style.depth ? depth * static_cast<double>(s) : 0;
    std::vector<std::pair<double, double>> pts;
    for (size_t k = 0; k < nc; ++k)
      pts.emplace_back(slot_start(k) + slot / 2 + back, value_at(amount(g.values[s][k])) - back);
    const std::string fill = colour(s);
    if (style.kind == GraphKind::Area) {
      std::vector<std::pair<double, double>> poly = pts;
      // Closes the outline along the zero line, moved back with the series, so that negative
      // amounts fill downwards from it.
      poly.emplace_back(pts.back().first, zero - back);
      poly.emplace_back(pts.front().first, zero - back);
      c.polygon(poly, fill, " fill-opacity=\"0.8\" stroke=\"" + shade(fill, 0.7) + "\"");
    } else if (style.kind == GraphKind::Line) {
      if (style.depth) {
        std::vector<std::pair<double, double>> ribbon;
        // The ribbon runs forward along the shifted points and then back along the originals,
        // forming one closed outline. It is drawn before the line, which stays visible on its
        // front edge.
        for (auto [x, y] : pts) ribbon.emplace_back(x + 6, y - 6);
        for (size_t k = pts.size(); k-- > 0;) ribbon.push_back(pts[k]);
        c.polygon(ribbon, shade(fill, 0.75));
      }
      c.polyline(pts, fill, 3);
      for (auto [x, y] : pts) c.circle(x, y, 3.5, fill);
    } else {
      for (auto [x, y] : pts) c.circle(x, y, 5, fill);
    }
  }
  return c.done();
}

}  // namespace tq5::dw
