// The edit: the text of the current cell apart from its item, the item-changed
// protocol, protection, and moving between cells.
#include <algorithm>

#include "runtime/datawindow/convert.h"
#include "runtime/datawindow/engine.h"
#include "runtime/datawindow/properties.h"

namespace tq5 {

std::string DataWindowEngine::Impl::evaluate(DWObject& o, const std::string& property, int64_t row) {
  auto it = o.props.find(property);
  if (it == o.props.end()) return property == "protect" ? "0" : property == "visible" ? "1" : "?";
  if (!dw::conditional_property(property)) return it->second;
  dw::Conditional c = dw::split_conditional(it->second);
  if (!c.expression) return c.default_value;
  auto& program = o.programs[property];
  if (!program) program = compile(*c.expression, nullptr);
  if (!program) return c.default_value;
  auto saved = ctx_rows;
  ctx_rows = &store->primary();
  Value v = program->evaluate(*this, row);
  ctx_rows = saved;
  if (v.is_null()) return c.default_value;
  if (v.type() == ValueType::Boolean) return v.as_bool() ? "1" : "0";
  return v.to_display();
}

bool DataWindowEngine::Impl::protected_cell(int64_t row, int column) {
  if (column < 1 || column > ncols()) return true;
  std::string p = evaluate(objects[static_cast<size_t>(column)], "protect", row);
  return !(p.empty() || p == "0");
}

namespace {

// Runs the pipeline for the pending edit of the current cell; 1 taken (or nothing
// pending, or dropped by code 2), -1 refused.
int accept_edit(DataWindowEngine::Impl& d) {
  if (!d.edit_pending || d.validating) return 1;
  int64_t row = d.cur_row;
  int col = d.current_col;
  if (row < 1 || row > d.nrows() || col < 1) {
    d.edit_pending = false;
    return 1;
  }
  const auto& cd = d.def->columns[static_cast<size_t>(col - 1)];
  std::string text = d.edit_text;
  auto refuse = [&] {
    if (d.ev().itemerror(row, cd.name, text) == 0)
      d.message("DataWindow Error", "El valor \"" + text + "\" no es válido para la columna " + cd.name + ".");
    return -1;
  };
  auto value = dw::parse_text(text, cd.type);
  if (!value) return refuse();
  const auto& current = d.primary()[static_cast<size_t>(row - 1)].items[static_cast<size_t>(col - 1)];
  if (current == *value) {  // unchanged: nothing to validate
    d.edit_pending = false;
    return 1;
  }
  d.validating = true;
  struct Judged {
    bool& flag;
    ~Judged() { flag = false; }
  } judged{d.validating};
  const long code = d.ev().itemchanged(row, cd.name, text);
  if (code == 1) return refuse();
  if (code == 2) {
    d.load_edit_text();
    return 1;
  }
  dw::Row* r = d.store->row(DWBuffer::Primary, row);
  if (r) d.store->set_item(*r, col - 1, std::move(*value));
  d.edit_pending = false;
  return 1;
}

// Columns in tab order (tab > 0), ties by column number.
std::vector<int> tab_order(const dw::Definition& def) {
  std::vector<int> cols;
  for (size_t i = 0; i < def.columns.size(); ++i)
    if (def.columns[i].tab > 0) cols.push_back(static_cast<int>(i) + 1);
  std::stable_sort(cols.begin(), cols.end(), [&](int a, int b) {
    return def.columns[static_cast<size_t>(a - 1)].tab < def.columns[static_cast<size_t>(b - 1)].tab;
  });
  return cols;
}

}  // namespace

std::string DataWindowEngine::GetText() const { return d_->edit_text; }

int DataWindowEngine::SetText(std::string_view text) {
  if (!d_->loaded() || d_->current_col < 1 || d_->cur_row < 1) return -1;
  d_->edit_text = std::string(text);
  d_->edit_pending = true;
  return 1;
}

int DataWindowEngine::AcceptText() {
  if (!d_->loaded()) return -1;
  return accept_edit(*d_);
}

int DataWindowEngine::type_text(std::string_view text) {
  auto& d = *d_;
  if (!d.loaded() || d.cur_row < 1 || d.cur_row > d.nrows() || d.current_col < 1) return -1;
  if (d.protected_cell(d.cur_row, d.current_col)) return -1;
  d.edit_text = std::string(text);
  d.edit_pending = true;
  return 1;
}

int DataWindowEngine::press_tab() {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  if (accept_edit(d) != 1) return -1;
  auto order = tab_order(*d.def);
  if (order.empty() || d.cur_row < 1) return 1;
  auto pos = std::find(order.begin(), order.end(), d.current_col);
  size_t i = pos == order.end() ? 0 : static_cast<size_t>(pos - order.begin()) + 1;
  int64_t row = d.cur_row;
  // At most one full pass over the rest of this row and the whole next row.
  for (size_t steps = 0; steps < 2 * order.size() + 1; ++steps, ++i) {
    if (i >= order.size()) {
      if (row >= d.nrows()) return 1;  // the last cell: the focus stays
      ++row;
      i = 0;
    }
    if (!d.protected_cell(row, order[i])) {
      if (row != d.cur_row) d.change_row(row, false);
      d.change_column(order[i]);
      return 1;
    }
  }
  return 1;
}

int DataWindowEngine::press_shift_tab() {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  if (accept_edit(d) != 1) return -1;
  auto order = tab_order(*d.def);
  if (order.empty() || d.cur_row < 1) return 1;
  auto pos = std::find(order.begin(), order.end(), d.current_col);
  // From a column outside the tab order, the last column of the row is the previous one.
  int64_t i = pos == order.end() ? static_cast<int64_t>(order.size()) : pos - order.begin();
  int64_t row = d.cur_row;
  const auto last = static_cast<int64_t>(order.size()) - 1;
  for (size_t steps = 0; steps < 2 * order.size() + 1; ++steps) {
    if (--i < 0) {
      if (row <= 1) return 1;  // the first cell: the focus stays
      --row;
      i = last;
    }
    int col = order[static_cast<size_t>(i)];
    if (!d.protected_cell(row, col)) {
      if (row != d.cur_row) d.change_row(row, false);
      d.change_column(col);
      return 1;
    }
  }
  return 1;
}

int DataWindowEngine::press_enter() {
  if (!d_->loaded()) return -1;
  return accept_edit(*d_);
}

int DataWindowEngine::click_cell(int64_t row, std::string_view column) {
  auto& d = *d_;
  int c = d.col_number(column);
  if (!d.loaded() || c == 0 || row < 1 || row > d.nrows()) return -1;
  // A click in the cell being edited keeps its edit as it is (a refused one is not
  // validated again).
  if (row == d.cur_row && c == d.current_col) return 1;
  if (accept_edit(d) != 1) return -1;
  if (row != d.cur_row) d.change_row(row, false);
  d.change_column(c);
  return 1;
}

}  // namespace tq5
