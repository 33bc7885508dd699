// Filter, Find and Sort: each expression is compiled once per call and evaluated
// per row.
#include <algorithm>
#include <numeric>

#include "runtime/datawindow/engine.h"

namespace tq5 {

using dw::Row;

namespace {

bool is_true(const Value& v) { return !v.is_null() && v.type() == ValueType::Boolean && v.as_bool(); }

using Handle = std::unique_ptr<Row>;

bool by_ord(const Handle& a, const Handle& b) { return a->ord < b->ord; }

// Where the row of order `ord` now stands in the primary buffer (sorted by ord); 0 if gone.
int64_t position_of(const dw::RowBuffer::Handles& rows, double ord) {
  auto it = std::lower_bound(rows.begin(), rows.end(), ord, [](const Handle& r, double o) { return r->ord < o; });
  if (it == rows.end() || (*it)->ord != ord) return 0;
  return static_cast<int64_t>(it - rows.begin()) + 1;
}

struct SortKey {
  int index = -1;                            // column or compute index
  std::shared_ptr<expr::Program> program;    // an expression key
  bool descending = false;
};

// "a A, b D", "#2 D", "cuenta  D". False with `error` on an unknown key.
bool parse_sort(const DataWindowEngine::Impl& d, std::string_view text, std::vector<SortKey>& keys,
                std::string* error) {
  size_t i = 0;
  while (i <= text.size()) {
    size_t comma = text.find(',', i);
    if (comma == std::string_view::npos) comma = text.size();
    std::string part(text.substr(i, comma - i));
    i = comma + 1;
    auto trim = [](std::string& s) {
      while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
      size_t b = s.find_first_not_of(" \t");
      s = b == std::string::npos ? "" : s.substr(b);
    };
    trim(part);
    if (part.empty()) {
      if (comma == text.size()) break;
      continue;
    }
    SortKey k;
    auto blank = part.find_last_of(" \t");
    if (blank != std::string::npos) {
      std::string dir = dw::lower(part.substr(blank + 1));
      if (dir == "a" || dir == "d") {
        k.descending = dir == "d";
        part = part.substr(0, blank);
        trim(part);
      }
    }
    if (part.size() > 1 && part[0] == '#' && part.find_first_not_of("0123456789", 1) == std::string::npos) {
      int n = std::stoi(part.substr(1));
      if (n < 1 || n > d.ncols()) {
        if (error) *error = "no column " + part;
        return false;
      }
      k.index = n - 1;
    } else if ((k.index = d.any_index(part)) < 0) {
      k.program = d.compile(part, error);
      if (!k.program) return false;
    }
    keys.push_back(std::move(k));
  }
  return true;
}

// Nulls first, then "" before any other text, whatever the direction; the rest by
// compare(), reversed for a descending key.
int compare_keys(const Value& a, const Value& b, bool descending) {
  if (a.is_null() || b.is_null()) return a.is_null() == b.is_null() ? 0 : (a.is_null() ? -1 : 1);
  if (a.type() == ValueType::String && b.type() == ValueType::String) {
    const std::string& x = a.as_string();
    const std::string& y = b.as_string();
    if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
    int c = x.compare(y);  // UTF-8 byte order is code point order
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return descending ? -c : c;
  }
  int c = compare(a, b).value_or(0);
  return descending ? -c : c;
}

}  // namespace

void DataWindowEngine::Impl::apply_filter(bool follow_current) {
  auto& prim = store->primary();
  auto& filt = store->buffer(DWBuffer::Filter);
  double cur_ord = cur_row >= 1 && cur_row <= nrows() ? prim[static_cast<size_t>(cur_row - 1)].ord : -1;
  // Every row is judged before any moves, primary rows first, then the filter buffer.
  filter_pass.clear();
  auto saved = ctx_rows;
  ctx_rows = &prim;
  for (int64_t r = 1; r <= static_cast<int64_t>(prim.size()); ++r)
    filter_pass.push_back(!filter_program || is_true(filter_program->evaluate(*this, r)));
  ctx_rows = &filt;
  for (int64_t r = 1; r <= static_cast<int64_t>(filt.size()); ++r)
    filter_pass.push_back(!filter_program || is_true(filter_program->evaluate(*this, r)));
  ctx_rows = saved;
  // Passing primary rows stay in place; the others go out in order, primary ones first.
  auto& keep = prim.handles();
  auto& rest = filt.handles();
  auto& out = filter_out;
  auto& back = filter_back;
  out.clear();
  back.clear();
  size_t kept = 0;
  const size_t nprim = keep.size();
  for (size_t i = 0; i < nprim; ++i) {
    if (filter_pass[i]) keep[kept++] = std::move(keep[i]);
    else out.push_back(std::move(keep[i]));
  }
  keep.resize(kept);
  for (size_t i = 0; i < rest.size(); ++i) (filter_pass[nprim + i] ? back : out).push_back(std::move(rest[i]));
  // Rows coming back take their places among the kept ones by their order numbers.
  if (!back.empty()) {
    if (!std::is_sorted(back.begin(), back.end(), by_ord)) std::stable_sort(back.begin(), back.end(), by_ord);
    rest.clear();
    rest.reserve(kept + back.size());
    std::merge(std::make_move_iterator(keep.begin()), std::make_move_iterator(keep.end()),
               std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()),
               std::back_inserter(rest), by_ord);
    keep.swap(rest);
  }
  rest.swap(out);  // `out` keeps the old storage for the next filter
  store->touch();
  int64_t pos = cur_ord >= 0 ? position_of(keep, cur_ord) : 0;
  if (!follow_current) return;
  if (pos > 0) {
    cur_row = pos;
  } else if (cur_row != 0 || !prim.empty()) {
    cur_row = -1;  // the current row left: the first row (or none) takes its place
    change_row(prim.empty() ? 0 : 1, false);
  }
}

