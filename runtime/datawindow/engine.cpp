// Definitions, rows, items, statuses, current row and selection of the engine.
#include "runtime/datawindow/engine.h"

#include <algorithm>

#include "runtime/datawindow/convert.h"

namespace tq5 {

using dw::Row;

// --- RowContext over the rows --------------------------------------------------------

int DataWindowEngine::Impl::column_index(std::string_view name) const { return any_index(name); }

// Expressions see columns and computed fields as one 0-based range, columns first. With 3 columns,
// index 2 is the last column and index 4 is computes[1].
ValueType DataWindowEngine::Impl::column_type(int column) const {
  if (column < ncols()) return def->columns[static_cast<size_t>(column)].type;
  return computes[static_cast<size_t>(column - ncols())].type;
}

// Supplies an expression with a value from whichever buffer ctx_rows points to. Rows count from 1
// and columns from 0. A row outside the buffer yields a null of the column's type, so an
// expression may look past either end.
Value DataWindowEngine::Impl::item(int64_t row, int column) const {
  if (column >= ncols()) return compute_value(column - ncols(), row);
  const auto& rows = *ctx_rows;
  if (row < 1 || row > static_cast<int64_t>(rows.size())) return Value::null(column_type(column));
  return rows[static_cast<size_t>(row - 1)].items[static_cast<size_t>(column)];
}

// The counterpart of item that avoids a copy. The pointer goes straight into the row's storage, so
// it must not be kept across a change to the rows. A null pointer means a computed field or a row
// out of range.
const Value* DataWindowEngine::Impl::item_ptr(int64_t row, int column) const {
  if (column >= ncols()) return nullptr;  // computed: evaluated, not stored
  const auto& rows = *ctx_rows;
  if (row < 1 || row > static_cast<int64_t>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(row - 1)].items[static_cast<size_t>(column)];
}

// Counts the buffer being evaluated, which is not necessarily the primary one; nrows is what the
// public methods use.
int64_t DataWindowEngine::Impl::row_count() const { return static_cast<int64_t>(ctx_rows->size()); }

bool DataWindowEngine::Impl::is_row_new(int64_t row) const {
  if (row < 1 || row > static_cast<int64_t>(ctx_rows->size())) return false;
  return (*ctx_rows)[static_cast<size_t>(row - 1)].is_new();
}

// A row that is new but untouched does not count as modified: only DataModified and NewModified
// do.
bool DataWindowEngine::Impl::is_row_modified(int64_t row) const {
  if (row < 1 || row > static_cast<int64_t>(ctx_rows->size())) return false;
  auto s = (*ctx_rows)[static_cast<size_t>(row - 1)].status;
  return s == DWItemStatus::DataModified || s == DWItemStatus::NewModified;
}

// Evaluates a computed field, with c counting from 0 within computes. A field without a program
// gives a null of its declared type.
Value DataWindowEngine::Impl::compute_value(int c, int64_t row) const {
  const Compute& cp = computes[static_cast<size_t>(c)];
  if (!cp.program) return Value::null(cp.type);
  if (cp.aggregate) {
    // The same value on every row, over the primary rows, kept until the rows change.
    if (cp.version != store->version()) {
      auto saved = ctx_rows;
      // The cached value is shared by later reads, so it must come from the primary rows even when
      // the caller is evaluating over another buffer. The caller's pointer is put back afterwards.
      ctx_rows = &store->primary();
      cp.cache = cp.program->evaluate(*this, row);
      ctx_rows = saved;
      cp.version = store->version();
    }
    return cp.cache;
  }
  return cp.program->evaluate(*this, row);
}

// Turns column_index's 0-based result into a column number from 1, so that -1 for an unknown name
// becomes 0. Computed fields are not found here, which keeps them out of the calls that write
// items or move the focus.
int DataWindowEngine::Impl::col_number(std::string_view name) const {
  return def ? def->column_index(name) + 1 : 0;
}

// Unlike col_number this is 0-based, includes computed fields after the columns, and gives -1 when
// nothing matches.
int DataWindowEngine::Impl::any_index(std::string_view name) const { return def ? def->field_index(name) : -1; }

// Reads an item or computed field by its any_index position from a given buffer. An unknown index
// gives a default Value; a known field on a missing row gives a null of that field's type.
Value DataWindowEngine::Impl::read(int64_t row, int index, DWBuffer buffer) const {
  if (!def || index < 0) return Value();
  if (index >= ncols()) {
    // Computed fields have values on primary rows only; for other buffers they read as null.
    if (buffer != DWBuffer::Primary || row < 1 || row > nrows()) return Value::null(column_type(index));
    auto saved = ctx_rows;
    ctx_rows = &store->primary();
    Value v = compute_value(index - ncols(), row);
    ctx_rows = saved;
    return v;
  }
  const Row* r = store->row(buffer, row);
  if (!r) return Value::null(column_type(index));
  return r->items[static_cast<size_t>(index)];
}

// The pointer leads into the objects vector and holds until build_objects runs again, that is,
// until another definition is loaded.
DWObject* DataWindowEngine::Impl::object(std::string_view name) {
  auto it = object_index.find(dw::lower(name));
  return it == object_index.end() ? nullptr : &objects[static_cast<size_t>(it->second)];
}

// The compiler gets this engine as its context, so ctx_rows must point at real rows meanwhile; a
// store has to exist before the call. Failure returns null, and err, which may be null, then
// receives a non-empty text.
std::shared_ptr<expr::Program> DataWindowEngine::Impl::compile(std::string_view text, std::string* err) const {
  auto saved = ctx_rows;
  ctx_rows = &store->primary();
  auto r = expr::compile(text, *this);
  ctx_rows = saved;
  if (!r.program) {
    if (err) *err = r.error.empty() ? "invalid expression" : r.error;
    return nullptr;
  }
  return std::shared_ptr<expr::Program>(std::move(r.program));
}

// --- definition ------------------------------------------------------------------------

void DataWindowEngine::Impl::build_objects() {
  // The order built here is relied on elsewhere: the datawindow object is at 0 and the columns
  // follow, so column number c is objects[c]. protected_cell and new_row index that way, and
  // nothing may be inserted before the columns.
  objects.clear();
  object_index.clear();
  initial_values_stale = true;
  auto add = [&](DWObject o) {
    // When two objects have the same name in any case, the later one takes over the name; the
    // earlier stays in the vector, reachable by position only.
    object_index[dw::lower(o.name)] = static_cast<int>(objects.size());
    objects.push_back(std::move(o));
  };
  // The properties are copied out of the definition. The registry hands the same const Definition
  // to several engines, so a Modify has to change this engine's copy alone.
  DWObject d{DWObject::Kind::DataWindow, "datawindow", "datawindow", -1, def->datawindow, {}};
  add(std::move(d));
  for (size_t i = 0; i < def->columns.size(); ++i) {
    const auto& c = def->columns[i];
    DWObject o{DWObject::Kind::Column, c.name, "column", static_cast<int>(i), c.props, {}};
    // The definition keeps the initial value apart from props. Copying it in lets Describe, Modify
    // and new_row work on a single entry.
    if (c.initial) o.props["initial"] = *c.initial;
    add(std::move(o));
  }
  for (size_t i = 0; i < def->computes.size(); ++i) {
    const auto& c = def->computes[i];
    DWObject o{DWObject::Kind::Compute, c.name, "compute", static_cast<int>(i), c.props, {}};
    o.props["expression"] = c.expression;
    add(std::move(o));
  }
  // Display objects belong to no column or computed field, hence the index -1.
  for (const auto& ob : def->objects) add(DWObject{DWObject::Kind::Display, ob.name, ob.kind, -1, ob.props, {}});
}

// Switches the engine to the named definition with an empty store. Returns 1, or -1 with error set
// and the previous definition, rows and computed fields still in place.
int DataWindowEngine::Impl::load(std::string_view name) {
  std::string err;
  auto d = dw::DefinitionRegistry::global().find(name, &err);
  if (!d) {
    error = err;
    return -1;
  }
  // Kept for the rollback below. Compiling reads def, store and computes through this object, so
  // the new ones have to be installed before it is known whether they work.
  auto old_def = def;
  auto old_store = store;
  def = d;
  std::vector<ValueType> types;
  for (const auto& c : d->columns) types.push_back(c.type);
  store = std::make_shared<dw::RowStore>(types);
  ctx_rows = &store->primary();
  auto old_computes = computes;
  computes.assign(d->computes.size(), Compute{});
  // All the types are set before the first compile, because an expression may name a computed
  // field that comes later in the list and column_type must already answer for it.
  for (size_t i = 0; i < d->computes.size(); ++i) computes[i].type = d->computes[i].type;
  for (size_t i = 0; i < d->computes.size(); ++i) {
    auto& cp = computes[i];
    cp.program = compile(d->computes[i].expression, &err);
    if (!cp.program) {
      error = d->file + ": computes." + d->computes[i].name + ": " + err;
      def = old_def;
      store = old_store;
      computes = std::move(old_computes);
      // Restoring the store is not enough: ctx_rows still points into the rejected one. On a first
      // load there is no earlier store, and it goes back to null.
      ctx_rows = store ? &store->primary() : nullptr;
      return -1;
    }
    cp.aggregate = cp.program->uses_aggregates();
  }
  // Nothing from here on can fail, so state tied to the old definition is discarded only now.
  dataobject = d->name;
  expanded.clear();
  graphs.clear();
  crosstab = CrosstabCache();
  retrieve_args.clear();
  build_objects();
  // Destroys the drop-down engines, so pointers obtained from GetChild must not be used after a
  // load.
  children.clear();
  // The transaction does not carry over; SetTransObject has to be called again after each
  // successful load.
  trans = nullptr;
  cur_row = 0;
  current_col = 0;
  // Takes the first column by number with a tab above 0, not the one with the lowest tab: tabs 0,
  // 20, 10 select column 2. If no column has one, the next line falls back to column 1.
  for (int c = 1; c <= ncols() && current_col == 0; ++c)
    if (def->columns[static_cast<size_t>(c - 1)].tab > 0) current_col = c;
  if (current_col == 0 && ncols() > 0) current_col = 1;
  edit_text.clear();
  edit_pending = false;
  filter_text = def->filter;
  filter_program = nullptr;
  // A filter that does not compile leaves the program null without failing the load; the text
  // stays in filter_text.
  if (!filter_text.empty()) filter_program = compile(filter_text, nullptr);
  sort_text = def->sort;
  first_row = 1;
  error.clear();
  return 1;
}

dw::Row DataWindowEngine::Impl::new_row() {
  // Parsing the initial texts for each inserted row would be repeated work, so the parsed values
  // are kept until build_objects or Modify marks them stale.
  if (initial_values_stale) {
    initial_values.assign(static_cast<size_t>(ncols()), std::nullopt);
    for (int c = 0; c < ncols(); ++c) {
      // The offset of 1 skips the datawindow object at position 0.
      const DWObject& o = objects[static_cast<size_t>(c + 1)];
      auto it = o.props.find("initial");
      if (it != o.props.end())
        initial_values[static_cast<size_t>(c)] = dw::parse_text(it->second, def->columns[static_cast<size_t>(c)].type);
    }
    initial_values_stale = false;
  }
  Row r = store->blank_row();
  for (size_t c = 0; c < initial_values.size(); ++c) {
    // A column with no initial value, or one whose text does not parse as its type, keeps what
    // blank_row gave it.
    if (initial_values[c]) r.items[c] = *initial_values[c];
  }
  return r;
}

// --- current row and events ---------------------------------------------------------------

void DataWindowEngine::Impl::load_edit_text() {
  // Replaces the edit text with the current item's, or with nothing when there is no current cell;
  // cur_row may be 0 or -1 here. Typed text that was not accepted is lost, since the pending flag
  // is cleared too.
  edit_text = (cur_row >= 1 && cur_row <= nrows() && current_col > 0)
                  ? dw::display_text(primary()[static_cast<size_t>(cur_row - 1)].items[static_cast<size_t>(current_col - 1)])
                  : std::string();
  edit_pending = false;
}

void DataWindowEngine::Impl::scroll_into_view(int64_t row) {
  if (row < 1) return;
  // Moves the page only as far as needed. With 10 rows per page and row 1 on top, going to row 15
  // makes row 6 the first, showing 6 to 15; going back to row 3 then puts row 3 on top.
  if (row < first_row) first_row = row;
  else if (row >= first_row + rows_per_page) first_row = row - rows_per_page + 1;
}

// Makes a row current and raises the focus events. Position, edit text and scrolling are updated
// before the events, so a handler sees the new state. force_event raises rowfocuschanged even when
// the row number is the same; callers whose row was replaced under the same number set cur_row to
// -1 first instead.
void DataWindowEngine::Impl::change_row(int64_t row, bool force_event) {
  bool changed = row != cur_row;
  cur_row = row;
  // Staying on the same cell keeps what the user has typed there.
  if (changed) load_edit_text();
  scroll_into_view(row);
  if (changed || force_event) {
    ev().rowfocuschanged(row);
    // Row 0, reached when the rows run out, raises rowfocuschanged but has no cell to report.
    if (changed && current_col > 0 && row > 0)
      ev().itemfocuschanged(row, def->columns[static_cast<size_t>(current_col - 1)].name);
  }
}

// The column must lie between 1 and ncols, as it indexes the definition unchecked; callers verify
// that. Selecting the current column again keeps the typed text and raises nothing.
void DataWindowEngine::Impl::change_column(int column) {
  bool changed = column != current_col;
  current_col = column;
  if (changed) load_edit_text();
  if (changed) ev().itemfocuschanged(cur_row, def->columns[static_cast<size_t>(column - 1)].name);
}

void DataWindowEngine::Impl::after_rows_changed() {
  int64_t n = nrows();
  // Keeps the current row inside the rows: with row 8 current and 5 left it becomes 5, and with
  // none left it becomes 0. If there was no current row and rows have appeared, row 1 is taken.
  if (cur_row > n) change_row(n, false);
  else if (cur_row == 0 && n > 0) change_row(1, false);
}

// Records the current row of the other engines on the same store, by row id because positions
// shift. It has to run before the rows change; follow_sharers uses the result afterwards.
std::vector<DataWindowEngine::Impl::SharerRow> DataWindowEngine::Impl::sharers_current() const {
  std::vector<SharerRow> out;
  // Secondaries are listed only at the primary, so a secondary goes through it to find the others.
  DataWindowEngine* primary = share_primary ? share_primary : self;
  const auto& secondaries = primary->impl().share_secondaries;
  if (secondaries.empty()) return out;
  auto add = [&](DataWindowEngine* e) {
    if (e == self) return;
    const Impl& o = e->impl();
    const dw::Row* r = o.store ? o.store->row(DWBuffer::Primary, o.cur_row) : nullptr;
    // Id 0 records that the engine had no current row, and follow_sharers does not search for it.
    out.push_back({e, r ? r->id : 0});
  };
  add(primary);
  for (auto* e : secondaries) add(e);
  return out;
}

// Puts each recorded engine back on its row after a change made through another engine. A row that
// merely moved is followed silently; if it is gone, the engine goes to row 1 with events, or to
// row 0 without events when no rows are left.
void DataWindowEngine::Impl::follow_sharers(const std::vector<SharerRow>& sharers) {
  for (const auto& s : sharers) {
    Impl& o = s.engine->impl();
    const auto& rows = o.primary();
    int64_t pos = 0;
    if (s.row_id != 0)
      for (size_t i = 0; i < rows.size() && pos == 0; ++i)
        if (rows[i].id == s.row_id) pos = static_cast<int64_t>(i) + 1;
    if (pos > 0) {
      o.cur_row = pos;  // the same row: no event
    } else if (rows.empty()) {
      o.cur_row = 0;
      o.first_row = 1;
      o.load_edit_text();
    } else {
      // Makes change_row see a change even if the engine was already on row 1, since that number
      // now stands for a different row.
      o.cur_row = -1;
      o.change_row(1, false);
    }
  }
}

// The text is both recorded in messages and passed to the event handler.
void DataWindowEngine::Impl::message(const std::string& title, const std::string& text) {
  messages.push_back(text);
  ev().default_message(title, text);
}

void DataWindowEngine::Impl::db_error(const Transaction& t, const std::string& sql, DWBuffer buffer, int64_t row) {
  // Set before the event, so a handler can already read the text through last_error. Only a return
  // of 0 from dberror brings up the default message.
  error = t.SQLErrText;
  if (ev().dberror(t.SQLCode, t.SQLErrText, sql, buffer, row) == 0) message("DataWindow Error", t.SQLErrText);
}

// --- public: definition -----------------------------------------------------------------------

DataWindowEngine::DataWindowEngine() : d_(std::make_unique<Impl>(this)) {}
DataWindowEngine::DataWindowEngine(std::string_view dataobject) : DataWindowEngine() { SetDataObject(dataobject); }
DataWindowEngine::~DataWindowEngine() {
  // Engines refer to each other by raw pointer while sharing, so the links must be cut before this
  // one goes away.
  ShareDataOff();
  // Walks a copy because each ShareDataOff call removes its engine from the original list.
  for (auto* s : std::vector<DataWindowEngine*>(d_->share_secondaries)) s->ShareDataOff();
}

int DataWindowEngine::SetDataObject(std::string_view name) {
  // Sharing ends before the load replaces the store, and stays ended if the load then fails.
  // Engines that shared this one's rows are left with empty stores of their own.
  ShareDataOff();
  for (auto* s : std::vector<DataWindowEngine*>(d_->share_secondaries)) s->ShareDataOff();
  return d_->load(name);
}
const std::string& DataWindowEngine::DataObject() const { return d_->dataobject; }
const std::string& DataWindowEngine::last_error() const { return d_->error; }
int DataWindowEngine::SetTransObject(Transaction* t) {
  // Only the pointer is kept, so the transaction has to outlive its use here.
  d_->trans = t;
  return 1;
}
void DataWindowEngine::SetEvents(DataWindowEvents* e) { d_->events = e; }

// --- rows -----------------------------------------------------------------------------------

int64_t DataWindowEngine::RowCount() const { return d_->nrows(); }
int64_t DataWindowEngine::FilteredCount() const {
  return d_->store ? static_cast<int64_t>(d_->store->buffer(DWBuffer::Filter).size()) : 0;
}
int64_t DataWindowEngine::DeletedCount() const {
  return d_->store ? static_cast<int64_t>(d_->store->buffer(DWBuffer::Delete).size()) : 0;
}
int64_t DataWindowEngine::ModifiedCount() const { return d_->store ? d_->store->modified_count() : 0; }

// Inserts a row carrying the initial values and returns the number it received, or -1 with nothing
// loaded.
int64_t DataWindowEngine::InsertRow(int64_t before) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  // Taken before the insert, while the recorded positions still match the rows.
  auto sharers = d.sharers_current();
  Row r = d.new_row();
  r.ord = d.store->ord_before(before);
  bool was_empty = d.nrows() == 0;
  int64_t n = d.store->insert(DWBuffer::Primary, before, std::move(r));
  // The first row of an empty engine becomes current, with events. Otherwise the focus does not
  // move and only its number may: inserting at 2 with row 3 current makes it row 4, silently.
  if (was_empty) d.change_row(1, false);
  else if (n <= d.cur_row) ++d.cur_row;  // the current row keeps being the same row
  Impl::follow_sharers(sharers);
  return n;
}

