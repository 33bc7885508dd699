// The engine's state behind DataWindowEngine, and its view of the rows for the
// expression language.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/datawindow.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/rows.h"
#include "runtime/expr/expression.h"

namespace tq5 {

// One object of the definition as this engine holds it (Modify changes the copy).
struct DWObject {
  enum class Kind : uint8_t { DataWindow, Column, Compute, Display };
  Kind kind = Kind::Display;
  std::string name;
  std::string type;  // "datawindow", "column", "compute", "text", "button", ...
  int index = -1;    // column or compute index
  dw::PropertyMap props;
  // Compiled conditional expressions of properties, by property path.
  std::map<std::string, std::shared_ptr<expr::Program>> programs;
};

// What graphs and the crosstab sum (pivot.cpp): a value over the distinct keys of two
// names, row by row. A key is the text of its item (a null reads ""); each list of keys
// is in the order of its first row.
struct Pivot {
  struct Keys {
    std::unordered_map<std::string, size_t> index;
    std::vector<std::string> texts;
    std::vector<Value> values;  // the item that first showed each text
    size_t add(const Value& key);
  };
  Keys lines, columns;
  // [line][column]: none where no row has both keys, nor past the end of a line.
  std::vector<std::vector<std::optional<Decimal>>> sums;

  // One row: its two keys and the value it adds (a null or a non-number adds 0).
  void add(const Value& line, const Value& column, const Value& value);
  // The sums, [line][column]: null where no row has both keys.
  std::vector<std::vector<Value>> cells() const;
};

// The cell of `values` ([line][column]) by the texts of its two keys; null when there is none.
Value pivot_cell(const std::vector<std::string>& lines, const std::vector<std::string>& columns,
                 const std::vector<std::vector<Value>>& values, std::string_view line, std::string_view column);

struct DataWindowEngine::Impl : expr::RowContext {
  explicit Impl(DataWindowEngine* owner) : self(owner) {}

  DataWindowEngine* self;
  std::shared_ptr<const dw::Definition> def;
  std::string dataobject;
  std::string error;
  Transaction* trans = nullptr;
  DataWindowEvents* events = nullptr;
  DataWindowEvents no_events;
  DataWindowEvents& ev() { return events ? *events : no_events; }

  std::shared_ptr<dw::RowStore> store;
  DataWindowEngine* share_primary = nullptr;          // set on a secondary
  std::vector<DataWindowEngine*> share_secondaries;  // set on a primary

  int64_t cur_row = 0;
  int current_col = 0;  // 1-based; 0 none
  std::string edit_text;
  bool edit_pending = false;
  // itemchanged is judging the pending edit: a nested AcceptText (the losefocus of a
  // window the handler opens) leaves it to that handler.
  bool validating = false;
  int focus_indicator = 0;
  int64_t rows_per_page = 10;
  int64_t first_row = 1;

  std::string filter_text;
  std::shared_ptr<expr::Program> filter_program;
  std::string sort_text;

  std::vector<DWObject> objects;  // [0] the datawindow, then columns, computes, display objects
  std::map<std::string, int> object_index;
  // The columns' "initial" properties as values (nullopt: none, or not a value of the
  // column's type), taken from the objects when the first row after a change is made.
  std::vector<std::optional<Value>> initial_values;
  bool initial_values_stale = true;

  struct Compute {
    std::shared_ptr<expr::Program> program;
    ValueType type = ValueType::Any;
    bool aggregate = false;
    mutable uint64_t version = ~uint64_t{0};
    mutable Value cache;
  };
  std::vector<Compute> computes;
  std::map<int, std::unique_ptr<DataWindowEngine>> children;
  // The open nodes of a tree: level (1-based) and the group values down to it.
  std::vector<std::pair<int, std::vector<Value>>> expanded;
  // The node of `row` at `level`; nullopt where Expand would give -1.
  std::optional<std::pair<int, std::vector<Value>>> tree_node(int64_t row, int level) const;
  std::vector<std::string> messages;
  std::vector<PrintRecord> prints;

  // The buffer expressions read; Primary except while filtering the filter buffer.
  mutable const dw::RowBuffer* ctx_rows = nullptr;

