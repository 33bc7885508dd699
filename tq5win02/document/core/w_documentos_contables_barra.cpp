// The toolbar, the hint strip and the options menu of the accounting document window.
#include "tq5win02/document/core/w_documentos_contables_barra.h"

#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/services.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {

// Gives the user the mouse-driven ways into the window's commands and a strip of keyboard tips.
// The toolbar buttons and the menu entry hold event names as text, and a click ends in the
// window's event of that name. Both control constructors run the ancestor's set-up first and then
// add their own content. The options menu is built anew at each showing and is told which window
// it serves.
const std::string kCarpetaJpg = "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\JPG\\";
const std::string kCarpetaPng = "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\PNG\\";
// Button 12's picture: its folder name is written in lower case.
const std::string kImagenOtrasOpciones = "C:\\Programacion\\Fuentes\\korvanpcv2\\Graficas\\PNG\\menucheck_32e.png";

constexpr const char* kDefinicionSugerencias = "d_sugerencias_documento";

}  // namespace

// --- uo_botones ------------------------------------------------------------------------

TQ5_HANDLERS(w_documentos_contables_uo_botones)

void w_documentos_contables_uo_botones::constructor() {
  Super::constructor();
  // Must come before the additions, since it empties the bar they fill.
  of_reiniciar_botones(false);
  // The arguments are number, picture, caption, event name and help text. The event is only a
  // string, so renaming a handler without changing it here still compiles but cuts the button off.
  of_agregar_boton(1, kCarpetaJpg + "SaveToDisk.jpg", "", "ue_salvar", "Salvar                [F11]");
  of_agregar_boton(2, kCarpetaJpg + "Retrieve.jpg", "", "ue_abrir", "Recuperar");
  of_agregar_boton(3, kCarpetaJpg + "Blank.jpg", "", "ue_nuevo", "Nuevo documento                [F4]");
  of_agregar_boton(4, kCarpetaJpg + "Erase.jpg", "", "ue_limpiar", "Limpiar");
  of_agregar_boton(5, kCarpetaJpg + "Delete.jpg", "", "ue_eliminar", "Eliminar el documento");
  of_agregar_boton(6, kCarpetaJpg + "Anular.jpg", "", "ue_anular", "Anulación por reducción cero");
  of_agregar_boton(7, kCarpetaJpg + "DeleteRow.jpg", "", "ue_eliminar_detalle",
                   "Eliminar filas del detalle activo (Contable o aplicaciones)");
  of_agregar_boton(8, kCarpetaJpg + "Copy.jpg", "", "ue_copiar",
                   "Copiar de un documento del mismo tipo que ya fue ingresado");
  of_agregar_boton(9, kCarpetaJpg + "Print1.jpg", "", "ue_imprimir2", "Imprimir                [F12]");
  of_agregar_boton(10, kCarpetaJpg + "Print2.jpg", "", "ue_imprimir", "Imprimir formato alterno");
  of_agregar_boton(11, kCarpetaPng + "fel32e.png", "", "ue_fel", "FEL                [Ctrl-F]");
  of_agregar_boton(12, kImagenOtrasOpciones, "", "ue_otras_opciones", "Otras opciones");
  of_agregar_boton(13, kCarpetaPng + "Help.png", "", "ue_ayuda", "Ayuda");
}

// --- dw_4 ------------------------------------------------------------------------------

TQ5_HANDLERS(w_documentos_contables_dw_4, TQ5_ON(ue_change_hint))

w_documentos_contables_dw_4::w_documentos_contables_dw_4() { DataObject(kDefinicionSugerencias); }

void w_documentos_contables_dw_4::constructor() {
  Super::constructor();
  const Value color = String(gl_color_resumen);
  // With a null colour the strip keeps the one of its definition; 12345 gives
  // datawindow.color='12345'.
  if (!color.is_null()) Modify("datawindow.color='" + color.as_string() + "'");
  // Row 0 means append. The row has to exist before the event below, which writes to row 1.
  InsertRow(0);
  TriggerEvent("ue_change_hint");
}

void w_documentos_contables_dw_4::ue_change_hint() {
  static const Array<std::string> kSugerencias = {
      "[F4] Agregar registro",
      "[F6] Anular",
      "[F7] Aplicar plantilla",
      "[F9] Cambiar tipo de documento",
      " [F11] Grabar",
      "[F5] Valor 'Por aplicar'",
      "[F9] Cambiar 'Tipo de Documento'",
      "[PgUp] Registro anterior",
      "[PgDn] Registro siguiente",
      "[Ctrl Q] Abandonar la pantalla",
      "[Ctrl Gris+] Eliminar el registro",
      "[+Gris] Agregar un registro",
  };
  // Rand(12) draws 1 to 12 and the array counts from 1, so 1 shows the first tip and 12 the last.
  // A new tip is shown only if the 12 is raised with it.
  SetItem(1, "hint", kSugerencias[Rand(12)]);
}

// --- the options menu --------------------------------------------------------------------

void w_documentos_contables::ue_otras_opciones() {
  // The window owns the menu, so it still exists after this handler returns.
  im_opciones = CreateMenu(kMenuOpcionesDocumento);
  // CreateMenu answers a general Menu; one of another class would still pop up, but without
  // knowing its window.
  if (auto* opciones = dynamic_cast<m_opciones_documento*>(im_opciones.get())) opciones->of_set_ventana(*this);
  w_marco& marco = *gw_marco;
  im_opciones->PopMenu(marco.PointerX(), marco.PointerY());
}

}  // namespace tq5
