// Host functions that read the database. Each runs named statements of the host's SQL
// catalogue on the provider's transaction, with every value bound.
#include <optional>
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "host/functions/booked_counts.h"
#include "host/functions/recording.h"
#include "runtime/db/fb_transaction.h"

namespace tq5 {
namespace {

using host_detail::dispatch;
using Row = std::vector<Value>;

const Value kNoText = Value::null(ValueType::String);

// The first row of a named select; nullopt when it found none or failed.
std::optional<Row> first_row(Transaction& t, std::string_view statement, const Row& inputs) {
  Row out;
  if (t.run(statement, inputs, &out) != 0 || out.empty()) return std::nullopt;
  return out;
}

std::optional<Row> first_row(std::string_view statement, const Row& inputs) {
  return first_row(gnv_transaccion.of_transaccion(), statement, inputs);
}

// The single value of a one-column select, or `none` when there is no row.
Value single(std::string_view statement, const Row& inputs, const Value& none = kNoText) {
  std::optional<Row> row = first_row(statement, inputs);
  return row ? (*row)[0] : none;
}

// Whether the last statement on the provider's transaction failed: after a first_row()
// or single() that found nothing, it tells a failed read from "no row".
bool read_failed() { return gnv_transaccion.of_transaccion().SQLCode < 0; }

bool is_empty_text(const Value& v) { return v.is_null() || (v.type() == ValueType::String && v.as_string().empty()); }

// "S" / "N" flag → boolean; null or any other text → null.
Value flag(const Value& v) {
  if (v.is_null() || v.type() != ValueType::String) return Value::null(ValueType::Boolean);
  if (v.as_string() == "S") return Value(true);
  if (v.as_string() == "N") return Value(false);
  return Value::null(ValueType::Boolean);
}

Value long_or_zero(const Value& v) { return v.is_null() ? Value(int64_t{0}) : Value(v.as_long()); }

// Income tax withheld on `base` by the current company's bracket table: for the
// bracket with desde < base <= hasta (hasta null: no limit), importe_fijo plus
// porcentaje percent of (base - desde), rounded to cents. No bracket gives 0; a failed
// read null.
Value isr_por_tramos(std::string_view aplica_a, const Decimal& base) {
  std::optional<Row> row = first_row("tramo_isr_de_la_base", {gs_empresa, Value(aplica_a), Value(base), Value(base)});
  if (!row) return read_failed() ? Value::null(ValueType::Decimal) : Value(Decimal(0));
  Decimal fijo = (*row)[0].is_null() ? Decimal(0) : (*row)[0].as_decimal();
  Decimal porcentaje = (*row)[1].is_null() ? Decimal(0) : (*row)[1].as_decimal();
  Decimal desde = (*row)[2].is_null() ? Decimal(0) : (*row)[2].as_decimal();
  return Value((fijo + porcentaje * (base - desde) / Decimal(100)).round(2));
}

// Whether the current company's client or supplier with that NIT has the flag "S".
bool nit_flag(std::string_view statement, const Value& nit) {
  Value f = flag(single(statement, {gs_empresa, nit}));
  return !f.is_null() && f.as_bool();
}

}  // namespace

Value gf_ultimo_valor(const Value& user, const Value& key) {
  Row args{user, key};
  return dispatch("gf_ultimo_valor", args, [](Row& a) { return single("ultimo_valor_de_usuario", a); });
}

Value gf_guardar_ultimo_valor(const Value& user, const Value& key, const Value& value) {
  Row args{user, key, value};
  return dispatch("gf_guardar_ultimo_valor", args, [](Row& a) {
    if (a[0].is_null() || a[1].is_null()) return Value(-1);
    return Value(gnv_transaccion.of_transaccion().run("guardar_ultimo_valor", a) == 0 ? 1 : -1);
  });
}

namespace {
// The company whose context gf_cargar_contexto_empresa loaded last, with the NIT it
// loaded: the FEL imports ask the current company's NIT once per file.
struct LoadedCompany {
  Value company;
  Value nit;
};
LoadedCompany& loaded_company() {
  static LoadedCompany c;
  return c;
}
}  // namespace

Value gf_cargar_contexto_empresa(const Value& company) {
  Row args{company};
  return dispatch("gf_cargar_contexto_empresa", args, [](Row& a) {
    std::optional<Row> row = a[0].is_null() ? std::nullopt : first_row("contexto_de_empresa", a);
    auto column = [&row](size_t i, ValueType type) {
      if (!row || i >= row->size() || (*row)[i].is_null()) return Value::null(type);
      const Value& v = (*row)[i];
      return type == ValueType::Long ? Value(v.as_long()) : v;
    };
    gs_empresa = a[0];
    gs_nit_empresa = column(0, ValueType::String);
    gs_mascara_cuenta = column(1, ValueType::String);
    gi_nivel_cuentas = column(2, ValueType::Long);
    gs_moneda_local = column(3, ValueType::String);
    loaded_company() = {a[0], gs_nit_empresa};
    return Value(row ? 1 : -1);
  });
}

Value gf_registrar_nit(const Value& company, const Value& nit, const Value& name) {
  Row args{company, nit, name};
  return dispatch("gf_registrar_nit", args, [](Row& a) {
    if (a[0].is_null() || a[1].is_null() || a[2].is_null()) return Value(-1);
    return Value(gnv_transaccion.of_transaccion().run("registrar_cliente_o_proveedor", a) == 0 ? 1 : -1);
  });
}

Value gf_periodo_tipo_documento(const Value& company, const Value& document, Value& period, Value& type) {
  Row args{company, document, period, type};
  Value r = dispatch("gf_periodo_tipo_documento", args, [](Row& a) {
    std::optional<Row> row = first_row("periodo_y_tipo_de_documento", {a[0], a[1]});
    a[2] = row && !(*row)[0].is_null() ? (*row)[0] : Value("");
    a[3] = row && !(*row)[1].is_null() ? (*row)[1] : Value("");
    return Value(row ? 1 : -1);
  });
  period = args[2];
  type = args[3];
  return r;
}

Value gf_siguiente_secuencia(const Value& period, Transaction& transaction) {
  Row args{period};
  return dispatch("gf_siguiente_secuencia", args, [&transaction](Row& a) {
    // The database gives the number out like a generator (see the statement): unique
    // among concurrent saves, and never given again once given.
    Row out;
    if (transaction.run("siguiente_secuencia_del_periodo", a, &out) != 0 || out.empty() || out[0].is_null())
      return Value::null(ValueType::Long);
    return Value(out[0].as_long());
  });
}

Value gf_cuenta_contable(const Value& code) {
  Row args{code};
  return dispatch("gf_cuenta_contable", args, [](Row& a) {
    return single("id_de_cuenta_por_codigo", {gs_empresa, a[0]});
  });
}

Value gf_cuenta_totalizadora(const Value& company, const Value& code, const Value& mask) {
  Row args{company, code, mask};
  return dispatch("gf_cuenta_totalizadora", args, [](Row& a) {
    if (a[0].is_null() || a[1].is_null()) return Value::null(ValueType::Boolean);
    // The code without the mask's separators: format it, then keep the "#" positions.
    std::string digits = a[1].as_string();
    if (!a[2].is_null()) {
      const std::string& mask = a[2].as_string();
      std::string kept;
      for (char c : digits)
        if (c == '#' || mask.find(c) == std::string::npos) kept += c;
      digits = std::move(kept);
    }
    std::optional<Row> row = first_row("cuenta_es_totalizadora", {a[0], Value(digits)});
    if (!row) return read_failed() ? Value::null(ValueType::Boolean) : Value(false);
    Value f = flag((*row)[0]);
    return f.is_null() ? Value(false) : f;
  });
}

Value gf_cuenta_de_id(const Value& account) {
  Row args{account};
  return dispatch("gf_cuenta_de_id", args, [](Row& a) {
    if (a[0].is_null()) return a[0];
    return single("codigo_de_cuenta", a);
  });
}

Value gf_id_de_cuenta(const Value& company, const Value& code) {
  Row args{company, code};
  return dispatch("gf_id_de_cuenta", args, [](Row& a) {
    Value id = single("id_de_cuenta_por_codigo", a);
    return id.is_null() ? Value("") : id;
  });
}

Value gf_sucursal_por_establecimiento(const Value& company, const Value& establishment, Value& branch,
                                      Value& text) {
  Row args{company, establishment, branch, text};
  Value r = dispatch("gf_sucursal_por_establecimiento", args, [](Row& a) {
    std::optional<Row> row;
    if (!a[1].is_null() && a[1].is_number())
      row = first_row("sucursal_por_numero_de_establecimiento", {a[0], Value(std::to_string(a[1].as_long()))});
    if (!row) {
      a[2] = kNoText;
      return Value(-1);
    }
    a[2] = (*row)[0];
    a[3] = (*row)[1];
    return Value(1);
  });
  branch = args[2];
  text = args[3];
  return r;
}

Value gf_usa_sucursales(const Value& company) {
  Row args{company};
  return dispatch("gf_usa_sucursales", args, [](Row& a) {
    return flag(single("empresa_usa_sucursales", a));
  });
}

Value gf_sucursal_de_id(const Value& branch) {
  Row args{branch};
  return dispatch("gf_sucursal_de_id", args, [](Row& a) { return single("numero_de_sucursal", a); });
}

Value gf_id_de_sucursal(const Value& company, const Value& text) {
  Row args{company, text};
  return dispatch("gf_id_de_sucursal", args, [](Row& a) { return single("id_de_sucursal_por_numero", a); });
}

Value gf_es_pequeno_contribuyente(const Value& nit) {
  Row args{nit};
  return dispatch("gf_es_pequeno_contribuyente", args, [](Row& a) {
    if (nit_flag("nit_es_pequeno_contribuyente", a[0])) return Value("S");
    // A flag that could not be read is no "N": the taxpayer is not taken as an ordinary one.
    return read_failed() ? kNoText : Value("N");
  });
}

Value gf_pais_de_empresa(const Value& company) {
  Row args{company};
  return dispatch("gf_pais_de_empresa", args, [](Row& a) { return single("pais_de_empresa", a); });
}

Value gf_existe_nit(const Value& nit) {
  Row args{nit};
  return dispatch("gf_existe_nit", args, [](Row& a) {
    if (a[0].is_null()) return Value::null(ValueType::Boolean);
    Value n = single("conteo_de_nit", {gs_empresa, a[0]}, Value(int64_t{0}));
    // A count that failed is no count: never "not registered".
    if (read_failed()) return Value::null(ValueType::Boolean);
    return Value(!n.is_null() && n.as_long() > 0);
  });
}

Value gf_nombre_de_nit(const Value& nit) {
  Row args{nit};
  return dispatch("gf_nombre_de_nit", args, [](Row& a) { return single("nombre_de_nit", {gs_empresa, a[0]}); });
}

Value gf_tasa_iva(const Value& period) {
  Row args{period};
  return dispatch("gf_tasa_iva", args, [](Row& a) {
    return single("tasa_iva_del_periodo", a, Value::null(ValueType::Decimal));
  });
}

Value gf_retencion_isr_venta(const Value& period, const Value& nit, const Value& base) {
  Row args{period, nit, base};
  return dispatch("gf_retencion_isr_venta", args, [](Row& a) {
    if (a[2].is_null()) return Value::null(ValueType::Decimal);
    if (!nit_flag("nit_es_agente_de_retencion_isr", a[1]))
      return read_failed() ? Value::null(ValueType::Decimal) : Value(Decimal(0));
    return isr_por_tramos("V", a[2].as_decimal());
  });
}

Value gf_retencion_isr_compra(const Value& nit, const Value& base) {
  Row args{nit, base};
  return dispatch("gf_retencion_isr_compra", args, [](Row& a) {
    if (a[1].is_null()) return Value::null(ValueType::Decimal);
    if (!nit_flag("nit_sujeto_a_retencion_isr", a[0]))
      return read_failed() ? Value::null(ValueType::Decimal) : Value(Decimal(0));
    return isr_por_tramos("C", a[1].as_decimal());
  });
}

Value gf_ultimo_numero(const Value& type, const Value& series) {
  Row args{type, series};
  return dispatch("gf_ultimo_numero", args, [](Row& a) {
    Value serie = is_empty_text(a[1]) ? kNoText : a[1];
    Value n = single("ultimo_numero_de_tipo_y_serie", {a[0], serie}, Value::null(ValueType::Long));
    return n.is_null() || !n.is_number() ? Value::null(ValueType::Long) : Value(n.as_long());
  });
}

Value gf_nombre_periodo(const Value& period) {
  Row args{period};
  return dispatch("gf_nombre_periodo", args, [](Row& a) { return single("nombre_de_periodo", a); });
}

Value gf_nivel_de_acceso(const Value& company, const Value& user) {
  Row args{company, user};
  return dispatch("gf_nivel_de_acceso", args, [](Row& a) {
    if (!a[1].is_null() && a[1].type() == ValueType::String) {
      for (const std::string& admin : setting_list(kUsuariosAdministradores))
        if (admin == a[1].as_string()) return Value("9");
    }
    return single("nivel_de_acceso_de_usuario", a);
  });
}

Value gf_aplicaciones_del_documento(const Value& company, const Value& document) {
  Row args{company, document};
  return dispatch("gf_aplicaciones_del_documento", args, [](Row& a) {
    std::optional<Row> row = first_row("aplicaciones_al_documento", {a[1]});
    if (!row && read_failed()) return kNoText;
    if (!row || (*row)[0].is_null() || (*row)[0].as_long() <= 0) return Value("");
    int64_t count = (*row)[0].as_long();
    std::string text = count == 1 ? "El documento está aplicado en otro documento"
                                  : "El documento está aplicado en " + std::to_string(count) + " documentos";
    if (!(*row)[1].is_null() && !(*row)[1].as_string().empty()) text += ", por ejemplo " + (*row)[1].as_string();
    return Value(text + ".");
  });
}

// The imports ask it for every document read.
Value gf_documentos_operados(const Value& company, const Value& serie, const Value& numero) {
  auto cuenta = [](const Value& empresa, const Value& serie_, const Value& numero_) {
    // The columns documentos_contables.serie VARCHAR(40) and numero VARCHAR(30): no
    // document has a longer series or number, and the count binds them as the columns.
    constexpr size_t kLargoSerie = 40;
    constexpr size_t kLargoNumero = 30;
    if (numero_.is_null()) return Value(int64_t{0});
    std::string number = numero_.type() == ValueType::String ? numero_.as_string() : numero_.to_display();
    if (number.empty() || number.size() > kLargoNumero || number.find_first_not_of("0123456789") != std::string::npos)
      return Value(int64_t{0});
    if (serie_.type() == ValueType::String && !serie_.is_null() && utf8_length(serie_.as_string()) > kLargoSerie)
      return Value(int64_t{0});
    if (auto ahead = host_detail::booked_count_ahead(empresa, serie_, number)) return Value(*ahead);
    const Value count = single("conteo_de_documentos_por_serie_y_numero", {empresa, serie_, Value(std::move(number))},
                               Value(int64_t{0}));
    // A count that failed is no count: never "not booked".
    return read_failed() ? Value::null(ValueType::Long) : long_or_zero(count);
  };
  return host_detail::dispatch_values("gf_documentos_operados", cuenta, company, serie, numero);
}

Value gf_nit_de_empresa(const Value& company) {
  Row args{company};
  return dispatch("gf_nit_de_empresa", args, [](Row& a) {
    // The current company's NIT as its context was loaded, while that context stands.
    const LoadedCompany& loaded = loaded_company();
    const bool current = !a[0].is_null() && !loaded.nit.is_null() && a[0] == loaded.company &&
                         a[0] == gs_empresa && gs_nit_empresa == loaded.nit;
    Value nit = current ? loaded.nit : single("nit_de_empresa", a);
    return nit.is_null() ? nit : Value(host_detail::clean_nit(nit.as_string(), " "));
  });
}

Value gf_periodo_abierto(const Value& company, const Value& period) {
  Row args{company, period};
  return dispatch("gf_periodo_abierto", args, [](Row& a) {
    Value state = single("estado_abierto_de_periodo", a);
    if (state.is_null()) return Value::null(ValueType::Boolean);
    return Value(state.type() == ValueType::String && state.as_string() == "S");
  });
}

Value gf_nombre_empresa(const Value& company) {
  Row args{company};
  return dispatch("gf_nombre_empresa", args, [](Row& a) { return single("nombre_de_empresa", a); });
}

Value gf_info_conexion(Value& server_version, Value& database, Value& protocol, Value& address) {
  Row args{server_version, database, protocol, address};
  Value r = dispatch("gf_info_conexion", args, [](Row& a) {
    Transaction& t = gnv_transaccion.of_transaccion();
    std::optional<Row> row = first_row(t, "informacion_de_la_conexion", {});
    if (!row || row->size() < 3) return Value(-1);
    for (size_t i = 0; i < 3; ++i) a[i] = (*row)[i];
    // The server's address is the host the connection names; the database only knows
    // the client's. A connection without one (the embedded engine) has "".
    auto* fb = dynamic_cast<db::FbTransaction*>(&t);
    a[3] = Value(fb ? db::server_host(fb->session().database()) : std::string());
    return Value(1);
  });
  server_version = args[0];
  database = args[1];
  protocol = args[2];
  address = args[3];
  return r;
}

}  // namespace tq5
