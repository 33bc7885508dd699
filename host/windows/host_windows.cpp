// The host's own sheets and modal windows.
#include "host/windows/host_windows.h"

#include <functional>
#include <optional>

#include "common/builtins.h"
#include "common/host/ancestors.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

// A command button whose click runs an action of its window.
class BotonAccion : public CommandButton {
  TQ5_CLASS(BotonAccion, CommandButton)

 public:
  // The default argument lets a button be built without an action; clicked() then has nothing to
  // run.
  explicit BotonAccion(std::function<void()> accion = {}) : accion_(std::move(accion)) {}
  int clicked() override {
    // Calling an empty std::function throws std::bad_function_call, so the test must come before
    // the call.
    if (accion_) accion_();
    return 0;
  }

 private:
  std::function<void()> accion_;
};
TQ5_HANDLERS(BotonAccion)

std::string text_of(const Value& v) {
  // A null becomes "", so callers test one thing, emptiness, for both a null and a blank text.
  if (v.is_null()) return "";
  return v.type() == ValueType::String ? v.as_string() : v.to_display();
}

// Only spaces and tabs are cut, from both ends: "\t CF " gives "CF". Blanks inside the text and
// line breaks stay, and a text of blanks alone gives "".
std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// A DataWindow control with the host definition `name` whose every column is
// protected, so that the user can look but not edit.
DataWindow& add_read_only_list(Window& w, std::string name, std::string_view definition) {
  // The control is added before its definition is looked up, so the caller gets a usable reference
  // even when the definition is not found. Such a list has no DataObject set here, which is what
  // retrieve_for tests before it retrieves.
  DataWindow& dw = w.add_control<DataWindow>(std::move(name));
  std::string error;
  std::shared_ptr<const dw::Definition> def = dw::DefinitionRegistry::global().find(definition, &error);
  if (!def) return dw;
  dw.DataObject(definition);
  std::string protect;
  // Gathers one property assignment for each column and applies them in a single Modify: columns a
  // and b give "a.protect=1 b.protect=1 ", where the trailing blank separates one assignment from
  // the next.
  for (const dw::ColumnDef& c : def->columns) protect += c.name + ".protect=1 ";
  dw.Modify(protect);
  return dw;
}

// Retrieves a read-only list for the document; nothing without a transaction.
void retrieve_for(DataWindow& dw, const Value& document) {
  Transaction* t = gnv_transaccion.get();
  if (!t || dw.DataObject().empty()) return;
  // The transaction must be set before Retrieve, which reads through it.
  dw.SetTransObject(t);
  dw.Retrieve(document);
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
  // titulo_base() is the one part a concrete sheet has to supply: "Documento contable" with the
  // parameter "D-17" gives "Documento contable D-17".
  Title(titulo_base() + " " + is_parametro);
}

void wr_documento_contable::create() {
  // The base must run first or the sheet lacks st_parametro, which w_hoja_host::open() looks up by
  // name.
  w_hoja_host::create();
  dw_encabezado = &add_read_only_list(*this, "dw_encabezado", kDefinicionEncabezado);
  dw_detalle = &add_read_only_list(*this, "dw_detalle", kDefinicionDetalle);
}

void wr_documento_contable::open() {
  // Taken as a copy before anything else runs, because Message() is shared and its StringParm can
  // change during the steps below. The Value itself goes to Retrieve rather than is_parametro,
  // where a null has already turned into "".
  Value document = Message().StringParm;
  w_hoja_host::open();
  retrieve_for(*dw_encabezado, document);
  retrieve_for(*dw_detalle, document);
}

// --- question -------------------------------------------------------------------------------

TQ5_HANDLERS(w_pregunta_botones, TQ5_ON(wf_responder))
TQ5_REGISTER_CLASS(w_pregunta_botones)

w_pregunta_botones::w_pregunta_botones() { Type(WindowType::Response); }

void w_pregunta_botones::create() {
  st_texto = &add_control<StaticText>("st_texto");
  // i is captured by value, so each button keeps its own number after the loop ends. Indexes start
  // at 0 and answers at 1: cb[0] is "cb_1" and answers 1.
  for (int i = 0; i < 3; ++i)
    cb[i] = &add_control<BotonAccion>("cb_" + std::to_string(i + 1), [this, i] { wf_responder(i + 1); });
}

void w_pregunta_botones::open() {
  // The pointer is null when the parameter is not this structure; istr_pregunta then keeps its
  // default contents.
  if (const auto* p = Message().PowerObjectParm.structure<str_pregunta_botones>()) istr_pregunta = *p;
  st_texto->Text(text_of(istr_pregunta.texto));
  std::string titulo = text_of(istr_pregunta.titulo);
  Title(titulo.empty() ? "Pregunta" : titulo);
  const Value* captions[3] = {&istr_pregunta.boton1, &istr_pregunta.boton2, &istr_pregunta.boton3};
  for (int i = 0; i < 3; ++i) {
    cb[i]->Text(text_of(*captions[i]));
    // Visibility is also the record of which answers are allowed: offered() reads it, so this line
    // decides what wf_responder() and close() accept.
    cb[i]->Visible(!cb[i]->Text().empty());
  }
}

