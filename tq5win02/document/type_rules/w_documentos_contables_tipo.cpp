// The document type's settings and the form configuration for a type, the required
// header columns and the working period of the accounting document window.
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::vacio;

namespace {

// The type's settings come in one row of 61 values; numbers below are 1-based.
constexpr size_t kValores = 61;

// Only a null takes the default; an empty string counts as a setting and passes through unchanged.
Value o_bien(const Value& v, const char* por_defecto) { return v.is_null() ? Value(por_defecto) : v; }

// The four kinds that put an application list in use.
bool clase_en_uso(const Value& clase) {
  return es(clase, "PB") || es(clase, "CB") || es(clase, "PA") || es(clase, "CA");
}

// The second letter "A" shows the list's application page.
bool segunda_letra_a(const Value& clase) { return es(Mid(clase, 2, 1), "A"); }

// A null row of the settings: the integers (colour, signs, modes) as longs.
std::vector<Value> valores_nulos() {
  std::vector<Value> valores(kValores, Value::null(ValueType::String));
  // These are the positions read below into il_color_rgb (10), the ii_signo_ members (14, 29, 30)
  // and the ii_modo_ members (32, 33); a column moved in the query has to move here too.
  for (size_t n : {10, 14, 29, 30, 32, 33}) valores[n - 1] = Value::null(ValueType::Long);
  return valores;
}

}  // namespace

// Works through the header's initial values, so the period and date reach rows inserted
// afterwards; rows already there keep theirs.
int w_documentos_contables::wf_fijar_periodo(Value periodo) {
  std::vector<Value> salida;
  const Value entrada[] = {periodo};
  gnv_transaccion.of_transaccion().run("periodo_de_trabajo", entrada, &salida);
  // Without a full row of four values these members keep what they held, while is_periodo and the
  // initial period still take the new id.
  if (salida.size() == 4) {
    ii_correlativo_periodo = salida[0];
    is_nombre_periodo = salida[1];
    idt_fecha_periodo = salida[2];
    is_periodo_abierto = salida[3];
  }
  // lit keeps a quote inside the value from ending the quoted property text.
  idw_encabezado->Modify("idf_periodo_mensual.initial='" + lit(periodo) + "'");
  idw_encabezado->Modify("fecha.initial='" + lit(String(idt_fecha_periodo)) + "'");
  is_periodo = periodo;
  return 1;
}

