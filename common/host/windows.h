// The host application's window services: the window opener, the frame window, the
// question functions, the toolbar and calendar user objects, the host's structures and
// the names of the host windows and menus that the system opens by class name.
//
// Every call the system makes here is recorded for tests (host_calls() of
// common/host/functions.h for the gf_/f_ functions, and the records below); questions
// are answered through the services' message-box scripting (common/services.h), so a
// test or the session replayer answers them like any message box. All state belongs to
// the event loop's thread; reset_host_windows() empties the records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "common/object.h"
#include "common/value.h"
#include "common/window.h"

namespace tq5 {

namespace db {
class SqlCatalogue;
}

// --- names of host classes -----------------------------------------------------------
// Windows and menus of the host that the system opens or creates by class name.

inline constexpr std::string_view kVentanaMarco = "w_marco";  // the frame (gw_marco)
// The accounting document window (editable); StringParm: the document id.
inline constexpr std::string_view kVentanaDocumento = "w_documentos_contables";
// Read-only document window; StringParm: the document id.
inline constexpr std::string_view kVentanaDocumentoLectura = "wr_documento_contable";
// Printout sheets of a document; StringParm: the document id.
inline constexpr std::string_view kVentanaImpresion = "wr_impresion_documento";
inline constexpr std::string_view kVentanaImpresionAlterna = "wr_impresion_documento_alterno";
// Sheet of what relates to one journal line; StringParm: id_detalle_de_diario.
inline constexpr std::string_view kVentanaDetalleRelacionado = "wr_detalle_relacionado";
// Sheets of the documents related to a document; StringParm: the document key.
inline constexpr std::string_view kVentanaRelacionadosA = "w_documentos_relacionados_a";
inline constexpr std::string_view kVentanaRelacionadosB = "w_documentos_relacionados_b";
// Modal question with up to three captioned buttons; PowerObjectParm: str_pregunta_botones;
// answers the chosen button's number as text ("1", "2", "3").
inline constexpr std::string_view kVentanaPregunta = "w_pregunta_botones";
// Modal NIT registration; StringParm: the NIT; nothing is answered.
inline constexpr std::string_view kVentanaRegistroNit = "w_registro_nit";
// Modal colour chooser; StringParm: the colour as decimal digits (may be null);
// answers the chosen colour's digits, or "" when cancelled.
inline constexpr std::string_view kVentanaSeleccionColor = "w_seleccion_color";
// Modal amount calculator; PowerObjectParm: str_calculadora_valor; answers a text
// ("" when nothing was computed).
inline constexpr std::string_view kVentanaCalculadoraValor = "w_calculadora_valor";

inline constexpr std::string_view kMenuSheet = "m_korvanepc_sheet";
// Context menu of the lookups' list.
inline constexpr std::string_view kMenuContextualBasica = "m_contextual_basica";
// Options menu of the accounting document window (an m_opciones_documento).
inline constexpr std::string_view kMenuOpcionesDocumento = "m_opciones_documento";

// --- structures --------------------------------------------------------------------

// The question of w_pregunta_botones. Fields in order; only the ones named by the
// caller need be set: a button whose caption is "" is not offered.
struct str_pregunta_botones : StructureOf<str_pregunta_botones> {
  static constexpr std::string_view kClassName = "str_pregunta_botones";
  Value texto = Value("");          // 1 the question ("\n" breaks lines)
  Value boton1 = Value("");         // 2 caption of button 1
  Value titulo = Value("");         // 3 the window's title ("" keeps the default)
  Value boton2 = Value("");         // 4 caption of button 2
  Value ayuda1 = Value("");         // 5 tip of button 1
  Value boton3 = Value("");         // 6 caption of button 3
  Value ayuda2 = Value("");         // 7 tip of button 2
  Value ayuda3 = Value("");         // 8 tip of button 3
  Value icono = Value("");          // 9 icon name
  Value boton_defecto = Value(1);   // 10 number of the default button (Enter)
};

// The parameter of w_calculadora_valor. `dw_encabezado` refers to the caller's header
// DataWindow control (not owned; the calculator may change its row).
struct str_calculadora_valor : StructureOf<str_calculadora_valor> {
  static constexpr std::string_view kClassName = "str_calculadora_valor";
  ObjectRef dw_encabezado;                              // 1
  Value nit = Value::null(ValueType::String);           // 2
  Value signo = Value::null(ValueType::Long);           // 3
  Value periodo = Value::null(ValueType::String);       // 4
};

// --- window opener -------------------------------------------------------------------

struct OpenerCall {
  std::string class_name;
  Value string_parm;   // StringParm when the call was made
  uint64_t order = 0;  // its place among the host's calls (HostCall::order)
};

class WindowOpener {
 public:
  // Opens `class_name` with the StringParm the caller left in the message object: as
  // a sheet of the frame when the frame is open, otherwise as a plain window. Records
  // the call first. Returns 1; an unknown class throws RuntimeError (after recording).
  int of_abrir_ventana(std::string_view class_name);
};
extern WindowOpener gnv_ventanas;

// The opener calls since the last reset_host_windows(), oldest first.
const std::vector<OpenerCall>& opener_calls();

// --- the frame -------------------------------------------------------------------------

// What the frame received from the system, in order.
struct FrameCall {
  std::string function;      // "wf_ventana_abierta", "wf_menu_de_ventana", "ue_mastersearch", ...
  std::string object_class;  // the window or menu handed over; "" for none
  Value string_parm;         // StringParm when it ran
  uint64_t order = 0;        // its place among the host's calls (HostCall::order)
};
// The frame calls since the last reset_host_windows(), oldest first.
const std::vector<FrameCall>& frame_calls();

// The host's frame window: parent of the sheets the host opens.
class w_marco : public Window {
  TQ5_CLASS(w_marco, Window)