int w_pregunta_botones::boton_defecto() const {
  // A null default stands for the first button. The number is not checked here, so callers pass it
  // through offered(), directly or by wf_responder().
  return istr_pregunta.boton_defecto.is_null() ? 1 : static_cast<int>(istr_pregunta.boton_defecto.as_long());
}

int w_pregunta_botones::key(int key, int) {
  if (key != vk::Enter) return 0;
  // The result is ignored: if the default button is hidden, wf_responder() refuses and the window
  // stays open, yet the key still returns 1.
  wf_responder(boton_defecto());
  return 1;
}

int w_pregunta_botones::wf_responder(int n) {
  if (!offered(n)) return -1;
  // The number travels as text, so button 2 answers "2"; close() compares StringParm with that
  // same form.
  CloseWithReturn(*this, Value(std::to_string(n)));
  return 1;
}

// Closed without a choice (its close box leaves ""): the default button answers, as Enter
// would. The window answers only the number of a button it offers.
void w_pregunta_botones::close() {
  // An answer that names a visible button is kept. Anything else falls through to the default:
  // with default 2 and StringParm "", no n matches and the answer becomes "2".
  for (int n = 1; n <= 3; ++n) {
    if (offered(n) && Message().StringParm == Value(std::to_string(n))) return;
  }
  // With the default button hidden there is nothing valid to answer, so StringParm is left as it
  // was.
  if (offered(boton_defecto())) Message().StringParm = Value(std::to_string(boton_defecto()));
}

// --- NIT registration -----------------------------------------------------------------------

TQ5_HANDLERS(w_registro_nit, TQ5_ON(wf_aceptar), TQ5_ON(ue_seleccionar), TQ5_ON(ue_cerrar))
TQ5_REGISTER_CLASS(w_registro_nit)

w_registro_nit::w_registro_nit() { Type(WindowType::Response); }

void w_registro_nit::create() {
  st_nit = &add_control<StaticText>("st_nit");
  sle_nombre = &add_control<SingleLineEdit>("sle_nombre");
  add_control<BotonAccion>("cb_aceptar", [this] { wf_aceptar(); });
  add_control<BotonAccion>("cb_cancelar", [this] { Close(*this); });
}

int w_registro_nit::wf_aceptar() {
  // Works from the text kept by open(), not from the label: " 12k " is registered as "12K".
  const std::string nit = utf8_upper(trimmed(is_nit));
  const std::string nombre = trimmed(sle_nombre->Text());
  if (nit.empty() || nombre.empty()) return -1;
  const Value valido = gf_nit_valido(Value(nit));  // null counts as valid
  // The null test must stand before as_bool(). Only button 1, "Si", goes on; Enter or closing the
  // question gives the default 2, so an unanswered doubt registers nothing.
  if (!valido.is_null() && !valido.as_bool() &&
      gf_pregunta(Value("El NIT '" + nit + "' no es válido. ¿Desea registrarlo de todos modos?"), Value("Si"),
                  Value("No"), Value(2)) != 1)
    return -1;
  // A store or a COMMIT that fails is rolled back, so that no later COMMIT stores it,
  // and leaves the window open with the database's reason: accepting again registers
  // the NIT once.
  Transaction& t = gnv_transaccion.of_transaccion();
  // The || stops at the first failure, so COMMIT runs only after gf_registrar_nit has returned 1.
  if (gf_registrar_nit(gs_empresa, Value(nit), Value(nombre)).as_long() != 1 || t.COMMIT() != 0) {
    // The reason is copied before ROLLBACK, which is itself a database operation and may replace
    // SQLErrText. A negative SQLCode marks a database error; for other failures the message
    // appears without a reason.
    const std::string error = t.SQLCode < 0 ? t.SQLErrText : std::string();
    t.ROLLBACK();
    MessageBox("Registro de NIT",
               "No se pudo registrar el NIT '" + nit + "'." + (error.empty() ? std::string() : "\n" + error),
               Icon::StopSign);
    return -1;
  }
  // Reached only after a successful COMMIT, so the window never closes by this path with the
  // registration still pending.
  Close(*this);
  return 1;
}

void w_registro_nit::ue_seleccionar() { wf_aceptar(); }
void w_registro_nit::ue_cerrar() { Close(*this); }

void w_registro_nit::open() {
  // Kept and shown as received; trimming and upper-casing wait until wf_aceptar().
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
  // "" can be told apart from every accepted colour, since wf_aceptar() refuses an empty text.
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
  // The digit test refuses signs, points and blanks whatever the parser would take, and d is
  // tested before it is read. The limit 16777215 is 0xFFFFFF, the largest 24-bit colour: "65280"
  // passes, while "16777216" and "rojo" return -1 and leave the window open.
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
  // The text is read at the click, through the member, and goes back as typed without being parsed
  // here.
  add_control<BotonAccion>("cb_aceptar", [this] { CloseWithReturn(*this, Value(sle_valor->Text())); });
  add_control<BotonAccion>("cb_cancelar", [this] { CloseWithReturn(*this, Value("")); });
}

void w_calculadora_valor::open() {
  // Without a str_calculadora_valor in the message, istr_parametro keeps its default contents.
  if (const auto* p = Message().PowerObjectParm.structure<str_calculadora_valor>()) istr_parametro = *p;
  Title("Calculadora");
}

}  // namespace tq5