int DataWindowEngine::DeleteRow(int64_t row) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  // Row 0 stands for the current row.
  if (row == 0) row = d.cur_row;
  if (!d.store->row(DWBuffer::Primary, row)) return -1;
  auto sharers = d.sharers_current();
  // The row moves to the Delete buffer instead of being destroyed, so DeletedCount includes it.
  d.store->buffer(DWBuffer::Delete).push_back(d.store->take(DWBuffer::Primary, row));
  if (row < d.cur_row) {
    --d.cur_row;
  } else if (row == d.cur_row) {
    // The next row takes the place of the deleted one (the last one when it was last).
    int64_t next = std::min(row, d.nrows());
    // The replacement row often has the same number, so cur_row is invalidated to make change_row
    // reload the text and raise events. Deleting current row 3 of 5 gives 3 again, deleting row 5
    // of 5 gives 4, and deleting the only row gives 0.
    d.cur_row = -1;
    d.change_row(next, false);
  }
  Impl::follow_sharers(sharers);
  return 1;
}

// Empties the store and the expanded tree nodes but keeps the definition, its modified properties
// and the transaction. The current row is set directly, so rowfocuschanged is not raised.
int DataWindowEngine::Reset() {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  auto sharers = d.sharers_current();
  d.store->clear();
  d.expanded.clear();
  d.cur_row = 0;
  d.first_row = 1;
  d.load_edit_text();
  Impl::follow_sharers(sharers);
  return 1;
}

