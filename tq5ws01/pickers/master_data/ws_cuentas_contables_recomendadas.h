// ws_cuentas_contables_recomendadas: the accounts recommended for a document of the
// current company, its document type and its NIT, the codes shown through the
// company's account mask. Opened with a str_cuenta_recomendada as the object
// parameter; the message object's text, when its first character is "D" in either
// case, orders the list by code descending. Answers the marked row's cuenta, ""
// without a choice.
#pragma once

#include <cstdint>
#include <optional>

#include "common/controls.h"
#include "common/object.h"
#include "common/structures/str_cuenta_recomendada.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_cuentas_contables_recomendadas : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_contables_recomendadas, selection::ws_basica)

 public:
  // A hint beside the list; nothing sets its caption.
  StaticText* st_texto_hint = nullptr;
  // The caller's parameter, taken at open without a check of its class: empty when
  // the window was opened without one.
  std::optional<str_cuenta_recomendada> istr_cuenta_recomendada;

  void wf_cambiar_Retorno(int64_t row) override;
  // Loads the list (mask, the document's type and NIT, order). Opened without the
  // structure, it fails as a reference to an object that does not exist.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // Takes the structure, then the base's open.
  void open() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
