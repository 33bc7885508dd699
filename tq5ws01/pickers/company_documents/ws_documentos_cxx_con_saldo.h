// ws_documentos_cxx_con_saldo: the documents a receivable/payable application row
// applies to. Opened by an application list of the document window with a text cut
// by position: character 1 the list number ("1" or "2", which chooses the list's
// definition), 2 the receivable/payable letter, 3 to 12 a date "dd/mm/yyyy", and from
// 13 the NIT (none: null). An empty text reloads with the pieces kept from the last
// cut. The check box cbx_1 lists the documents without a balance too ("N" checked,
// "S" only those with a balance). Answers the marked document's
// id_documento_contable, "" without a choice.
#pragma once

#include <cstdint>
#include <string>

#include "common/controls.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_cxx_con_saldo;

class ws_documentos_cxx_con_saldo_cbx_1 : public CheckBox {
  TQ5_CLASS(ws_documentos_cxx_con_saldo_cbx_1, CheckBox)

 public:
  explicit ws_documentos_cxx_con_saldo_cbx_1(ws_documentos_cxx_con_saldo& w) : w_(w) {}
  ws_documentos_cxx_con_saldo_cbx_1() = delete;
  int clicked() override;

 private:
  ws_documentos_cxx_con_saldo& w_;
};

class ws_documentos_cxx_con_saldo : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_cxx_con_saldo, selection::ws_basica)

 public:
  // --- controls, in creation order after the base's
  ws_documentos_cxx_con_saldo_cbx_1* cbx_1 = nullptr;

  // --- members: the pieces of the last cut parameter, kept for the window's life
  Value is_lista = Value("");                      // character 1: the application list
  Value is_clase_cxx = Value("");                  // character 2: retrieval argument 2
  Value idt_fecha = Value::null(ValueType::Date);  // characters 3 to 12: argument 3
  Value is_nit = Value::null(ValueType::String);   // from character 13: argument 4; "" is null
  Value is_saldo = Value("S");                     // argument 5; only cbx_1 changes it
  std::string is_dataobject_1 = "d_documentos_cxx_con_saldo_1";
  std::string is_dataobject_2 = "d_documentos_cxx_con_saldo_2";

  // A non-empty parameter is cut, chooses the definition by the list number and binds
  // the list again; then, always, retrieves (gs_empresa, is_clase_cxx, idt_fecha,
  // is_nit, is_saldo). Marks nothing.
  void wf_recuperar(Value parameter) override;
  // is_retorno := the row's id_documento_contable.
  void wf_cambiar_Retorno(int64_t row) override;
  // The base's filter; row 1 selected and current when a row is left, not scrolled.
  // Returns the number of rows left, so the search box marks the last of them.
  int64_t wf_filtrar(std::string text) override;
  // cbx_1: the balance flag, then a reload with the kept pieces.
  virtual void cbx_1_clicked();

  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
