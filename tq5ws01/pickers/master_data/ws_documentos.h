// The document-type lookups of the current company. Marking a row only records its
// key (ws_basica_clave): nothing is highlighted and the current row stays where it is;
// accepting closes with that key (null for a null key), "" without a choice.
// - ws_documentos: the active types; opened with a group id ("" every group), passed
//   to the list as its second argument. Searches the abbreviation and the name.
// - ws_documentos_activos_inactivos: active and inactive types, the same parameter;
//   also searches the state.
// - ws_documentos_con_cuentabancaria: the types with a bank account; the parameter is
//   not used.
#pragma once

#include <string>

#include "common/object.h"
#include "tq5ws01/pickers/master_data/ws_basica_clave.h"

namespace tq5::pickers {

class ws_documentos : public ws_basica_clave {
  TQ5_CLASS(ws_documentos, ws_basica_clave)

 public:
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  std::string columna_clave() const override { return "id_documento"; }
};

class ws_documentos_activos_inactivos : public ws_basica_clave {
  TQ5_CLASS(ws_documentos_activos_inactivos, ws_basica_clave)

 public:
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  std::string columna_clave() const override { return "id_documento"; }
};

class ws_documentos_con_cuentabancaria : public ws_basica_clave {
  TQ5_CLASS(ws_documentos_con_cuentabancaria, ws_basica_clave)

 public:
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  std::string columna_clave() const override { return "id_documento"; }
};

}  // namespace tq5::pickers
