// The sums that graphs and the crosstab draw, by two keys.
#include "runtime/datawindow/engine.h"

namespace tq5 {

// Gives each distinct display text a position in order of first appearance: 2023, 2022, 2023
// return 0, 1, 0. A null key is filed under the empty text.
size_t Pivot::Keys::add(const Value& key) {
  std::string t = key.is_null() ? std::string() : key.to_display();
  auto [it, added] = index.try_emplace(t, texts.size());
  if (added) {
    texts.push_back(std::move(t));
    values.push_back(key);
  }
  return it->second;
}

void Pivot::add(const Value& line, const Value& column, const Value& value) {
  const size_t l = lines.add(line);
  const size_t c = columns.add(column);
  // A new line key is at most one past the end, so one new row is enough.
  if (l == sums.size()) sums.emplace_back();
  std::vector<std::optional<Decimal>>& row = sums[l];
  if (c >= row.size()) row.resize(columns.texts.size());
  std::optional<Decimal>& sum = row[c];
  // A cell becomes 0 as soon as a row reaches it, even with a null amount; a cell no row reached
  // stays unset and comes out as null.
  if (!sum) sum = Decimal(0);
  if (!value.is_null() && value.is_number()) *sum = *sum + value.as_decimal();
}

std::vector<std::vector<Value>> Pivot::cells() const {
  std::vector<std::vector<Value>> out;
  out.reserve(sums.size());
  for (const auto& row : sums) {
    std::vector<Value> line;
    line.reserve(columns.texts.size());
    for (const auto& sum : row) line.push_back(sum ? Value(*sum) : Value::null(ValueType::Decimal));
    // A row last touched before later columns appeared is shorter than the rest, so it is padded
    // with nulls to make the table rectangular.
    line.resize(columns.texts.size(), Value::null(ValueType::Decimal));
    out.push_back(std::move(line));
  }
  return out;
}

Value pivot_cell(const std::vector<std::string>& lines, const std::vector<std::string>& columns,
                 const std::vector<std::vector<Value>>& values, std::string_view line, std::string_view column) {
  for (size_t l = 0; l < lines.size(); ++l) {
    if (lines[l] != line) continue;
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == column) return values[l][c];
  }
  return Value::null(ValueType::Decimal);
}

}  // namespace tq5
