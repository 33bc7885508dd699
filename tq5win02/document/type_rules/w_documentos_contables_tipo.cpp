// The working period and the document type's settings of the accounting document
// window.
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {

// Positions (from 0) of the values of the type's settings that the window keeps.
enum Valor : size_t {
  kNombre = 3,
  kNombreDocumento = 4,
  kFormaQueAfectaIva = 5,
  kColorRgb = 9,
  kSeriePorDefecto = 30,
  kBaseCxx = 41,
  kRequiereNitCxx = 51,
  kBloqueoSesion = 53,
  kBaseCx2 = 58,
  kValores = 61,
};

Value o_bien(const Value& v, const char* por_defecto) { return v.is_null() ? Value(por_defecto) : v; }

bool segunda_letra_a(const Value& clase) {
  const Value letra = Mid(clase, 2, 1);
  return !letra.is_null() && letra.as_string() == "A";
}

}  // namespace

int w_documentos_contables::wf_fijar_periodo(Value periodo) {
  std::vector<Value> salida;
  const Value entrada[] = {periodo};
  gnv_transaccion.of_transaccion().run("periodo_de_trabajo", entrada, &salida);
  if (salida.size() == 4) {
    ii_correlativo_periodo = salida[0];
    is_nombre_periodo = salida[1];
    idt_fecha_periodo = salida[2];
    is_periodo_abierto = salida[3];
  }
  idw_encabezado->Modify("idf_periodo_mensual.initial='" + lit(periodo) + "'");
  idw_encabezado->Modify("fecha.initial='" + lit(String(idt_fecha_periodo)) + "'");
  is_periodo = periodo;
  return 1;
}

int w_documentos_contables::wf_configurar_tipo_documento(Value tipo) {
  is_tipo_documento = tipo;
  // Every setting starts null, so nothing of the previous type survives a type
  // without a row.
  std::vector<Value> valores(kValores, Value::null(ValueType::String));
  il_color_rgb = Value::null(ValueType::Long);
  if (tipo.is_null() || tipo.as_string().empty()) {
    il_color_rgb = Value(255);
  } else {
    std::vector<Value> salida;
    const Value entrada[] = {tipo};
    gnv_transaccion.of_transaccion().run("configuracion_de_tipo_de_documento", entrada, &salida);
    if (salida.size() == kValores) valores = std::move(salida);
    il_color_rgb = valores[kColorRgb];
  }
  is_nombre_tipo = valores[kNombre];
  is_forma_que_afecta_iva = valores[kFormaQueAfectaIva];
  is_serie_por_defecto = valores[kSeriePorDefecto];
  is_clase_cxx_1 = o_bien(valores[kBaseCxx], "XX");
  is_requiere_nit_cxx = o_bien(valores[kRequiereNitCxx], "N");
  is_bloqueo_sesion = o_bien(valores[kBloqueoSesion], "2");
  is_clase_cxx_2 = o_bien(valores[kBaseCx2], "XX");
  const Value nombre_documento = valores[kNombreDocumento].is_null() ? valores[kNombre] : valores[kNombreDocumento];

  idw_encabezado->Modify("idf_documento.initial='" + lit(tipo) + "'");
  st_nombre_documento->Text(nombre_documento.to_display());
  if (!il_color_rgb.is_null()) st_color_documento->BackColor(static_cast<long>(il_color_rgb.as_long()));
  const bool pagina_1 = segunda_letra_a(is_clase_cxx_1);
  const bool pagina_2 = segunda_letra_a(is_clase_cxx_2);
  tab_cxx->page(1)->Visible(pagina_1);
  tab_cxx->page(2)->Visible(pagina_2);
  tab_cxx->Visible(pagina_1 || pagina_2);
  return 1;
}

}  // namespace tq5
