// ws_documentos_contables: the accounting documents of one monthly period and one
// document type. Opened with "period.type.document" (the document window's open
// command passes the document on screen, "" for none); answers the marked document's
// id_documento_contable, "" without a choice. The given document opens marked, else
// row 1. Marking only highlights a row: the current row and the scrolling stay as the
// user left them. One of four optional columns is shown, chosen with radio buttons,
// and a click on a header "to_" + column sorts by that column, toggling the direction
// shown at the end of the header's caption (" /A", " /D").
#pragma once

#include <cstdint>
#include <string>

#include "common/controls.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_contables;

// A radio button that shows its option's column.
class ws_documentos_contables_rb : public RadioButton {
  TQ5_CLASS(ws_documentos_contables_rb, RadioButton)

 public:
  ws_documentos_contables_rb(ws_documentos_contables& w, int opcion) : w_(w), opcion_(opcion) {}
  ws_documentos_contables_rb() = delete;
  int clicked() override;

 private:
  ws_documentos_contables& w_;
  int opcion_;
};

class ws_documentos_contables : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_contables, selection::ws_basica)

 public:
  // --- controls, in creation order after the base's
  ws_documentos_contables_rb* rb_descripcion = nullptr;  // option 3
  ws_documentos_contables_rb* rb_proveedor = nullptr;    // option 1 (checked at open)
  ws_documentos_contables_rb* rb_librado = nullptr;      // option 2
  ws_documentos_contables_rb* rb_lote_csv = nullptr;     // option 4
  GroupBox* gb_1 = nullptr;

  // The header that carries the sort marker; "" until the first sort click.
  std::string is_columna_orden;

  // Parses the parameter, retrieves (period, type) and marks the given document.
  void wf_recuperar(Value parameter) override;
  // Highlights the row alone, then wf_cambiar_Retorno.
  void wf_marcar_fila(int64_t row) override;
  // is_retorno := the row's id_documento_contable (null stays null); a null row or
  // one below 1 leaves it.
  void wf_cambiar_Retorno(int64_t row) override;
  // Closes answering is_retorno.
  void ue_seleccionar() override;
  // Hides the four optional columns and their headers, then shows option 1 nombre,
  // 2 librado, 3 descripcion or 4 lote_csv (any other: none). Returns 1.
  virtual int wf_mostrar_columna(int opcion);

  void create() override;
  void dw_1_constructor() override;
  long dw_1_clicked(int64_t row, std::string dwo) override;

 protected:
  // Row 1 only when wf_recuperar marked no document.
  int64_t fila_al_abrir() override { return documento_marcado_ ? 0 : 1; }

 private:
  // Sorts by the column of header `header`, toggling the direction when the list is
  // already sorted by it, and moves the marker to that header.
  void ordenar_por_encabezado(const std::string& header);

  bool documento_marcado_ = false;
};

}  // namespace tq5::pickers
