// The DataWindow engine: the rows of one definition in three buffers (primary,
// filter, delete) with row and item status, a current row and column with an edit
// text apart from the items, expressions (filter, find, sort, computed fields,
// conditional properties), Describe/Modify, Retrieve and Update over a transaction.
//
// The same engine serves the DataWindow control and the DataStore. Rows are numbered
// from 1 inside their buffer. Columns are addressed by name (without regard to case)
// or by number (1-based, definition order); computed fields are readable by name.
// Reads of a row outside 1..row count give null and raise nothing; writes there give
// -1 and change nothing. No operation throws for bad input: failures are -1 (or a
// negative number), "!" / "?" from Describe, an error text from Modify.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/object.h"
#include "common/transaction.h"
#include "common/value.h"

namespace tq5 {

enum class DWBuffer : uint8_t { Primary, Filter, Delete };

enum class DWItemStatus : uint8_t { NotModified, DataModified, New, NewModified };

enum class SaveAsType : uint8_t { Text, CSV };

// Hooks the engine calls for its events. Every default does nothing and answers 0.
// The engine never owns the hooks object.
class DataWindowEvents {
 public:
  virtual ~DataWindowEvents() = default;
  // A user edit passed the type check. 0 takes the text into the item, 1 refuses it
  // (then itemerror), 2 refuses it and drops the edit text.
  virtual long itemchanged(int64_t row, const std::string& column, const std::string& data) { return 0; }
  // An edit was refused. 0 refuses with the engine's default message, 1 silently.
  virtual long itemerror(int64_t row, const std::string& column, const std::string& data) { return 0; }
  virtual void rowfocuschanged(int64_t currentrow) {}
  virtual void itemfocuschanged(int64_t row, const std::string& column) {}
  virtual long retrievestart() { return 0; }
  // After each fetched row; a non-zero answer stops the retrieval (rows so far stay).
  virtual long retrieverow(int64_t row) { return 0; }
  virtual void retrieveend(int64_t rowcount) {}
  // A statement of Retrieve or Update failed. 0 lets the engine show its default
  // report (default_message with the database's text), 1 suppresses it.
  virtual long dberror(int sqldbcode, const std::string& sqlerrtext, const std::string& sqlsyntax,
                       DWBuffer buffer, int64_t row) {
    return 0;
  }
  // The engine's own message box (default itemerror message, default dberror report).
  // The engine also records each one (DataWindowEngine::default_messages()).
  virtual void default_message(const std::string& title, const std::string& text) {}
};

// What the runtime's print would have produced: one record per Print call.
struct PrintRecord {
  std::string dataobject;
  std::vector<std::string> lines;  // header line, then one tab-separated line per primary row
};

// What a graph object of the definition draws. The object names its columns (or
// computed fields, or expressions): "category", "series" (none: one series named after
// "values") and "values". Categories and series come in the order of their first row
// among the primary rows as Filter() and Sort() leave them; the value of a series and a
// category is the exact decimal sum of "values" over their rows (a null item counts 0),
// null where no row has both. The type is the object's "graphtype" property.
struct GraphData {
  std::string object;           // "gr_1"
  int type = 0;                 // the graph-type code; 0 when not set
  std::string title;
  std::string category_column;  // what "category" names, for headings
  std::vector<std::string> categories;
  std::vector<std::string> series;
  std::vector<std::vector<Value>> values;  // [series][category]
  // The value by the texts of a series and a category; null when there is none.
  Value value(std::string_view series, std::string_view category) const;
};

// What a crosstab presentation shows. Its definition names a row column, a column
// column and a value column (columns or computed fields). The row keys and the column
// keys are the distinct texts of those columns among the primary rows as Filter()
// leaves them, each list in ascending order of the values (null first, shown as "",
// numbers by value, texts by code point); a cell is the exact decimal sum of the value
// column over the rows of its row key and column key (a null item counts 0), null
// where no row has both.
struct CrosstabData {
  std::string row_column;
  std::string column_column;
  std::string value_column;
  std::vector<std::string> rows;
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> values;  // [row][column]
  // The cell by the texts of a row key and a column key; null when there is none.
  Value value(std::string_view row, std::string_view column) const;
};

class DataWindowEngine {
 public:
  DataWindowEngine();
  explicit DataWindowEngine(std::string_view dataobject);  // see SetDataObject
  virtual ~DataWindowEngine();
  DataWindowEngine(const DataWindowEngine&) = delete;
  DataWindowEngine& operator=(const DataWindowEngine&) = delete;