int DataWindowEngine::ResetUpdate() {
  if (!d_->loaded()) return -1;
  d_->store->reset_update();
  return 1;
}

namespace {

// Does the work of RowsCopy and RowsMove: gathers converted copies of the range, removes the
// originals for a move, then inserts the copies and adjusts the current rows.
int copy_rows(DataWindowEngine& src, int64_t start, int64_t end, DWBuffer from, DataWindowEngine& target,
              int64_t before, DWBuffer to, bool move) {
  auto& s = src.impl();
  auto& t = target.impl();
  if (!s.loaded() || !t.loaded() || start < 1) return -1;
  auto& buf = s.store->buffer(from);
  // The range is cut to the rows there are: 3 to 10 of 5 rows means 3 to 5. A range that ends up
  // empty counts as success and changes nothing.
  end = std::min<int64_t>(end, static_cast<int64_t>(buf.size()));
  if (start > end) return 1;
  auto sharers = s.sharers_current();
  // With a common store the first list already covers the engines concerned, and adding the
  // target's would record them twice.
  if (t.store != s.store)
    for (const auto& x : t.sharers_current()) sharers.push_back(x);
  // The copies are completed before any row is removed or inserted, because source and target may
  // be the same buffer.
  std::vector<Row> rows;
  for (int64_t r = start; r <= end; ++r) {
    const Row& in = buf[static_cast<size_t>(r - 1)];
    Row out = t.store->blank_row();
    // Columns are matched by position, not name, up to the shorter of the two lists. A value that
    // cannot be converted to the target's type leaves the blank row's item in place.
    int n = std::min(s.ncols(), t.ncols());
    for (int c = 0; c < n; ++c) {
      auto v = dw::convert_value(in.items[static_cast<size_t>(c)], t.store->types()[static_cast<size_t>(c)]);
      if (v) out.items[static_cast<size_t>(c)] = std::move(*v);
    }
    out.status = DWItemStatus::NewModified;
    out.make_modified(true);
    rows.push_back(std::move(out));
  }
  if (move) {
    bool same_store = s.store == t.store;
    // Goes from the end downwards so that the numbers still to be taken stay valid. The rows are
    // dropped, not added to the Delete buffer as DeleteRow does.
    for (int64_t r = end; r >= start; --r) s.store->take(from, r);
    if (from == DWBuffer::Primary) {
      // The current row lay behind the removed range and moves up with its row: removing 2 to 4
      // turns row 6 into row 3. If it was inside the range, the row now at start takes over, with
      // events.
      if (s.cur_row > end) s.cur_row -= end - start + 1;
      else if (s.cur_row >= start) s.cur_row = -1, s.change_row(std::min(start, s.nrows()), false);
    }
    if (same_store && before > end) before -= end - start + 1;
  }
  bool was_empty = t.nrows() == 0;
  int64_t at = before;
  for (auto& r : rows) {
    if (to == DWBuffer::Primary) r.ord = t.store->ord_before(at);
    else r.ord = t.store->next_ord();
    int64_t n = t.store->insert(to, at, std::move(r));
    // Each row inserted at or before the current one pushes it down by one. An engine that was
    // empty is left out because it gets row 1 below.
    if (to == DWBuffer::Primary && t.cur_row >= n && !was_empty) ++t.cur_row;
    // The next row goes directly behind the one just placed, which preserves the order of the
    // range.
    at = n + 1;
  }
  if (to == DWBuffer::Primary && was_empty && t.nrows() > 0) t.change_row(1, false);
  // Engines sharing the rows of either side (the other side itself excepted, whose
  // current row was kept above).
  std::erase_if(sharers, [&](const auto& x) { return x.engine == &src || x.engine == &target; });
  DataWindowEngine::Impl::follow_sharers(sharers);
  return 1;
}

}  // namespace

