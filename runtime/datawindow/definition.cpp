/*
 * Turns JSON text into checked, read-only definitions and hands them out by name.
 * DefinitionRegistry::find looks in its cache first, then in the registered folders, where
 * load_definition reads a file and parse_definition passes the parsed JSON to Loader. Loader fills
 * one Definition section by section, and the order matters because later sections name columns,
 * arguments and computed fields that earlier ones stored. The first problem throws a
 * DefinitionError naming the file and the field, which find turns into a null result plus a
 * message. Names are matched without regard to ASCII case throughout. A separate table maps
 * session value names to the functions that supply them.
 */
#include "runtime/datawindow/definition.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tq5::dw {

using nlohmann::json;

// Folds only A to Z, whatever the locale, so bytes of multi-byte characters pass through
// unchanged. Registry keys, session names and type words all rely on this one folding.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Keeps what follows the last dot: "dbo.orders.id" gives "id", and a name without a dot comes back
// whole.
std::string ColumnDef::db_column() const {
  auto dot = dbname.rfind('.');
  return dot == std::string::npos ? dbname : dbname.substr(dot + 1);
}

namespace {
// Gives the same answer as comparing two lower() results, but without building strings. Folding
// ASCII never changes the length, which is why unequal sizes can be rejected at once.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (low(a[i]) != low(b[i])) return false;
  return true;
}
}  // namespace

// Compared in place: items are set and read by name, one lookup each. Callers mostly
// write the name as the definition does, which a byte comparison finds first.
int Definition::column_index(std::string_view n) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == n) return static_cast<int>(i);
  // Reached only when no name matches byte for byte. The loader refuses columns that differ only
  // in case, so at most one column of a loaded definition can match here.
  for (size_t i = 0; i < columns.size(); ++i)
    if (same_name(columns[i].name, n)) return static_cast<int>(i);
  return -1;
}

// Columns and computed fields share one numbering, with computed fields following the columns:
// with 5 columns, the second computed field is 6. An index at or above columns.size() must
// therefore have that size subtracted before it is used on computes. Returns -1 when neither list
// has the name.
int Definition::field_index(std::string_view n) const {
  const int c = column_index(n);
  if (c >= 0) return c;
  for (size_t i = 0; i < computes.size(); ++i)
    if (same_name(computes[i].name, n)) return static_cast<int>(columns.size() + i);
  return -1;
}

// Splits a word such as "char(20)" into base "char" and size 20, then maps the base to a value
// type. Without parentheses the size stays 0. Returns nullopt for an unknown word, which the
// loader reports against the field it came from.
std::optional<ColumnType> parse_column_type(std::string_view word) {
  std::string w = lower(word);
  int size = 0;
  auto paren = w.find('(');
  std::string base = w.substr(0, paren);
  if (paren != std::string::npos) {
    auto close = w.find(')', paren);
    if (close == std::string::npos) return std::nullopt;
    std::string digits = w.substr(paren + 1, close - paren - 1);
    // Digits only, so "decimal(10,2)", "char(-1)" and "char()" are all refused before the
    // conversion to a number.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    size = std::stoi(digits);
    // Only these two types take a size; "long(4)" is refused rather than having its size ignored.
    if (base != "char" && base != "decimal") return std::nullopt;
  }
  static const std::map<std::string, ValueType> kinds = {
      {"char", ValueType::String},   {"decimal", ValueType::Decimal}, {"number", ValueType::Double},
      {"long", ValueType::Long},     {"ulong", ValueType::Long},      {"int", ValueType::Long},
      {"real", ValueType::Double},   {"date", ValueType::Date},       {"datetime", ValueType::DateTime},
      {"time", ValueType::Time},     {"timestamp", ValueType::DateTime}};
  auto it = kinds.find(base);
  if (it == kinds.end()) return std::nullopt;
  return ColumnType{it->second, size};
}

