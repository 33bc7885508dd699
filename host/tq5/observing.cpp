// The observing commands: each `show` and the `expect` beside it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/interpreter.h"
#include "host/tq5/interpreter_support.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/graph_svg.h"
#include "runtime/db/fb_transaction.h"

namespace tq5::cmd {
namespace {

// Null equals only null, so a null does not match an empty string. Other values are compared by
// their display text, which lets a value written in a script match one of another type, but also
// means that two spellings of the same number differ.
bool same(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  return a.to_display() == b.to_display();
}

// What `show text` / `expect text` read: a DataWindow's edit text, a control's text.
std::string text_of(Control& ctl) {
  // Has to be asked before the general case, because a DataWindow is a Control too and its text is
  // that of the cell editor.
  if (auto* dw = dynamic_cast<DataWindow*>(&ctl)) return dw->GetText();
  return ctl.Text();
}

}  // namespace

// --- observing -----------------------------------------------------------------------------------

void Interpreter::show_windows(const Command&) {
  Window* active = active_window();
  for (Window* w : live_windows()) {
    // A closed window can still be in the live list, so it is left out here.
    if (w->is_closed()) continue;
    out_ << "[window] " << (w == active ? "* " : "  ") << w->ClassName() << " " << quote(w->Title()) << "\n";
  }
}

void Interpreter::show_messages(const Command&) {
  // Prints the boxes of the whole session and leaves boxes_checked_ alone, so showing them does
  // not change what a later `expect messages` counts.
  for (const auto& b : boxes_) out_ << box_line(b) << "\n";
}

// Prints the DataWindow's own text export, one line per row, with marks for the current and the
// selected rows.
void Interpreter::show_rows(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  int64_t n = dw.RowCount();
  out_ << "[rows] " << c.args[0].text << " (" << dw.DataObject() << "): " << n << (n == 1 ? " row" : " rows") << "\n";
  // The first line of the export holds the column headings, so it is counted as row 0 and the data
  // lines then match the DataWindow's row numbers, which start at 1.
  std::istringstream lines(dw.SaveAsString(SaveAsType::Text));
  std::string line;
  int64_t row = 0;
  while (std::getline(lines, line)) {
    // getline leaves the carriage return of a CRLF line end, which would otherwise end up in the
    // transcript.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::replace(line.begin(), line.end(), '\t', '|');
    // Two characters: ">" for the current row and "*" for a selected one. Row 2, when both, prints
    // as ">*2: " and its values.
    std::string mark =
        row == 0 ? "    " : std::string(dw.GetRow() == row ? ">" : " ") + (dw.IsSelected(row) ? "*" : " ");
    if (row == 0)
      out_ << "  " << mark << "  " << line << "\n";
    else
      out_ << "  " << mark << row << ": " << line << "\n";
    ++row;
  }
}

namespace {

// "dw_1 (d_x)", or "dw_1" for a DataWindow without a DataObject.
std::string dw_label(const std::string& name, const DataWindow& dw) {
  return name + (dw.DataObject().empty() ? "" : " (" + dw.DataObject() + ")");
}

// A table of sums: the header (the label of the row keys, then the column keys), then
// one line per row key with value_at(row, column) for each column key, null as "".
template <class ValueAt>
void write_grid(std::ostream& out, const std::string& corner, const std::vector<std::string>& rows,
                const std::vector<std::string>& columns, ValueAt value_at) {
  std::string header = corner;
  for (const std::string& k : columns) header += "|" + k;
  out << "      " << header << "\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string line = rows[r];
    for (size_t k = 0; k < columns.size(); ++k) {
      // The lambdas passed in spell out a reference as their return type, so the cell is read
      // where it is stored instead of being copied.
      const Value& v = value_at(r, k);
      line += "|" + (v.is_null() ? std::string() : v.to_display());
    }
    out << "  " << line << "\n";
  }
}

}  // namespace

