/*
 * Turns field names and texts into structure objects and back, through one static table of types.
 * The field template binds a member pointer to three functions, and overload resolution on the
 * member's C++ type picks the matching assign, text_of and value_of, so a new kind of member needs
 * an overload of each. build_structure makes an object with its start values and then sets the
 * named fields, while describe_structure and structure_field look the type up by the object's
 * ClassName(). Failed lookups and texts that do not fit end in StructError, except in
 * describe_structure, which falls back to the bare class name.
 */
#include "host/tq5/structures.h"

#include <algorithm>
#include <optional>

#include "common/datawindow_control.h"
#include "common/host/windows.h"
#include "common/structures/str_cuenta_recomendada.h"
#include "common/structures/str_documento_fel.h"
#include "common/structures/str_filtra_facil.h"
#include "common/structures/str_opciones.h"
#include "common/structures/str_parametro_fel.h"
#include "host/tq5/script.h"

namespace tq5::cmd {
namespace {

// Being noreturn, it lets each case of the switch in assign end with this call, with no break and
// no fall-through. A message reads: fila_inicial must be a whole number, not "dos".
[[noreturn]] void bad(const std::string& field, std::string_view kind, const std::string& text) {
  throw StructError(field + " must be " + std::string(kind) + ", not \"" + text + "\"");
}

// --- reading a field's text, by the field's kind

// A value field takes the type of its start value: a text verbatim; a number, decimal,
// date or yes/no from its written form, or null.
void assign(Value& v, const std::string& field, const std::string& text, const ObjectResolver&) {
  const ValueType t = v.type();
  // Tested before the null check, so a text field given null stores those four letters.
  if (t == ValueType::String || t == ValueType::Any) {
    v = Value(text);
    return;
  }
  // The null keeps the field's type, so a whole number set to null is still a Long.
  if (text == "null") {
    v = Value::null(t);
    return;
  }
  switch (t) {
    case ValueType::Long:
      if (auto n = parse_int(text)) return void(v = Value(*n));
      bad(field, "a whole number", text);
    case ValueType::Decimal:
      if (auto d = Decimal::parse(text)) return void(v = Value(*d));
      bad(field, "a decimal number", text);
    case ValueType::Date:
      // Only the date half is used; parse_date gets no time text here.
      if (auto d = parse_date(text)) return void(v = Value(d->date));
      bad(field, "a date dd/mm/yyyy", text);
    case ValueType::Boolean:
      if (text == "true" || text == "false") return void(v = Value(text == "true"));
      bad(field, "true or false", text);
    // A field of another type can still be set to null, since that was handled before the switch.
    default:
      bad(field, "of a kind scripts cannot write", text);
  }
}

void assign(bool& b, const std::string& field, const std::string& text, const ObjectResolver&) {
  // A plain bool has no null state, so the text null is refused here, unlike for a Boolean Value.
  if (text != "true" && text != "false") bad(field, "true or false", text);
  b = text == "true";
}

// A list: the items of a text separated by ";" ("" is no item).
void assign(std::vector<Value>& items, const std::string&, const std::string& text, const ObjectResolver&) {
  // The text replaces the start items rather than adding to them.
  items.clear();
  // Without this return the loop would add one empty item for an empty text.
  if (text.empty()) return;
  size_t pos = 0;
  for (;;) {
    size_t end = text.find(';', pos);
    // For "a;;b" the rounds take "a" at 0, "" at 2 and "b" at 3. After a final semicolon pos
    // equals the size, where substr is still valid and gives the last empty item.
    items.emplace_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
}

PowerObject* resolved(const std::string& field, const std::string& text, const ObjectResolver& resolve) {
  PowerObject* o = resolve(text);
  // Turns the resolver's nullptr into an error that names the field, so callers get a pointer they
  // can use without a check.
  if (!o) throw StructError(field + ": no DataStore, control or window " + text);
  return o;
}

void assign(ObjectRef& ref, const std::string& field, const std::string& text, const ObjectResolver& resolve) {
  // With no resolver the name is not looked up at all, so an unknown object shows only when the
  // structure is built with one.
  if (!resolve) return;
  ref = text == "null" ? ObjectRef() : ObjectRef(resolved(field, text, resolve));
}

void assign(DataStoreRef& ref, const std::string& field, const std::string& text, const ObjectResolver& resolve) {
  if (!resolve) return;
  if (text == "null") {
    ref = DataStoreRef();
    return;
  }
  // The resolver may return a control or a window as well, so a name that exists can still be the
  // wrong kind for this field.
  auto* ds = dynamic_cast<DataStore*>(resolved(field, text, resolve));
  if (!ds) throw StructError(field + ": " + text + " is not a DataStore");
  ref = DataStoreRef(ds);
}

// --- describing a field

std::string text_of(const Value& v) { return v.is_null() ? "null" : quote(v.to_display()); }
std::string text_of(bool b) { return b ? "true" : "false"; }
std::string text_of(const std::vector<Value>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ";" : "") + items[i].to_display();
  return quote(out);
}
std::string text_of(const ObjectRef& ref) {
  PowerObject* o = ref.get();
  // A window is named by its class, other objects by their path. A missing object gives the bare
  // word null, without the quotes that a text would have.
  return o ? (o->as_window() ? o->ClassName() : o->path()) : "null";
}
std::string text_of(const DataStoreRef& ref) { return ref.get() ? ref.get()->DataObject() : "null"; }

// A field as a value: itself, a yes/no as "true"/"false", a list as its text, an
// object as its class or path, a DataStore as its definition (null when none).
Value value_of(const Value& v) { return v; }
Value value_of(bool b) { return Value(b ? "true" : "false"); }
Value value_of(const std::vector<Value>& items) {
  std::string out;
  // Joined as in text_of but left unquoted, since this result is a value and not a piece of
  // transcript.
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ";" : "") + items[i].to_display();
  return Value(out);
}
Value value_of(const ObjectRef& ref) {
  PowerObject* o = ref.get();
  return o ? Value(o->as_window() ? o->ClassName() : o->path()) : Value::null(ValueType::String);
}
Value value_of(const DataStoreRef& ref) {
  return ref.get() ? Value(ref.get()->DataObject()) : Value::null(ValueType::String);
}

// The three functions work on the base Structure, which lets fields of different structures and
// member types share one vector.
struct Field {
  std::string_view name;
  std::function<void(Structure&, const std::string& text, const ObjectResolver&)> set;
  std::function<std::string(const Structure&)> get;
  std::function<Value(const Structure&)> value;
};

struct Type {
  std::string_view name;
  std::function<std::unique_ptr<Structure>()> make;
  std::vector<Field> fields;
};

template <class T, class M>
Field field(std::string_view name, M T::*member) {
  return Field{name,
               [name, member](Structure& s, const std::string& text, const ObjectResolver& resolve) {
                 // The cast is unchecked: it holds because the entry was found by the object's own
                 // class name or the object came from that entry's make. The name is captured as a
                 // view, so it must outlive the table, as the string literals in types() do.
                 assign(static_cast<T&>(s).*member, std::string(name), text, resolve);
               },
               [member](const Structure& s) { return text_of(static_cast<const T&>(s).*member); },
               [member](const Structure& s) { return value_of(static_cast<const T&>(s).*member); }};
}

template <class T>
Type type(std::vector<Field> fields) {
  return Type{T::kClassName, [] { return std::make_unique<T>(); }, std::move(fields)};
}

// Every structure type a script can write: a new one is one entry here.
const std::vector<Type>& types() {
  using opc = str_opciones;
  using cr = str_cuenta_recomendada;
  using fel = str_documento_fel;
  using ff = str_filtra_facil;
  using pf = str_parametro_fel;
  using pb = str_pregunta_botones;
  using cv = str_calculadora_valor;
  // Built on the first call and constant from then on, so pointers from find_type stay valid. The
  // order of the fields is the order describe_structure prints them in. The compiler does not tie
  // a name to its member, so check that the two match in a new entry.
  static const std::vector<Type> table = {
      type<opc>({field("titulo", &opc::titulo), field("opciones", &opc::opciones),
                 field("comentarios", &opc::comentarios), field("fila_inicial", &opc::fila_inicial)}),
      type<cr>({field("id_tipo_documento", &cr::id_tipo_documento), field("nit_documento", &cr::nit_documento)}),
      type<fel>({field("elegido", &fel::elegido), field("fecha", &fel::fecha), field("tipo", &fel::tipo),
                 field("serie", &fel::serie), field("numero", &fel::numero), field("nit", &fel::nit),
                 field("nombre", &fel::nombre), field("iva", &fel::iva), field("total", &fel::total),
                 field("nombre_archivo", &fel::nombre_archivo), field("sucursal", &fel::sucursal),
                 field("procesamiento", &fel::procesamiento), field("comentario", &fel::comentario),
                 field("moneda", &fel::moneda), field("tasa_de_cambio", &fel::tasa_de_cambio),
                 field("descripcion", &fel::descripcion)}),
      type<ff>({field("dw_datos", &ff::dw_datos), field("dw_campos", &ff::dw_campos)}),
      type<pf>({field("ds_documentos", &pf::ds_documentos), field("parametros", &pf::parametros)}),
      type<pb>({field("texto", &pb::texto), field("boton1", &pb::boton1), field("titulo", &pb::titulo),
                field("boton2", &pb::boton2), field("ayuda1", &pb::ayuda1), field("boton3", &pb::boton3),
                field("ayuda2", &pb::ayuda2), field("ayuda3", &pb::ayuda3), field("icono", &pb::icono),
                field("boton_defecto", &pb::boton_defecto)}),
      type<cv>({field("dw_encabezado", &cv::dw_encabezado), field("nit", &cv::nit), field("signo", &cv::signo),
                field("periodo", &cv::periodo)}),
  };
  return table;
}

const Type* find_type(std::string_view name) {
  for (const Type& t : types())
    if (t.name == name) return &t;
  // Callers decide what an unknown type means: building or reading a field throws, describing does
  // not.
  return nullptr;
}

}  // namespace

