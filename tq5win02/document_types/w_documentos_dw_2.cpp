// tabpage_2 of w_documentos and its dw_2: the usage modes and required flags of the
// header fields, on the rows of dw_tipos, and the row pairing of the two DataWindows.
#include <array>
#include <string>
#include <string_view>

#include "common/builtins.h"
#include "common/host/context.h"
#include "tq5win02/document_types/w_documentos.h"

namespace tq5 {

namespace {

// The definition of dw_2: dw_tipos' columns laid out as the header-field page.
constexpr std::string_view kDefinicionCampos = "dw_tipos_campos";

// The columns coloured as editable fields, in order.
constexpr std::array<std::string_view, 29> kCampos = {
    "idf_sucursal", "idf_moneda", "inicial_tipo_fiscal",
    "usa_referencia", "usa_serie", "usa_nit", "usa_nombre", "usa_librado", "usa_descripcion", "usa_comentario",
    "usa_valor", "usa_tasa_de_cambio", "usa_isr", "usa_sucursal", "usa_tipo_fiscal", "usa_fecha",
    "requiere_referencia", "requiere_serie", "requiere_nit", "requiere_nombre", "requiere_librado",
    "requiere_descripcion", "requiere_comentario", "requiere_valor", "requiere_tasa_de_cambio", "requiere_isr",
    "requiere_sucursal", "requiere_tipo_fiscal", "requiere_fecha"};

}  // namespace

TQ5_HANDLERS(w_documentos_tabpage_2)

void w_documentos_tabpage_2::create() { add_control<w_documentos_dw_2>("dw_2").DataObject(kDefinicionCampos); }

TQ5_HANDLERS(w_documentos_dw_2)

w_documentos& w_documentos_dw_2::ventana() const {
  auto* w = dynamic_cast<w_documentos*>(owner_window());
  if (!w) throw RuntimeError("dw_2 no está en w_documentos");
  return *w;
}

void w_documentos_dw_2::constructor() {
  ventana().idw_2 = this;
  Modify(Value("datawindow.color='") + String(gl_color_fondo) + Value("'"));
  const Value color = String(gl_color_campo);
  for (std::string_view c : kCampos) tipos_documento::colorear(*this, c, color);
}

void w_documentos_dw_2::scrollvertical(long scrollpos) {
  const w_documentos& w = ventana();
  tipos_documento::seguir_desplazamiento(*this, w, 2, w.idw_tipos, "idw_tipos");
}

long w_documentos_dw_2::itemchanged(int64_t row, std::string dwo, std::string data) {
  if (GetColumnName() != "usa_numero") return 0;
  return tipos_documento::regla_usa_numero(*this, row, GetText());
}

}  // namespace tq5
