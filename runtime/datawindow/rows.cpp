/*
 * Moves rows in and out of the buffers and keeps each row's status, its flags of changed items and
 * a copy of the items as last stored. Changes through set_item and set_status make that copy and
 * the flags when first needed; mark_stored, which reset_update runs over the primary and filter
 * rows, drops both. Changes of items or membership call touch(), so that caches keyed on the
 * version go stale. Order numbers place a row between its neighbours and let filtered rows find
 * their way back.
 */
#include "runtime/datawindow/rows.h"

#include <algorithm>

namespace tq5::dw {

Row* RowStore::row(DWBuffer b, int64_t n) {
  auto& v = buffer(b);
  if (n < 1 || n > static_cast<int64_t>(v.size())) return nullptr;
  return &v[static_cast<size_t>(n - 1)];
}

const Row* RowStore::row(DWBuffer b, int64_t n) const {
  const auto& v = buffer(b);
  if (n < 1 || n > static_cast<int64_t>(v.size())) return nullptr;
  return &v[static_cast<size_t>(n - 1)];
}

RowStore::RowStore(std::vector<ValueType> types) : types_(std::move(types)) {
  blanks_.reserve(types_.size());
  for (ValueType t : types_) blanks_.push_back(Value::null(t));
}

Row RowStore::blank_row() { return row_of(blanks_); }

Row RowStore::row_of(std::vector<Value> items) {
  Row r;
  r.items = std::move(items);
  r.id = ++next_id_;
  return r;
}

std::unique_ptr<Row> RowStore::stored_row() {
  auto r = std::make_unique<Row>();
  // Only the room is reserved: the caller pushes one item per column, in column order, before
  // anything indexes the row.
  r->items.reserve(types_.size());
  r->status = DWItemStatus::NotModified;
  r->ord = next_ord();
  r->id = ++next_id_;
  return r;
}

// Has to run before an item is overwritten, since it copies what the items hold at that moment. A
// later change finds the copy made and leaves it, so it still shows the values from before the
// first change.
void Row::keep_original() {
  if (is_new() || original) return;
  original = std::make_unique<Value[]>(items.size());
  std::copy(items.begin(), items.end(), original.get());
}

void Row::make_modified(bool all) {
  if (!modified) modified = std::make_unique<uint8_t[]>(items.size());  // all clear
  if (all) std::fill_n(modified.get(), items.size(), uint8_t{1});
}

// Takes the middle between the two neighbours: before row 2 of orders 1 and 2 it gives 1.5, and
// before that row 1.25. The first row has no lower neighbour, so one is assumed 2 below it and the
// result is the first order less 1.
double RowStore::ord_before(int64_t before) {
  auto& p = primary();
  int64_t n = static_cast<int64_t>(p.size());
  if (before < 1 || before > n) return next_ord();
  double hi = p[static_cast<size_t>(before - 1)].ord;
  double lo = before > 1 ? p[static_cast<size_t>(before - 2)].ord : hi - 2;
  double mid = (lo + hi) / 2;
  if (mid <= lo || mid >= hi) {  // no room left between them: renumber everything
    std::vector<Row*> all;
    for (auto& r : p) all.push_back(&r);
    // Filtered rows are renumbered along with the primary ones, or they would come back in the
    // wrong places.
    for (auto& r : buffer(DWBuffer::Filter)) all.push_back(&r);
    std::stable_sort(all.begin(), all.end(), [](Row* a, Row* b) { return a->ord < b->ord; });
    // The counter ends at the highest number given, so next_ord() still follows every row.
    next_ord_ = 0;
    for (Row* r : all) r->ord = next_ord_ += 4;
    // Neighbours in order now lie at least 4 apart, so the second call finds a middle and goes no
    // deeper.
    return ord_before(before);
  }
  return mid;
}

int64_t RowStore::insert(DWBuffer b, int64_t before, Row r) {
  auto& v = buffer(b).handles();
  if (before < 1 || before > static_cast<int64_t>(v.size())) return append(b, std::make_unique<Row>(std::move(r)));
  touch();
  if (b == DWBuffer::Primary && r.selected) ++primary_selected_;
  v.insert(v.begin() + (before - 1), std::make_unique<Row>(std::move(r)));
  return before;
}

int64_t RowStore::append(DWBuffer b, std::unique_ptr<Row> r) {
  auto& v = buffer(b).handles();
  touch();
  // The flag is read before the handle is moved into the buffer, which leaves `r` null.
  if (b == DWBuffer::Primary && r->selected) ++primary_selected_;
  v.push_back(std::move(r));
  return static_cast<int64_t>(v.size());
}

Row RowStore::take(DWBuffer b, int64_t n) {
  auto& v = buffer(b).handles();
  touch();
  // The contents move out with their id and order number; the emptied allocation goes with the
  // erase.
  Row r = std::move(*v[static_cast<size_t>(n - 1)]);
  if (b == DWBuffer::Primary && r.selected) --primary_selected_;
  v.erase(v.begin() + (n - 1));
  return r;
}

void RowStore::set_item(Row& r, int c, Value v) {
  touch();
  r.keep_original();
  r.make_modified(false);
  r.items[static_cast<size_t>(c)] = std::move(v);
  r.modified[static_cast<size_t>(c)] = 1;
  if (r.status == DWItemStatus::New) r.status = DWItemStatus::NewModified;
  else if (r.status == DWItemStatus::NotModified) r.status = DWItemStatus::DataModified;
}

DWItemStatus RowStore::item_status(const Row& r, int column) const {
  if (column == 0) return r.status;
  return r.item_modified(column - 1) ? DWItemStatus::DataModified : DWItemStatus::NotModified;
}

bool RowStore::set_status(Row& r, int column, DWItemStatus s) {
  if (column < 0 || column > column_count()) return false;
  touch();
  if (column > 0) {  // one item: only modified or not
    size_t c = static_cast<size_t>(column - 1);
    if (s == DWItemStatus::DataModified || s == DWItemStatus::NewModified) {
      r.keep_original();
      r.make_modified(false);
      r.modified[c] = 1;
      r.status = r.is_new() ? DWItemStatus::NewModified : DWItemStatus::DataModified;
    } else if (r.modified) {
      // The row's own status stays: a DataModified row may end up with no item flagged, and then
      // gets no UPDATE.
      r.modified[c] = 0;
    }
    return true;
  }
  switch (s) {
    case DWItemStatus::NotModified:
      // A new row stays new (it is then not inserted); a stored row counts as unchanged.
      r.status = r.is_new() ? DWItemStatus::New : DWItemStatus::NotModified;
      r.modified.reset();
      if (!r.is_new()) r.original.reset();
      break;
    case DWItemStatus::DataModified:
      r.keep_original();
      r.status = r.is_new() ? DWItemStatus::NewModified : DWItemStatus::DataModified;
      break;
    case DWItemStatus::New:
      r.status = DWItemStatus::New;
      r.modified.reset();
      r.original.reset();
      break;
    case DWItemStatus::NewModified:
      r.status = DWItemStatus::NewModified;
      r.original.reset();
      break;
  }
  return true;
}

// With the copy gone, stored() returns the current items, so the next UPDATE or DELETE looks for
// these values. It does not touch the version itself.
void RowStore::mark_stored(Row& r) {
  r.status = DWItemStatus::NotModified;
  r.modified.reset();
  r.original.reset();
}

// The order and identity counters run on, so that rows added later never repeat an earlier id.
void RowStore::clear() {
  for (auto& b : buffers_) b.clear();
  primary_selected_ = 0;
  touch();
}

void RowStore::reset_update() {
  for (auto& r : primary()) mark_stored(r);
  for (auto& r : buffer(DWBuffer::Filter)) mark_stored(r);
  buffer(DWBuffer::Delete).clear();
  touch();
}

// The delete buffer is not counted; Update looks through it separately.
int64_t RowStore::modified_count() const {
  int64_t n = 0;
  for (DWBuffer b : {DWBuffer::Primary, DWBuffer::Filter})
    for (const auto& r : buffer(b))
      n += r.status == DWItemStatus::DataModified || r.status == DWItemStatus::NewModified;
  return n;
}

}  // namespace tq5::dw