// Arguments have their own vocabulary: "string" and "integer" are valid here but not for columns,
// while "char" and "int" are the reverse. The whole word is looked up, so a size as in
// "decimal(2)" makes it unknown.
std::optional<ValueType> parse_argument_type(std::string_view word) {
  static const std::map<std::string, ValueType> kinds = {
      {"string", ValueType::String}, {"number", ValueType::Double},     {"decimal", ValueType::Decimal},
      {"long", ValueType::Long},     {"integer", ValueType::Long},      {"date", ValueType::Date},
      {"datetime", ValueType::DateTime}, {"time", ValueType::Time}};
  auto it = kinds.find(lower(word));
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

namespace {

// Holds only the file name used in messages, by reference, so the string must outlive the Loader.
// The methods are const and write their results into the objects passed to them or return them.
struct Loader {
  const std::string& file;

  // Builds messages such as "orders.json: columns[2].type: unknown column type 'blob'". It never
  // returns, so callers can use the checked value straight after the test.
  [[noreturn]] void fail(const std::string& field, const std::string& why) const {
    throw DefinitionError(file + ": " + field + ": " + why);
  }

  // A graph draws "values" by "category" (and "series"): each must name a column or a
  // computed field of the definition; a graph without "category" draws nothing.
  void graph_columns(const Definition& d, const ObjectDef& o, const std::string& where) const {
    // Treats an empty property like an absent one. The keys are looked up in lower case, as
    // properties() stores them, so o.props must be filled before this runs.
    auto named = [&](const char* p) -> const std::string* {
      auto it = o.props.find(p);
      return it == o.props.end() || it->second.empty() ? nullptr : &it->second;
    };
    // All three absent is accepted. Once one is given, "category" and "values" become mandatory
    // and only "series" stays optional.
    if (!named("category") && !named("values") && !named("series")) return;
    for (const char* p : {"category", "values", "series"}) {
      const std::string* name = named(p);
      if (!name) {
        if (std::string_view(p) == "series") continue;
        fail(where + "." + p, "missing");
      }
      if (d.field_index(*name) < 0) fail(where + "." + p, "'" + *name + "' is not a column or computed field");
    }
  }

  // Gives each scalar one text form, since properties are stored as strings: 12 becomes "12", 2.0
  // becomes "2" and true becomes "yes". Null, lists and objects are rejected, so callers that
  // allow null must test for it first.
  std::string text(const json& j, const std::string& field) const {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) return std::to_string(j.get<int64_t>());
    if (j.is_number()) {
      std::ostringstream o;
      o << j.get<double>();
      return o.str();
    }
    if (j.is_boolean()) return j.get<bool>() ? "yes" : "no";
    fail(field, "expected a text or a number");
  }

  // An entry that is not an object, such as a bare number in a list, contains no key and so is
  // reported as "missing". An empty string counts as present.
  std::string required_text(const json& obj, const char* key, const std::string& where) const {
    if (!obj.contains(key)) fail(where + "." + key, "missing");
    return text(obj.at(key), where + "." + key);
  }

  // Copies every scalar member not in `skip` into `props`; nested objects become
  // dotted paths ("background": {"color": 1} -> "background.color").
  void properties(const json& obj, const std::string& where, std::initializer_list<std::string_view> skip,
                  PropertyMap& props, const std::string& prefix = "") const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool skipped = false;
      // The skip list applies only at the top level, where the caller handles those members
      // itself. A nested "name" is still copied, for example as "background.name".
      for (auto s : skip)
        if (prefix.empty() && it.key() == s) skipped = true;
      if (skipped) continue;
      // Keys are lower-cased on the way in, so lookups must use lower case. The message path keeps
      // the spelling from the file.
      std::string key = prefix + lower(it.key());
      if (it->is_object())
        properties(*it, where + "." + it.key(), {}, props, key + ".");
      else if (it->is_array())
        fail(where + "." + it.key(), "a list is not a property");
      else
        props[key] = text(*it, where + "." + it.key());
    }
  }

  // Turns names into column indexes, keeping their order and any repeats. It searches columns
  // only, so a computed field is reported as unknown, and the columns must already be loaded.
  std::vector<int> column_list(const Definition& d, const json& j, const std::string& where) const {
    if (!j.is_array()) fail(where, "expected a list of column names");
    std::vector<int> out;
    for (size_t i = 0; i < j.size(); ++i) {
      std::string n = text(j[i], where);
      int c = d.column_index(n);
      if (c < 0) fail(where + "[" + std::to_string(i) + "]", "unknown column '" + n + "'");
      out.push_back(c);
    }
    return out;
  }

  // Sets the column's edit style and the matching properties. It also ties options to styles: a
  // mask needs "editmask", and "dddw" is required for "dropdowndw" and refused elsewhere.
  void edit(ColumnDef& c, const json& e, const std::string& where) const {
    if (!e.is_object()) fail(where, "expected an object");
    // The contains() test must come first, because indexing a const JSON object with an absent key
    // is undefined. The same pattern guards the other optional members.
    std::string style = e.contains("style") ? lower(text(e["style"], where + ".style")) : "edit";
    static const std::map<std::string, EditStyle> styles = {{"edit", EditStyle::Edit},
                                                            {"editmask", EditStyle::EditMask},
                                                            {"dropdownlistbox", EditStyle::DropDownListBox},
                                                            {"dropdowndw", EditStyle::DropDownDW},
                                                            {"checkbox", EditStyle::CheckBox}};
    auto it = styles.find(style);
    if (it == styles.end()) fail(where + ".style", "unknown edit style '" + style + "'");
    c.style = it->second;
    // Style properties are stored under the style's own word, except that "dropdowndw" shortens to
    // "dddw". A required drop-down thus sets "dddw.required", while "edit.style" keeps the full
    // word.
    std::string prefix = style == "dropdowndw" ? "dddw" : style;
    c.props["edit.style"] = style;
    // Written even when the member is absent, so every column has a definite yes or no under its
    // style's prefix.
    if (e.contains("required"))
      c.props[prefix + ".required"] = e["required"].is_boolean() ? (e["required"].get<bool>() ? "yes" : "no")
                                                                   : text(e["required"], where + ".required");
    else
      c.props[prefix + ".required"] = "no";
    if (e.contains("mask")) {
      if (c.style != EditStyle::EditMask) fail(where + ".mask", "only an editmask column has a mask");
      c.props["editmask.mask"] = text(e["mask"], where + ".mask");
    } else if (c.style == EditStyle::EditMask) {
      c.props["editmask.mask"] = "";
    }
    if (e.contains("dddw")) {
      if (c.style != EditStyle::DropDownDW) fail(where + ".dddw", "only a dropdowndw column has a child");
      c.dddw = text(e["dddw"], where + ".dddw");
      c.props["dddw.name"] = c.dddw;
    } else if (c.style == EditStyle::DropDownDW) {
      fail(where + ".dddw", "missing");
    }
    for (const char* k : {"display_column", "data_column"})
      if (e.contains(k)) c.props[prefix + "." + std::string(k)] = text(e[k], where + "." + k);
    // Packs the choices into one string, with a tab between display and data and a slash after
    // each pair: Open/O and Closed/C become "Open\tO/Closed\tC/".
    if (e.contains("values")) {
      std::string list;
      for (const auto& v : e["values"]) list += required_text(v, "display", where + ".values") + "\t" +
                                                required_text(v, "data", where + ".values") + "/";
      c.props["values"] = list;
    }
  }

  // Builds the whole definition or throws, so a half-filled one never reaches a caller. Once
  // returned it is shared as const.
  std::shared_ptr<const Definition> load(const json& j, const std::string& name) const {
    if (!j.is_object()) fail("(top)", "expected an object");
    auto d = std::make_shared<Definition>();
    d->name = name;
    d->file = file;
    if (j.contains("presentation")) d->presentation = lower(text(j["presentation"], "presentation"));

    if (j.contains("arguments")) {
      const json& a = j["arguments"];
      if (!a.is_array()) fail("arguments", "expected a list");
      if (a.size() > 16) fail("arguments", "more than 16 arguments");
      for (size_t i = 0; i < a.size(); ++i) {
        std::string where = "arguments[" + std::to_string(i) + "]";
        ArgumentDef arg;
        arg.name = required_text(a[i], "name", where);
        arg.type_word = required_text(a[i], "type", where);
        auto t = parse_argument_type(arg.type_word);
        if (!t) fail(where + ".type", "unknown argument type '" + arg.type_word + "'");
        arg.type = *t;
        d->arguments.push_back(std::move(arg));
      }
    }

    // The tests run left to right, so the type and size are looked at only when the member exists.
    // At least one column is required.
    if (!j.contains("columns") || !j["columns"].is_array() || j["columns"].empty())
      fail("columns", "missing or empty");
    for (size_t i = 0; i < j["columns"].size(); ++i) {
      const json& c = j["columns"][i];
      std::string where = "columns[" + std::to_string(i) + "]";
      if (!c.is_object()) fail(where, "expected an object");
      ColumnDef col;
      col.name = required_text(c, "name", where);
      // The lookup ignores case, so "Id" after "ID" counts as a duplicate. Columns are added one
      // at a time, so this checks against those before it.
      if (d->column_index(col.name) >= 0) fail(where + ".name", "duplicate column '" + col.name + "'");
      col.coltype = lower(required_text(c, "type", where));
      auto t = parse_column_type(col.coltype);
      if (!t) fail(where + ".type", "unknown column type '" + col.coltype + "'");
      col.type = t->type;
      col.size = t->size;
      col.dbname = c.contains("dbname") ? text(c["dbname"], where + ".dbname") : col.name;
      // A null initial value means the same as none; without this test text() would reject it.
      if (c.contains("initial") && !c["initial"].is_null()) col.initial = text(c["initial"], where + ".initial");
      if (c.contains("tab")) {
        if (!c["tab"].is_number_integer() || c["tab"].get<int64_t>() < 0) fail(where + ".tab", "expected a whole number >= 0");
        col.tab = static_cast<int>(c["tab"].get<int64_t>());
      }
      if (c.contains("edit")) edit(col, c["edit"], where + ".edit");
      else col.props["edit.style"] = "edit", col.props["edit.required"] = "no";
      // Copies the members not handled above. It runs after edit(), so a member that yields the
      // same key replaces what edit() stored.
      properties(c, where, {"name", "type", "dbname", "initial", "tab", "edit"}, col.props);
      d->columns.push_back(std::move(col));
    }

    // A null "sql" counts as no SQL, and "sql_arguments" is then refused below.
    if (j.contains("sql") && !j["sql"].is_null()) {
      d->sql = text(j["sql"], "sql");
      size_t markers = 0;
      for (char ch : *d->sql) markers += ch == '?';
      if (j.contains("sql_arguments")) {
        const json& m = j["sql_arguments"];
        if (!m.is_array()) fail("sql_arguments", "expected a list of argument names");
        for (size_t i = 0; i < m.size(); ++i) {
          std::string n = lower(text(m[i], "sql_arguments"));
          if (n.size() > 1 && n[0] == '@') {
            d->session_values.push_back(n.substr(1));
            // A session value is stored as a negative number so that it can share the list with
            // argument indexes, which start at 0. The first is -1 and stands for
            // session_values[0]. With argument "id" at index 0, ["@user", "id"] gives
            // session_values {"user"} and sql_params {-1, 0}.
            d->sql_params.push_back(-static_cast<int>(d->session_values.size()));
            continue;
          }
          int found = -1;
          for (size_t k = 0; k < d->arguments.size(); ++k)
            if (lower(d->arguments[k].name) == n) found = static_cast<int>(k);
          if (found < 0) fail("sql_arguments[" + std::to_string(i) + "]", "unknown argument '" + n + "'");
          d->sql_params.push_back(found);
        }
      } else {
        // Without a list, arguments bind in the order they are declared, each exactly once. SQL
        // that repeats, skips or reorders arguments needs "sql_arguments".
        for (size_t k = 0; k < d->arguments.size(); ++k) d->sql_params.push_back(static_cast<int>(k));
      }
      // Each marker needs exactly one bound value: two markers with one name listed fail here at
      // load time.
      if (d->sql_params.size() != markers)
        fail("sql_arguments", std::to_string(markers) + " markers in sql but " +
                                  std::to_string(d->sql_params.size()) + " arguments bound");
    } else if (j.contains("sql_arguments")) {
      fail("sql_arguments", "given without sql");
    }

    if (j.contains("update")) {
      const json& u = j["update"];
      if (!u.is_object()) fail("update", "expected an object");
      d->update_table = required_text(u, "table", "update");
      if (!u.contains("keys")) fail("update.keys", "missing");
      // At least one key column is mandatory once "update" is given. "columns" is optional, and
      // updatable_columns stays empty without it.
      d->key_columns = column_list(*d, u["keys"], "update.keys");
      if (d->key_columns.empty()) fail("update.keys", "empty");
      if (u.contains("columns")) d->updatable_columns = column_list(*d, u["columns"], "update.columns");
    }

    if (j.contains("computes")) {
      const json& cs = j["computes"];
      if (!cs.is_array()) fail("computes", "expected a list");
      for (size_t i = 0; i < cs.size(); ++i) {
        std::string where = "computes[" + std::to_string(i) + "]";
        ComputeDef cd;
        cd.name = required_text(cs[i], "name", where);
        // Keeps names unambiguous for field_index, which tries columns first and would never reach
        // a computed field of the same name.
        if (d->column_index(cd.name) >= 0) fail(where + ".name", "'" + cd.name + "' is also a column");
        cd.expression = required_text(cs[i], "expression", where);
        // Uses the column type words, but only the value type is kept; a size is checked and then
        // dropped.
        if (cs[i].contains("type")) {
          auto t = parse_column_type(text(cs[i]["type"], where + ".type"));
          if (!t) fail(where + ".type", "unknown type");
          cd.type = t->type;
        }
        properties(cs[i], where, {"name", "expression", "type"}, cd.props);
        d->computes.push_back(std::move(cd));
      }
    }

    if (j.contains("objects")) {
      const json& os = j["objects"];
      if (!os.is_array()) fail("objects", "expected a list");
      for (size_t i = 0; i < os.size(); ++i) {
        std::string where = "objects[" + std::to_string(i) + "]";
        ObjectDef o;
        o.name = required_text(os[i], "name", where);
        o.kind = lower(required_text(os[i], "type", where));
        static const char* kinds[] = {"text", "button", "rectangle", "graph", "line", "bitmap"};
        bool ok = false;
        for (auto k : kinds) ok = ok || o.kind == k;
        if (!ok) fail(where + ".type", "unknown object type '" + o.kind + "'");
        properties(os[i], where, {"name", "type"}, o.props);
        // Needs the object's properties, copied just above, and the computed fields, which is why
        // "computes" is loaded before "objects".
        if (o.kind == "graph") graph_columns(*d, o, where);
        d->objects.push_back(std::move(o));
      }
    }

    if (j.contains("groups")) {
      for (size_t i = 0; i < j["groups"].size(); ++i) {
        std::string where = "groups[" + std::to_string(i) + "]";
        if (!j["groups"][i].contains("columns")) fail(where + ".columns", "missing");
        d->groups.push_back(column_list(*d, j["groups"][i]["columns"], where + ".columns"));
      }
    }
    if (j.contains("crosstab")) {
      const json& x = j["crosstab"];
      if (!x.is_object()) fail("crosstab", "expected an object");
      if (d->presentation != "crosstab") fail("crosstab", "given but the presentation is not crosstab");
      CrosstabDef c{required_text(x, "rows", "crosstab"), required_text(x, "columns", "crosstab"),
                    required_text(x, "values", "crosstab")};
      // The pointers lead into c, so this check must finish before c is moved into the definition.
      // Rows, columns and values may each be a column or a computed field.
      for (const auto& [field, name] : {std::pair{"rows", &c.rows}, {"columns", &c.columns}, {"values", &c.values}}) {
        if (d->field_index(*name) < 0)
          fail(std::string("crosstab.") + field, "'" + *name + "' is not a column or computed field");
      }
      for (auto it = x.begin(); it != x.end(); ++it)
        if (it.key() != "rows" && it.key() != "columns" && it.key() != "values") fail("crosstab." + it.key(), "unknown field");
      // The section and the presentation require each other: either one without the other is an
      // error. The presentation must therefore be read before this point.
      d->crosstab = std::move(c);
    } else if (d->presentation == "crosstab") {
      fail("crosstab", "missing: a crosstab names its rows, columns and values");
    }
    if (j.contains("sort")) d->sort = text(j["sort"], "sort");
    if (j.contains("filter")) d->filter = text(j["filter"], "filter");
    if (j.contains("datawindow")) properties(j["datawindow"], "datawindow", {}, d->datawindow);

    // Top-level names are matched exactly, case included, so a misspelled section fails instead of
    // being ignored. "name" and "comment" are accepted but not read: the definition's name comes
    // from the caller.
    static const char* known[] = {"presentation", "arguments", "sql",     "sql_arguments", "columns", "update",
                                  "computes",     "objects",   "groups",  "sort",          "filter",  "datawindow",
                                  "name",         "comment",   "crosstab"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (auto k : known) ok = ok || it.key() == k;
      if (!ok) fail(it.key(), "unknown field");
    }
    return d;
  }
};

}  // namespace