int DataWindowEngine::RowsCopy(int64_t start, int64_t end, DWBuffer from, DataWindowEngine& target,
                               int64_t before, DWBuffer to) {
  return copy_rows(*this, start, end, from, target, before, to, false);
}

int DataWindowEngine::RowsMove(int64_t start, int64_t end, DWBuffer from, DataWindowEngine& target,
                               int64_t before, DWBuffer to) {
  return copy_rows(*this, start, end, from, target, before, to, true);
}

// Makes the secondary show this engine's rows from one common store. Both must be loaded with the
// same number of columns, and an engine cannot share with itself.
int DataWindowEngine::ShareData(DataWindowEngine& secondary) {
  auto& d = *d_;
  auto& s = secondary.impl();
  if (&secondary == this || !d.loaded() || !s.loaded() || d.ncols() != s.ncols()) return -1;
  secondary.ShareDataOff();
  // Worked out after the secondary was detached, because it may have been this engine's own
  // primary until then. Sharing through a secondary attaches to its primary, so the links stay one
  // level deep.
  DataWindowEngine* primary = d.share_primary ? d.share_primary : this;
  s.store = primary->impl().store;
  // ctx_rows must follow each change of store, or expressions would go on reading the old rows.
  s.ctx_rows = &s.store->primary();
  s.share_primary = primary;
  primary->impl().share_secondaries.push_back(&secondary);
  s.cur_row = s.nrows() > 0 ? 1 : 0;
  s.load_edit_text();
  return 1;
}