// The graph as a table, categories by series; with a file, also drawn into it.
void Interpreter::show_graph(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  // The data is null when the DataWindow has no graph, which is reported as a script error because
  // there is nothing to print.
  const GraphData* g = dw.graph_data();
  if (!g) throw ScriptError(c.line, dw_label(c.args[0].text, dw) + " has no graph");
  out_ << "[graph] " << c.args[0].text << " " << g->object << ": type " << g->type << " ("
       << dw::graph_style_name(g->type) << "), " << g->categories.size()
       << (g->categories.size() == 1 ? " category, " : " categories, ") << g->series.size() << " series\n";
  // The grid asks by category and then series, but the values are stored by series first, hence
  // the swapped indexes in the lambda. Crosstab values are stored in the grid's own order.
  write_grid(out_, g->category_column, g->categories, g->series,
             [g](size_t k, size_t s) -> const Value& { return g->values[s][k]; });
  // The table is printed in any case; the drawing is made only when the command names a file.
  if (c.args.size() < 2) return;
  const std::string& file = c.args[1].text;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  // A bare file name such as "g.svg" has an empty parent path and needs no folder. An error in
  // creating the folder is not thrown here: it goes into ec, and the write below then fails and is
  // reported.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // An existing file is replaced, and binary mode keeps the line ends as the drawing has them.
  std::ofstream svg(file, std::ios::binary | std::ios::trunc);
  svg << dw::graph_svg(*g);
  // One test for the whole write: a stream that did not open or failed while writing is still in a
  // failed state after flush.
  if (!svg.flush()) throw ScriptError(c.line, "show graph: cannot write " + file);
  out_ << "[graph] drawn into " << quote(file) << "\n";
}

void Interpreter::show_crosstab(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  // As with graphs, null means that the DataWindow is of another kind, and the command stops the
  // script.
  const CrosstabData* x = dw.crosstab_data();
  if (!x) throw ScriptError(c.line, dw_label(c.args[0].text, dw) + " is not a crosstab");
  out_ << "[crosstab] " << c.args[0].text << ": " << x->rows.size() << (x->rows.size() == 1 ? " row (" : " rows (")
       << x->row_column << "), " << x->columns.size() << (x->columns.size() == 1 ? " column (" : " columns (")
       << x->column_column << "), sums of " << x->value_column << "\n";
  write_grid(out_, x->row_column, x->rows, x->columns,
             [x](size_t r, size_t k) -> const Value& { return x->values[r][k]; });
}

// The arguments are control, row and column. The row must already be known to be a number, since
// the parsed result is used without a test; the same holds for the other commands here that take a
// row or a count.
void Interpreter::show_value(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  out_ << "[value] " << c.args[0].text << " " << c.args[1].text << " " << c.args[2].text << " = "
       << shown(dw.GetItemString(*parse_int(c.args[1].text), c.args[2].text)) << "\n";
}

void Interpreter::show_text(const Command& c) {
  // Goes through text_of, as expect_text does, so what is shown is exactly what an expectation is
  // compared with.
  out_ << "[text] " << c.args[0].text << " = " << quote(text_of(control_of(c, c.args[0].text))) << "\n";
}

void Interpreter::show_clipboard(const Command&) { out_ << "[clipboard] " << quote(script::clipboard()) << "\n"; }

// Accepts a text, a title and text, a position and text, or all three. The arguments are copied
// because the position is taken off the front, which leaves one or two whatever the form.
void Interpreter::expect_message(const Command& c) {
  std::vector<Arg> a = c.args;
  // The box by position (1 the first of the session, -1 the last), else the last.
  int64_t position = -1;
  // With two arguments, the first is a position only if it is an unquoted number: 2 "dos" means
  // the second box, while "2" "dos" means a box with the title 2.
  if (a.size() == 3 || (a.size() == 2 && !a[0].quoted && parse_int(a[0].text))) {
    position = *parse_int(a[0].text);
    a.erase(a.begin());
  }
  const std::string& text = a.back().text;
  // The report repeats the position only when it is not -1, the default, so an explicit -1 reads
  // like no position at all.
  std::string wanted = "message " + (position != -1 ? std::to_string(position) + " " : "") +
                       (a.size() == 2 ? quote(a[0].text) + " " : "") + quote(text);
  const int64_t n = static_cast<int64_t>(boxes_.size());
  // With three boxes, 1 gives index 0, -2 gives 3 - 2 = 1 and 9 gives 8, which is out of range.
  // Position 0 gives index 3, just past the end, so it matches no box.
  const int64_t index = position > 0 ? position - 1 : n + position;
  // Checked before the access below; a position without a box is a failed expectation, not a
  // script error.
  if (index < 0 || index >= n) {
    expect(c, false, wanted, n == 0 ? "no message box" : std::to_string(n) + " message boxes");
    return;
  }
  const auto& b = boxes_[static_cast<size_t>(index)];
  // The title counts only when the command gave one.
  bool title_ok = a.size() < 2 || b.title == a[0].text;
  expect(c, title_ok && b.text == text, wanted, quote(b.title) + " " + quote(b.text));
}

