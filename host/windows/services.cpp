// The window opener, the frame, the question functions and the host's start-up.
#include <algorithm>
#include <cctype>
#include <optional>

#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "host/functions/recording.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/sql_catalogue.h"

namespace tq5 {
namespace {

// All that the host's windows record sits in one structure, so that reset_host_windows() can clear
// it with a single assignment.
struct Records {
  std::vector<OpenerCall> opener;
  std::vector<FrameCall> frame;
  std::vector<QuestionRecord> questions;
  ApplicationObject application;
};

Records& records() {
  // A function-local static is built on first use, so it does not depend on the order in which
  // files initialise their globals.
  static Records r;
  return r;
}

std::string text_of(const Value& v) {
  if (v.is_null()) return "";
  return v.type() == ValueType::String ? v.as_string() : v.to_display();
}

int int_of(const Value& v, int fallback) {
  // The fallback covers both a null and a value that is not a number.
  if (v.is_null() || !v.is_number()) return fallback;
  return static_cast<int>(v.as_long());
}

void record_frame(std::string function, std::string object_class) {
  // StringParm is recorded as it stands at the time of the call. The order number comes from the
  // same counter the opener uses, so calls in both lists can be put in sequence.
  records().frame.push_back(
      {std::move(function), std::move(object_class), Message().StringParm, host_detail::next_call_order()});
}

// Asks through the message-box service so the answer is scripted like any box. The
// question can be closed without a button: it then answers `closed`.
int ask(std::string_view function, std::vector<Value> args, Buttons buttons, std::optional<int> closed) {
  Value answer = host_detail::dispatch(function, args, [&](std::vector<Value>& a) {
    QuestionRecord q;
    q.text = text_of(a[0]);
    // The first argument is the text and the last the default button; what lies between are
    // captions. Four arguments give captions 1 and 2, five give 1 to 3.
    for (size_t i = 1; i + 1 < a.size(); ++i) q.captions.push_back(text_of(a[i]));
    q.default_button = int_of(a.back(), 1);
    q.answer = QuestionBox(kTituloPregunta, q.text, Icon::Question, buttons, q.default_button);
    // An empty `closed` means the default answers. With default 2, gf_pregunta gives 2, while
    // gf_pregunta3 passes 0 and gives 0.
    if (q.answer == kBoxClosed) q.answer = closed.value_or(q.default_button);
    // Copied out first because q is moved into the records on the next line.
    int answered = q.answer;
    records().questions.push_back(std::move(q));
    return Value(answered);
  });
  // The dispatched result may come from an override, so a null or a value that is not a number is
  // read as 1.
  return int_of(answer, 1);
}

}  // namespace

// --- opener -------------------------------------------------------------------------------

WindowOpener gnv_ventanas;

int WindowOpener::of_abrir_ventana(std::string_view class_name) {
  // Copied and recorded before opening, because the opened window may change StringParm and a
  // failed opening must still leave its record.
  Value parm = Message().StringParm;
  records().opener.push_back({std::string(class_name), parm, host_detail::next_call_order()});
  // With a frame open the window becomes one of its sheets; without one it is opened on its own
  // with the same parameter.
  if (w_marco* frame = frame_window()) return OpenSheetWithParm(class_name, parm, *frame);
  return OpenWithParm(class_name, parm);
}

const std::vector<OpenerCall>& opener_calls() { return records().opener; }

// --- frame ----------------------------------------------------------------------------------

TQ5_HANDLERS(w_marco, TQ5_ON(ue_mastersearch), TQ5_ON(ue_open_clientes))
TQ5_REGISTER_CLASS(w_marco)

// The last frame created; a closed or destroyed one counts as none.
static ObjectRef& frame_ref() {
  static ObjectRef ref;
  return ref;
}

w_marco::w_marco() {
  Title("KorvanePC");
  // Registering in the constructor lets frame_window() find the frame however it was created. A
  // later frame replaces an earlier one here.
  frame_ref() = ref();
}

long w_marco::wf_ventana_abierta(Window& w) {
  record_frame("wf_ventana_abierta", w.ClassName());
  return 1;
}

int w_marco::wf_menu_de_ventana(Menu*& menu) {
  record_frame("wf_menu_de_ventana", menu ? menu->ClassName() : "");
  return 1;
}

void w_marco::ue_mastersearch() { record_frame("ue_mastersearch", ""); }
void w_marco::ue_open_clientes() { record_frame("ue_open_clientes", ""); }

const std::vector<FrameCall>& frame_calls() { return records().frame; }

w_marco* frame_window() {
  auto* f = frame_ref().as<w_marco>();
  // A closed frame can still exist as an object, so is_closed() is tested as well as the pointer.
  return f && !f->is_closed() ? f : nullptr;
}

w_marco& open_frame() {
  if (w_marco* f = frame_window()) return *f;
  Open(kVentanaMarco);
  // Open() constructs the frame, whose constructor fills frame_ref(); looking it up again also
  // confirms that it did not close while opening.
  w_marco* f = frame_window();
  if (!f) throw RuntimeError("No se pudo abrir la ventana principal");
  // Clears any parent that opening gave it, so the frame stands at the top level.
  f->set_parent_window(nullptr);
  return *f;
}

FrameAccess gw_marco;

ApplicationObject& GetApplication() { return records().application; }

// --- global functions -----------------------------------------------------------------------

const std::vector<QuestionRecord>& host_questions() { return records().questions; }

// Closed without a choice, the two-button question answers its default button, as the
// host's question window does; the three-button one answers 0, none of its buttons.
int gf_pregunta(const Value& texto, const Value& boton1, const Value& boton2, const Value& por_defecto) {
  return ask("gf_pregunta", {texto, boton1, boton2, por_defecto}, Buttons::YesNo, std::nullopt);
}

int gf_pregunta3(const Value& texto, const Value& boton1, const Value& boton2, const Value& boton3,
                 const Value& por_defecto) {
  return ask("gf_pregunta3", {texto, boton1, boton2, boton3, por_defecto}, Buttons::YesNoCancel, 0);
}

Value gf_al_abrir_ventana(Window& ventana, const Value& texto) {
  std::vector<Value> args{Value(ventana.ClassName()), texto};
  // The body only returns an empty Value; going through dispatch is what lets the call be recorded
  // or overridden.
  return host_detail::dispatch("gf_al_abrir_ventana", args, [](std::vector<Value>&) { return Value(); });
}

Value gf_configurar(const Value& clave, const Value& valor) {
  std::vector<Value> args{clave, valor};
  return host_detail::dispatch("gf_configurar", args, [](std::vector<Value>&) { return Value(); });
}

Value f_abrir_url(const Value& direccion) {
  std::vector<Value> args{direccion};
  return host_detail::dispatch("f_abrir_url", args,
                               [](std::vector<Value>& a) { return Value(HyperlinkToURL(text_of(a[0]))); });
}

// --- start-up and reset ---------------------------------------------------------------------

HostStartup host_startup(const std::filesystem::path& host_dir, bool open_frame_window) {
  HostStartup out;
  // Definitions are added before the frame opens, so that DataWindows created from then on can
  // find theirs by name.
  dw::DefinitionRegistry::global().add_folder((host_dir / "definitions").string());
  out.catalogue = std::make_shared<const db::SqlCatalogue>(db::SqlCatalogue::load(host_dir / "sql" / "statements.sql"));
  if (open_frame_window) out.frame = &open_frame();
  return out;
}

// Also replaces the application object. frame_ref() is a separate static, so an open frame stays
// open and is still found afterwards.
void reset_host_windows() { records() = Records{}; }

std::map<std::string, std::string, std::less<>> demo_placeholders(int year) {
  // For the year 2024 this gives YEAR "2024", YEAR_1 "2023" and YEAR_2 "2022".
  return {{"YEAR", std::to_string(year)}, {"YEAR_1", std::to_string(year - 1)}, {"YEAR_2", std::to_string(year - 2)}};
}

}  // namespace tq5