int DataWindowEngine::Impl::apply_sort(std::string* err) {
  std::vector<SortKey> keys;
  if (!parse_sort(*this, sort_text, keys, err)) return -1;
  auto& prim = store->primary();
  if (keys.empty() || prim.empty()) return 1;
  size_t n = prim.size();
  auto saved = ctx_rows;
  ctx_rows = &prim;
  // Key values per row: column keys are read in place; others are evaluated once.
  std::vector<std::vector<Value>> values(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].index >= 0 && keys[k].index < ncols()) continue;
    values[k].reserve(n);
    for (size_t r = 0; r < n; ++r)
      values[k].push_back(keys[k].program ? keys[k].program->evaluate(*this, static_cast<int64_t>(r) + 1)
                                          : item(static_cast<int64_t>(r) + 1, keys[k].index));
  }
  ctx_rows = saved;
  auto key = [&](size_t k, size_t r) -> const Value& {
    return values[k].empty() ? prim[r].items[static_cast<size_t>(keys[k].index)] : values[k][r];
  };
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (size_t k = 0; k < keys.size(); ++k) {
      int c = compare_keys(key(k, a), key(k, b), keys[k].descending);
      if (c != 0) return c < 0;
    }
    return false;
  });
  int64_t cur_index = cur_row >= 1 && cur_row <= static_cast<int64_t>(n) ? cur_row - 1 : -1;
  auto& handles = prim.handles();
  dw::RowBuffer::Handles sorted;
  sorted.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    sorted.push_back(std::move(handles[order[i]]));
    if (static_cast<int64_t>(order[i]) == cur_index) cur_row = static_cast<int64_t>(i) + 1;
  }
  // Order numbers follow the new order, so that filtered rows come back among them.
  std::vector<double> ords;
  ords.reserve(n);
  for (const auto& r : sorted) ords.push_back(r->ord);
  std::sort(ords.begin(), ords.end());
  for (size_t i = 0; i < n; ++i) sorted[i]->ord = ords[i];
  handles = std::move(sorted);
  store->touch();
  return 1;
}

int DataWindowEngine::SetFilter(std::string_view expression) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  std::string text(expression);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    d.filter_text.clear();
    d.filter_program = nullptr;
    return 1;
  }
  auto program = d.compile(text, &d.error);
  if (!program) return -1;
  d.filter_text = std::move(text);
  d.filter_program = std::move(program);
  return 1;
}

int DataWindowEngine::Filter() {
  if (!d_->loaded()) return -1;
  auto sharers = d_->sharers_current();
  d_->apply_filter();
  Impl::follow_sharers(sharers);
  d_->refresh_graphs();
  return 1;
}

int64_t DataWindowEngine::Find(std::string_view expression, int64_t start, int64_t end) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  auto program = d.compile(expression, &d.error);
  if (!program) return -5;
  int64_t n = d.nrows();
  if (start < 1) start = 1;
  auto saved = d.ctx_rows;
  d.ctx_rows = &d.primary();
  int64_t found = 0;
  if (end >= start) {
    end = std::min(end, n);
    for (int64_t r = start; r <= end && !found; ++r)
      if (is_true(program->evaluate(d, r))) found = r;
  } else {
    start = std::min(start, n);
    for (int64_t r = start; r >= std::max<int64_t>(end, 1) && !found; --r)
      if (is_true(program->evaluate(d, r))) found = r;
  }
  d.ctx_rows = saved;
  return found;
}

int DataWindowEngine::SetSort(std::string_view criteria) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  std::vector<SortKey> keys;
  if (!parse_sort(d, criteria, keys, &d.error)) return -1;
  d.sort_text = std::string(criteria);
  return 1;
}

int DataWindowEngine::Sort() {
  if (!d_->loaded()) return -1;
  auto sharers = d_->sharers_current();
  int rc = d_->apply_sort(&d_->error);
  Impl::follow_sharers(sharers);
  d_->refresh_graphs();
  return rc;
}

}  // namespace tq5