void Interpreter::expect_messages(const Command& c) {
  const int64_t want = *parse_int(c.args[0].text);
  // boxes_checked_ is how many boxes earlier expectations have already dealt with, so the
  // difference is what has appeared since.
  const int64_t found = static_cast<int64_t>(boxes_.size() - boxes_checked_);
  expect(c, found == want, std::to_string(want) + " message boxes since the last expect", std::to_string(found));
}

// Passes silently when no box is newer than the last expect. Otherwise it fails and quotes the
// latest box, even if several are new.
void Interpreter::expect_no(const Command& c) {
  if (boxes_.size() == boxes_checked_) return;
  const auto& b = boxes_.back();
  expect(c, false, "no message box since the last expect", quote(b.title) + " " + quote(b.text));
}

void Interpreter::expect_value(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  // The item is read as a string and compared through same(), so a null item matches only a null
  // in the script.
  Value found = dw.GetItemString(*parse_int(c.args[1].text), c.args[2].text);
  Value want = value_of(c.args[3]);
  expect(c, same(found, want), shown(want), shown(found));
}

void Interpreter::expect_rows(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  int64_t want = *parse_int(c.args[1].text);
  expect(c, dw.RowCount() == want, std::to_string(want) + " rows", std::to_string(dw.RowCount()));
}

void Interpreter::expect_text(const Command& c) {
  std::string found = text_of(control_of(c, c.args[0].text));
  expect(c, found == c.args[1].text, quote(c.args[1].text), quote(found));
}

void Interpreter::expect_result(const Command& c) {
  Value want = value_of(c.args[0]);
  // Kept apart from the comparison so that a script in which no window has closed is not mistaken
  // for one whose window returned null.
  if (!any_closed_)
    expect(c, false, "result " + shown(want), "no window closed");
  else
    expect(c, same(last_result_, want), "result " + shown(want), shown(last_result_));
}

void Interpreter::expect_title(const Command& c) {
  std::string found = window_of(c).Title();
  expect(c, found == c.args[0].text, "title " + quote(c.args[0].text), quote(found));
}

// One argument asks whether the current window shows a text; two ask whether a named window is
// open or closed.
void Interpreter::expect_window(const Command& c) {
  if (c.args.size() == 1) {
    std::vector<std::string> lines = window_lines(c);
    // The quotes are part of what is searched, so the whole text has to match: "No" is found at
    // the end of the cb_no line, but "ceptar" is not found in "Aceptar".
    const std::string quoted = quote(c.args[0].text);
    bool seen = false;
    for (const std::string& l : lines) {
      // Each line ends with the quoted text it shows.
      if (l.size() >= quoted.size() && l.compare(l.size() - quoted.size(), quoted.size(), quoted) == 0) seen = true;
    }
    expect(c, seen, "window showing " + quoted, lines.empty() ? "nothing" : lines.front());
    return;
  }
  // Finding the window is what counts as open. Any second word other than "open" is taken as
  // closed.
  bool open = find_window(c.args[0].text) != nullptr;
  bool want = c.args[1].text == "open";
  expect(c, open == want, c.args[0].text + " " + c.args[1].text, open ? "open" : "closed");
}

void Interpreter::expect_clipboard(const Command& c) {
  const std::string& found = script::clipboard();
  expect(c, found == c.args[0].text, "clipboard " + quote(c.args[0].text), quote(found));
}

// --- properties, focus, rows, status ------------------------------------------------------------

