// The host application's global functions that need no window.
//
// Arguments and results are script values and may be null; by-reference outputs are
// Value& parameters. Functions that read the database run named statements of the
// host's SQL catalogue on gnv_transaccion.of_transaccion() (fetched at each call), every
// value bound as a parameter; they throw std::runtime_error only when the host has set
// no transaction. A failing statement counts as "no row found", except where a
// function says that a failed read gives null: there "no row" has an answer of its own
// that a caller decides on, and after the null the transaction's SQLCode (< 0) and
// SQLErrText tell why. Company-scoped lookups read the company argument as given (a
// null company finds nothing).
//
// Every call is recorded (host_calls()) and any function can be forced by a test
// (override_host_function): the override receives the arguments, may write the
// by-reference ones, and its result is returned instead of the function's own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/transaction.h"
#include "common/value.h"

namespace tq5 {

// --- recording and forcing ------------------------------------------------------------

struct HostCall {
  std::string function;     // e.g. "gf_nuevo_id"
  std::vector<Value> args;  // the arguments as passed (by-reference ones at entry)
};

// Calls recorded since the last clear, oldest first.
const std::vector<HostCall>& host_calls();
// Forgets the recorded calls.
void clear_host_calls();
// Recording is on by default; the interactive program may switch it off.
void set_host_call_recording(bool on);

// Replaces `function` until cleared. `args` holds the arguments in signature order;
// writes to by-reference positions reach the caller. The Transaction& of
// gf_siguiente_secuencia is not among the args.
using HostOverride = std::function<Value(std::vector<Value>& args)>;
void override_host_function(std::string_view function, HostOverride result);
// Drops every override: each function runs its own body again.
void clear_host_overrides();
// Calls, overrides, the key generator's memory: all back to the start state.
void reset_host_functions();

// --- without database ---------------------------------------------------------------

// A new unique key: upper-case letters and digits only (never "'", "~" or "*"), at
// most 40 characters. It is the time in microseconds (11 base-36 digits, forced to grow
// by at least one per key, so a process's keys sort in the order they were made)
// followed by the process's tag: "G" and the value drawn from the database sequence
// sec_nuevo_id by start_key_generator, or, until that succeeds, "P" and the process
// id. Two processes sharing a database so never make the same key.
Value gf_nuevo_id();
// Draws this process's key tag from the sequence sec_nuevo_id (the catalogue statement
// siguiente_valor_sec_nuevo_id) on `transaction`; the host calls it once after it has
// connected. True when drawn; false (the tag stays as it was) when the statement fails.
// Not recorded. The tag survives reset_host_functions().
bool start_key_generator(Transaction& transaction);
// The company id to preselect from a remembered value: the value itself.
Value gf_id_empresa_recordada(const Value& value);
// True when the access level is one of the setting niveles_privilegiados (compared
// exactly, case included); false for any other text and for null. Never null.
Value gf_nivel_privilegiado(const Value& level);
// The code with the mask's separators put in: each "#" takes the next character of
// the code, each other mask character is copied while code characters remain; code
// characters beyond the mask are appended. Mask separators already in the code are
// dropped first, so a formatted code comes back unchanged. Null code gives null; a
// null or empty mask gives the code.
Value gf_formato_cuenta(const Value& code, const Value& mask);
// The account lists' mask argument: the mask with every "#" replaced by "@". Null
// gives null.
Value gf_mascara_para_sql(const Value& mask);
// The date of a "dd/mm/yyyy" text. "", null, or a text that is not a real date give a
// null Date.
Value gf_fecha_para_sql(const Value& text);
// True when the NIT is acceptable: "CF", or digits followed by a check digit (0-9 or
// K, upper or lower case), optionally with one "-" before the check digit, where the
// check digit is the Guatemalan modulo-11 digit. Null is accepted; "" and "-" are not.
// Never null.
Value gf_nit_valido(const Value& nit);
// "" when the text holds no invisible characters; otherwise a Spanish description of
// each one found (control characters such as CR and LF, no-break and zero-width
// spaces, soft hyphens, byte-order marks) with its position. Null gives "".
Value gf_caracteres_raros(const Value& nit);
// The NIT in the one form the FEL imports compare, for the company's NIT and the
// documents' alike: upper case, without blanks, hyphens or any character of `quitar`
// (the imports pass " "): "987654-5", " 987654 - 5 " and "9876545" all give "9876545",
// "100008-k" gives "100008K". Null NIT gives null; a null `quitar` removes nothing more.
Value gf_nit_limpio(const Value& nit, const Value& quitar);

// --- database -----------------------------------------------------------------------

// The remembered value of (user, key), e.g. key "EMPRESA": the last company id. Null
// when none.
Value gf_ultimo_valor(const Value& user, const Value& key);
// Remembers `value` (null allowed) for (user, key), replacing what was there: the
// store gf_ultimo_valor reads. The host records the company this way when it changes.
// Rides with the transaction's open unit of work (no COMMIT). Returns 1, or -1 when the
// user or key is null (no statement runs) or the statement fails (an unknown user, a
// key over 40 or a value over 250 characters).
Value gf_guardar_ultimo_valor(const Value& user, const Value& key, const Value& value);
// Makes `company` the current company: gs_empresa := company, and gs_nit_empresa,
// gs_mascara_cuenta, gi_nivel_cuentas (a Long) and gs_moneda_local := the company's
// stored NIT, account mask, number of account levels and local currency. Returns 1;
// -1 when there is no such company (the four values become null; gs_empresa is still
// set). A forced call changes nothing.
Value gf_cargar_contexto_empresa(const Value& company);
// Registers a client or supplier of `company` with that NIT and name (the NIT is stored
// as given: callers upper-case it). Rides with the open unit of work (no COMMIT).
// Returns 1, or -1 when a value is null (no statement runs) or the statement fails (the
// NIT is already registered, a text is too long); SQLErrText then tells why.
Value gf_registrar_nit(const Value& company, const Value& nit, const Value& name);
// Fills the document's period id and type id; both "" when the company has no such
// document (a null column also gives ""). Returns 1 when found, -1 otherwise.
Value gf_periodo_tipo_documento(const Value& company, const Value& document, Value& period,
                                Value& type);
// The next entry number in the period: the highest `secuencia` of its documents plus
// one (1 for an empty period), read on `transaction`; null when the read fails. No
// lock is taken.
Value gf_siguiente_secuencia(const Value& period, Transaction& transaction);
// The id of gs_empresa's account with that code; null (never "") when none.
Value gf_cuenta_contable(const Value& code);
// True for a summary account of the company; false when it is not one or there is
// no such account; null for a null company or code, and when the read fails. The
// mask's separators are removed from the code before the look-up.
Value gf_cuenta_totalizadora(const Value& company, const Value& code, const Value& mask);
// The account's code (digits, no separators); null when none; a null id gives null.
Value gf_cuenta_de_id(const Value& account);
// The id of the company's account with that code, compared as given (leading blanks
// kept; trailing blanks are insignificant to SQL); "" when none.
Value gf_id_de_cuenta(const Value& company, const Value& code);
// Sets `branch` and `text` to the id and number of the company's branch whose number
// reads as the integer `establishment` ("001" is 1); `branch` becomes null (and `text`
// is left alone) when there is none. Returns 1 when found, -1 otherwise.
Value gf_sucursal_por_establecimiento(const Value& company, const Value& establishment,
                                      Value& branch, Value& text);
// False when the company does not use branches; true when it does; null when the
// company or its flag is unknown.
Value gf_usa_sucursales(const Value& company);
// The branch number of a branch id; null when none.
Value gf_sucursal_de_id(const Value& branch);
// The id of the company's branch with that number text (as typed); null when none.
Value gf_id_de_sucursal(const Value& company, const Value& text);
// The NIT functions below read the clients and suppliers of gs_empresa.
// "S" when the NIT belongs to a registered small taxpayer; "N" otherwise (also null);
// null when the read fails.
Value gf_es_pequeno_contribuyente(const Value& nit);
// The company's country code ("GT" for Guatemala); null when unknown.
Value gf_pais_de_empresa(const Value& company);
// True when the NIT is registered (as given: callers pass it upper-cased); null for a
// null NIT (no query) and when the count fails.
Value gf_existe_nit(const Value& nit);
// The registered name of a NIT; null when none.
Value gf_nombre_de_nit(const Value& nit);
// The period's VAT rate in percent (12 means 12 %); null when unknown, and when the read
// failed (then the transaction's SQLCode is negative).
Value gf_tasa_iva(const Value& period);
// Income tax the customer withholds on a sale of `base` (the NIT being the customer's):
// 0 unless the customer is a withholding agent; otherwise by gs_empresa's sales
// brackets (fixed amount plus a percentage of the part above the bracket's start,
// rounded to cents; 0 outside every bracket). Null for a null base, and when a read
// fails. The period is recorded but not used.
Value gf_retencion_isr_venta(const Value& period, const Value& nit, const Value& base);
// Income tax to withhold from the supplier with that NIT on a purchase of `base`: 0
// unless the supplier is marked for withholding; otherwise by gs_empresa's purchase
// brackets, as above. Null for a null base, and when a read fails.
Value gf_retencion_isr_compra(const Value& nit, const Value& base);
// Highest number used by documents of the type and series (a null or "" series
// matches documents without series); null when none.
Value gf_ultimo_numero(const Value& type, const Value& series);
// The period's name; null when none.
Value gf_nombre_periodo(const Value& period);
// The user's access level in the company: "9" for the users of the setting
// usuarios_administradores; otherwise the stored level; null when none, and when the
// read fails (a null always follows a read, so the transaction's SQLCode < 0 then
// tells a failure from "no level").
Value gf_nivel_de_acceso(const Value& company, const Value& user);
// "" when no other document applies to the document (whatever its company);
// otherwise a Spanish description with the count and one applying document; null when
// the read fails. The company is recorded but not used.
Value gf_aplicaciones_del_documento(const Value& company, const Value& document);
// Number of the company's documents with that series and number, the number compared
// as text. A null number, or one that is not plain decimal digits, gives 0 without a
// query; a null series matches documents without series. Null when the count fails
// (never 0: a document whose count is unknown is not "not booked").
Value gf_documentos_operados(const Value& company, const Value& serie, const Value& numero);
// The booked counts of many documents of a company asked at once, a query for every 64
// series: while the object lives, gf_documentos_operados answers a call with that
// company and one of these series and numbers (the decimal text it is given) from
// them, recorded and forced as any call; every other call queries as before. Documents
// gf_documentos_operados answers without a query, and all of them when a test forces
// it, are not asked; a failing query leaves its documents to their own queries. One
// such object at a time.
class BookedCountsAhead {
 public:
  BookedCountsAhead(const Value& company, const std::vector<std::pair<Value, Value>>& series_and_numbers);
  ~BookedCountsAhead();
  BookedCountsAhead(const BookedCountsAhead&) = delete;
  BookedCountsAhead& operator=(const BookedCountsAhead&) = delete;
};
// The company's NIT in the form of gf_nit_limpio (upper case, without blanks or
// hyphens); null when unknown. The current company's comes from its loaded context
// (gf_cargar_contexto_empresa) while gs_empresa and gs_nit_empresa still hold what was
// loaded; any other from the database. This is the company NIT the FEL imports compare
// with the documents' NITs; they pass gs_empresa.
Value gf_nit_de_empresa(const Value& company);
// True when the period is open; false when closed; null when unknown (counts as closed).
Value gf_periodo_abierto(const Value& company, const Value& period);
// The company's name; null when none.
Value gf_nombre_empresa(const Value& company);
// Fills the server version, database, protocol and server address of the connection
// (null when the server does not say; never a credential). The address is the host that
// the connection names ("host:path", "host/port:path", "inet://host:port/path"). A
// connection without a network protocol (the embedded engine) has the protocol "local"
// and the address "". Returns 1, or -1 when the server gave nothing.
Value gf_info_conexion(Value& server_version, Value& database, Value& protocol,
                       Value& address);

}  // namespace tq5
