// Filter, Find and Sort: each expression is compiled once per call and evaluated
// per row.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Once sorted, a buffer's rows lie scattered in memory, and a pass that reads them in
// turn would wait for each row's memory. Asking ahead for the row kRowAhead places on
// (row_at(k) the row at place k of n), and for the first two items of the row half as
// far on (whose own memory was asked for then), lets those waits overlap. Always
// inlined: the compiler takes a call of a function that only prefetches for one that
// does nothing, and drops it.
constexpr size_t kRowAhead = 64;
template <class RowAt>
[[gnu::always_inline]] inline void fetch_ahead(const RowAt& row_at, size_t k, size_t n) {
  if (k + kRowAhead < n) __builtin_prefetch(row_at(k + kRowAhead));
  if (k + kRowAhead / 2 < n) {
    const auto* items = reinterpret_cast<const char*>(row_at(k + kRowAhead / 2)->items.data());
    __builtin_prefetch(items);
    __builtin_prefetch(items + sizeof(Value));
    __builtin_prefetch(items + 2 * sizeof(Value) - 1);
  }
}

// Scattered rows also cost a page walk at nearly every row: their pages are far more than
// the processor keeps translated. A pass whose work for a row does not depend on the
// order visits them region by region instead, so that each region's pages are walked
// once. `order` receives the places 0..n-1 of the rows of `first` and then `second`,
// grouped stably by the 2 MB region each row lies in (coarser regions when the rows
// span very far), in the order of the regions; `counts` is room for the counting.
void by_region(const dw::RowBuffer::Handles& first, const dw::RowBuffer::Handles& second, std::vector<size_t>& order,
               std::vector<size_t>& counts) {
  const size_t n1 = first.size(), n = n1 + second.size();
  order.resize(n);
  if (n == 0) return;
  auto address = [&](size_t i) { return reinterpret_cast<uintptr_t>((i < n1 ? first[i] : second[i - n1]).get()); };
  uintptr_t lo = address(0), hi = lo;
  size_t far = 0;  // rows more than a page away from the row before
  for (size_t i = 1; i < n; ++i) {
    const uintptr_t a = address(i);
    lo = std::min(lo, a);
    hi = std::max(hi, a);
    far += a - address(i - 1) + 4096 > 8192;
  }
  if (far < n / 16) {  // hardly scattered: as they are
    std::iota(order.begin(), order.end(), size_t{0});
    return;
  }
  constexpr size_t kMaxRegions = size_t{1} << 14;
  int shift = 21;
  while (((hi - lo) >> shift) >= kMaxRegions) ++shift;
  counts.assign(((hi - lo) >> shift) + 2, 0);
  for (size_t i = 0; i < n; ++i) ++counts[((address(i) - lo) >> shift) + 1];
  for (size_t r = 1; r < counts.size(); ++r) counts[r] += counts[r - 1];
  for (size_t i = 0; i < n; ++i) order[counts[(address(i) - lo) >> shift]++] = i;
}