namespace {

// Booleans read as "1" and "0", the form in which scripts write the values they expect.
std::string yes_no(bool b) { return b ? "1" : "0"; }

// Properties that every control answers, by name (any case).
std::optional<std::string> control_property(Control& ctl, std::string_view name) {
  std::string n(name);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char outside ASCII can have.
  for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (n == "visible") return yes_no(ctl.Visible());
  if (n == "enabled") return yes_no(ctl.Enabled());
  if (n == "x") return std::to_string(ctl.X());
  if (n == "y") return std::to_string(ctl.Y());
  if (n == "width") return std::to_string(ctl.Width());
  if (n == "height") return std::to_string(ctl.Height());
  if (n == "taborder") return std::to_string(ctl.TabOrder());
  if (n == "text") return text_of(ctl);
  // For a control that is neither a check box nor a radio button this falls through to the end, so
  // asking for it is an unknown property rather than "0". The properties below work the same way
  // for their own kinds.
  if (n == "checked") {
    if (auto* cb = dynamic_cast<CheckBox*>(&ctl)) return yes_no(cb->Checked());
    if (auto* rb = dynamic_cast<RadioButton*>(&ctl)) return yes_no(rb->Checked());
  }
  if (n == "picturename")
    if (auto* pb = dynamic_cast<PictureButton*>(&ctl)) return pb->PictureName();
  if (n == "dataobject")
    if (auto* dw = dynamic_cast<DataWindow*>(&ctl)) return dw->DataObject();
  if (n == "selectedtab")
    if (auto* tab = dynamic_cast<Tab*>(&ctl)) return std::to_string(tab->SelectedTab());
  // Nothing is thrown here; property_of turns the missing value into a script error with the line
  // and the control's name.
  return std::nullopt;
}

// The names carry the final "!", which expect_status adds to the wanted status when the script
// leaves it out.
std::string status_text(DWItemStatus s) {
  switch (s) {
    case DWItemStatus::NotModified:
      return "NotModified!";
    case DWItemStatus::DataModified:
      return "DataModified!";
    case DWItemStatus::New:
      return "New!";
    case DWItemStatus::NewModified:
      return "NewModified!";
  }
  return "";
}

// An empty list reads "none", so the report of an expectation without rows is not blank; rows 1
// and 2 read "1 2".
std::string rows_text(const std::vector<int64_t>& rows) {
  if (rows.empty()) return "none";
  std::string out;
  for (int64_t r : rows) out += (out.empty() ? "" : " ") + std::to_string(r);
  return out;
}

// Each call looks for the next selected row after the one given, and 0 ends the loop. Starting
// from 0 includes row 1, and the result is in ascending order.
std::vector<int64_t> selected_rows(DataWindow& dw) {
  std::vector<int64_t> out;
  for (int64_t r = dw.GetSelectedRow(0); r > 0; r = dw.GetSelectedRow(r)) out.push_back(r);
  return out;
}

}  // namespace

// Tries the most specific reading first: a toolbar button, then a DataWindow's own property, then
// what every control has. A name that none of them takes stops the script. Here row 0 stands for
// no row given.
std::string Interpreter::property_of(const Command& c, const std::string& control, int64_t row,
                                     const std::string& name) const {
  Control& ctl = control_of(c, control);
  if (auto* bar = dynamic_cast<uo_barra_botones*>(&ctl)) {
    // "N.picture", "N.tip", "N.text", "N.event": a toolbar button's.
    size_t dot = name.find('.');
    // For "1.picture" this is 1 and the rest is "picture". A name without a dot or without a
    // leading number, such as "visible", is left for the common properties below.
    std::optional<int64_t> n = parse_int(name.substr(0, dot));
    if (dot != std::string::npos && n) {
      // The number is the button's, not an index; a bar without that button gives null and stops
      // the script.
      const BotonBarra* b = bar->boton(static_cast<int>(*n));
      if (!b) throw ScriptError(c.line, control + " has no button " + std::to_string(*n));
      std::string what = name.substr(dot + 1);
      // Unlike the common control properties, these four are matched in lower case only.
      if (what == "picture") return b->imagen;
      if (what == "tip") return b->ayuda;
      if (what == "text") return b->texto;
      if (what == "event") return b->evento;
      throw ScriptError(c.line, "a toolbar button has picture, tip, text and event, not " + what);
    }
  }
  // A plain name without a row, such as dataobject, skips this branch and is answered by
  // control_property. With a row, even a name without a dot is put to the DataWindow.
  if (auto* dw = dynamic_cast<DataWindow*>(&ctl); dw && (name.find('.') != std::string::npos || row > 0)) {
    require_row(c.line, *dw, row, control);
    // With a row, an expression is worked out for it, so nombre.protect gives "1" on a 'fijo' row.
    // Without one, Describe returns the stored text, expression included. An unknown property
    // comes back as "!" and is not an error.
    return row > 0 ? dw->EvaluateProperty(row, name) : dw->Describe(name);
  }
  if (std::optional<std::string> p = control_property(ctl, name)) return *p;
  throw ScriptError(c.line, "no property " + name + " of " + control);
}

