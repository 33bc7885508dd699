// DataWindow definitions: what a definition file holds, its loader and the registry
// that finds definitions by name.
//
// File format (JSON, one definition per file, "d_name.json" defines "d_name"):
//   {
//     "presentation": "grid",                  // grid|freeform|graph|crosstab|tree|group
//     "arguments": [ {"name": "as_empresa", "type": "string"} ],
//                                              // string|number|decimal|long|integer|date|datetime|time
//     "sql": "select id, nombre from t where empresa = ? and (? = '' or nombre = ?)",
//     "sql_arguments": ["as_empresa", "as_filtro", "as_filtro"],
//                                              // the argument each "?" takes, in order;
//                                              // omitted: the arguments in order, once each;
//                                              // "@name": the session value `name` (below)
//     "columns": [ {
//         "name": "id", "dbname": "t.id", "type": "char(20)",
//         "initial": "", "tab": 10,            // tab 0: never reached by Tab
//         "edit": {"style": "edit", "required": false, "mask": "###",
//                  "dddw": "d_child", "values": [{"display": "Sí", "data": "S"}]},
//                                              // style: edit|editmask|dropdownlistbox|dropdowndw|checkbox
//         "protect": "0", "visible": "1", "background.color": "16777215", "x": 10
//         // any other "key": "text" pair is a property readable by Describe
//     } ],
//     "update": {"table": "t", "keys": ["id"], "columns": ["id", "nombre"]},
//     "computes": [ {"name": "suma", "expression": "sum(valor)", "type": "decimal"} ],
//     "objects": [ {"name": "t_id", "type": "text", "text": "Id", "x": 10} ],
//                                              // type: text|button|rectangle|graph|line|bitmap
//     "groups": [ {"columns": ["cuenta"]} ],   // a tree's levels, from level 1 down
//     "crosstab": {"rows": "mes", "columns": "ano", "values": "total"},
//                                              // a crosstab's row, column and value
//                                              // (columns or computed fields); given
//                                              // exactly when the presentation is crosstab
//     "sort": "nombre A", "filter": "",
//     "datawindow": {"color": "16777215"}      // properties of the datawindow object
//   }
// A definition without "sql" is external: rows come only from code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/value.h"

namespace tq5::dw {

// Lower-cased copy (ASCII letters only: names are ASCII).
std::string lower(std::string_view s);

// Case-insensitive property map: keys are stored lower-cased, values verbatim.
using PropertyMap = std::map<std::string, std::string>;

enum class EditStyle : uint8_t { Edit, EditMask, DropDownListBox, DropDownDW, CheckBox };

struct ColumnDef {
  std::string name;     // as written; lookup uses lower(name)
  std::string dbname;   // "table.column" or "column"; defaults to name
  std::string coltype;  // "char(20)", "decimal(2)", "number", "long", ...
  ValueType type = ValueType::String;
  int size = 0;  // char length / decimal places
  std::optional<std::string> initial;
  int tab = 0;
  EditStyle style = EditStyle::Edit;
  std::string dddw;  // child definition for a drop-down DataWindow
  PropertyMap props;  // every other property (protect, visible, edit.required, ...)
  // The column name without its table prefix, as an UPDATE/INSERT names it.
  std::string db_column() const;
};

struct ArgumentDef {
  std::string name;
  std::string type_word;
  ValueType type = ValueType::String;
};

struct ComputeDef {
  std::string name;
  std::string expression;
  ValueType type = ValueType::Any;  // declared result type; Any when not given
  PropertyMap props;
};

struct ObjectDef {
  std::string name;
  std::string kind;  // text, button, rectangle, graph, line, bitmap
  PropertyMap props;
};

// What a crosstab presentation pivots: the names of its row, column and value columns.
struct CrosstabDef {
  std::string rows;
  std::string columns;
  std::string values;
};

struct Definition {
  std::string name;
  std::string file;
  std::string presentation = "grid";
  std::vector<ColumnDef> columns;
  std::vector<ArgumentDef> arguments;
  std::optional<std::string> sql;  // none: external
  // What each "?" marker binds: an argument index (0-based), or -1 - k for the
  // session value session_values[k].
  std::vector<int> sql_params;
  std::vector<std::string> session_values;  // names, as written after "@"
  std::string update_table;
  std::vector<int> key_columns;        // indexes into columns
  std::vector<int> updatable_columns;  // indexes into columns
  std::vector<ComputeDef> computes;
  std::vector<ObjectDef> objects;
  std::vector<std::vector<int>> groups;
  std::optional<CrosstabDef> crosstab;
  std::string sort;
  std::string filter;
  PropertyMap datawindow;  // properties of the "datawindow" object

  int column_index(std::string_view name) const;  // -1 if none; case-insensitive
  // A column's index, or a computed field's after the columns (columns.size() + its
  // index); -1 if the name is neither. Case-insensitive.
  int field_index(std::string_view name) const;
  bool external() const { return !sql.has_value(); }
  bool tree() const { return presentation == "tree"; }
};

// Session values: what a definition's SQL binds by name ("@gs_usuario" in
// "sql_arguments") rather than from the retrieval arguments. The host registers how
// each is read; Retrieve reads it at that moment. A later source of the same name
// (any case) replaces the earlier one.
using SessionValueSource = std::function<Value()>;
void register_session_value(std::string_view name, SessionValueSource source);
// The value now; nullopt when no source has that name.
std::optional<Value> session_value(std::string_view name);

// Maps a column type word ("char(20)", "decimal(2)", "long", ...) to its value type
// and size. nullopt for an unknown word.
struct ColumnType {
  ValueType type;
  int size;
};
std::optional<ColumnType> parse_column_type(std::string_view word);
// An argument type word ("string", "number", "long", "date", ...); nullopt if unknown.
std::optional<ValueType> parse_argument_type(std::string_view word);

// Parses and validates a definition text. Throws DefinitionError naming `file` and
// the offending field.
std::shared_ptr<const Definition> parse_definition(std::string_view json_text, const std::string& name,
                                                   const std::string& file);
std::shared_ptr<const Definition> load_definition(const std::string& path);

struct DefinitionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Finds definitions by name in the folders added to it; a definition is loaded on first
// use and kept. Thread-safe.
class DefinitionRegistry {
 public:
  // The registry DataWindow engines use.
  static DefinitionRegistry& global();
  void add_folder(const std::string& folder);
  // Registers a definition from text (tests, built-in definitions).
  void add(const std::string& name, std::string_view json_text);
  void clear();
  // The definition, or null with `error` set (unknown name, invalid file).
  std::shared_ptr<const Definition> find(std::string_view name, std::string* error) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> folders_;
  mutable std::map<std::string, std::shared_ptr<const Definition>> cache_;
};

}  // namespace tq5::dw