// For a secondary, leaves the share with a fresh empty store of the same types, while the rows
// stay with the primary. For any other engine, detaches those that share its rows. Returns 1 even
// when nothing was shared.
int DataWindowEngine::ShareDataOff() {
  auto& d = *d_;
  if (d.share_primary) {
    auto& list = d.share_primary->impl().share_secondaries;
    std::erase(list, this);
    d.share_primary = nullptr;
    if (d.loaded()) {
      d.store = std::make_shared<dw::RowStore>(d.store->types());
      d.ctx_rows = &d.store->primary();
      d.cur_row = 0;
      d.load_edit_text();
    }
    return 1;
  }
  for (auto* s : std::vector<DataWindowEngine*>(d.share_secondaries)) s->ShareDataOff();
  return 1;
}

// --- statuses -------------------------------------------------------------------------------

DWItemStatus DataWindowEngine::GetItemStatus(int64_t row, int column, DWBuffer buffer) const {
  // Column 0 is accepted here along with the real column numbers. A column out of range or a
  // missing row reads as NotModified instead of an error.
  if (!d_->loaded() || column < 0 || column > d_->ncols()) return DWItemStatus::NotModified;
  const Row* r = d_->store->row(buffer, row);
  return r ? d_->store->item_status(*r, column) : DWItemStatus::NotModified;
}
DWItemStatus DataWindowEngine::GetItemStatus(int64_t row, std::string_view column, DWBuffer buffer) const {
  int c = d_->col_number(column);
  // An unknown name gives 0, which the numbered overload would accept as a column, so it has to be
  // stopped here.
  return c > 0 ? GetItemStatus(row, c, buffer) : DWItemStatus::NotModified;
}
int DataWindowEngine::SetItemStatus(int64_t row, int column, DWBuffer buffer, DWItemStatus status) {
  if (!d_->loaded()) return -1;
  Row* r = d_->store->row(buffer, row);
  // The store may refuse a status change, and the caller then gets -1.
  if (!r || !d_->store->set_status(*r, column, status)) return -1;
  return 1;
}
int DataWindowEngine::SetItemStatus(int64_t row, std::string_view column, DWBuffer buffer, DWItemStatus status) {
  int c = d_->col_number(column);
  return c > 0 ? SetItemStatus(row, c, buffer, status) : -1;
}

