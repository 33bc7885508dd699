/*
 * Controls a frame window's toolbar from a popup: radio buttons set the alignment, a button
 * toggles visibility and two check boxes set application-wide flags. open() takes the frame from
 * the message's object parameter, keeps a reference to it and copies the current state into the
 * controls. From then on each click writes straight to the frame or the application, with no
 * separate apply step. The handlers that touch the frame go through marco(), which resolves the
 * reference again on each call.
 */
#include "tq5win02/utility/w_a_korvanepc_toolbars.h"

#include "common/message.h"
#include "common/registry.h"

namespace tq5::utility {

namespace {

// The frame's toolbar alignments.
constexpr int kIzquierda = 0;
constexpr int kArriba = 1;
constexpr int kDerecha = 2;
constexpr int kAbajo = 3;
constexpr int kFlotante = 4;

// These two captions also hold the toggle's state: clicked() compares the button's text with
// kEsconder, ampersand included, so captions must be set from these constants.
constexpr const char* kEsconder = "&Esconder";
constexpr const char* kMostrar = "&Mostrar";

// A null counts as false, so as_bool() is never asked of one.
bool verdadero(const Value& v) { return !v.is_null() && v.as_bool(); }

}  // namespace

TQ5_HANDLERS(w_a_korvanepc_toolbars_rb)

int w_a_korvanepc_toolbars_rb::clicked() {
  w_.marco().ToolbarAlignment(Value(alineacion_));
  return 0;
}

TQ5_HANDLERS(w_a_korvanepc_toolbars_cb_visible)

int w_a_korvanepc_toolbars_cb_visible::clicked() {
  // "&Esconder" means the toolbar is showing. The frame is changed before the caption, so if
  // marco() throws, the caption keeps its old state.
  if (Text() == kEsconder) {
    w_.marco().ToolbarVisible(Value(false));
    Text(kMostrar);
  } else {
    w_.marco().ToolbarVisible(Value(true));
    Text(kEsconder);
  }
  return 0;
}

TQ5_HANDLERS(w_a_korvanepc_toolbars_cb_done)

int w_a_korvanepc_toolbars_cb_done::clicked() {
  Close(w_);
  return 0;
}

TQ5_HANDLERS(w_a_korvanepc_toolbars_cbx)

int w_a_korvanepc_toolbars_cbx::clicked() {
  // bandera_ is a pointer to a member of the application object, which lets one class serve both
  // check boxes.
  GetApplication().*bandera_ = Value(Checked());
  return 0;
}

TQ5_HANDLERS(w_a_korvanepc_toolbars)
TQ5_REGISTER_CLASS(w_a_korvanepc_toolbars)

w_a_korvanepc_toolbars::w_a_korvanepc_toolbars() {
  Title("Barra de herramientas");
  Type(WindowType::Popup);
}

void w_a_korvanepc_toolbars::create() {
  // The number given to each radio button is the alignment its click writes to the frame: 4 here,
  // 2 for rb_right.
  rb_floating = &add_control<w_a_korvanepc_toolbars_rb>("rb_floating", *this, kFlotante);
  rb_floating->Text("&Flotante");
  rb_bottom = &add_control<w_a_korvanepc_toolbars_rb>("rb_bottom", *this, kAbajo);
  rb_bottom->Text("A&bajo");
  rb_right = &add_control<w_a_korvanepc_toolbars_rb>("rb_right", *this, kDerecha);
  rb_right->Text("&Derecha");
  rb_top = &add_control<w_a_korvanepc_toolbars_rb>("rb_top", *this, kArriba);
  rb_top->Text("A&rriba");
  rb_left = &add_control<w_a_korvanepc_toolbars_rb>("rb_left", *this, kIzquierda);
  rb_left->Text("&Izquierda");
  cb_done = &add_control<w_a_korvanepc_toolbars_cb_done>("cb_done", *this);
  cb_done->Text("&Listo");
  cb_visible = &add_control<w_a_korvanepc_toolbars_cb_visible>("cb_visible", *this);
  cb_visible->Text(kEsconder);
  cbx_showtips = &add_control<w_a_korvanepc_toolbars_cbx>("cbx_showtips", &ApplicationObject::ToolbarTips);
  cbx_showtips->Text("Mostrar a&yudas");
  cbx_showtext = &add_control<w_a_korvanepc_toolbars_cbx>("cbx_showtext", &ApplicationObject::ToolbarText);
  cbx_showtext->Text("Mostrar &textos");
  gb_options = &add_control<GroupBox>("gb_options");
  gb_options->Text("Opciones");
}

// The dialog acts on the frame's toolbar only: an object parameter that is not the
// frame window (none, a DataStore, another window) leaves it nothing to act on, so it
// closes without touching anything.
void w_a_korvanepc_toolbars::open() {
  w_marco* frame = Message().PowerObjectParm.object<w_marco>();
  if (frame == nullptr) {
    Close(*this);
    // Without this return the code below would go on to use the null frame.
    return;
  }
  iw_frame = ObjectRef(frame);
  const Value alineacion = frame->ToolbarAlignment();
  // A null, non-numeric or unlisted alignment leaves all five radio buttons as create() made them,
  // with none selected here.
  if (!alineacion.is_null() && alineacion.is_number()) {
    switch (alineacion.as_long()) {
      case kAbajo: rb_bottom->Checked(true); break;
      case kIzquierda: rb_left->Checked(true); break;
      case kDerecha: rb_right->Checked(true); break;
      case kArriba: rb_top->Checked(true); break;
      case kFlotante: rb_floating->Checked(true); break;
      default: break;
    }
  }
  // The caption names the next action: a hidden toolbar, or a null visibility, gives "&Mostrar",
  // and the first click then shows it.
  cb_visible->Text(verdadero(frame->ToolbarVisible()) ? kEsconder : kMostrar);
  cbx_showtext->Checked(verdadero(GetApplication().ToolbarText));
  cbx_showtips->Checked(verdadero(GetApplication().ToolbarTips));
}

// Throws when the reference no longer yields a frame, so callers can use the result without a null
// check.
w_marco& w_a_korvanepc_toolbars::marco() const {
  w_marco* frame = iw_frame.as<w_marco>();
  if (frame == nullptr) throw RuntimeError("w_a_korvanepc_toolbars: el marco ya no existe");
  return *frame;
}

}  // namespace tq5::utility