 public:
  w_marco();
  // Told that `w` has opened; records it. Returns 1.
  virtual long wf_ventana_abierta(Window& w);
  // Handed a window's menu (null allowed); records its class. Returns 1.
  virtual int wf_menu_de_ventana(Menu*& menu);
  // The smart search found nothing; recorded.
  virtual void ue_mastersearch();
  // Show the client whose NIT is in StringParm; recorded.
  virtual void ue_open_clientes();

  // Toolbar alignment (0 left, 1 top, 2 right, 3 bottom, 4 floating) and visibility;
  // kept as given, null and out-of-range values included.
  const Value& ToolbarAlignment() const { return toolbar_alignment_; }
  void ToolbarAlignment(const Value& v) { toolbar_alignment_ = v; }
  const Value& ToolbarVisible() const { return toolbar_visible_; }
  void ToolbarVisible(const Value& v) { toolbar_visible_ = v; }

 private:
  Value toolbar_alignment_ = Value(1);
  Value toolbar_visible_ = Value(true);
};

// The open frame, or nullptr when none is open.
w_marco* frame_window();
// The open frame; opens it first (Open(kVentanaMarco)) when none is open.
w_marco& open_frame();

// `gw_marco->wf_ventana_abierta(*this)`: reaches the frame, opening it when it is not
// open, so a window never meets a missing frame.
class FrameAccess {
 public:
  w_marco* operator->() const { return &open_frame(); }
  w_marco& operator*() const { return open_frame(); }
};
extern FrameAccess gw_marco;

// The application object's toolbar flags, kept as given (null allowed).
struct ApplicationObject {
  Value ToolbarText = Value(true);
  Value ToolbarTips = Value(true);
};
// The one application object; reset_host_windows() puts its flags back.
ApplicationObject& GetApplication();

// --- global functions with windows ---------------------------------------------------
// Each is recorded in host_calls() and can be forced with override_host_function.

// Title of the message boxes that gf_pregunta and gf_pregunta3 show (for scripting).
inline constexpr std::string_view kTituloPregunta = "Pregunta";

struct QuestionRecord {
  std::string text;
  std::vector<std::string> captions;
  int default_button = 1;
  int answer = 1;
};
// The questions asked since the last reset, in order.
const std::vector<QuestionRecord>& host_questions();

// A modal question with two captioned buttons, `por_defecto` preselected: shown as the
// question box (kTituloPregunta, text, Question, YesNo, por_defecto). Returns the number
// of the button answered (1 or 2); closed without one, its default button. A null text
// or caption shows as "".
int gf_pregunta(const Value& texto, const Value& boton1, const Value& boton2, const Value& por_defecto);
// Three buttons (YesNoCancel); returns 1 to 3, or 0 when closed without one.
int gf_pregunta3(const Value& texto, const Value& boton1, const Value& boton2, const Value& boton3,
                 const Value& por_defecto);
// Told that `ventana` has opened; does nothing else. Returns null.
Value gf_al_abrir_ventana(Window& ventana, const Value& texto);
// Takes a configuration pair ("configurado_", text); does nothing else. Returns null.
Value gf_configurar(const Value& clave, const Value& valor);
// Opens the address in the browser (HyperlinkToURL). Returns its result.
Value f_abrir_url(const Value& direccion);

// --- user objects -----------------------------------------------------------------------

struct BotonBarra {
  int numero = 0;
  std::string imagen;
  std::string texto;
  std::string evento;
  std::string ayuda;
};

// The toolbar. A pressed button fires its event name on the window that holds it.
class uo_barra_botones : public UserObject {
  TQ5_CLASS(uo_barra_botones, UserObject)

