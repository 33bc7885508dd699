// The document-type lookups of the current company, and their common ancestor with
// the bank-account lookup (ws_cuentabancarias.h). Marking a row only records its key:
// nothing is highlighted and the current row stays where it is; accepting closes with
// that key (null for a null key), "" without a choice.
// - ws_documentos: the active types; opened with a group id ("" every group), passed
//   to the list as its second argument. Searches the abbreviation and the name.
// - ws_documentos_activos_inactivos: active and inactive types, the same parameter;
//   also searches the state.
// - ws_documentos_con_cuentabancaria: the types with a bank account; the parameter is
//   not used.
#pragma once

#include <cstdint>
#include <string>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

// A lookup whose marking only puts the key of the row into is_retorno.
class ws_basica_clave : public selection::ws_basica {
  TQ5_CLASS(ws_basica_clave, selection::ws_basica)

 public:
  // Rows below 1 leave is_retorno as it is.
  void wf_cambiar_Retorno(int64_t row) override;
  // Only wf_cambiar_Retorno(row): no highlight, no current row, no scroll.
  void wf_marcar_fila(int64_t row) override;
  // Closes with is_retorno; the list is left as it is.
  void ue_seleccionar() override;

 protected:
  // The column whose text is the result.
  virtual std::string columna_clave() const = 0;
};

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
