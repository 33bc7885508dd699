/*
 * Copies printer names from the caller's DataStore into the picker's list in the same order, so
 * that the chosen row's number also identifies the store's row.
 */
#include "tq5ws01/selection/ws_impresoras_pdf.h"

#include <string>

#include "common/message.h"
#include "common/registry.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_impresoras_pdf)
TQ5_REGISTER_CLASS(ws_impresoras_pdf)

void ws_impresoras_pdf::wf_cambiar_Retorno(int64_t row) { is_retorno = Value(std::to_string(row)); }

void ws_impresoras_pdf::wf_recuperar(Value parameter) {
  DataStore* store = Message().PowerObjectParm.object<DataStore>();
  // Without a store the list stays empty.
  if (!store) return;
  for (int64_t i = 1; i <= store->RowCount(); ++i) {
    dw_1->InsertRow(0);
    dw_1->SetItem(i, "printername", store->GetItemString(i, "printername"));
  }
}

void ws_impresoras_pdf::create() {
  Super::create();
  dw_1->DataObject("d_impresoras_pdf");
}

}  // namespace tq5::selection
