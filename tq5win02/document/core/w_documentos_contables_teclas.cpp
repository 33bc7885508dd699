// The keyboard shortcuts of the accounting document window.
#include "common/host/windows.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/teclas.h"

namespace tq5 {

int w_documentos_contables::key(int key, int keyflags) {
  Super::key(key, keyflags);
  // The flags are compared for equality: Ctrl+Shift matches none of the rows.
  if (keyflags == keyflags::None) {
    switch (key) {
      case vk::F4:
        idw_encabezado->PostEvent("ue_agregar_fila");
        break;
      case vk::F7:
        PostEvent("ue_plantilla_aplicar");
        break;
      case vk::F11:
        PostEvent("ue_Salvar");
        break;
      case vk::F12:
        PostEvent("ue_imprimir");
        break;
      default:
        break;
    }
  } else if (keyflags == keyflags::Shift) {
    if (key == vk::F7) PostEvent("ue_plantilla_guardar");
  } else if (keyflags == keyflags::Control) {
    documento::presionar_boton_del_digito(*uo_botones, key);
    if (key == vk::S) {
      PostEvent("ue_Salvar");
    } else if (key == vk::F) {
      PostEvent("ue_fel");
    }
  }
  return 0;
}

}  // namespace tq5