// The order matters: read the row, apply defaults, store the members, then write to the header.
// wf_proteger_encabezado takes its modes from the is_usa_ members, so they must be set before it
// runs.
int w_documentos_contables::wf_configurar_tipo_documento(Value tipo) {
  tab_cxx->page(2)->Enabled(false);

  // Every setting starts null, also when no query runs or it finds no row, so nothing
  // of the previous type survives.
  std::vector<Value> valores = valores_nulos();
  Value color = Value::null(ValueType::Long);
  if (vacio(tipo)) {
    // Without a type id no query runs; the settings stay null and the colour is the fixed 255,
    // which is why it is held apart from the row.
    color = Value(255);
  } else {
    std::vector<Value> salida;
    const Value entrada[] = {tipo};
    gnv_transaccion.of_transaccion().run("configuracion_de_tipo_de_documento", entrada, &salida);
    // A result of another size leaves the null row in place, so an unknown type ends up with the
    // defaults below.
    if (salida.size() == kValores) valores = std::move(salida);
    color = valores[10 - 1];
  }
  auto valor = [&valores](size_t n) -> const Value& { return valores[n - 1]; };

  // Members filled through o_bien cannot be null afterwards; those copied straight from valor
  // further down can.
  is_bloqueo_sesion = o_bien(valor(54), "2");
  is_usa_numero = o_bien(valor(45), "1");
  const Value requiere_numero = o_bien(valor(46), "S");
  is_usa_retencion_iva = o_bien(valor(61), "0");
  is_requiere_retencion_iva = o_bien(valor(60), "N");
  is_clase_cxx_1 = o_bien(valor(42), "XX");
  idw_encabezado->Modify(clase_en_uso(is_clase_cxx_1) ? "b_relacionados.visible=1" : "b_relacionados.visible=0");
  is_clase_cxx_2 = o_bien(valor(59), "XX");
  // For "PB" and "CB" this is the final state of page 2 unless a kind ending in "A" brings the tab
  // up, where the page's own second letter decides instead.
  tab_cxx->page(2)->Enabled(clase_en_uso(is_clase_cxx_2));
  const Value nombre_documento = valor(5).is_null() ? valor(4) : valor(5);
  is_tipo_documento = tipo;
  is_nombre_tipo = valor(4);

  is_usa_nombre = o_bien(valor(34), "2");
  const Value requiere_nombre = o_bien(valor(35), "N");
  is_usa_sucursal = o_bien(valor(36), "0");
  Value idf_sucursal = valor(38);
  // The company is asked only when the type uses branches. A false answer drops both the mode and
  // the branch id; a null answer leaves the type's setting standing.
  if (!es(is_usa_sucursal, "0")) {
    const Value usa = gf_usa_sucursales(gs_empresa);
    if (!usa.is_null() && !usa.as_bool()) {
      is_usa_sucursal = "0";
      idf_sucursal = Value::null(ValueType::String);
    }
  }
  if (!idf_sucursal.is_null()) {
    const Value numero_sucursal = gf_sucursal_de_id(idf_sucursal);
    idw_encabezado->Modify("idf_sucursal.initial='" + lit(idf_sucursal) + "'");
    idw_encabezado->Modify("sucursal.initial='" + lit(numero_sucursal) + "'");
  } else {
    // Clears the pair, so that new rows do not inherit the branch of the type configured before.
    idw_encabezado->Modify("idf_sucursal.initial=EMPTY");
    idw_encabezado->Modify("sucursal.initial=EMPTY");
  }

  const Value requiere_sucursal = o_bien(valor(37), "N");
  is_usa_tipo_fiscal = o_bien(valor(39), "1");
  const Value requiere_tipo_fiscal = o_bien(valor(40), "N");
  is_inicial_tipo_fiscal = o_bien(valor(41), "");
  is_usa_fecha = o_bien(valor(43), "1");
  const Value requiere_fecha = o_bien(valor(44), "S");
  // "N" is none of the modes "0", "1" and "2" that wf_proteger_columna knows, so by default these
  // columns keep the protection they already have.
  is_usa_nit_cxx = o_bien(valor(51), "N");
  is_requiere_nit_cxx = o_bien(valor(52), "N");
  is_usa_nit2_cxx = o_bien(valor(55), "N");
  is_requiere_nit2_cxx = o_bien(valor(56), "N");

  il_color_rgb = color;
  st_nombre_documento->Text(nombre_documento.to_display());

  // No defaults from here on: a null mode such as is_usa_nit likewise leaves its column's
  // protection untouched.
  is_cuenta_linea_moneda = valor(1);
  is_cuenta_isr_contrapartida = valor(2);
  is_cuenta_linea = valor(3);
  is_forma_que_afecta_iva = valor(6);
  is_usa_librado = valor(7);
  is_usa_valor = valor(8);
  is_usa_tasa_de_cambio = valor(9);
  is_usa_nit = valor(11);
  is_usa_serie = valor(12);
  is_usa_referencia = valor(13);
  ii_signo_contable = valor(14);
  is_usa_comentario = valor(15);
  is_usa_descripcion = valor(16);
  is_usa_isr = valor(17);
  is_nit_requerido = valor(21);
  is_cuenta_linea_fijo = valor(27);
  is_cuenta_isr = valor(28);
  ii_signo_isr_contrapartida = valor(29);
  ii_signo_isr = valor(30);
  is_serie_por_defecto = valor(31);
  ii_modo_compra = valor(32);
  ii_modo_valor = valor(33);
  is_idf_cuentabancaria = valor(47);
  is_moneda_alterna = valor(48);
  is_idf_moneda = valor(49);
  is_cuenta_linea_moneda_2 = valor(53);
  is_usa_cuenta_cuadratica = valor(57);
  is_requiere_cuenta_cuadratica = valor(58);

  // Must follow the two assignments above and precede the required flags and the protection, which
  // read these members. A type with "2" and "S" but no bank account ends with "0" and "N".
  if (is_idf_cuentabancaria.is_null()) {
    is_usa_cuenta_cuadratica = "0";
    is_requiere_cuenta_cuadratica = "N";
  }
  is_usa_idf_moneda = o_bien(valor(50), "0");

  idw_encabezado->Modify("idf_documento.initial='" + lit(is_tipo_documento) + "'");
  idw_encabezado->Modify("tipo_fiscal.initial='" + lit(is_inicial_tipo_fiscal) + "'");

  // A null colour makes a null property text, which changes nothing.
  idw_encabezado->Modify(Value("r_color_del_documento_izq.brush.color='") + String(il_color_rgb) + Value("'"));
  if (!il_color_rgb.is_null()) st_color_documento->BackColor(static_cast<long>(il_color_rgb.as_long()));

  DataWindow& encabezado = *idw_encabezado;
  // A null flag among these values counts as not required, because wf_requerido looks for "S".
  wf_requerido(encabezado, "librado", valor(18));
  wf_requerido(encabezado, "valor", valor(19));
  wf_requerido(encabezado, "tasa_de_cambio", valor(20));
  wf_requerido(encabezado, "nit", valor(21));
  wf_requerido(encabezado, "serie", valor(22));
  wf_requerido(encabezado, "referencia", valor(23));
  wf_requerido(encabezado, "comentario", valor(24));
  wf_requerido(encabezado, "descripcion", valor(25));
  wf_requerido(encabezado, "retencion_isr", valor(26));
  wf_requerido(encabezado, "nombre", requiere_nombre);
  wf_requerido(encabezado, "sucursal", requiere_sucursal);
  wf_requerido(encabezado, "tipo_fiscal", requiere_tipo_fiscal);
  wf_requerido(encabezado, "fecha", requiere_fecha);
  wf_requerido(encabezado, "numero", requiere_numero);
  wf_requerido(encabezado, "nit_cxx", is_requiere_nit_cxx);
  wf_requerido(encabezado, "nit2_cxx", is_requiere_nit2_cxx);
  wf_requerido(encabezado, "idf_cuenta_cuadratica", is_requiere_cuenta_cuadratica);
  wf_requerido(encabezado, "retencion_iva", is_requiere_retencion_iva);

  // Both questions are always asked.
  const bool estado_normal = wf_estado_es("1");
  const bool con_reversion = wf_tiene_reversion();
  // The type's modes apply only to a document in state "1" without a reversal; otherwise
  // wf_proteger_grabado locks its fixed list of columns.
  if (estado_normal && !con_reversion) {
    wf_proteger_encabezado();
  } else {
    wf_proteger_grabado();
  }

  if (!es(is_clase_cxx_1, "XX")) {
    idw_encabezado->Modify("version_cxx.visible='1\t1'");
    idw_encabezado->Modify("t_version_cxx.visible='1\t1'");
  } else {
    idw_encabezado->Modify("version_cxx.visible='0\t0'");
    idw_encabezado->Modify("t_version_cxx.visible='0\t0'");
  }

  // True for "PA" and "CA"; "PB", "CB" and the default "XX" give false.
  const bool pagina_1 = segunda_letra_a(is_clase_cxx_1);
  const bool pagina_2 = segunda_letra_a(is_clase_cxx_2);
  if (pagina_1 || pagina_2) {
    tab_cxx->Visible(true);
    TabPage& tabpage_cxx_1 = *tab_cxx->page(1);
    TabPage& tabpage_cxx_2 = *tab_cxx->page(2);
    tabpage_cxx_1.Enabled(pagina_1);
    tabpage_cxx_1.Visible(pagina_1);
    // With page 1 hidden, page 2 is the one to show: the enclosing condition guarantees that
    // pagina_2 is true here.
    if (!pagina_1) tab_cxx->SelectTab(2);
    tabpage_cxx_2.Enabled(pagina_2);
    tabpage_cxx_2.Visible(pagina_2);
  } else {
    // Hides the tab as a whole; the pages' own visible flags stay as the previous type left them.
    tab_cxx->Visible(false);
  }

  // The type's own currency (49) wins; the alternate one (48) fills in when it is null.
  const Value& moneda = is_idf_moneda.is_null() ? is_moneda_alterna : is_idf_moneda;
  idw_encabezado->Modify("idf_moneda.initial='" + lit(moneda) + "'");

  // Posted rather than triggered, so the event runs after this method has returned.
  PostEvent(80);
  idw_encabezado->SetFocus();
  return 1;
}