std::unique_ptr<Structure> build_structure(std::string_view type_name, const std::vector<StructField>& fields,
                                           const ObjectResolver& resolve) {
  const Type* t = find_type(type_name);
  if (!t) throw StructError("no structure type " + std::string(type_name));
  std::unique_ptr<Structure> s = t->make();
  // Fields are set in the order written, so if one is repeated its last text wins. When a set
  // throws, the unique_ptr frees the half-filled structure.
  for (const StructField& f : fields) {
    auto it = std::find_if(t->fields.begin(), t->fields.end(), [&](const Field& d) { return d.name == f.first; });
    if (it == t->fields.end()) throw StructError(std::string(type_name) + " has no field " + f.first);
    it->set(*s, f.second, resolve);
  }
  return s;
}

std::string describe_structure(const Structure& s) {
  const Type* t = find_type(s.ClassName());
  if (!t) return std::string(s.ClassName());
  std::string out = std::string(t->name) + "{";
  // With opciones "a;b" and fila_inicial null the result is str_opciones{titulo "" opciones "a;b"
  // comentarios "" fila_inicial null}: fields nobody set are printed too.
  for (size_t i = 0; i < t->fields.size(); ++i)
    out += (i ? " " : "") + std::string(t->fields[i].name) + " " + t->fields[i].get(s);
  return out + "}";
}

Value structure_field(const Structure& s, std::string_view field) {
  const Type* t = find_type(s.ClassName());
  if (!t) throw StructError("the fields of " + std::string(s.ClassName()) + " are not known");
  for (const Field& f : t->fields)
    if (f.name == field) return f.value(s);
  throw StructError(std::string(s.ClassName()) + " has no field " + std::string(field));
}

std::vector<std::string> structure_types() {
  std::vector<std::string> out;
  // The names are copied, so sorting them leaves the table in its own order.
  for (const Type& t : types()) out.emplace_back(t.name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tq5::cmd