// --- items ----------------------------------------------------------------------------------

namespace {
// A value that does not convert becomes a null of the requested type, so the typed getters do not
// report a failed conversion separately.
Value as_type(const Value& v, ValueType t) {
  auto c = dw::convert_value(v, t);
  return c ? *c : Value::null(t);
}
}  // namespace

Value DataWindowEngine::GetItem(int64_t row, std::string_view column, DWBuffer buffer) const {
  // Names reach computed fields as well as columns; the overload taking a number accepts columns
  // only.
  return d_->read(row, d_->any_index(column), buffer);
}
Value DataWindowEngine::GetItem(int64_t row, int column, DWBuffer buffer) const {
  if (column < 1 || column > d_->ncols()) return Value();
  return d_->read(row, column - 1, buffer);
}

// Defines both overloads of a typed getter, by name and by number. Each reads through GetItem and
// converts the result.
#define TQ5_TYPED_GET(NAME, TYPE)                                                              \
  Value DataWindowEngine::NAME(int64_t row, std::string_view column, DWBuffer buffer) const { \
    return as_type(GetItem(row, column, buffer), TYPE);                                        \
  }                                                                                            \
  Value DataWindowEngine::NAME(int64_t row, int column, DWBuffer buffer) const {               \
    return as_type(GetItem(row, column, buffer), TYPE);                                        \
  }