  // --- RowContext -----------------------------------------------------------------
  int column_index(std::string_view name) const override;
  ValueType column_type(int column) const override;
  Value item(int64_t row, int column) const override;
  const Value* item_ptr(int64_t row, int column) const override;
  int64_t row_count() const override;
  int64_t current_row() const override { return cur_row; }
  bool is_row_new(int64_t row) const override;
  bool is_row_modified(int64_t row) const override;

  // --- helpers shared by the engine's files -------------------------------------------
  bool loaded() const { return def != nullptr; }
  int ncols() const { return def ? static_cast<int>(def->columns.size()) : 0; }
  dw::RowBuffer& primary() { return store->primary(); }
  const dw::RowBuffer& primary() const { return store->primary(); }
  int64_t nrows() const { return store ? static_cast<int64_t>(store->primary().size()) : 0; }
  // Column number (1-based) of a column name; 0 if none. Computed fields are not columns.
  int col_number(std::string_view name) const;
  // Index for the RowContext (columns, then computes) of a name; -1 if none.
  int any_index(std::string_view name) const;
  Value read(int64_t row, int index, DWBuffer buffer) const;
  Value compute_value(int compute, int64_t row) const;
  DWObject* object(std::string_view name);

  int load(std::string_view name);
  void build_objects();
  std::string build_initial_text(int column) const;
  dw::Row new_row();
  // Compiles over this engine's names; null with `error` set on failure.
  std::shared_ptr<expr::Program> compile(std::string_view text, std::string* error) const;
  // Property evaluated for a row: default, or the conditional expression's result.
  std::string evaluate(DWObject& o, const std::string& property, int64_t row);
  bool protected_cell(int64_t row, int column);

  // Current row changes, with rowfocuschanged when it differs (or when forced).
  void change_row(int64_t row, bool force_event);
  void change_column(int column);
  void load_edit_text();
  void after_rows_changed();  // current row kept within the rows; event when it moves

  // ShareData: the other engines showing these rows, each with the identity of its
  // current row (0 for none), taken before this engine changes the shared buffers.
  struct SharerRow {
    DataWindowEngine* engine;
    uint64_t row_id;
  };
  std::vector<SharerRow> sharers_current() const;
  // After the change: each sharer's current row follows its row; when the row is gone
  // the first row becomes current (with rowfocuschanged), or none when no row is left
  // (without the event, as after Reset).
  static void follow_sharers(const std::vector<SharerRow>& sharers);
  void scroll_into_view(int64_t row);
  void db_error(const Transaction& t, const std::string& sql, DWBuffer buffer, int64_t row);
  void message(const std::string& title, const std::string& text);

  // Graph objects (graph.cpp): what each draws, with the row version and the names it
  // was taken for; by lower-case object name.
  struct GraphCache {
    GraphData data;
    uint64_t version = 0;
    std::string key;
  };
  mutable std::map<std::string, GraphCache> graphs;
  // The crosstab (crosstab.cpp), with the row version it was taken for.
  struct CrosstabCache {
    CrosstabData data;
    uint64_t version = 0;
  };
  mutable CrosstabCache crosstab;
  const CrosstabData* crosstab_of() const;
  std::vector<Value> retrieve_args;
  const GraphData* graph(const DWObject& o) const;

  // Filtering (query.cpp)
  // `follow_current`: the current row follows its row, or moves to row 1 when filtered out.
  void apply_filter(bool follow_current = true);
  // Kept between filters, so that filtering reuses their storage.
  std::vector<uint8_t> filter_pass;
  std::vector<size_t> filter_order, filter_counts;  // the order the rows are judged in
  std::string filter_scratch;  // the text a search joins for each row
  dw::RowBuffer::Handles filter_out, filter_back;
  int apply_sort(std::string* error);
  // The sort criteria the primary rows were last found or put in order by, and the
  // store's version then; a filter that only takes rows out keeps that order. Kept only
  // for criteria made of columns, whose values change only with the rows.
  std::string sorted_by;
  uint64_t sorted_version = 0;
};

}  // namespace tq5