void Interpreter::show_property(const Command& c) {
  const auto& a = c.args;
  // Three arguments are control, row and name; with two there is no row, and 0 says so to
  // property_of.
  const int64_t row = a.size() == 3 ? *parse_int(a[1].text) : 0;
  const std::string& name = a.back().text;
  out_ << "[property] " << a[0].text << (row ? " " + a[1].text : "") << " " << name << " = "
       << quote(property_of(c, a[0].text, row, name)) << "\n";
}

void Interpreter::expect_property(const Command& c) {
  const auto& a = c.args;
  // The wanted value comes last here, so the form with a row has four arguments and the property
  // name is always the one before the last.
  const int64_t row = a.size() == 4 ? *parse_int(a[1].text) : 0;
  const std::string found = property_of(c, a[0].text, row, a[a.size() - 2].text);
  expect(c, found == a.back().text, quote(a.back().text), quote(found));
}

// Searches from the newest opening back, so a window opened twice answers with its latest
// parameters. Case does not matter in the name. The result points into openings_, so it should be
// used before that list changes; null means never opened.
const Interpreter::Opening* Interpreter::last_opening(const std::string& cls) const {
  for (auto it = openings_.rbegin(); it != openings_.rend(); ++it)
    if (iequal(it->cls, cls)) return &*it;
  return nullptr;
}

void Interpreter::show_opened(const Command& c) {
  const std::string& cls = c.args[0].text;
  // Prints the class name as it was recorded, not as typed in the script, and the object only when
  // there is one.
  if (const Opening* o = last_opening(cls))
    out_ << "[opened] " << o->cls << " " << shown(o->text) << (o->object.empty() ? "" : " " + o->object) << "\n";
  else
    out_ << "[opened] " << cls << ": not opened\n";
}

void Interpreter::expect_opened(const Command& c) {
  const std::string& cls = c.args[0].text;
  // Compared through same(), so a null parameter and an empty one are told apart.
  Value want = value_of(c.args[1]);
  if (const Opening* o = last_opening(cls))
    expect(c, same(o->text, want), cls + " opened with " + shown(want), shown(o->text));
  else
    expect(c, false, cls + " opened with " + shown(want), "not opened");
}

namespace {

// "w_x.dw_1 2 cuenta" for a DataWindow cell, "w_x.sle_1" for another control.
std::string focus_text(Control* f) {
  // Having no focus at all is a state that can be shown and reported, so null is accepted.
  if (!f) return "none";
  std::string out = f->path();
  // The row and column are added only when the DataWindow has a current column; otherwise the path
  // stands alone.
  if (auto* dw = dynamic_cast<DataWindow*>(f); dw && dw->GetColumn() > 0)
    out += " " + std::to_string(dw->GetRow()) + " " + dw->GetColumnName();
  return out;
}

}  // namespace

void Interpreter::show_focus(const Command&) { out_ << "[focus] " << focus_text(GetFocus()) << "\n"; }

void Interpreter::expect_focus(const Command& c) {
  Control& want = control_of(c, c.args[0].text);
  Control* f = GetFocus();
  // Compared by address, so a control of the same name in another window does not count as holding
  // the focus.
  bool held = f == &want;
  // The optional second argument is a column. The row is not compared here; `expect row` does
  // that, though a failure does report it.
  if (held && c.args.size() == 2) {
    auto* dw = dynamic_cast<DataWindow*>(f);
    held = dw && dw->GetColumnName() == c.args[1].text;
  }
  expect(c, held, "focus on " + c.args[0].text + (c.args.size() == 2 ? " " + c.args[1].text : ""), focus_text(f));
}

void Interpreter::show_row(const Command& c) {
  out_ << "[row] " << c.args[0].text << " = " << datawindow_of(c, c.args[0].text).GetRow() << "\n";
}

void Interpreter::expect_row(const Command& c) {
  const int64_t found = datawindow_of(c, c.args[0].text).GetRow();
  const int64_t want = *parse_int(c.args[1].text);
  expect(c, found == want, "row " + std::to_string(want), std::to_string(found));
}

void Interpreter::show_selected(const Command& c) {
  out_ << "[selected] " << c.args[0].text << " = " << rows_text(selected_rows(datawindow_of(c, c.args[0].text)))
       << "\n";
}