TQ5_TYPED_GET(GetItemString, ValueType::String)
TQ5_TYPED_GET(GetItemNumber, ValueType::Double)
TQ5_TYPED_GET(GetItemDecimal, ValueType::Decimal)
TQ5_TYPED_GET(GetItemDate, ValueType::Date)
TQ5_TYPED_GET(GetItemDateTime, ValueType::DateTime)
#undef TQ5_TYPED_GET

template <class V>
int DataWindowEngine::set_item_value(int64_t row, int column, V&& value) {
  // Writes to the store directly, without protected_cell or the itemchanged event that an accepted
  // edit goes through.
  auto& d = *d_;
  if (!d.loaded() || column < 1 || column > d.ncols()) return -1;
  Row* r = d.store->row(DWBuffer::Primary, row);
  if (!r) return -1;
  const ValueType type = d.def->columns[static_cast<size_t>(column - 1)].type;
  // A non-null value of the right type skips conversion and can be moved in whole. Nulls and other
  // types go through convert_value, and a failed conversion leaves the item as it was.
  if (value.type() == type && !value.is_null()) {
    d.store->set_item(*r, column - 1, std::forward<V>(value));  // already of the column's type
  } else {
    auto v = dw::convert_value(value, type);
    if (!v) return -1;
    d.store->set_item(*r, column - 1, std::move(*v));
  }
  // Shows the new value when the current cell was written, unless the user has typed something
  // there that is still pending.
  if (row == d.cur_row && column == d.current_col && !d.edit_pending) d.load_edit_text();
  return 1;
}
int DataWindowEngine::SetItem(int64_t row, int column, const Value& value) { return set_item_value(row, column, value); }
int DataWindowEngine::SetItem(int64_t row, int column, Value&& value) {
  return set_item_value(row, column, std::move(value));
}
int DataWindowEngine::SetItem(int64_t row, std::string_view column, const Value& value) {
  int c = d_->col_number(column);
  return c > 0 ? SetItem(row, c, value) : -1;
}

// --- current row, column, selection, viewport -------------------------------------------------

int64_t DataWindowEngine::GetRow() const { return d_->cur_row; }

// Refuses a row out of range, where ScrollToRow would clamp it. Pending text is not accepted
// first: moving to another row replaces it with that row's item.
int DataWindowEngine::SetRow(int64_t row) {
  if (row < 1 || row > d_->nrows()) return -1;
  d_->change_row(row, false);
  return 1;
}

int DataWindowEngine::ScrollToRow(int64_t row) {
  if (d_->nrows() == 0) return -1;
  // Clamps the target: with 20 rows, 99 goes to row 20 and -3 to row 1.
  row = std::clamp<int64_t>(row, 1, d_->nrows());
  d_->change_row(row, false);
  return 1;
}

int DataWindowEngine::GetColumn() const { return d_->current_col; }
std::string DataWindowEngine::GetColumnName() const {
  return d_->current_col > 0 ? d_->def->columns[static_cast<size_t>(d_->current_col - 1)].name : std::string();
}
// An unknown name becomes 0, which the overload below rejects.
int DataWindowEngine::SetColumn(std::string_view column) { return SetColumn(d_->col_number(column)); }
int DataWindowEngine::SetColumn(int column) {
  if (!d_->loaded() || column < 1 || column > d_->ncols()) return -1;
  d_->change_column(column);
  return 1;
}

