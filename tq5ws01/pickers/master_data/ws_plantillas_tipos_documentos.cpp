/*
 * Builds a pick list from a constant table: dw_1_constructor turns each entry of kClases into a
 * row, and wf_cambiar_Retorno reads the tipo of a row back into is_retorno.
 */
#include "tq5ws01/pickers/master_data/ws_plantillas_tipos_documentos.h"

#include <array>

#include "common/registry.h"

namespace tq5::pickers {

namespace {

struct Clase {
  const char* tipo;
  const char* nombre;
};

// Entry order is row order, and the first entry is the one answered when the user accepts without
// moving.
constexpr std::array<Clase, 6> kClases{{
    {"BLANCO", "Documento en blanco"},
    {"FVCON", "Factura de ventas contado"},
    {"FVCRE", "Factura de ventas crédito"},
    {"FCCON", "Factura de compra contado"},
    {"FCCRED", "Factura de compra crédito"},
    {"FESP", "Factura especial"},
}};

}  // namespace

TQ5_HANDLERS(ws_plantillas_tipos_documentos)
TQ5_REGISTER_CLASS(ws_plantillas_tipos_documentos)

void ws_plantillas_tipos_documentos::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "tipo");
}

void ws_plantillas_tipos_documentos::create() {
  Super::create();
  dw_1->DataObject("d_plantillas_tipos_documentos");
}

void ws_plantillas_tipos_documentos::dw_1_constructor() {
  Super::dw_1_constructor();
  for (const Clase& c : kClases) {
    // InsertRow(0) appends and returns the new row's number, so the first entry lands in row 1 and
    // the last in row 6.
    const int64_t row = dw_1->InsertRow(0);
    dw_1->SetItem(row, "tipo", Value(c.tipo));
    dw_1->SetItem(row, "nombre", Value(c.nombre));
  }
  // The codes in tipo are not searchable: typing FVCON ends with no row.
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
