// ws_documentos_contables_con_saldo: the accounting documents of one monthly period
// and one document type that keep a balance. Opened, marks and answers as
// ws_documentos_contables ("period.type.document"; the given document marked, else
// row 1; marking only highlights), without header sorting. The list shows either
// the counterpart's name or the description in one place, as rb_proveedor says.
#pragma once

#include <cstdint>

#include "common/controls.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_contables_con_saldo;

// Both radio buttons call wf_mostrar_columna, which reads rb_proveedor.
class ws_documentos_contables_con_saldo_rb : public RadioButton {
  TQ5_CLASS(ws_documentos_contables_con_saldo_rb, RadioButton)

 public:
  explicit ws_documentos_contables_con_saldo_rb(ws_documentos_contables_con_saldo& w) : w_(w) {}
  ws_documentos_contables_con_saldo_rb() = delete;
  int clicked() override;

 private:
  ws_documentos_contables_con_saldo& w_;
};

class ws_documentos_contables_con_saldo : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_contables_con_saldo, selection::ws_basica)

 public:
  // --- controls, in creation order after the base's
  ws_documentos_contables_con_saldo_rb* rb_descripcion = nullptr;
  ws_documentos_contables_con_saldo_rb* rb_proveedor = nullptr;  // checked when the window is created
  GroupBox* gb_1 = nullptr;

  // Parses the parameter, retrieves (period, type) and marks the given document.
  void wf_recuperar(Value parameter) override;
  // Highlights the row alone, then wf_cambiar_Retorno.
  void wf_marcar_fila(int64_t row) override;
  // is_retorno := the row's id_documento_contable; a row below 1 leaves it.
  void wf_cambiar_Retorno(int64_t row) override;
  // Closes answering is_retorno.
  void ue_seleccionar() override;
  // rb_proveedor checked: the name and its header shown, the description hidden;
  // otherwise the reverse. Returns 1.
  virtual int wf_mostrar_columna();

  void create() override;
  // Puts the description and its header at the x of t_nombre, registers the search
  // columns and shows the column rb_proveedor chooses.
  void dw_1_constructor() override;

 protected:
  // Row 1 only when wf_recuperar marked no document.
  int64_t fila_al_abrir() override { return documento_marcado_ ? 0 : 1; }

 private:
  bool documento_marcado_ = false;
};

}  // namespace tq5::pickers