void Interpreter::expect_selected(const Command& c) {
  std::vector<int64_t> want;
  // The rows found are in ascending order and the lists are compared element by element, so the
  // script has to name them in that order too. With no rows named, the command expects that
  // nothing is selected.
  for (size_t i = 1; i < c.args.size(); ++i) want.push_back(*parse_int(c.args[i].text));
  std::vector<int64_t> found = selected_rows(datawindow_of(c, c.args[0].text));
  expect(c, found == want, "selected " + rows_text(want), rows_text(found));
}

namespace {

// Shared by show and expect; a null column asks for the status of the row as a whole.
std::string status_of(const Command& c, DataWindow& dw, int64_t row, const std::string* column) {
  require_row(c.line, dw, row, dw.name());
  // Describe answers "column" for the type of a column only, so an unknown name, or another kind
  // of object in the definition, stops the script before its status is asked for.
  if (column && dw.Describe(*column + ".type") != "column")
    throw ScriptError(c.line, dw.name() + " has no column " + *column);
  // Column 0 stands for the row itself. After an edit in valor, the row and valor are DataModified
  // while nombre stays NotModified.
  return status_text(column ? dw.GetItemStatus(row, *column) : dw.GetItemStatus(row, 0));
}

}  // namespace

void Interpreter::show_status(const Command& c) {
  const auto& a = c.args;
  DataWindow& dw = datawindow_of(c, a[0].text);
  const int64_t row = *parse_int(a[1].text);
  // Points into the command's own arguments, which last for the whole call.
  const std::string* column = a.size() == 3 ? &a[2].text : nullptr;
  out_ << "[status] " << a[0].text << " " << row << (column ? " " + *column : "") << " = "
       << status_of(c, dw, row, column) << "\n";
}

void Interpreter::expect_status(const Command& c) {
  const auto& a = c.args;
  DataWindow& dw = datawindow_of(c, a[0].text);
  const int64_t row = *parse_int(a[1].text);
  // The wanted status is the last argument, so the form with a column has four arguments, against
  // three in show_status.
  const std::string* column = a.size() == 4 ? &a[2].text : nullptr;
  std::string want = a.back().text;
  // Lets scripts write NotModified or NotModified! for the same status.
  if (!want.ends_with("!")) want += "!";
  const std::string found = status_of(c, dw, row, column);
  expect(c, found == want, want, found);
}

// --- the window as the user sees it ----------------------------------------------------------------

std::vector<std::string> Interpreter::window_lines(const Command& c) const {
  Window& w = window_of(c);
  // The first line is the window itself, so the list is not empty even for a window without
  // controls, and callers can take the front line as its heading.
  std::vector<std::string> lines{w.ClassName() + " " + quote(w.Title())};
  // A std::function, because the lambda calls itself for nested controls and so needs a name it
  // can capture.
  std::function<void(const std::vector<Control*>&)> walk = [&](const std::vector<Control*>& controls) {
    for (Control* ctl : controls) {
      // Skips the control together with all that it contains, since nothing inside a hidden
      // container can be seen.
      if (!ctl->Visible()) continue;
      const std::string off = ctl->Enabled() ? "" : " (disabled)";
      if (auto* bar = dynamic_cast<uo_barra_botones*>(ctl)) {
        // The bar has no line of its own, only one per button, and its inner controls are not
        // walked.
        for (const BotonBarra& b : bar->botones())
          lines.push_back("toolbar " + std::to_string(b.numero) + " " + quote(b.ayuda) + " " + quote(b.texto));
        continue;
      }
      if (auto* tab = dynamic_cast<Tab*>(ctl)) {
        // Only the selected page shows its controls.
        for (TabPage* p : tab->pages())
          lines.push_back("page " + p->name() + (tab->page(tab->SelectedTab()) == p ? " *" : "") + " " +
                          quote(p->Text()));
        // The selected tab may have no page, in which case only the page headings are listed.
        if (TabPage* p = tab->page(tab->SelectedTab())) walk(p->controls());
        continue;
      }
      if (dynamic_cast<StaticText*>(ctl))
        lines.push_back("text " + ctl->name() + off + " " + quote(ctl->Text()));
      else if (dynamic_cast<SingleLineEdit*>(ctl))
        lines.push_back("edit " + ctl->name() + off + " " + quote(ctl->Text()));
      else if (auto* cb = dynamic_cast<CheckBox*>(ctl))
        lines.push_back("check " + ctl->name() + off + (cb->Checked() ? " [x] " : " [ ] ") + quote(ctl->Text()));
      else if (auto* rb = dynamic_cast<RadioButton*>(ctl))
        lines.push_back("radio " + ctl->name() + off + (rb->Checked() ? " (o) " : " ( ) ") + quote(ctl->Text()));
      else if (dynamic_cast<CommandButton*>(ctl) || dynamic_cast<PictureButton*>(ctl))
        lines.push_back("button " + ctl->name() + off + " " + quote(ctl->Text()));
      else if (auto* dw = dynamic_cast<DataWindow*>(ctl))
        lines.push_back("list " + ctl->name() + off + " " + std::to_string(dw->RowCount()) + " rows " +
                        quote(dw->DataObject()));
      // Kinds that got no line above are still walked, so controls inside a plain container are
      // listed. A DataWindow is summed up by its row count and not entered.
      if (!dynamic_cast<DataWindow*>(ctl)) walk(ctl->controls());
    }
  };
  walk(w.controls());
  return lines;
}

