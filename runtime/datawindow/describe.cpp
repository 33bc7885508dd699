// Describe and Modify over the objects of the definition.
#include <set>

#include "runtime/datawindow/engine.h"
#include "runtime/datawindow/properties.h"

namespace tq5 {

namespace {

bool has_prefix(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// Property names that columns, computed fields and display objects have in common. "text" is in
// the set, but settable excludes it again for columns, computes, rectangles and lines, so a name
// added here opens up for those kinds as well unless it is excluded the same way.
const std::set<std::string>& common_props() {
  static const std::set<std::string> s = {"visible", "x", "y", "width", "height", "color", "background.color",
                                          "background.mode", "pointer", "border", "alignment", "tag",
                                          "font.face", "font.height", "font.weight", "font.italic",
                                          "font.underline", "format", "text", "enabled"};
  return s;
}

// Properties a Modify may set on an object (besides those its definition wrote).
bool settable(const DWObject& o, const std::string& prop, const dw::Definition& def) {
  // An object's own map is checked before its kind, so a property already present, from the
  // definition or from an earlier Modify, can be set even when the rules below do not list it.
  if (o.props.count(prop)) return true;
  switch (o.kind) {
    case DWObject::Kind::DataWindow:
      return prop == "color" || prop == "readonly" || prop == "table.filter" || prop == "table.sort" ||
             prop == "zoom" || prop == "selected" || has_prefix(prop, "print.") || has_prefix(prop, "header.") ||
             has_prefix(prop, "detail.") || has_prefix(prop, "footer.") || has_prefix(prop, "summary.");
    case DWObject::Kind::Column: {
      static const std::set<std::string> col = {"initial", "protect", "tabsequence", "validation",
                                                "validationmsg", "criteria.required"};
      if (col.count(prop) || (common_props().count(prop) && prop != "text")) return true;
      // The prefixed properties go by the column's edit style: a DropDownDW column takes "dddw."
      // names and refuses "edit." ones. For a column object, index is the 0-based position in
      // def.columns.
      auto style = def.columns[static_cast<size_t>(o.index)].style;
      if (has_prefix(prop, "edit.")) return style == dw::EditStyle::Edit;
      if (has_prefix(prop, "editmask.")) return style == dw::EditStyle::EditMask;
      if (has_prefix(prop, "dddw.")) return style == dw::EditStyle::DropDownDW;
      if (has_prefix(prop, "dropdownlistbox.") || has_prefix(prop, "ddlb."))
        return style == dw::EditStyle::DropDownListBox;
      if (has_prefix(prop, "checkbox.")) return style == dw::EditStyle::CheckBox;
      return false;
    }
    case DWObject::Kind::Compute:
      return prop == "expression" || (common_props().count(prop) && prop != "text");
    case DWObject::Kind::Display:
      if (o.type == "rectangle" || o.type == "line")  // shapes carry no caption
        return has_prefix(prop, "brush.") || has_prefix(prop, "pen.") ||
               (common_props().count(prop) && prop != "text");
      if (o.type == "graph")
        return prop == "graphtype" || prop == "title" || prop == "category" || prop == "values" ||
               prop == "series" || common_props().count(prop);
      return common_props().count(prop) > 0;
  }
  return false;
}

}  // namespace

// Builds one answer per requested path, in request order, joined by newlines. "!" means that the
// object or property is unknown or nothing is loaded, and "?" that the property is known but has
// no value. Three paths answering char(20), unknown and unset give "char(20)\n!\n?".
std::string DataWindowEngine::Describe(std::string_view properties) {
  auto& d = *d_;
  std::string out;
  bool first = true;
  for (const auto& [obj, prop] : dw::parse_describe(properties)) {
    std::string answer = "!";
    DWObject* o = d.loaded() ? d.object(obj) : nullptr;
    if (o && !prop.empty()) {
      // The branches run from live engine state to the definition and only then to the property
      // map. A "table.filter" entry written in the definition's datawindow properties is therefore
      // hidden by filter_text, the filter in force.
      auto it = o->props.find(prop);
      if (o->kind == DWObject::Kind::DataWindow && prop == "table.filter") {
        answer = d.filter_text.empty() ? "?" : d.filter_text;
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "table.sort") {
        answer = d.sort_text.empty() ? "?" : d.sort_text;
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "table.select") {
        answer = d.def->sql ? *d.def->sql : "?";
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "table.updatetable") {
        answer = d.def->update_table.empty() ? "?" : d.def->update_table;
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "firstrowonpage") {
        answer = std::to_string(first_row_on_page());
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "lastrowonpage") {
        answer = std::to_string(last_row_on_page());
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "rowcount") {
        answer = std::to_string(d.nrows());
      } else if (o->kind == DWObject::Kind::DataWindow && prop == "processing") {
        answer = "0";
      } else if (prop == "name") {
        answer = o->name;
      } else if (prop == "type") {
        answer = o->type;
      } else if (o->kind == DWObject::Kind::Column && prop == "coltype") {
        answer = d.def->columns[static_cast<size_t>(o->index)].coltype;
      } else if (o->kind == DWObject::Kind::Column && prop == "dbname") {
        answer = d.def->columns[static_cast<size_t>(o->index)].dbname;
      } else if (o->kind == DWObject::Kind::Column && prop == "id") {
        // Column ids count from 1 while index counts from 0, so the first column answers "1".
        answer = std::to_string(o->index + 1);
      } else if (o->kind == DWObject::Kind::Column && prop == "tabsequence" && it == o->props.end()) {
        // The definition's tab value answers only until a Modify stores a tabsequence in the map;
        // from then on the branch below returns the stored one.
        answer = std::to_string(d.def->columns[static_cast<size_t>(o->index)].tab);
      } else if (it != o->props.end()) {
        // The stored text goes out as it stands, with any conditional expression unevaluated.
        // EvaluateProperty is the call that works out a value for a row.
        answer = it->second;
      } else if (prop == "protect") {
        answer = "0";
      } else if (settable(*o, prop, *d.def)) {
        // Reaching this point means that no value is stored; settable separates a valid name
        // without a value from an unknown one.
        answer = "?";
      }
    }
    // The separator goes in before the answer, so an empty answer still takes up its own line and
    // callers can match lines to paths by position.
    if (!first) out += '\n';
    out += answer;
    first = false;
  }
  return out;
}

// Works in two passes: the first resolves objects, checks properties and compiles expressions, the
// second applies the changes. Returns an empty string on success and otherwise the text of the
// first error found.
std::string DataWindowEngine::Modify(std::string_view properties) {
  auto& d = *d_;
  if (!d.loaded()) return "No DataWindow object";
  auto parsed = dw::parse_modify(properties);
  if (!parsed.error.empty()) return parsed.error;
  // Check everything first: an error changes nothing.
  struct Change {
    // Points into the engine's objects vector, so the objects must not be rebuilt between the two
    // passes.
    DWObject* o;
    dw::Assignment a;
    // Compiled by the checking pass and handed to the applying pass. It stays null for plain
    // values, filters and sorts.
    std::shared_ptr<expr::Program> program;
  };
  std::vector<Change> changes;
  for (auto& a : parsed.assignments) {
    DWObject* o = d.object(a.object);
    if (!o) return "Unknown object '" + a.object + "'";
    if (a.property.empty() || !settable(*o, a.property, *d.def))
      return "Unknown property '" + a.property + "' of '" + o->name + "'";
    Change c{o, a, nullptr};
    std::string err;
    if (o->kind == DWObject::Kind::DataWindow && a.property == "table.filter") {
      // The program is dropped here because compiling serves only as the check; SetFilter gets the
      // text in the second pass. Empty text skips the check and is passed on as no filter.
      if (!a.value.empty() && !d.compile(a.value, &err)) return "Invalid filter: " + err;
    } else if (o->kind == DWObject::Kind::DataWindow && a.property == "table.sort") {
      // SetSort checks the criteria; the ones in force stay until the changes are made.
      const std::string in_force = d.sort_text;
      if (SetSort(a.value) != 1) return "Invalid sort criteria";
      d.sort_text = in_force;
    } else if (a.property == "expression" && o->kind == DWObject::Kind::Compute) {
      c.program = d.compile(a.value, &err);
      if (!c.program) return "Invalid expression: " + err;
    } else if (!a.empty_keyword && dw::conditional_property(a.property)) {
      // A conditional property may hold just a constant. Then there is no expression, program
      // stays null, and the second pass removes any program left from an earlier value.
      auto cond = dw::split_conditional(a.value);
      if (cond.expression) {
        c.program = d.compile(*cond.expression, &err);
        if (!c.program) return "Invalid expression for " + o->name + "." + a.property + ": " + err;
      }
    }
    changes.push_back(std::move(c));
  }
  // Any of the assignments may change a column's "initial", so new_row is made to parse the
  // initial values again the next time it runs.
  d.initial_values_stale = true;
  for (auto& c : changes) {
    DWObject& o = *c.o;
    const std::string& p = c.a.property;
    if (o.kind == DWObject::Kind::DataWindow && p == "table.filter") {
      SetFilter(c.a.value);
    } else if (o.kind == DWObject::Kind::DataWindow && p == "table.sort") {
      if (SetSort(c.a.value) != 1) return "Invalid sort criteria";
    } else if (o.kind == DWObject::Kind::Compute && p == "expression") {
      o.props[p] = c.a.value;
      auto& cp = d.computes[static_cast<size_t>(o.index)];
      cp.program = c.program;
      // The new expression may aggregate where the old one did not, or the reverse, and
      // compute_value picks its caching path from this flag.
      cp.aggregate = c.program->uses_aggregates();
      // Forces a recalculation. The rows have not changed, so a cache taken at store version 7
      // would still match version 7 and return the old expression's result; the largest uint64_t
      // makes the comparison fail.
      cp.version = ~uint64_t{0};
    } else if (c.a.empty_keyword) {
      // Text and program go together. Without an entry, Describe falls back to its defaults, such
      // as the definition's tab for tabsequence.
      o.props.erase(p);
      o.programs.erase(p);
    } else {
      o.props[p] = c.a.value;
      // Impl::evaluate reuses a cached program without comparing it with the text, so the program
      // must be replaced or erased whenever the text changes.
      if (c.program) o.programs[p] = c.program;
      else o.programs.erase(p);
    }
  }
  return "";
}

// Takes exactly one path and evaluates it for the given row. "!" stands for nothing loaded,
// several paths, an unknown object or a missing property name; a property without a value gets the
// defaults of Impl::evaluate, "0" for protect, "1" for visible and "?" for others.
std::string DataWindowEngine::EvaluateProperty(int64_t row, std::string_view property) {
  auto& d = *d_;
  auto paths = dw::parse_describe(property);
  if (!d.loaded() || paths.size() != 1) return "!";
  DWObject* o = d.object(paths[0].first);
  if (!o || paths[0].second.empty()) return "!";
  return d.evaluate(*o, paths[0].second, row);
}

}  // namespace tq5