int w_documentos_contables::wf_requerido(DataWindow& dw, Value columna, Value requerido) {
  // The comparison is exact: "s" or a null gives 'No'.
  const std::string valor = es(requerido, "S") ? "'Yes'" : "'No'";
  const std::string nombre = columna.to_display();
  // Four lower-case letters are enough to tell the types apart and drop any length: "char(20)"
  // becomes "char", "decimal(2)" becomes "deci" and "ulong" becomes "ulon".
  const Value tipo = Lower(Left(Value(dw.Describe(nombre + ".ColType")), 4));
  const std::string clave = tipo.is_null() ? std::string() : tipo.as_string();
  std::string sufijo;
  if (clave == "char") {
    sufijo = nombre == "tipo_fiscal" ? ".dropdownlistbox.required=" : ".edit.required=";
  } else if (clave == "date" || clave == "deci" || clave == "numb" || clave == "real" || clave == "time") {
    sufijo = ".editmask.required=";
  } else if (clave == "int" || clave == "long" || clave == "ulon") {
    sufijo = ".edit.required=";
  }
  // A column the DataWindow does not have matches no type above, so nothing is written and the
  // result is still 1.
  if (!sufijo.empty()) dw.Modify(nombre + sufijo + valor);
  return 1;
}

}  // namespace tq5
