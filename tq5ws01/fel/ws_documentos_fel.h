// ws_documentos_fel: the electronic-invoice window. It lists the invoices that the
// caller keeps in its DataStore (str_parametro_fel), marks each as booked or pending in
// the company's books, and answers the accepted invoice as a str_documento_fel, with
// the whole list written back into the caller's DataStore. Cancelling answers a
// str_documento_fel whose chosen flag is false.
#pragma once

#include <cstdint>
#include <string>

#include "common/structures/str_documento_fel.h"
#include "common/structures/str_parametro_fel.h"
#include "common/value.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::fel {

class ws_documentos_fel : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_fel, selection::ws_basica)

 public:
  // --- members
  // The window's copy of the parameter; its DataStore field is the caller's own.
  str_parametro_fel istr_parametro;
  // The first character of the parameter's text: the document type's VAT form.
  std::string is_modo;
  // The invoice of the row marked last.
  str_documento_fel istr_fel;

  // --- class-wide variables: the invoice accepted last, found again at the next opening.
  struct VariablesDeClase {
    Value ss_ultima_serie = Value::null(ValueType::String);
    Value sll_ultimo_numero = Value::null(ValueType::Long);
  };
  static inline ClassWide<VariablesDeClase> compartidas;

  // Accepts the marked invoice (after the duplicate question when it is booked).
  void ue_seleccionar() override;
  // Closes answering a str_documento_fel whose chosen flag is false.
  void ue_cerrar() override;
  // istr_fel := the invoice of `row`.
  void wf_cambiar_Retorno(int64_t row) override;
  // Copies the caller's kept rows into the list and marks their states.
  void wf_recuperar(Value parameter) override;
  // "OPERADO" or "PENDIENTE" in each row's `estado`. Returns 1.
  virtual int wf_marcar_estados();

  void create() override;
  // Replaces the base's: the parameter is a structure.
  void open() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::fel