 public:
  void constructor() override {}
  // false removes every button; true keeps them. Returns 1.
  virtual int of_reiniciar_botones(bool conservar);
  // Adds button `n` (from 1), replacing a button of that number. Returns 1.
  virtual int of_agregar_boton(int n, std::string imagen, std::string texto, std::string evento,
                               std::string ayuda);
  // Acts as a click on button `n`: triggers its event on the holding window. Returns 1,
  // or -1 (nothing happens) when there is no such button or no window.
  virtual int of_presionar_boton(int n);
  // The buttons in the order added.
  const std::vector<BotonBarra>& botones() const { return botones_; }
  const BotonBarra* boton(int n) const;
  // The user clicking button `n` (the scripted user): as of_presionar_boton.
  int user_click_boton(int n) { return of_presionar_boton(n); }

 private:
  std::vector<BotonBarra> botones_;
};

// The calendar. Fires ue_fecha_elegida when the user chooses a date and ue_cancelar
// when he cancels; a descendant extends both.
class uo_calendario : public UserObject {
  TQ5_CLASS(uo_calendario, UserObject)

 public:
  void constructor() override {}
  virtual void ue_fecha_elegida() {}
  virtual void ue_cancelar() {}

  // The colour it marks the chosen day with. Returns 1.
  virtual int of_fijar_color(long color);
  // Makes `fecha` the calendar's current date. Returns 1.
  virtual int of_fijar_fecha(const DateValue& fecha);
  // Set-up: the value of one of the window's long properties; kept. Returns 1.
  virtual int of_fijar_referencia(long valor);
  // Set-up without argument: marks the calendar ready. Returns 1.
  virtual int of_preparar();
  // The current (chosen) date: the last one fixed or chosen, today's before either.
  virtual DateValue of_fecha() const;

  long color() const { return color_; }
  long referencia() const { return referencia_; }
  bool preparado() const { return preparado_; }

  // The scripted user: choosing a date makes it current, then fires ue_fecha_elegida;
  // cancelling fires ue_cancelar.
  void user_choose(const DateValue& fecha);
  void user_cancel();

 private:
  long color_ = 0;
  long referencia_ = 0;
  bool preparado_ = false;
  bool fijada_ = false;
  DateValue fecha_;
};

// --- menus ---------------------------------------------------------------------------------

// A host menu whose entries fire events on a window.
struct MenuEntry {
  std::string caption;
  std::string event;
};

// The document window's options menu: handed the window it serves, each entry fires
// its event on that window.
class m_opciones_documento : public Menu {
  TQ5_CLASS(m_opciones_documento, Menu)

 public:
  // The window the entries fire on (not owned). Returns 1.
  virtual int of_set_ventana(Window& ventana);
  Window* ventana() const { return ventana_.as<Window>(); }
  const std::vector<MenuEntry>& entries() const;
  // The user choosing the entry with that caption: triggers its event on the window.
  // Returns 1, or -1 for an unknown caption or no window.
  int user_select(std::string_view caption);

 private:
  ObjectRef ventana_;
};

// --- start-up and reset ---------------------------------------------------------------------

// What host_startup set up.
struct HostStartup {
  std::shared_ptr<const db::SqlCatalogue> catalogue;  // host/sql/statements.sql
  w_marco* frame = nullptr;                            // the opened frame
};

// Adds `<host_dir>/definitions` to the DataWindow definition registry, reads the SQL
// catalogue `<host_dir>/sql/statements.sql` and opens the frame (unless `open_frame_window`
// is false). `host_dir` is the source folder host/. Throws std::runtime_error when the
// catalogue cannot be read.
HostStartup host_startup(const std::filesystem::path& host_dir, bool open_frame_window = true);

// The placeholders of the demo data (host/sql/demo.sql): ${YEAR} is `year`, ${YEAR_1} and
// ${YEAR_2} the two fiscal years before it.
std::map<std::string, std::string, std::less<>> demo_placeholders(int year);

// Empties the records of this header and resets the application object's flags.
void reset_host_windows();

}  // namespace tq5