// Eight bytes as a number that compares as the bytes do.
uint64_t big_endian_word(const uint8_t* bytes) {
  uint64_t w;
  std::memcpy(&w, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

}  // namespace

void DataWindowEngine::Impl::apply_filter(bool follow_current) {
  auto& prim = store->primary();
  auto& filt = store->buffer(DWBuffer::Filter);
  double cur_ord = cur_row >= 1 && cur_row <= nrows() ? prim[static_cast<size_t>(cur_row - 1)].ord : -1;
  // Every row is judged before any moves: the primary rows, then the filter buffer's,
  // each to its own place of filter_pass, in the order of their memory.
  const size_t nprim = prim.size(), total = nprim + filt.size();
  filter_pass.assign(total, 1);
  // A search of the lookups' shape reads the items straight from the rows.
  const expr::TextSearch* search = filter_program ? filter_program->text_search() : nullptr;
  if (search && search->last_column() >= ncols()) search = nullptr;  // a computed field
  auto saved = ctx_rows;
  if (filter_program) {
    by_region(prim.handles(), filt.handles(), filter_order, filter_counts);
    auto row_at = [&](size_t k) {
      const size_t i = filter_order[k];
      return i < nprim ? &prim[i] : &filt[i - nprim];
    };
    int64_t selected = 0;  // among the rows that pass
    for (size_t k = 0; k < total; ++k) {
      fetch_ahead(row_at, k, total);
      const size_t i = filter_order[k];
      const dw::Row& row = *row_at(k);
      if (search) {
        filter_pass[i] = search->passes(row.items.data(), filter_scratch);
      } else {
        ctx_rows = i < nprim ? &prim : &filt;
        const size_t r = i < nprim ? i : i - nprim;
        filter_pass[i] = is_true(filter_program->evaluate(*this, static_cast<int64_t>(r) + 1));
      }
      selected += filter_pass[i] && row.selected;
    }
    store->set_primary_selected(selected);
  } else {
    int64_t selected = store->primary_selected();
    for (const dw::Row& row : filt) selected += row.selected;
    store->set_primary_selected(selected);
  }
  ctx_rows = saved;
  // Passing primary rows stay in place; the others go out in order, primary ones first.
  auto& keep = prim.handles();
  auto& rest = filt.handles();
  auto& out = filter_out;
  auto& back = filter_back;
  out.clear();
  back.clear();
  size_t kept = 0;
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
  const bool was_sorted = sorted_version == store->version();
  store->touch();
  if (was_sorted && back.empty()) sorted_version = store->version();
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
  const size_t n = prim.size();
  const size_t nkeys = keys.size();
  bool columns_only = true;
  for (const SortKey& k : keys) columns_only = columns_only && k.index >= 0 && k.index < ncols();
  if (columns_only && sorted_by == sort_text && sorted_version == store->version()) return 1;
  auto in_order_now = [&] {
    if (!columns_only) return;
    sorted_by = sort_text;
    sorted_version = store->version();
  };
  auto saved = ctx_rows;
  ctx_rows = &prim;
  // Key values per row: column keys are read in place; others are evaluated once.
  std::vector<std::vector<Value>> values(nkeys);
  for (size_t k = 0; k < nkeys; ++k) {
    if (keys[k].index >= 0 && keys[k].index < ncols()) continue;
    values[k].reserve(n);
    for (size_t r = 0; r < n; ++r)
      values[k].push_back(keys[k].program ? keys[k].program->evaluate(*this, static_cast<int64_t>(r) + 1)
                                          : item(static_cast<int64_t>(r) + 1, keys[k].index));
  }
  ctx_rows = saved;
  auto row_key = [&](size_t r, size_t k) -> const Value& {
    return values[k].empty() ? prim[r].items[static_cast<size_t>(keys[k].index)] : values[k][r];
  };
  // Rows already in order (a lookup sorting what its filter left) stay as they are: one
  // pass over the rows, each compared with the one before it, tells.
  bool in_order = true;
  for (size_t r = 1; r < n && in_order; ++r) {
    fetch_ahead([&](size_t j) { return prim.handles()[j].get(); }, r, n);
    for (size_t k = 0; k < nkeys; ++k) {
      const int c = compare_keys(row_key(r - 1, k), row_key(r, k), keys[k].descending);
      if (c != 0) {
        in_order = c < 0;
        break;
      }
    }
  }
  if (in_order) {
    in_order_now();
    return 1;
  }

  // Each row's keys are read once into an entry that the sort moves. The first two
  // keys travel in the entry, each as two words that compare as unsigned numbers: the
  // kind (null, "", text, other) in the top byte, then a text's first 14 bytes and its
  // length up to 15, both complemented for a descending key. The comparisons go back to
  // the rows (which lie scattered in memory) only for longer texts that tie there, for
  // other values and for further keys.
  constexpr size_t kInline = 2;
  constexpr size_t kPrefix = 14;
  constexpr size_t kAhead = 8;  // rows asked for ahead, so that their reads overlap
  enum : uint8_t { kNull, kEmpty, kText, kOther };
  struct Entry {
    uint64_t words[kInline][2];
    uint32_t row;
  };
  auto& handles = prim.handles();
  // Order numbers stay with the positions, so that filtered rows come back among the
  // rows in their new order. They are read with the places of the items.
  std::vector<double> ords(n);
  std::vector<const Value*> items(n);
  for (size_t r = 0; r < n; ++r) {
    if (r + kAhead < n) {
      __builtin_prefetch(handles[r + kAhead].get());
      __builtin_prefetch(&handles[r + kAhead]->ord);
    }
    ords[r] = handles[r]->ord;
    items[r] = handles[r]->items.data();
  }
  auto key_value = [&](size_t r, size_t k) -> const Value& {
    return values[k].empty() ? items[r][keys[k].index] : values[k][r];
  };
  std::vector<Entry> entries(n);
  // Whether the words alone decide every comparison: no more keys than travel in the
  // entries, and none of them a value other than a text or a text longer than its prefix.
  bool words_decide = nkeys <= kInline;
  for (size_t r = 0; r < n; ++r) {
    for (size_t k = 0; k < kInline && k < nkeys && r + kAhead < n; ++k) {
      if (!values[k].empty()) continue;
      const Value* v = &items[r + kAhead][keys[k].index];  // a value may span two cache lines
      __builtin_prefetch(v);
      __builtin_prefetch(reinterpret_cast<const char*>(v + 1) - 1);
    }
    Entry& e = entries[r];
    e.row = static_cast<uint32_t>(r);
    for (size_t k = 0; k < kInline; ++k) {
      uint8_t bytes[16] = {};
      uint64_t flip = 0;
      if (k < nkeys) {
        const Value& v = key_value(r, k);
        if (v.is_null()) {
          bytes[0] = kNull;
        } else if (v.type() != ValueType::String) {
          bytes[0] = kOther;
          words_decide = false;
        } else if (const std::string& t = v.as_string(); t.empty()) {
          bytes[0] = kEmpty;
        } else {
          bytes[0] = kText;
          std::memcpy(bytes + 1, t.data(), std::min(t.size(), kPrefix));
          bytes[15] = static_cast<uint8_t>(std::min(t.size(), kPrefix + 1));
          if (keys[k].descending) flip = ~uint64_t{0};
          if (t.size() > kPrefix) words_decide = false;
        }
      }
      e.words[k][0] = big_endian_word(bytes) ^ (flip >> 8);  // the kind is never flipped
      e.words[k][1] = big_endian_word(bytes + 8) ^ flip;
    }
  }
  auto less = [&](const Entry& a, const Entry& b) {
    for (size_t k = 0; k < nkeys; ++k) {
      if (k < kInline) {
        const uint64_t a0 = a.words[k][0], b0 = b.words[k][0];
        const uint64_t a1 = a.words[k][1], b1 = b.words[k][1];
        const bool other = a0 >> 56 == kOther || b0 >> 56 == kOther;
        if (!other) {
          if (a0 != b0 || a1 != b1) return a0 != b0 ? a0 < b0 : a1 < b1;
          const uint64_t length = (keys[k].descending ? ~a1 : a1) & 0xFF;
          if (a0 >> 56 != kText || length <= kPrefix) continue;  // equal
        }
      }
      const int c = compare_keys(key_value(a.row, k), key_value(b.row, k), keys[k].descending);
      if (c != 0) return c < 0;
    }
    return false;
  };

  auto by_words = [](const Entry& a, const Entry& b) {
    for (size_t k = 0; k < kInline; ++k) {
      if (a.words[k][0] != b.words[k][0]) return a.words[k][0] < b.words[k][0];
      if (a.words[k][1] != b.words[k][1]) return a.words[k][1] < b.words[k][1];
    }
    return false;
  };
  if (words_decide) {
    std::stable_sort(entries.begin(), entries.end(), by_words);
  } else {
    std::stable_sort(entries.begin(), entries.end(), less);
  }
  int64_t cur_index = cur_row >= 1 && cur_row <= static_cast<int64_t>(n) ? cur_row - 1 : -1;
  if (!std::is_sorted(ords.begin(), ords.end())) std::sort(ords.begin(), ords.end());
  dw::RowBuffer::Handles sorted;
  sorted.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(&handles[entries[i + kAhead].row]->ord, 1);
    const size_t from = entries[i].row;
    sorted.push_back(std::move(handles[from]));
    sorted.back()->ord = ords[i];
    if (static_cast<int64_t>(from) == cur_index) cur_row = static_cast<int64_t>(i) + 1;
  }
  handles = std::move(sorted);
  store->touch();
  in_order_now();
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
  return rc;
}

}  // namespace tq5
