// The host's own sheets and modal windows.
#include "host/windows/host_windows.h"

#include <functional>
#include <optional>

#include "common/registry.h"
#include "common/services.h"

namespace tq5 {
namespace {

// A command button whose click runs an action of its window.
class BotonAccion : public CommandButton {
  TQ5_CLASS(BotonAccion, CommandButton)

 public:
  explicit BotonAccion(std::function<void()> accion = {}) : accion_(std::move(accion)) {}
  int clicked() override {
    if (accion_) accion_();
    return 0;
  }

 private:
  std::function<void()> accion_;
};
TQ5_HANDLERS(BotonAccion)

std::string text_of(const Value& v) {
  if (v.is_null()) return "";
  return v.type() == ValueType::String ? v.as_string() : v.to_display();
}

}  // namespace

// --- sheets ---------------------------------------------------------------------------------

TQ5_HANDLERS(w_hoja_host)
TQ5_HANDLERS(wr_documento_contable)
TQ5_HANDLERS(wr_impresion_documento)
TQ5_HANDLERS(wr_impresion_documento_alterno)
TQ5_HANDLERS(wr_detalle_relacionado)
TQ5_HANDLERS(w_documentos_relacionados_a)
TQ5_HANDLERS(w_documentos_relacionados_b)
TQ5_REGISTER_CLASS(wr_documento_contable)
TQ5_REGISTER_CLASS(wr_impresion_documento)
TQ5_REGISTER_CLASS(wr_impresion_documento_alterno)
TQ5_REGISTER_CLASS(wr_detalle_relacionado)
TQ5_REGISTER_CLASS(w_documentos_relacionados_a)
TQ5_REGISTER_CLASS(w_documentos_relacionados_b)

void w_hoja_host::create() { add_control<StaticText>("st_parametro"); }

void w_hoja_host::open() {
  is_parametro = text_of(Message().StringParm);
  control<StaticText>("st_parametro")->Text(is_parametro);
  Title(titulo_base() + " " + is_parametro);
}

// --- question -------------------------------------------------------------------------------

TQ5_HANDLERS(w_pregunta_botones, TQ5_ON(wf_responder))
TQ5_REGISTER_CLASS(w_pregunta_botones)

w_pregunta_botones::w_pregunta_botones() { Type(WindowType::Response); }

void w_pregunta_botones::create() {
  st_texto = &add_control<StaticText>("st_texto");
  for (int i = 0; i < 3; ++i)
    cb[i] = &add_control<BotonAccion>("cb_" + std::to_string(i + 1), [this, i] { wf_responder(i + 1); });
}

void w_pregunta_botones::open() {
  if (const auto* p = Message().PowerObjectParm.structure<str_pregunta_botones>()) istr_pregunta = *p;
  st_texto->Text(text_of(istr_pregunta.texto));
  std::string titulo = text_of(istr_pregunta.titulo);
  Title(titulo.empty() ? "Pregunta" : titulo);
  const Value* captions[3] = {&istr_pregunta.boton1, &istr_pregunta.boton2, &istr_pregunta.boton3};
  for (int i = 0; i < 3; ++i) {
    cb[i]->Text(text_of(*captions[i]));
    cb[i]->Visible(!cb[i]->Text().empty());
  }
}

int w_pregunta_botones::key(int key, int) {
  if (key != vk::Enter) return 0;
  int n = istr_pregunta.boton_defecto.is_null() ? 1 : static_cast<int>(istr_pregunta.boton_defecto.as_long());
  wf_responder(n);
  return 1;
}

int w_pregunta_botones::wf_responder(int n) {
  if (n < 1 || n > 3 || !cb[n - 1]->Visible()) return -1;
  CloseWithReturn(*this, Value(std::to_string(n)));
  return 1;
}

// --- NIT registration -----------------------------------------------------------------------

TQ5_HANDLERS(w_registro_nit)
TQ5_REGISTER_CLASS(w_registro_nit)

w_registro_nit::w_registro_nit() { Type(WindowType::Response); }

void w_registro_nit::create() {
  st_nit = &add_control<StaticText>("st_nit");
  sle_nombre = &add_control<SingleLineEdit>("sle_nombre");
  add_control<BotonAccion>("cb_aceptar", [this] { Close(*this); });
  add_control<BotonAccion>("cb_cancelar", [this] { Close(*this); });
}

void w_registro_nit::open() {
  is_nit = text_of(Message().StringParm);
  st_nit->Text(is_nit);
  Title("Registro de NIT " + is_nit);
}

// --- colour -----------------------------------------------------------------------------------

TQ5_HANDLERS(w_seleccion_color, TQ5_ON(wf_aceptar))
TQ5_REGISTER_CLASS(w_seleccion_color)

w_seleccion_color::w_seleccion_color() { Type(WindowType::Response); }

void w_seleccion_color::create() {
  sle_color = &add_control<SingleLineEdit>("sle_color");
  add_control<BotonAccion>("cb_aceptar", [this] { wf_aceptar(); });
  add_control<BotonAccion>("cb_cancelar", [this] { CloseWithReturn(*this, Value("")); });
}

void w_seleccion_color::open() {
  Title("Color");
  sle_color->Text(text_of(Message().StringParm));
}

int w_seleccion_color::wf_aceptar() {
  const std::string& t = sle_color->Text();
  std::optional<Decimal> d = Decimal::parse(t);
  bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || !d || *d > Decimal(16777215)) return -1;
  CloseWithReturn(*this, Value(d->to_string()));
  return 1;
}

// --- calculator -------------------------------------------------------------------------------

TQ5_HANDLERS(w_calculadora_valor)
TQ5_REGISTER_CLASS(w_calculadora_valor)

w_calculadora_valor::w_calculadora_valor() { Type(WindowType::Response); }

void w_calculadora_valor::create() {
  sle_valor = &add_control<SingleLineEdit>("sle_valor");
  add_control<BotonAccion>("cb_aceptar", [this] { CloseWithReturn(*this, Value(sle_valor->Text())); });
  add_control<BotonAccion>("cb_cancelar", [this] { CloseWithReturn(*this, Value("")); });
}

void w_calculadora_valor::open() {
  if (const auto* p = Message().PowerObjectParm.structure<str_calculadora_valor>()) istr_parametro = *p;
  Title("Calculadora");
}

}  // namespace tq5
