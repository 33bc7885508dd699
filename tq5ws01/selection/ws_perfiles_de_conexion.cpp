/*
 * Lists the profiles named in an INI file and returns the chosen id. The list is split at ";", and
 * each id then names the section its display name is read from; open closes the window at once
 * when there is nothing to choose between.
 */
#include "tq5ws01/selection/ws_perfiles_de_conexion.h"

#include <string>

#include "common/builtins.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_perfiles_de_conexion)
TQ5_REGISTER_CLASS(ws_perfiles_de_conexion)

void ws_perfiles_de_conexion::wf_cambiar_Retorno(int64_t row) { is_retorno = dw_1->GetItemString(row, "perfil"); }

void ws_perfiles_de_conexion::wf_recuperar(Value parameter) {
  const std::string archivo = parameter.is_null() ? "" : parameter.as_string();
  Value lista(ProfileString(archivo, "Perfiles", "Listado", ""));
  if (lista.as_string().empty()) return;
  int64_t pos = Pos(lista, Value(";")).as_long();
  while (pos > 0) {
    agregar_perfil(Value(archivo), Mid(lista, Value(1), Value(pos - 1)));
    // At most 255 characters remain after each cut, so ids further along are lost.
    lista = Mid(lista, Value(pos + 1), Value(255));
    pos = Pos(lista, Value(";")).as_long();
  }
  Value id = Mid(lista, Value(1), Value(255));
  // A trailing ";" adds no profile, but an empty id between two separators does.
  if (Trim(id).as_string() != "") agregar_perfil(Value(archivo), id);
}

void ws_perfiles_de_conexion::agregar_perfil(const Value& archivo, const Value& id) {
  int64_t row = dw_1->InsertRow(0);
  dw_1->SetItem(row, "perfil", id);
  dw_1->SetItem(row, "nombre", Value(ProfileString(archivo.as_string(), id.as_string(), "Nombre", "")));
}

void ws_perfiles_de_conexion::create() {
  Super::create();
  dw_1->DataObject("d_perfiles_de_conexion");
}

void ws_perfiles_de_conexion::open() {
  // The base's open must run first, as the row count decides here.
  Super::open();
  if (dw_1->RowCount() == 0) {
    CloseWithReturn(*this, "");
  } else if (dw_1->RowCount() == 1) {
    CloseWithReturn(*this, dw_1->GetItemString(1, "perfil"));
  }
}

void ws_perfiles_de_conexion::dw_1_constructor() {}

}  // namespace tq5::selection
