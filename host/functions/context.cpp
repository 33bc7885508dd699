/*
 * Holds the session state that host code shares through globals, plus a map of named settings.
 * reset_context() gives both their start values; it runs once at load and again whenever a caller
 * wants a fresh state, discarding whatever was stored since. The transaction starts unset, so one
 * has to be set on gnv_transaccion before of_transaccion() is called.
 */
#include "common/host/context.h"

#include <map>
#include <stdexcept>

#include "runtime/datawindow/definition.h"

namespace tq5 {

// These globals must stay above kInitialised: within a source file, initialisers run in order of
// definition, so one placed below it would be constructed after the reset and lose its start
// value.
Value gs_empresa;
Value gs_usuario;
Value gs_mascara_cuenta;
Value gs_moneda_local;
Value gs_nit_empresa;
Value gi_nivel_cuentas;
Value gl_color_fondo;
Value gl_color_campo;
Value gl_color_encabezado;
Value gl_color_numero;
Value gl_color_resumen;
Value gl_color_cxx;
Value gs_version;
Value gs_compilado;
std::vector<std::string> gs_tipos_fiscales;
std::vector<std::string> gs_tipos_fiscales_descripcion;

TransactionProvider gnv_transaccion;

namespace {

// Built on first use, so it is ready when the reset at load fills it. The transparent comparator
// lets setting() search by string_view without building a string.
std::map<std::string, Value, std::less<>>& settings() {
  static std::map<std::string, Value, std::less<>> s;
  return s;
}

// Red sits in the lowest byte: rgb(255, 255, 192) is 255 + 65280 + 12582912 = 12648447.
constexpr int64_t rgb(int64_t r, int64_t g, int64_t b) { return r + 256 * g + 65536 * b; }

// Runs once at load, so that the values hold their start state before any test or the
// host touches them.
const bool kInitialised = (reset_context(), true);

// The current user, for the lists that show only what that user may see: their SQL
// binds it as "@gs_usuario", read at each retrieval. The current company likewise, as
// "@gs_empresa", for the lists kept to it that take no company argument.
const bool kSessionValues = (dw::register_session_value("gs_usuario", [] { return gs_usuario; }),
                             dw::register_session_value("gs_empresa", [] { return gs_empresa; }), true);

}  // namespace

// An unknown name and a stored null text look the same to the caller.
Value setting(std::string_view name) {
  auto it = settings().find(name);
  return it == settings().end() ? Value::null(ValueType::String) : it->second;
}

void set_setting(std::string_view name, const Value& value) {
  settings().insert_or_assign(std::string(name), value);
}

std::vector<std::string> setting_list(std::string_view name) {
  std::vector<std::string> items;
  Value v = setting(name);
  if (v.is_null()) return items;
  // The view points into v, which must outlive the loop. A setting that is neither null nor text
  // throws std::logic_error here.
  std::string_view text = v.as_string();
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    // Blank items are dropped: "2, ,3," gives "2" and "3".
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return items;
}

void reset_context() {
  const Value no_text = Value::null(ValueType::String);
  gs_empresa = no_text;
  gs_usuario = no_text;
  gs_mascara_cuenta = no_text;
  gs_moneda_local = no_text;
  gs_nit_empresa = no_text;
  gi_nivel_cuentas = Value::null(ValueType::Long);

  gl_color_fondo = Value(rgb(240, 240, 240));
  gl_color_campo = Value(rgb(255, 255, 255));
  gl_color_encabezado = Value(rgb(255, 255, 192));
  gl_color_numero = Value(rgb(0, 0, 128));
  gl_color_resumen = Value(rgb(192, 220, 255));
  gl_color_cxx = Value(rgb(0, 255, 255));

  gs_version = Value("5.0");
  // The compile time of this source file alone; rebuilding other files leaves it unchanged.
  gs_compilado = Value(std::string(__DATE__) + " " + __TIME__);

  // The two lists pair up by index, so an entry has to be added or removed in both.
  gs_tipos_fiscales = {"DTE:FACT", "DTE:FCAM", "DTE:FPEQ", "DTE:FESP", "DTE:FAPE"};
  gs_tipos_fiscales_descripcion = {
      "Factura",
      "Factura cambiaria",
      "Factura de pequeño contribuyente",
      "Factura especial",
      "Factura de pequeño contribuyente régimen electrónico",
  };

  // Settings added since the last reset disappear, not just changed ones.
  settings().clear();
  set_setting(kNivelesPrivilegiados, Value("2,9,3"));
  set_setting(kUsuariosAdministradores, Value("admin"));
  set_setting(kDireccionWebFabricante, Value("https://www.tq5.com.gt"));
  set_setting(kCorreoSoporteFabricante, Value("soporte@vantor.com.gt"));

  gnv_transaccion.set(nullptr);
}

Transaction& TransactionProvider::of_transaccion() const {
  if (current_ == nullptr)
    throw std::runtime_error("gnv_transaccion.of_transaccion(): el host no ha asignado una transacción");
  return *current_;
}

}  // namespace tq5