// Syntax errors are rethrown as DefinitionError, so callers see one exception type for bad syntax
// and bad content. The file argument is only a label for messages and the definition; nothing is
// opened here.
std::shared_ptr<const Definition> parse_definition(std::string_view json_text, const std::string& name,
                                                   const std::string& file) {
  json j;
  try {
    j = json::parse(json_text);
  } catch (const json::parse_error& e) {
    throw DefinitionError(file + ": (syntax): " + e.what());
  }
  return Loader{file}.load(j, name);
}

// Names the definition after the file without folder or extension: "defs/orders.json" becomes
// "orders".
std::shared_ptr<const Definition> load_definition(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DefinitionError(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return parse_definition(ss.str(), std::filesystem::path(path).stem().string(), path);
}

namespace {
// Created on first use, so code that registers values during static initialisation works whatever
// the order in which source files are initialised.
std::map<std::string, SessionValueSource>& session_sources() {
  static std::map<std::string, SessionValueSource> sources;
  return sources;
}
}  // namespace

// Registering a name again replaces its source. The name is folded just as the loader folds "@"
// names, so "@User" in a definition finds a source registered as "USER".
void register_session_value(std::string_view name, SessionValueSource source) {
  session_sources()[lower(name)] = std::move(source);
}

// Calls the source on each request and keeps no copy, so the result is as current as the source
// makes it. An unregistered name or an empty function gives nullopt.
std::optional<Value> session_value(std::string_view name) {
  auto& sources = session_sources();
  auto it = sources.find(lower(name));
  if (it == sources.end() || !it->second) return std::nullopt;
  return it->second();
}

DefinitionRegistry& DefinitionRegistry::global() {
  static DefinitionRegistry registry;
  return registry;
}

// Folders are searched in the order they were added. Adding one does not disturb cached
// definitions, so a name already found keeps its result.
void DefinitionRegistry::add_folder(const std::string& folder) {
  std::lock_guard lock(mu_);
  folders_.push_back(folder);
}

// An added definition replaces a cached one of the same name and takes precedence over files in
// the folders, because find checks the cache first. Holders of the old one keep it through their
// shared pointer.
void DefinitionRegistry::add(const std::string& name, std::string_view json_text) {
  // Parsed before the lock is taken: a bad text throws with the cache untouched, and other threads
  // are not held up by the parsing.
  auto d = parse_definition(json_text, name, name + ".json");
  std::lock_guard lock(mu_);
  cache_[lower(name)] = std::move(d);
}

void DefinitionRegistry::clear() {
  std::lock_guard lock(mu_);
  folders_.clear();
  cache_.clear();
}

// Returns null on failure and fills error if it is not null; on success error is left alone. The
// lock is held while a file loads, so two threads asking for the same name do not both read it.
// Failures are not cached, so a later call looks again.
std::shared_ptr<const Definition> DefinitionRegistry::find(std::string_view name, std::string* error) const {
  std::string key = lower(name);
  std::lock_guard lock(mu_);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  for (const auto& folder : folders_) {
    // The file name is built from the lower-cased key, so on a case-sensitive file system the file
    // itself must be named in lower case.
    std::filesystem::path p = std::filesystem::path(folder) / (key + ".json");
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined counts as not having the
    // file, and the search goes on instead of throwing.
    if (!std::filesystem::exists(p, ec)) continue;
    try {
      auto d = load_definition(p.string());
      cache_[key] = d;
      return d;
    } catch (const DefinitionError& e) {
      // A file that exists but is invalid ends the search. Later folders are not tried, so a
      // broken definition is reported rather than hidden by another of the same name.
      if (error) *error = e.what();
      return nullptr;
    }
  }
  if (error) *error = "unknown DataWindow definition '" + std::string(name) + "'";
  return nullptr;
}

}  // namespace tq5::dw
