#include "tq5ws01/pickers/master_data/ws_cuentas_para_panel.h"

#include "common/message.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_cuentas_para_panel)
TQ5_REGISTER_CLASS(ws_cuentas_para_panel)

void ws_cuentas_para_panel::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "id_detalle_de_diario");
}

// The caller always passes its list; without one this is a null object reference.
void ws_cuentas_para_panel::wf_recuperar(Value parameter) {
  if (idw_origen == nullptr) throw RuntimeError("Referencia a un objeto que no existe: DataWindow");
  const int64_t current = idw_origen->GetRow();
  if (current > 1) idw_origen->RowsCopy(1, current - 1, DWBuffer::Primary, *dw_1, 1, DWBuffer::Primary);
  const int64_t rows = idw_origen->RowCount();
  if (rows > current)
    idw_origen->RowsCopy(current + 1, rows, DWBuffer::Primary, *dw_1, dw_1->RowCount() + 1, DWBuffer::Primary);
}

void ws_cuentas_para_panel::create() {
  Super::create();
  dw_1->DataObject("d_cuentas_para_panel");
}

// Elements 1 to 4 of the search expressions are set directly: ii_columnas stays as it is.
void ws_cuentas_para_panel::open() {
  if (is_columnas.size() < 4) is_columnas.resize(4);
  is_columnas[0] = "compute_1";
  is_columnas[1] = "detalles_de_diario_descripcion";
  is_columnas[2] = "string(cantidad,'0.00')";
  is_columnas[3] = "razon_social_referenciado";
  idw_origen = Message().PowerObjectParm.object<DataWindow>();
  Super::open();
}

}  // namespace tq5::pickers
