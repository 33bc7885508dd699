// The row layer: the three buffers of a DataWindow, row and item status, and item
// storage with conversion to the column types. Knows nothing of expressions, edits
// or SQL. Rows are 1-based within their buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/datawindow.h"
#include "common/value.h"

namespace tq5::dw {

// What a pass over many rows reads (the items, the selection, the order) comes first,
// so that it mostly shares the row's first cache line.
struct Row {
  std::vector<Value> items;
  DWItemStatus status = DWItemStatus::New;
  bool selected = false;  // set through the engine's SelectRow, which counts primary rows selected
  double ord = 0;  // relative order, so that rows coming back from the filter find their place
  uint64_t id = 0;  // the row's identity for as long as it lives (engines sharing the rows follow it)
  // Both made on the first change only (a row as retrieved holds two null pointers), with
  // one element per item.
  std::unique_ptr<Value[]> original;    // the stored items, kept from the first change of a stored row
  std::unique_ptr<uint8_t[]> modified;  // null while nothing is modified

  bool is_new() const { return status == DWItemStatus::New || status == DWItemStatus::NewModified; }
  bool item_modified(int c) const { return modified && modified[static_cast<size_t>(c)]; }
  // The items as stored: the kept ones once changed, else the items themselves.
  const Value* stored() const { return original ? original.get() : items.data(); }
  // Keeps the items as stored, unless kept already or the row was never stored.
  void keep_original();
  // Every item modified (true) or the flags made, all clear (false), unless made already.
  void make_modified(bool all);
};

// The rows of one buffer, in order. Each row has an allocation of its own, so that Filter
// and Sort move 8-byte handles between buffers instead of rows.
class RowBuffer {
 public:
  using Handles = std::vector<std::unique_ptr<Row>>;

  template <class HandleIt, class R>
  class Iter {
   public:
    explicit Iter(HandleIt it) : it_(it) {}
    R& operator*() const { return **it_; }
    R* operator->() const { return it_->get(); }
    Iter& operator++() { ++it_; return *this; }
    bool operator==(const Iter& o) const { return it_ == o.it_; }

   private:
    HandleIt it_;
  };
  using iterator = Iter<Handles::iterator, Row>;
  using const_iterator = Iter<Handles::const_iterator, const Row>;

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  Row& operator[](size_t i) { return *rows_[i]; }
  const Row& operator[](size_t i) const { return *rows_[i]; }
  iterator begin() { return iterator(rows_.begin()); }
  iterator end() { return iterator(rows_.end()); }
  const_iterator begin() const { return const_iterator(rows_.begin()); }
  const_iterator end() const { return const_iterator(rows_.end()); }
  void push_back(Row r) { rows_.push_back(std::make_unique<Row>(std::move(r))); }
  void clear() { rows_.clear(); }

  // The handles themselves, for moving rows without copying them. Never null.
  Handles& handles() { return rows_; }
  const Handles& handles() const { return rows_; }

 private:
  Handles rows_;
};

class RowStore {
 public:
  explicit RowStore(std::vector<ValueType> types);

  const std::vector<ValueType>& types() const { return types_; }
  int column_count() const { return static_cast<int>(types_.size()); }

  RowBuffer& buffer(DWBuffer b) { return buffers_[static_cast<int>(b)]; }
  const RowBuffer& buffer(DWBuffer b) const { return buffers_[static_cast<int>(b)]; }
  RowBuffer& primary() { return buffer(DWBuffer::Primary); }
  const RowBuffer& primary() const { return buffer(DWBuffer::Primary); }

  // The row, or null when `row` is outside 1..size of the buffer.
  Row* row(DWBuffer b, int64_t row);
  const Row* row(DWBuffer b, int64_t row) const;

  // A row of nulls typed by the columns, status New, with an identity of its own.
  Row blank_row();
  // The same row holding `items`, one of each column's type.
  Row row_of(std::vector<Value> items);
  // A stored row (NotModified) with an identity and an order after every row so far, its
  // items not yet filled: for appending rows as they are read, with append().
  std::unique_ptr<Row> stored_row();
  // Appends the row to the buffer; its number.
  int64_t append(DWBuffer b, std::unique_ptr<Row> r);
  // Inserts before `before` (1-based; 0 or beyond the end appends); the row's number.
  int64_t insert(DWBuffer b, int64_t before, Row r);
  // Takes the row out of its buffer. Precondition: it exists.
  Row take(DWBuffer b, int64_t row);

  // Stores a value (already of the column type) and marks item and row modified.
  void set_item(Row& r, int column, Value v);
  // Status of the whole row (column 0) or of one item (1-based column).
  DWItemStatus item_status(const Row& r, int column) const;
  // Status changes with the rules of the whole row and of single items. false when the
  // column does not exist.
  bool set_status(Row& r, int column, DWItemStatus s);
  // The row as stored now: NotModified, nothing modified.
  static void mark_stored(Row& r);

  void clear();
  void reset_update();  // every primary/filter row stored; delete buffer emptied
  int64_t modified_count() const;

  // Bumped by every change of items or row membership (caches of computed fields).
  // Versions are unique over all stores, so that a cache taken over one store is never
  // taken for one over another (an engine changes stores with ShareData).
  uint64_t version() const { return version_; }
  void touch() { version_ = ++last_version_; }

  // How many rows of the primary buffer are selected: insert, take and clear keep it;
  // SelectRow and the filter, which set the flags or move rows themselves, set it.
  int64_t primary_selected() const { return primary_selected_; }
  void set_primary_selected(int64_t n) { primary_selected_ = n; }

  // A fresh order number after every row so far.
  double next_ord() { return next_ord_ += 1; }
  // An order number for a row placed before primary row `before` (appending when past
  // the end).
  double ord_before(int64_t before);

 private:
  std::vector<ValueType> types_;
  std::vector<Value> blanks_;  // a null of each column's type, the items of a blank row
  RowBuffer buffers_[3];
  static inline uint64_t last_version_ = 0;
  uint64_t version_ = ++last_version_;
  double next_ord_ = 0;
  uint64_t next_id_ = 0;
  int64_t primary_selected_ = 0;
};

}  // namespace tq5::dw
