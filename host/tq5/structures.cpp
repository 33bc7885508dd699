#include "host/tq5/structures.h"

#include <functional>
#include <map>
#include <optional>

#include "common/structures/str_opciones.h"
#include "host/tq5/script.h"

namespace tq5::cmd {
namespace {

// A list field: the items of a text separated by ";" ("" is no item).
std::vector<Value> items(const std::string& text) {
  std::vector<Value> out;
  if (text.empty()) return out;
  size_t pos = 0;
  for (;;) {
    size_t end = text.find(';', pos);
    out.emplace_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return out;
}

// A number field: a whole number, or "null".
Value whole_number(const StructField& f) {
  if (f.second == "null") return Value::null(ValueType::Long);
  std::optional<int64_t> n = parse_int(f.second);
  if (!n) throw StructError(f.first + " must be a whole number, not \"" + f.second + "\"");
  return Value(*n);
}

[[noreturn]] void unknown_field(std::string_view type, const StructField& f) {
  throw StructError(std::string(type) + " has no field " + f.first);
}

std::unique_ptr<Structure> opciones(const std::vector<StructField>& fields) {
  auto s = std::make_unique<str_opciones>();
  for (const StructField& f : fields) {
    if (f.first == "titulo")
      s->titulo = Value(f.second);
    else if (f.first == "opciones")
      s->opciones = items(f.second);
    else if (f.first == "comentarios")
      s->comentarios = items(f.second);
    else if (f.first == "fila_inicial")
      s->fila_inicial = whole_number(f);
    else
      unknown_field(str_opciones::kClassName, f);
  }
  return s;
}

using Builder = std::function<std::unique_ptr<Structure>(const std::vector<StructField>&)>;

const std::map<std::string, Builder, std::less<>>& builders() {
  static const std::map<std::string, Builder, std::less<>> table = {
      {std::string(str_opciones::kClassName), opciones},
  };
  return table;
}

}  // namespace

std::unique_ptr<Structure> build_structure(std::string_view type, const std::vector<StructField>& fields) {
  auto it = builders().find(type);
  if (it == builders().end()) throw StructError("no structure type " + std::string(type));
  return it->second(fields);
}

std::vector<std::string> structure_types() {
  std::vector<std::string> out;
  for (const auto& [name, builder] : builders()) out.push_back(name);
  return out;
}

}  // namespace tq5::cmd
