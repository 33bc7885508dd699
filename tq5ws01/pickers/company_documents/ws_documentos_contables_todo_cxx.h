// ws_documentos_contables_todo_cxx: every receivable/payable document of a company.
// Opened with a text that goes whole to the list (the company id); answers the
// marked document's id_documento_contable, "" without a choice. Opens with row 1
// marked; marking only highlights. One of three optional columns is shown (the
// counterpart's name at open, the payee or the description), chosen with radio
// buttons.
#pragma once

#include <cstdint>

#include "common/controls.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_contables_todo_cxx;

// A radio button that shows its option's column.
class ws_documentos_contables_todo_cxx_rb : public RadioButton {
  TQ5_CLASS(ws_documentos_contables_todo_cxx_rb, RadioButton)

 public:
  ws_documentos_contables_todo_cxx_rb(ws_documentos_contables_todo_cxx& w, int opcion) : w_(w), opcion_(opcion) {}
  ws_documentos_contables_todo_cxx_rb() = delete;
  int clicked() override;

 private:
  ws_documentos_contables_todo_cxx& w_;
  int opcion_;
};

class ws_documentos_contables_todo_cxx : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_contables_todo_cxx, selection::ws_basica)

 public:
  // --- controls, in creation order after the base's
  ws_documentos_contables_todo_cxx_rb* rb_descripcion = nullptr;  // option 3
  ws_documentos_contables_todo_cxx_rb* rb_proveedor = nullptr;    // option 1 (checked at open)
  ws_documentos_contables_todo_cxx_rb* rb_librado = nullptr;      // option 2
  GroupBox* gb_1 = nullptr;

  // Retrieves with the parameter as it came, dots and all; marks nothing.
  void wf_recuperar(Value parameter) override;
  // Highlights the row alone, then wf_cambiar_Retorno.
  void wf_marcar_fila(int64_t row) override;
  // is_retorno := the row's id_documento_contable; a row below 1 leaves it.
  void wf_cambiar_Retorno(int64_t row) override;
  // Closes answering is_retorno.
  void ue_seleccionar() override;
  // Hides the three optional columns and their headers, then shows option 1 nombre,
  // 2 librado or 3 descripcion (any other: none). Returns 1.
  virtual int wf_mostrar_columna(int opcion);

  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