void Interpreter::show_window(const Command& c) {
  std::vector<std::string> lines = window_lines(c);
  // The heading takes the tag and the rest is indented below it. Nested controls are not indented
  // further, as window_lines returns a flat list.
  out_ << "[window] " << lines.front() << "\n";
  for (size_t i = 1; i < lines.size(); ++i) out_ << "  " << lines[i] << "\n";
}

// --- the database, read only --------------------------------------------------------------------

std::vector<std::string> Interpreter::query(const Command& c, size_t values_end,
                                            std::vector<std::string>* columns) const {
  // The cast gives null both when nothing is connected and when the transaction is of another
  // class; either way the script stops.
  auto* t = dynamic_cast<db::FbTransaction*>(gnv_transaccion.get());
  if (!t) throw ScriptError(c.line, "sql: no database is connected");
  std::vector<Value> values;
  // Argument 0 is the query; those from 1 up to, but not including, values_end become the bound
  // values in marker order. The limit lets expect_sql keep its last argument, the wanted result,
  // out of them.
  for (size_t i = 1; i < values_end; ++i) values.push_back(value_of(c.args[i]));
  std::vector<std::string> rows;
  std::string error;
  int rc = t->select_read_only(
      c.args[0].text, values,
      [&rows](SqlRow row) {
        std::string line;
        // A row becomes one text with "|" between its fields, such as EMP-DEMO|98765434. A null is
        // written out as "null", so it cannot be confused with an empty string.
        for (size_t i = 0; i < row.size(); ++i)
          line += (i ? "|" : "") + (row[i].is_null() ? "null" : row[i].to_display());
        rows.push_back(std::move(line));
        return true;
      },
      columns, error);
  // A refused or failing query stops the script, with the database's error put on one line to fit
  // the report.
  if (rc < 0) throw ScriptError(c.line, "sql: " + one_line(error));
  return rows;
}

void Interpreter::show_sql(const Command& c) {
  std::vector<std::string> columns;
  // Every argument after the query is a value here, and the column names are asked for as well,
  // for the heading.
  std::vector<std::string> rows = query(c, c.args.size(), &columns);
  out_ << "[sql] " << rows.size() << (rows.size() == 1 ? " row" : " rows") << "\n";
  std::string header;
  for (size_t i = 0; i < columns.size(); ++i) header += (i ? "|" : "") + columns[i];
  // Printed for an empty result too, so the columns can be seen even without rows.
  out_ << "    " << header << "\n";
  for (const std::string& r : rows) out_ << "  " << r << "\n";
}

void Interpreter::expect_sql(const Command& c) {
  // The last argument is the wanted text and must not be bound. Column names are not needed, hence
  // the null.
  std::vector<std::string> rows = query(c, c.args.size() - 1, nullptr);
  std::string found;
  // Line breaks go between rows and not after the last, so two rows are written "a\nb" in a script
  // and a single value needs none. A query without rows gives "".
  for (size_t i = 0; i < rows.size(); ++i) found += (i ? "\n" : "") + rows[i];
  expect(c, found == c.args.back().text, quote(c.args.back().text), quote(found));
}

}  // namespace tq5::cmd
