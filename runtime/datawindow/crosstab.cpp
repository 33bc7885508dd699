// The crosstab presentation: row keys, column keys and the sums of their cells, taken
// from the primary rows.
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "runtime/datawindow/engine.h"

namespace tq5 {

namespace {

// The distinct keys of one name, in the order of their first row, with the value
// that first showed each.
struct Keys {
  std::unordered_map<std::string, size_t> index;
  std::vector<std::string> texts;
  std::vector<Value> values;

  size_t add(const Value& v) {
    std::string t = v.is_null() ? std::string() : v.to_display();
    auto [it, added] = index.try_emplace(t, texts.size());
    if (added) {
      texts.push_back(std::move(t));
      values.push_back(v);
    }
    return it->second;
  }
  // The ascending order of the keys: where each key (by first row) now stands.
  std::vector<size_t> ascending() const {
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const Value& x = values[a];
      const Value& y = values[b];
      if (x.is_null() || y.is_null()) return x.is_null() && !y.is_null();
      if (x.type() == ValueType::String && y.type() == ValueType::String) return x.as_string() < y.as_string();
      return compare(x, y).value_or(0) < 0;
    });
    std::vector<size_t> place(order.size());
    for (size_t k = 0; k < order.size(); ++k) place[order[k]] = k;
    return place;
  }
};

}  // namespace

Value CrosstabData::value(std::string_view row, std::string_view column) const {
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r] != row) continue;
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == column) return values[r][c];
  }
  return Value::null(ValueType::Decimal);
}

const CrosstabData* DataWindowEngine::Impl::crosstab_of() const {
  if (!def || !def->crosstab) return nullptr;
  CrosstabData& x = crosstab.data;
  const uint64_t version = store ? store->version() : 0;
  if (crosstab.version == version && version != 0) return &x;
  crosstab.version = version;
  x.row_column = def->crosstab->rows;
  x.column_column = def->crosstab->columns;
  x.value_column = def->crosstab->values;
  x.rows.clear();
  x.columns.clear();
  x.values.clear();
  if (!store) return &x;

  auto saved = ctx_rows;
  ctx_rows = &store->primary();
  const int row_index = any_index(x.row_column), column_index = any_index(x.column_column),
            value_index = any_index(x.value_column);
  Keys rows, columns;
  std::vector<std::vector<std::optional<Decimal>>> sums;  // [row][column], by first row
  size_t width = 0;
  const int64_t n = nrows();
  for (int64_t r = 1; r <= n; ++r) {
    const size_t ri = rows.add(item(r, row_index));
    const size_t ci = columns.add(item(r, column_index));
    if (columns.texts.size() > width) {
      width = columns.texts.size();
      for (auto& line : sums) line.resize(width);
    }
    if (ri == sums.size()) sums.emplace_back(width);
    std::optional<Decimal>& sum = sums[ri][ci];
    if (!sum) sum = Decimal(0);
    const Value v = item(r, value_index);
    if (!v.is_null() && v.is_number()) *sum = *sum + v.as_decimal();
  }
  ctx_rows = saved;

  const std::vector<size_t> row_place = rows.ascending(), column_place = columns.ascending();
  x.rows.resize(rows.texts.size());
  x.columns.resize(columns.texts.size());
  for (size_t k = 0; k < rows.texts.size(); ++k) x.rows[row_place[k]] = std::move(rows.texts[k]);
  for (size_t k = 0; k < columns.texts.size(); ++k) x.columns[column_place[k]] = std::move(columns.texts[k]);
  x.values.assign(x.rows.size(), std::vector<Value>(x.columns.size(), Value::null(ValueType::Decimal)));
  for (size_t r = 0; r < sums.size(); ++r)
    for (size_t c = 0; c < sums[r].size(); ++c)
      if (sums[r][c]) x.values[row_place[r]][column_place[c]] = Value(*sums[r][c]);
  return &x;
}

const CrosstabData* DataWindowEngine::crosstab_data() const { return d_->crosstab_of(); }

}  // namespace tq5
