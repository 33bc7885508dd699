// The host application's context: the values the window classes read (current
// company, user, account mask, colours, ...), the host's settings, and the
// transaction provider.
//
// The window classes only read these. The host writes them when a user logs in or
// changes company, and tests set them directly; reset_context() returns every value
// to its start state (no company, no user, default colours and settings, no
// transaction). All state is process-wide and belongs to the event loop's thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/transaction.h"
#include "common/value.h"

namespace tq5 {

// --- context values ------------------------------------------------------------------
// Texts are String values and numbers Long values; any of them may be null.

extern Value gs_empresa;         // current company id ("" or null: no company)
extern Value gs_usuario;         // current user id, case-sensitive
extern Value gs_mascara_cuenta;  // account-code mask: "#" a digit, other characters separators
extern Value gs_moneda_local;    // local currency id
extern Value gs_nit_empresa;     // the current company's NIT
extern Value gi_nivel_cuentas;   // account level: last retrieval argument of the account lists

// Colours as RGB longs (r + 256*g + 65536*b).
extern Value gl_color_fondo;
extern Value gl_color_campo;
extern Value gl_color_encabezado;
extern Value gl_color_numero;
extern Value gl_color_resumen;
extern Value gl_color_cxx;

extern Value gs_version;    // program version, shown by the about box
extern Value gs_compilado;  // compile stamp, shown by the about box

// Parallel arrays: the fiscal document types ("DTE:FACT", ...) and their descriptions.
extern std::vector<std::string> gs_tipos_fiscales;
extern std::vector<std::string> gs_tipos_fiscales_descripcion;

// --- settings --------------------------------------------------------------------------
// Named configuration values of the host. Defaults after reset_context():
//   niveles_privilegiados     "2,9,3"  access levels that may delete documents
//   usuarios_administradores  "admin"  user ids whose access level is always "9"
//   direccion_web_fabricante  the maker's web address (scheme and host)
//   correo_soporte_fabricante the maker's support e-mail address, quoted in repair alerts
inline constexpr std::string_view kNivelesPrivilegiados = "niveles_privilegiados";
inline constexpr std::string_view kUsuariosAdministradores = "usuarios_administradores";
inline constexpr std::string_view kDireccionWebFabricante = "direccion_web_fabricante";
inline constexpr std::string_view kCorreoSoporteFabricante = "correo_soporte_fabricante";

// The setting's value; a null String when the setting does not exist.
Value setting(std::string_view name);
// Sets (or creates) a setting; a null value is kept as null.
void set_setting(std::string_view name, const Value& value);

// Splits a comma-separated setting into its items, blanks around each item removed and
// empty items dropped. A null or missing setting gives an empty list.
std::vector<std::string> setting_list(std::string_view name);

// Returns every context value and setting to its start state and forgets the
// transaction.
void reset_context();

// --- transaction provider ------------------------------------------------------------

// The host's source of the one connected transaction. Callers ask for it anew at
// every use: gnv_transaccion.of_transaccion().
class TransactionProvider {
 public:
  // The current transaction. Throws std::runtime_error when the host has set none.
  Transaction& of_transaccion() const;
  // Sets the current transaction (not owned; it must outlive its use); nullptr removes it.
  void set(Transaction* transaction) { current_ = transaction; }
  Transaction* get() const { return current_; }

 private:
  Transaction* current_ = nullptr;
};

extern TransactionProvider gnv_transaccion;

}  // namespace tq5