int DataWindowEngine::SelectRow(int64_t row, bool select) {
  if (!d_->loaded()) return -1;
  auto& store = *d_->store;
  // Row 0 means all primary rows.
  if (row == 0) {
    if (select) {
      for (auto& r : d_->primary()) r.selected = true;
      store.set_primary_selected(d_->nrows());
      return 1;
    }
    // Clearing stops at the last selected row: a lookup clears one row a keystroke.
    int64_t left = store.primary_selected();
    for (auto it = d_->primary().begin(); left > 0 && it != d_->primary().end(); ++it) {
      // Counts down by one for each selected row, so with a single selected row at position 3 the
      // loop ends after three rows however many follow.
      left -= it->selected;
      it->selected = false;
    }
    store.set_primary_selected(0);
    return 1;
  }
  Row* r = store.row(DWBuffer::Primary, row);
  if (!r) return -1;
  // The count changes only when the flag really flips. Selecting a row twice must add 1, not 2,
  // because the clearing loop above relies on the count to know when to stop.
  if (r->selected != select) store.set_primary_selected(store.primary_selected() + (select ? 1 : -1));
  r->selected = select;
  return 1;
}
bool DataWindowEngine::IsSelected(int64_t row) const {
  const Row* r = d_->store ? d_->store->row(DWBuffer::Primary, row) : nullptr;
  return r && r->selected;
}
// Searches after the given row, so passing each result back in walks through the selection until 0
// comes back. Negative starting points count as 0.
int64_t DataWindowEngine::GetSelectedRow(int64_t after) const {
  for (int64_t r = std::max<int64_t>(after, 0) + 1; r <= d_->nrows(); ++r)
    if (d_->primary()[static_cast<size_t>(r - 1)].selected) return r;
  return 0;
}
int DataWindowEngine::SetRowFocusIndicator(int kind) {
  d_->focus_indicator = kind;
  return 1;
}
int DataWindowEngine::RowFocusIndicator() const { return d_->focus_indicator; }

// At least one row per page, which keeps the arithmetic in scroll_into_view and last_row_on_page
// meaningful.
void DataWindowEngine::set_rows_per_page(int64_t rows) { d_->rows_per_page = std::max<int64_t>(rows, 1); }
// first_row can lie beyond the end after rows were removed, so it is limited when read. No rows
// gives 0.
int64_t DataWindowEngine::first_row_on_page() const { return d_->nrows() == 0 ? 0 : std::min(d_->first_row, d_->nrows()); }
int64_t DataWindowEngine::last_row_on_page() const {
  // With 12 rows, 10 per page and row 6 first, the page would end at 15 and is cut to 12.
  return d_->nrows() == 0 ? 0 : std::min(first_row_on_page() + d_->rows_per_page - 1, d_->nrows());
}

int DataWindowEngine::GetChild(std::string_view column, DataWindowEngine*& child) {
  // Cleared first, so the caller's pointer is null on each failing path.
  child = nullptr;
  auto& d = *d_;
  int c = d.col_number(column);
  if (c == 0 || d.def->columns[static_cast<size_t>(c - 1)].style != dw::EditStyle::DropDownDW) {
    d.error = "column '" + std::string(column) + "' has no drop-down DataWindow";
    return -1;
  }
  // Children are created on first request and kept by column number, so later calls return the
  // same engine. If its definition fails to load, the slot stays empty and the next call tries
  // again.
  auto& slot = d.children[c];
  if (!slot) {
    auto e = std::make_unique<DataWindowEngine>();
    if (e->SetDataObject(d.def->columns[static_cast<size_t>(c - 1)].dddw) != 1) {
      d.error = e->last_error();
      return -1;
    }
    slot = std::move(e);
  }
  // This engine keeps ownership; the caller must not delete the child.
  child = slot.get();
  return 1;
}

int DataWindowEngine::GroupCalc() { return 1; }

// Identifies a tree node by its level and the values of the group columns from level 1 down to it,
// so any row of the same group leads to the same node. With levels cuenta and mes, level 2 gives
// both values. Returns nullopt when the presentation is not a tree or the level or row is out of
// range.
std::optional<std::pair<int, std::vector<Value>>> DataWindowEngine::Impl::tree_node(int64_t row, int level) const {
  if (!loaded() || !def->tree() || level < 1 || level > static_cast<int>(def->groups.size())) return std::nullopt;
  if (row < 1 || row > nrows()) return std::nullopt;
  std::vector<Value> values;
  for (int l = 0; l < level; ++l)
    for (int c : def->groups[static_cast<size_t>(l)]) values.push_back(read(row, c, DWBuffer::Primary));
  return std::make_pair(level, std::move(values));
}

int DataWindowEngine::Expand(int64_t row, int level) {
  auto node = d_->tree_node(row, level);
  if (!node) return -1;
  auto& open = d_->expanded;
  // A node is stored once however often it is expanded. Because values are kept and not row
  // numbers, it stays expanded when its rows change position.
  if (std::find(open.begin(), open.end(), *node) == open.end()) open.push_back(std::move(*node));
  return 1;
}

// False also covers a row or level that has no node.
bool DataWindowEngine::IsExpanded(int64_t row, int level) const {
  auto node = d_->tree_node(row, level);
  // Items of one column have the column's type: equal nodes hold equal values.
  return node && std::find(d_->expanded.begin(), d_->expanded.end(), *node) != d_->expanded.end();
}

}  // namespace tq5
