// ws_cuentabancarias: the bank accounts of the current company. Opened with any text
// (not used); searches the abbreviation and the name; marking only records the key
// (ws_basica_clave); answers the marked account's id_cuentabancaria, "" without a
// choice.
#pragma once

#include <string>

#include "common/object.h"
#include "tq5ws01/pickers/master_data/ws_basica_clave.h"

namespace tq5::pickers {

class ws_cuentabancarias : public ws_basica_clave {
  TQ5_CLASS(ws_cuentabancarias, ws_basica_clave)

 public:
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  std::string columna_clave() const override { return "id_cuentabancaria"; }
};

}  // namespace tq5::pickers
