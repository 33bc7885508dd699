// ws_perfiles_de_conexion: the connection profile picker. The parameter is the name
// of an INI file ([Perfiles] Listado=id1;id2;..., and per id a section with Nombre);
// the window returns the chosen profile's id. With no profile it closes at once
// returning "", with one it closes at once returning that id. The list is never bound
// to a transaction and has no search columns.
#pragma once

#include <cstdint>

#include "tq5ws01/selection/ws_basica.h"

namespace tq5::selection {

class ws_perfiles_de_conexion : public ws_basica {
  TQ5_CLASS(ws_perfiles_de_conexion, ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  // One row per id of the file's list; after the first ";" at most 255 characters
  // are read.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void open() override;
  // Replaces the base's: nothing is bound and no search column is registered.
  void dw_1_constructor() override;

 private:
  void agregar_perfil(const Value& archivo, const Value& id);
};

}  // namespace tq5::selection
