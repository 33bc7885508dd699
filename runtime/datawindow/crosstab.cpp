// The crosstab presentation: row keys, column keys and the sums of their cells, taken
// from the primary rows.
#include <algorithm>
#include <numeric>

#include "runtime/datawindow/engine.h"

namespace tq5 {

namespace {

// The ascending order of the keys, by the item that first showed each: where each key
// (by first row) now stands.
std::vector<size_t> ascending(const Pivot::Keys& keys) {
  // `order` lists first-row indexes in sorted order and `place` is its inverse: keys 2024, 2025,
  // 10, 2 give order 3, 2, 0, 1 and place 2, 3, 1, 0.
  std::vector<size_t> order(keys.texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Value& x = keys.values[a];
    const Value& y = keys.values[b];
    // A null goes before any value, and two nulls tie, which keeps the ordering strict as the sort
    // requires.
    if (x.is_null() || y.is_null()) return x.is_null() && !y.is_null();
    if (x.type() == ValueType::String && y.type() == ValueType::String) return x.as_string() < y.as_string();
    // Values that do not compare count as equal, so the stable sort leaves them in first-row
    // order.
    return compare(x, y).value_or(0) < 0;
  });
  std::vector<size_t> place(order.size());
  for (size_t k = 0; k < order.size(); ++k) place[order[k]] = k;
  return place;
}

}  // namespace

Value CrosstabData::value(std::string_view row, std::string_view column) const {
  return pivot_cell(rows, columns, values, row, column);
}

// Rebuilds the pivot only when the store's version has moved. The result points to data the engine
// keeps and refills in place, so a later call can change what an earlier pointer shows.
const CrosstabData* DataWindowEngine::Impl::crosstab_of() const {
  if (!def || !def->crosstab) return nullptr;
  CrosstabData& x = crosstab.data;
  const uint64_t version = store ? store->version() : 0;
  // Version 0 also stands for having no store, so it never counts as cached.
  if (crosstab.version == version && version != 0) return &x;
  crosstab.version = version;
  x.row_column = def->crosstab->rows;
  x.column_column = def->crosstab->columns;
  x.value_column = def->crosstab->values;
  x.rows.clear();
  x.columns.clear();
  x.values.clear();
  if (!store) return &x;

  // The caller's row context is put back once the primary rows are read.
  auto saved = ctx_rows;
  ctx_rows = &store->primary();
  const int row_index = any_index(x.row_column), column_index = any_index(x.column_column),
            value_index = any_index(x.value_column);
  Pivot p;  // rows by columns, by first row
  const int64_t n = nrows();
  for (int64_t r = 1; r <= n; ++r) p.add(item(r, row_index), item(r, column_index), item(r, value_index));
  ctx_rows = saved;

  const std::vector<size_t> row_place = ascending(p.lines), column_place = ascending(p.columns);
  std::vector<std::vector<Value>> cells = p.cells();
  const size_t nr = p.lines.texts.size(), nc = p.columns.texts.size();
  x.rows.resize(nr);
  x.columns.resize(nc);
  for (size_t k = 0; k < nr; ++k) x.rows[row_place[k]] = std::move(p.lines.texts[k]);
  for (size_t k = 0; k < nc; ++k) x.columns[column_place[k]] = std::move(p.columns.texts[k]);
  x.values.assign(nr, std::vector<Value>(nc));
  // Cells arrive in first-row order: with March and 2024 seen first, cells[0][0] lands at
  // values[3][2] once the keys are sorted.
  for (size_t r = 0; r < nr; ++r)
    for (size_t c = 0; c < nc; ++c) x.values[row_place[r]][column_place[c]] = std::move(cells[r][c]);
  return &x;
}

const CrosstabData* DataWindowEngine::crosstab_data() const { return d_->crosstab_of(); }

}  // namespace tq5
