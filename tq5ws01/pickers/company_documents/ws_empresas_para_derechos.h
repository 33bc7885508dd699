// ws_empresas_para_derechos: the editor of the users' access levels on a company. The
// list dw_1 holds the user's companies, numbered, without a blank row; dw_2 lists every
// user with his level on the company that is current in dw_1, and follows it. A level
// typed into dw_2 is stored at once (a link row is inserted for a user who has none)
// and committed; only a user whose own level on that company is privileged may set
// levels. Accepting answers the current company's id_empresa, as ws_empresas does.
#pragma once

#include <cstdint>
#include <string>

#include "common/datawindow_control.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_empresas_para_derechos;

// The access list: every user with his link row on one company.
class ws_empresas_para_derechos_dw_2 : public DataWindow {
  TQ5_CLASS(ws_empresas_para_derechos_dw_2, DataWindow)

 public:
  explicit ws_empresas_para_derechos_dw_2(ws_empresas_para_derechos& w) : w_(w) {}
  ws_empresas_para_derechos_dw_2() = delete;
  void constructor() override;
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  // Reloads the list for the company that is current in dw_1; empty without one.
  virtual void ue_recuperar();

 private:
  ws_empresas_para_derechos& w_;
};

class ws_empresas_para_derechos : public selection::ws_basica {
  TQ5_CLASS(ws_empresas_para_derechos, selection::ws_basica)

 public:
  ws_empresas_para_derechos_dw_2* dw_2 = nullptr;
  // Timer ticks since opening.
  int64_t ii_ticks = 0;

  void wf_recuperar(Value parameter) override;
  void wf_cambiar_Retorno(int64_t row) override;
  void ue_seleccionar() override;
  void ue_postopen() override;
  void create() override;
  void open() override;
  void timer() override;
  void uo_1_constructor() override;
  void dw_1_constructor() override;
  long dw_1_ue_tecla(int key, int keyflags) override;
  void dw_1_rowfocuschanged(int64_t currentrow) override;
};

}  // namespace tq5::pickers
