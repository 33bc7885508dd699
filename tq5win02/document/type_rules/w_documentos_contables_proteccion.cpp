// Column protection of the accounting document window: the usage modes, the fixed
// rules, and the header's protection by document type and for saved documents.
//
// Every rule is a pair of conditional properties over isrownew(), so one call governs
// the rows present and those inserted later; a saved row stops being new and follows
// the "other rows" branch without another call.
#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::vacio;

namespace {

constexpr long kCian = 16776960;    // editable, with a lookup window
constexpr long kBlanco = 16777215;  // editable

// The fixed family: background in double quotes, the DataWindow's own colour as it
// describes it.
int proteger_fijo(DataWindow& dw, const Value& columna, const std::string& nuevo, bool nuevo_es_fondo,
                  const char* protect) {
  const std::string fondo = dw.Describe("datawindow.color");
  const std::string nombre = columna.to_display();
  const std::string primero = nuevo_es_fondo ? fondo : nuevo;
  dw.Modify(nombre + ".background.color=\"1\t if(isrownew(), " + primero + "," + fondo + ")\"");
  dw.Modify(nombre + protect);
  return 1;
}

}  // namespace

int w_documentos_contables::wf_proteger_columna(DataWindow& dw, Value columna, Value modo, Value color_editable,
                                                Value color_protegido) {
  const Value e = String(color_editable);
  const Value p = String(color_protegido);
  Value primero;
  Value segundo;
  const char* protect = nullptr;
  if (es(modo, "0")) {
    primero = p;
    segundo = p;
    protect = ".protect=\"1\t if(isrownew(),1,1)\"";
  } else if (es(modo, "1")) {
    primero = e;
    segundo = p;
    protect = ".protect=\"1\t if(isrownew(),0,1)\"";
  } else if (es(modo, "2")) {
    primero = e;
    segundo = e;
    protect = ".protect=\"1\t if(isrownew(),0,0)\"";
  } else {
    return 1;
  }
  dw.Modify(columna + Value(".background.color='1\t if(isrownew(), ") + primero + Value(",") + segundo + Value(")'"));
  dw.Modify(columna + Value(protect));
  return 1;
}

int w_documentos_contables::wf_proteger_existentes(DataWindow& dw, Value columna) {
  return proteger_fijo(dw, columna, std::to_string(kBlanco), false, ".protect=\"0\t if(isrownew(),0,1)\"");
}

int w_documentos_contables::wf_proteger_siempre(DataWindow& dw, Value columna) {
  return proteger_fijo(dw, columna, "", true, ".protect=\"1\t if(isrownew(),1,1)\"");
}

int w_documentos_contables::wf_proteger_existentes_2(DataWindow& dw, Value columna) {
  return proteger_fijo(dw, columna, std::to_string(kBlanco), false, ".protect=\"1\t if(isrownew(),0,1)\"");
}

int w_documentos_contables::wf_proteger_existentes_3(DataWindow& dw, Value columna) {
  return proteger_fijo(dw, columna, std::to_string(kCian), false, ".protect=\"1\t if(isrownew(),0,1)\"");
}

int w_documentos_contables::wf_proteger_encabezado() {
  DataWindow& dw = *idw_encabezado;
  const Value color_encabezado = Long(Value(dw.Describe("datawindow.color")));
  const Value cian(kCian);
  const Value blanco(kBlanco);
  struct Campo {
    const char* columna;
    Value modo;
    Value color;
  };
  // gl_color_numero and gl_color_encabezado are read here, at their use.
  const Campo campos[] = {
      {"nit", is_usa_nit, cian},
      {"tasa_de_cambio", is_usa_tasa_de_cambio, blanco},
      {"valor", is_usa_valor, cian},
      {"fecha", is_usa_fecha, blanco},
      {"nombre", is_usa_nombre, blanco},
      {"serie", is_usa_serie, blanco},
      {"librado", is_usa_librado, blanco},
      {"referencia", is_usa_referencia, blanco},
      {"descripcion", is_usa_descripcion, blanco},
      {"comentario", is_usa_comentario, blanco},
      {"retencion_isr", is_usa_isr, blanco},
      // numero: editable on a new document unless the type's own mode replaces it.
      {"numero", Value("1"), gl_color_numero},
      {"sucursal", is_usa_sucursal, cian},
      {"tipo_fiscal", is_usa_tipo_fiscal, cian},
      {"numero", is_usa_numero, gl_color_encabezado},
      {"idf_moneda", is_usa_idf_moneda, gl_color_encabezado},
      {"nit_cxx", is_usa_nit_cxx, cian},
      {"nit2_cxx", is_usa_nit2_cxx, cian},
      {"idf_cuenta_cuadratica", is_usa_cuenta_cuadratica, cian},
      {"retencion_iva", is_usa_retencion_iva, blanco},
  };
  for (const Campo& c : campos) wf_proteger_columna(dw, c.columna, c.modo, c.color, color_encabezado);

  // The list that drops down from the currency takes the field's editable colour.
  DataWindowChild monedas;
  if (idw_encabezado->GetChild("idf_moneda", monedas) == 1 && !gl_color_encabezado.is_null()) {
    monedas.Modify("datawindow.color='" + String(gl_color_encabezado).as_string() + "'");
  }
  return 1;
}

int w_documentos_contables::wf_proteger_grabado() {
  DataWindow& dw = *idw_encabezado;
  const Value color_encabezado = Long(Value(dw.Describe("datawindow.color")));
  for (const char* columna : {"nit", "tasa_de_cambio", "valor", "serie", "librado", "referencia", "descripcion",
                              "comentario", "retencion_isr", "numero"}) {
    wf_proteger_columna(dw, columna, "0", color_encabezado, color_encabezado);
  }
  return 1;
}

}  // namespace tq5
