/*
 * Builds an information window from a fixed list of captions and a table of function keys.
 * Creating the window makes one static text for each caption and adds the key table last. That
 * table then fills itself from its constructor event by calling back into the window, which
 * appends one row per call. The callback goes through the window's dw_1 pointer and writes columns
 * by name, so the pointer and the data object must both be set before the event runs. Apart from
 * that, the only action is a click on st_23, which opens a web address held in the settings.
 */
#include "tq5win02/utility/w_activacion_de_una_empresa.h"

#include <cstdint>
#include <string_view>

#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/registry.h"

namespace tq5::utility {

namespace {

// The static texts in creation order (st_23 first) with their captions.
struct Texto {
  const char* nombre;
  const char* texto;
};
// Each entry becomes one control, in this order, so moving a line moves the control in the
// window's list. The name "st_23" also decides the control's class in create().
constexpr Texto kTextos[] = {
    {"st_23", "Visite el sitio web del fabricante"},
    {"st_22", "Soporte y actualizaciones:"},
    {"st_21", "Ctrl+Q: abandonar la pantalla de documentos"},
    {"st_5", "Teclas de función"},
    {"st_20", "Amarillo pálido: campo con valor automático (F5)"},
    {"st_19", "Cyan: campo con selección fácil (F2)"},
    {"st_15", "Colores de los campos"},
    {"st_18", "Descripción: lo que hace la tecla"},
    {"st_17", "Función: nombre corto de la acción"},
    {"st_16", "Tecla: la tecla que se pulsa"},
    {"st_14", "Pantalla: dónde trabaja la tecla"},
    {"st_13", "Columnas de la tabla"},
    {"st_12", "«Donde aplique»: en las pantallas que imprimen"},
    {"st_11", "«Proveedores»: en la pantalla de proveedores"},
    {"st_10", "«Documentos»: en la pantalla de documentos"},
    {"st_9", "«Todas»: en todas las pantallas"},
    {"st_8", "Pantallas"},
    {"st_7", "Las teclas valen en la pantalla activa."},
    {"st_6", "Pulse la tecla mientras trabaja en un campo."},
    {"st_4", "Uso de las teclas"},
    {"st_2", "Teclas de la aplicación y sitio del fabricante"},
    {"st_1", "Activación de una empresa"},
    {"st_3", "Tabla de teclas de función"},
};

}  // namespace

TQ5_HANDLERS(w_activacion_de_una_empresa_st_23)

int w_activacion_de_una_empresa_st_23::clicked() {
  // The address is read at each click rather than kept, so a changed setting applies to a window
  // that is already open.
  f_abrir_url(setting(kDireccionWebFabricante));
  return 0;
}

TQ5_HANDLERS(w_activacion_de_una_empresa_dw_1)

void w_activacion_de_una_empresa_dw_1::constructor() {
  // Rows appear in the order of these calls. The screen names in the first argument are the ones
  // explained by the captions st_9 to st_12, and the colours named for F2 and F5 are those of
  // st_19 and st_20, so the wording has to change in both places.
  w_.wf_agregar_tecla("Todas", "F2", "Ayuda en línea", "En campos color cyan dispara pantalla de selección fácil");
  w_.wf_agregar_tecla("Todas", "F4", "Agregar registro", "Agrega un nuevo registro");
  w_.wf_agregar_tecla("Todas", "F5", "Valor automático",
                      "En campos color amarillo pálido rellena el campo automáticamente");
  w_.wf_agregar_tecla("Todas", "F11", "Grabar", "Ingresa los datos a la base de datos");
  w_.wf_agregar_tecla("Documentos", "F9", "Tipo de documento",
                      "Selecciona el tipo de documentos que se va a ingresar");
  w_.wf_agregar_tecla("Proveedores", "F8", "Salvar y cerrar",
                      "Intenta salvar el documento y luego cerrar la ventana");
  w_.wf_agregar_tecla("Donde aplique", "F12", "Imprimir", "Imprimir el documento o reporte");
}

// Listing wf_agregar_tecla here lets it be triggered by name as well as called directly.
TQ5_HANDLERS(w_activacion_de_una_empresa, TQ5_ON(wf_agregar_tecla))
TQ5_REGISTER_CLASS(w_activacion_de_una_empresa)

w_activacion_de_una_empresa::w_activacion_de_una_empresa() { Title("Activación de una empresa"); }

void w_activacion_de_una_empresa::create() {
  for (const Texto& t : kTextos) {
    StaticText* texto = nullptr;
    // The string_view makes this a comparison of characters; == on two plain char pointers would
    // compare addresses. Only st_23 needs its own class, because it alone answers clicks.
    if (std::string_view(t.nombre) == "st_23") {
      st_23 = &add_control<w_activacion_de_una_empresa_st_23>(t.nombre);
      texto = st_23;
    } else {
      texto = &add_control<StaticText>(t.nombre);
    }
    texto->Text(t.texto);
  }
  // The pointer is stored here because wf_agregar_tecla reaches the table through it, not through
  // the control that calls.
  dw_1 = &add_control<w_activacion_de_una_empresa_dw_1>("dw_1", *this);
  dw_1->DataObject("d_teclas_de_funcion");
}

void w_activacion_de_una_empresa::wf_agregar_tecla(Value pantalla, Value tecla, Value funcion,
                                                   Value descripcion) {
  // Row 0 means "after the last row", and the call returns the new row's number: with seven rows
  // present it gives 8. Nothing looks for an equal key, so repeated calls add repeated rows.
  const int64_t fila = dw_1->InsertRow(0);
  dw_1->SetItem(fila, "pantalla", pantalla);
  dw_1->SetItem(fila, "tecla", tecla);
  dw_1->SetItem(fila, "funcion", funcion);
  dw_1->SetItem(fila, "descripcion", descripcion);
}

}  // namespace tq5::utility