  // --- definition and binding --------------------------------------------------
  // Loads the named definition from the definition registry and drops every row
  // (the binding to a transaction is dropped too). 1, or -1 when the definition is
  // unknown or invalid (last_error() tells why; the engine keeps its old definition).
  int SetDataObject(std::string_view name);
  const std::string& DataObject() const;
  // Why the last SetDataObject / Retrieve / Update / GetChild failed ("" if none).
  const std::string& last_error() const;
  int SetTransObject(Transaction* transaction);  // not owned; null unbinds
  void SetEvents(DataWindowEvents* events);      // not owned; null for none

  // --- rows and buffers ----------------------------------------------------------
  int64_t RowCount() const;
  int64_t FilteredCount() const;
  int64_t DeletedCount() const;
  // Primary and filter rows whose status is DataModified or NewModified.
  int64_t ModifiedCount() const;
  // Inserts before `row` (0 or beyond the end appends) with the initial values;
  // status New. Returns the new row's number, -1 when no definition.
  int64_t InsertRow(int64_t row);
  // Moves the row (0: the current row) to the delete buffer. 1 / -1.
  int DeleteRow(int64_t row);
  int Reset();        // empties every buffer; current row 0; no event
  int ResetUpdate();  // every primary/filter row NotModified; delete buffer emptied
  // Copies rows start..end of `from` (column by column by position) into `target`
  // before row `before` (beyond the end appends), as NewModified rows. 1 / -1.
  int RowsCopy(int64_t start, int64_t end, DWBuffer from, DataWindowEngine& target, int64_t before,
               DWBuffer to);
  // As RowsCopy, and the rows leave this engine without going to its delete buffer.
  int RowsMove(int64_t start, int64_t end, DWBuffer from, DataWindowEngine& target, int64_t before,
               DWBuffer to);
  // `secondary` shows this engine's rows: the three buffers, statuses and highlight
  // flags are one, so an edit, insert, delete, Filter(), Sort() or SelectRow on either
  // is seen by both. Each keeps its own current row (which follows its row through the
  // other's changes: when the row leaves the primary buffer the first row becomes
  // current with rowfocuschanged, none when no row is left), edit text, viewport, and
  // filter and sort criteria (applied by its own Filter()/Sort()/Retrieve). 1 / -1.
  int ShareData(DataWindowEngine& secondary);
  int ShareDataOff();

  // Column 0 is the whole row. Rows that do not exist give NotModified.
  DWItemStatus GetItemStatus(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  DWItemStatus GetItemStatus(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;
  int SetItemStatus(int64_t row, int column, DWBuffer buffer, DWItemStatus status);
  int SetItemStatus(int64_t row, std::string_view column, DWBuffer buffer, DWItemStatus status);

  // --- items -------------------------------------------------------------------------
  // The item as stored (typed by its column); null for a missing row or column.
  Value GetItem(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItem(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  // Typed reads: a null of the asked type when the item is null, missing, or of a type
  // that does not convert (GetItemString of a number gives its String() text).
  Value GetItemString(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemString(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemNumber(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;  // Double
  Value GetItemNumber(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemDecimal(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemDecimal(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemDate(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemDate(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemDateTime(int64_t row, std::string_view column, DWBuffer buffer = DWBuffer::Primary) const;
  Value GetItemDateTime(int64_t row, int column, DWBuffer buffer = DWBuffer::Primary) const;
  // Stores the value converted to the column's type (a null of any type stores null)
  // and marks the item and row modified. Fires no itemchanged. 1, or -1 for a missing
  // row or column, a computed field, or a value that does not convert.
  int SetItem(int64_t row, std::string_view column, const Value& value);
  int SetItem(int64_t row, int column, const Value& value);
  // The same, taking the value over when it is already of the column's type.
  int SetItem(int64_t row, int column, Value&& value);

  // --- current row and column, selection ------------------------------------------
  int64_t GetRow() const;
  // Makes `row` current; rowfocuschanged when it changes. 1 / -1 (missing row).
  int SetRow(int64_t row);
  int ScrollToRow(int64_t row);  // SetRow, and brings the row into view
  int GetColumn() const;         // number of the current column, 0 when none
  std::string GetColumnName() const;
  int SetColumn(std::string_view column);  // itemfocuschanged when it changes; 1 / -1
  int SetColumn(int column);
  int SelectRow(int64_t row, bool select);  // row 0: every row
  bool IsSelected(int64_t row) const;
  int64_t GetSelectedRow(int64_t after_row) const;  // first selected row after it; 0 none
  int SetRowFocusIndicator(int kind);
  int RowFocusIndicator() const;

  // Viewport: rows per page (default 10) and the first visible row.
  void set_rows_per_page(int64_t rows);
  int64_t first_row_on_page() const;
  int64_t last_row_on_page() const;

  // --- the edit -------------------------------------------------------------------
  std::string GetText() const;  // the edit text of the current cell
  // Replaces the edit text; the new text is a pending edit that AcceptText validates.
  int SetText(std::string_view text);
  // Runs the edit pipeline for a pending edit: type check (itemerror only), then
  // itemchanged 0/1/2, then itemerror on 1. 1 accepted (or nothing pending, or code
  // 2), -1 refused.
  int AcceptText();
  // The user types `text` over the current cell. -1 (nothing changes) when there is
  // no current cell or the cell is protected for that row.
  int type_text(std::string_view text);
  // Tab: accepts the edit, then moves to the next column in tab order that is not
  // protected, wrapping to the next row. -1 when the edit was refused (focus stays).
  int press_tab();
  // Shift+Tab: accepts the edit, then moves to the previous column in tab order that is
  // not protected, wrapping to the previous row's last one; at the first cell the focus
  // stays. -1 when the edit was refused.
  int press_shift_tab();
  // Enter: accepts the edit; the current cell stays.
  int press_enter();
  // A click on a cell: accepts the edit, then moves there. -1 when refused. A click in
  // the current cell keeps its pending edit as it is.
  int click_cell(int64_t row, std::string_view column);

  // --- filter, find, sort -----------------------------------------------------------
  // Stores the filter ("" removes it). -1 when the expression is invalid (the filter
  // in force stays).
  int SetFilter(std::string_view expression);
  // Applies the stored filter: primary rows where it is not true go to the filter
  // buffer, filter rows where it is true come back in their former relative order.
  int Filter();
  // First primary row from start to end (start 0 means 1; end beyond the row count is
  // clamped; end < start searches backwards) where the expression is true; 0 when none;
  // a negative number when the expression is invalid.
  int64_t Find(std::string_view expression, int64_t start, int64_t end);
  // The script form with an expression that may be null: null then (a Long), otherwise
  // the row as above.
  template <std::same_as<Value> V>
  Value Find(const V& expression, int64_t start, int64_t end) {
    if (expression.is_null()) return Value::null(ValueType::Long);
    return Value(Find(std::string_view(expression.to_display()), start, end));
  }
  // Criteria "col [A|D], ..." (also "#n" for column n). -1 when invalid.
  int SetSort(std::string_view criteria);
  // SetSort(null) would ask the user for criteria: nobody is asked, the criteria stay,
  // and the answer is 1.
  template <std::same_as<Value> V>
  int SetSort(const V& criteria) {
    return criteria.is_null() ? 1 : SetSort(std::string_view(criteria.to_display()));
  }
  // Sorts the primary rows: stable, nulls first, then "" before every other text,
  // texts by code point; a descending key reverses only the non-null values.
  int Sort();

  // --- properties -------------------------------------------------------------------
  // Property text, verbatim: "!" unknown object or property, "?" no value. Several
  // blank-separated paths give their answers joined by newlines.
  std::string Describe(std::string_view properties);
  // "obj.prop=value ..." assignments; values bare, 'single' or "double" quoted (with
  // ~' ~" ~~ ~t ~r ~n escapes), EMPTY, or "default<TAB>expression". "" on success, an
  // error text otherwise (and nothing changes).
  std::string Modify(std::string_view properties);
  // A null text changes nothing and answers "".
  template <std::same_as<Value> V>
  std::string Modify(const V& properties) {
    return properties.is_null() ? std::string() : Modify(std::string_view(properties.to_display()));
  }
  // A property evaluated for a row (the conditional expression's result, or the default
  // when it has none); "!" when unknown.
  std::string EvaluateProperty(int64_t row, std::string_view property);
  // The drop-down child of a column (owned by this engine). 1, or -1 with `child`
  // null when the column has none.
  int GetChild(std::string_view column, DataWindowEngine*& child);

  // --- database ---------------------------------------------------------------------
  // Runs the select with the arguments bound as typed parameters. The row count, or -1
  // (no transaction, missing arguments, database error: then dberror). An external
  // definition keeps its rows and answers their count.
  int64_t RetrieveArgs(std::span<const Value> arguments);
  template <class... A>
  int64_t Retrieve(const A&... args) {
    const Value values[] = {Value(), Value(args)...};
    return RetrieveArgs(std::span<const Value>(values + 1, sizeof...(A)));
  }
  // Sends DELETE, UPDATE and INSERT statements for the changed rows (deletes first).
  // `accept`: AcceptText first; `reset`: ResetUpdate after success. 1, or -1 at the
  // first failure (dberror raised; every status kept).
  int Update(bool accept = true, bool reset = true);
  Value GetSQLSelect() const;  // null for an external definition
  // The arguments of the last Retrieve call, as the caller gave them (before they are
  // converted to the definition's types); empty before the first one.
  const std::vector<Value>& retrieve_arguments() const;

  // --- outputs ---------------------------------------------------------------------
  // The primary rows in view order with a header line of column names.
  std::string SaveAsString(SaveAsType type) const;
  int SaveAs(const std::string& file, SaveAsType type) const;  // 1 / -1
  // The runtime's save dialog (SaveAsDialog): the user chooses the file and one of the
  // formats offered, text (tab-separated) or CSV, both with the header line; a format
  // left empty is taken from the file's extension (".csv" CSV, else text). 1 saved,
  // 0 cancelled, -1 failed (an unknown format, a file that cannot be written).
  int SaveAs() const;
  // The format named by the dialog ("Text!", "text", "CSV!", "csv", any case) or, when
  // `format` is empty, by the extension of `file`; nullopt for an unknown name.
  static std::optional<SaveAsType> save_as_type(std::string_view format, std::string_view file);
  // Appends rows from text (tab-separated or CSV; a field in double quotes may hold
  // the separator); fields go to columns in order. The number of rows imported, or
  // -1 (no definition), -2 (a field does not convert: nothing imported).
  int64_t ImportString(std::string_view text, SaveAsType type = SaveAsType::CSV);
  int64_t ImportFile(const std::string& file);  // format by extension (.csv, else tab)
  int Print();
  const std::vector<PrintRecord>& print_records() const;
  const std::vector<std::string>& default_messages() const;

  // Groups are not modelled: the call succeeds and changes nothing.
  int GroupCalc();

  // The data of graph object `object` ("": the definition's first graph object), taken
  // afresh when the rows or the names it reads changed since it was last taken. nullptr
  // when the definition has no such graph object. Valid until the engine next changes.
  const GraphData* graph_data(std::string_view object = "") const;
  // The crosstab of a crosstab presentation, taken afresh like a graph's data; nullptr
  // for any other presentation. Valid until the engine next changes.
  const CrosstabData* crosstab_data() const;

  // Tree presentation: the definition's groups are the tree's levels, level 1 first,
  // and the rows its leaves. A node is known by the values that its level's group
  // columns and those of the levels above it hold in its rows; every node starts
  // closed, and Retrieve, Reset and a new definition close them all. Find, Filter,
  // Sort and the rows themselves do not depend on what is open.
  // Opens the node of `row` at `level` (the nodes below it keep their state): 1, or -1
  // when the presentation is not a tree, the row does not exist or the level is not
  // one of the tree's.
  int Expand(int64_t row, int level);
  // Whether the node of `row` at `level` is open; false where Expand would give -1.
  bool IsExpanded(int64_t row, int level) const;

  struct Impl;
  Impl& impl() { return *d_; }

 private:
  template <class V>
  int set_item_value(int64_t row, int column, V&& value);

  std::unique_ptr<Impl> d_;
};

class DataWindowChild;
class DataWindowEventBridge;

// A DataWindow engine without a window: rows, Retrieve, Update, ImportString, a
// current row. (The edit calls exist but no control ever drives them.) A runtime
// object: scripts create and destroy it through common/datawindow_control.h
// (CreateDataStore, Destroy) and pass it by reference. Its own boxes (the database
// error report) go through MessageBox.
class DataStore : public PowerObject, public DataWindowEngine {
  TQ5_CLASS(DataStore, PowerObject)

 public:
  DataStore();
  explicit DataStore(std::string_view dataobject);
  ~DataStore() override;

  using DataWindowEngine::DataObject;
  // Switches the definition and drops every row. An unknown or invalid definition is
  // a RuntimeError.
  void DataObject(std::string_view name);
  using DataWindowEngine::GetChild;
  // 1 with `child` set, or -1 with `child` empty (the column has no drop-down).
  int GetChild(std::string_view column, DataWindowChild& child);

 private:
  std::unique_ptr<DataWindowEventBridge> bridge_;
};

}  // namespace tq5
