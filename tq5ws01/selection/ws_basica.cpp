/*
 * Runs a modal lookup window: loads a list, marks a row, narrows the rows by typed text and
 * answers the marked row's key. The controls forward their events to window members, which a
 * derived lookup can override. Keys, mouse and search mark a row through wf_marcar_fila, which has
 * wf_cambiar_Retorno store the key in is_retorno; accepting returns that stored text later, and
 * the cancel keys blank it first. The control pointers set in create must exist before the
 * constructor events and open use them.
 */
#include "tq5ws01/selection/ws_basica.h"

#include <memory>
#include <string_view>
#include <utility>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::selection {

std::string_view utf8_char_at(std::string_view s, size_t i) {
  // Bytes of the form 10xxxxxx continue a character: for Á (C3 81) n grows from 1 to 2. The result
  // is a view into s and must not outlive it.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return s.substr(i, n);
}

std::string prefixed_words(const std::string& text, std::string_view prefix) {
  if (text.empty()) return "";
  std::string result;
  Value r(text);
  // Runs at least once, so blanks alone still give one prefix. For "a  b" and ".*": k is 2, the
  // word is "a" and r keeps " b"; the next turn trims that to "b", finds k = 0 and ends with
  // ".*a.*b".
  do {
    r = Trim(r);
    int64_t k = Pos(r, Value(" ")).as_long();
    Value word;
    if (k == 0) {
      word = r;
      r = Value("");
    } else {
      word = Left(r, Value(k - 1));
      r = Mid(r, Value(k + 1));
    }
    result += prefix;
    result += word.as_string();
  } while (Len(r).as_long() != 0);
  return result;
}

Value clave_o_sin_clave(const Value& clave) { return clave.is_null() ? Value(kSinClave) : clave; }

namespace {

// Letters, digits and the blank stand for themselves in a search pattern. Letters
// are the ASCII ones and every character beyond ASCII except the signs of Latin-1
// (the Match dialect's operators are all ASCII, so a letter of another script is
// safe as itself).
bool stands_for_itself(std::string_view c) {
  unsigned char b = static_cast<unsigned char>(c[0]);
  if (b < 0x80) return b == ' ' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  if (c.size() == 2 && b == 0xC2) {  // U+0080..U+00BF: signs, except ª µ º
    unsigned char t = static_cast<unsigned char>(c[1]);
    return t == 0xAA || t == 0xB5 || t == 0xBA;
  }
  if (c == "\u00D7" || c == "\u00F7") return false;  // × ÷
  return true;
}

}  // namespace

// --- controls ------------------------------------------------------------------------

TQ5_HANDLERS(ws_basica_uo_1)
void ws_basica_uo_1::constructor() {
  Super::constructor();
  w_.uo_1_constructor();
}

TQ5_HANDLERS(ws_basica_sle_buscar)
void ws_basica_sle_buscar::change() { w_.sle_buscar_change(); }
int ws_basica_sle_buscar::key(int key, int keyflags) { return w_.sle_buscar_key(key, keyflags); }
int ws_basica_sle_buscar::keyup(int key, int keyflags) { return w_.sle_buscar_keyup(key, keyflags); }

TQ5_HANDLERS(ws_basica_dw_1)
void ws_basica_dw_1::constructor() { w_.dw_1_constructor(); }
// Up and Down in a lookup's list move the mark (wf_mover_fila), and marking makes the
// marked row current; the list's own move of its current row would move it once more.
// So the list answers Up and Down as handled, whatever the window's handler (the
// base's or a lookup's own) does with them.
long ws_basica_dw_1::ue_tecla(int key, int keyflags) {
  // The handler may close the window (Ctrl+Q triggers ue_cerrar at once), so after this call only
  // locals are used.
  const long result = w_.dw_1_ue_tecla(key, keyflags);
  return key == vk::UpArrow || key == vk::DownArrow ? 1 : result;
}
long ws_basica_dw_1::clicked(int xpos, int ypos, int64_t row, std::string dwo) {
  return w_.dw_1_clicked(row, std::move(dwo));
}
long ws_basica_dw_1::doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) {
  return w_.dw_1_doubleclicked(row, std::move(dwo));
}
long ws_basica_dw_1::rbuttondown(int xpos, int ypos, int64_t row, std::string dwo) {
  return w_.dw_1_rbuttondown(row, std::move(dwo));
}
void ws_basica_dw_1::rowfocuschanged(int64_t currentrow) { w_.dw_1_rowfocuschanged(currentrow); }

// --- the window --------------------------------------------------------------------------

TQ5_HANDLERS(ws_basica, TQ5_ON(wf_copiar_al_portapapeles), TQ5_ON(ue_seleccionar), TQ5_ON(ue_cerrar),
             TQ5_ON(ue_postopen), TQ5_ON(wf_elegir_orden), TQ5_ON(wf_marcar_fila), TQ5_ON(wf_cambiar_Retorno),
             TQ5_ON(wf_recuperar), TQ5_ON(wf_filtrar), TQ5_ON(wf_patron_busqueda),
             TQ5_ON(wf_agregar_columna_busqueda), TQ5_ON(wf_mover_fila), TQ5_ON(wf_escapar_comillas))
TQ5_REGISTER_CLASS(ws_basica)

ws_basica::ws_basica() { Type(WindowType::Response); }

void ws_basica::wf_copiar_al_portapapeles(std::string text) { Clipboard(text); }

void ws_basica::ue_seleccionar() {
  // The key was stored when the row was marked, so emptying the list first does not lose it.
  dw_1->Reset();
  GarbageCollect();
  CloseWithReturn(*this, is_retorno);
}

void ws_basica::ue_cerrar() { Close(*this); }

void ws_basica::ue_postopen() {}

// The user would enter the criteria in the runtime's sort dialog; the headless
// runtime has none, so the criteria in force stay, as when that dialog is cancelled.
void ws_basica::wf_elegir_orden() {}

void ws_basica::wf_marcar_fila(int64_t row) {
  if (ii_modo_seleccion == 1) {
    // Row 0 addresses the whole list. Clearing it first keeps a single highlighted row, which
    // wf_mover_fila relies on when it asks for the first selected one.
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(row, true);
  } else {
    dw_1->SetRow(row);
  }
  dw_1->ScrollToRow(row);
  wf_cambiar_Retorno(row);
}

void ws_basica::wf_cambiar_Retorno(int64_t row) {
  MessageBox("wf_cambiar_Retorno", "Redefiname en la ventana hija por favor");
}

void ws_basica::wf_recuperar(Value parameter) { dw_1->Retrieve(); }

int64_t ws_basica::wf_filtrar(std::string text) {
  if (!filtrar_por_busqueda(text, "+'ªºª'+")) return 0;
  // The key of row 1 is not stored here: sle_buscar_change does that by passing the returned row
  // to wf_marcar_fila.
  if (dw_1->RowCount() > 0) {
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(1, true);
    dw_1->SetRow(1);
    dw_1->ScrollToRow(1);
  }
  sle_buscar->SetFocus();
  return dw_1->GetRow();
}

bool ws_basica::filtrar_por_busqueda(const std::string& text, std::string_view separator) {
  if (is_columnas.empty()) return false;
  // wf_patron_busqueda may be overridden, so its result is upper-cased again to compare with the
  // upper-cased columns.
  std::string pattern = Upper(Value(wf_patron_busqueda(text))).as_string();
  std::string joined;
  for (size_t i = 0; i < is_columnas.size(); ++i) {
    if (i > 0) joined += separator;
    // A null operand would make the whole joined text null and hide the row's other columns, hence
    // the '' in its place.
    joined += "IF( IsNull(" + is_columnas[i] + "),'',Upper(" + is_columnas[i] + "))";
  }
  // The pattern sits inside a quoted literal, where a bare apostrophe would end the text, so lit
  // escapes it. The sort follows the filter, so that the row 1 marked by wf_filtrar is the first
  // by the criteria in force.
  dw_1->SetFilter("Match(" + joined + ",'" + lit(pattern) + "')");
  dw_1->Filter();
  dw_1->Sort();
  return true;
}

std::string ws_basica::wf_patron_busqueda(std::string text) {
  SetPointer(Pointer::HourGlass);
  const std::string t = Upper(Trim(Value(text))).as_string();
  std::string p;
  // Goes by whole characters, because Á takes two bytes. "nc-1 a" becomes "NC\-1 [AÁ]" here; the
  // blank is kept for prefixed_words, which gives ".*NC\-1.*[AÁ]", so the words must occur in the
  // typed order.
  for (size_t i = 0; i < t.size();) {
    std::string_view c = utf8_char_at(t, i);
    i += c.size();
    if (c == "A" || c == "Á") {
      p += "[AÁ]";
    } else if (c == "E" || c == "É") {
      p += "[EÉ]";
    } else if (c == "I" || c == "Í") {
      p += "[IÍ]";
    } else if (c == "O" || c == "Ó") {
      p += "[OÓ]";
    } else if (c == "U" || c == "Ú") {
      p += "[UÚ]";
    } else if (stands_for_itself(c)) {
      p += c;
    } else {
      p += "\\";
      p += c;
    }
  }
  return prefixed_words(p, ".*");
}

int ws_basica::wf_agregar_columna_busqueda(std::string column) {
  ++ii_columnas;
  // The first call makes ii_columnas 1, resizes to 1 and fills index 0. Keep the two in step: the
  // filter walks is_columnas, not the counter.
  if (is_columnas.size() < static_cast<size_t>(ii_columnas)) is_columnas.resize(ii_columnas);
  is_columnas[ii_columnas - 1] = std::move(column);
  return 1;
}

int ws_basica::wf_mover_fila(int direction) {
  // 0 when nothing is marked. On an empty list down finds 0 equal to RowCount and does nothing; on
  // a filled list without a mark, down goes to row 1.
  int64_t marked = ii_modo_seleccion == 1 ? dw_1->GetSelectedRow(0) : dw_1->GetRow();
  if (direction == -1) {
    if (marked > 1) wf_marcar_fila(marked - 1);
  } else if (direction == 1) {
    if (marked != dw_1->RowCount()) wf_marcar_fila(marked + 1);
  }
  return 1;
}

std::string ws_basica::wf_escapar_comillas(Value text) { return lit(text); }

void ws_basica::create() {
  uo_1 = &add_control<ws_basica_uo_1>("uo_1", *this);
  sle_buscar = &add_control<ws_basica_sle_buscar>("sle_buscar", *this);
  dw_1 = &add_control<ws_basica_dw_1>("dw_1", *this);
}

void ws_basica::open() {
  // The rows must be loaded before the mark is chosen: fila_al_abrir is asked only when there are
  // some, so an override can count on that.
  wf_recuperar(Message().StringParm);
  fijar_indicador_fila();
  if (dw_1->RowCount() != 0) {
    const int64_t row = fila_al_abrir();
    if (row != 0) wf_marcar_fila(row);
  }
  sle_buscar->SetFocus();
}

void ws_basica::doubleclicked(int flags, int xpos, int ypos) {
  if (!KeyDown(Key::Shift)) return;
  std::string c = ClassName();
  MessageBox("Ventana", c);
  Clipboard(c);
}

void ws_basica::uo_1_constructor() {
  uo_1->of_agregar_boton(1, "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\JPG\\Accept.jpg", "",
                         "ue_seleccionar", "Seleccionar,Seleccionar el actual");
}

void ws_basica::sle_buscar_change() {
  int64_t r = wf_filtrar(sle_buscar->Text());
  // 0 means no search column or no row left; wf_marcar_fila needs a row in 1..RowCount, so the key
  // stored earlier stays.
  if (r > 0) wf_marcar_fila(r);
}

// The first test that holds acts; keys are read by their state, so other keys held
// at the same time do not matter.
int ws_basica::sle_buscar_key(int key, int keyflags) {
  if (KeyDown(Key::Control) && KeyDown(Key::Q) && ib_ctrlq_cierra) {
    is_retorno = Value("");
    // Posted, so the window closes after this key event has returned to the search box.
    PostEvent("ue_cerrar");
    return 1;
  }
  if (KeyDown(Key::Escape)) {
    is_retorno = Value("");
    PostEvent("ue_Cerrar");
    return 1;
  }
  if (KeyDown(Key::UpArrow)) {
    wf_mover_fila(-1);
    return 1;
  }
  if (KeyDown(Key::DownArrow)) {
    wf_mover_fila(1);
    return 1;
  }
  if (KeyDown(Key::Enter) && ib_enter_selecciona) {
    PostEvent("ue_seleccionar");
    return 1;
  }
  return 0;
}

int ws_basica::sle_buscar_keyup(int key, int keyflags) { return 0; }

void ws_basica::dw_1_constructor() { dw_1->SetTransObject(&gnv_transaccion.of_transaccion()); }

// Each test on its own; Esc is not handled here. Up and Down never reach the list's
// own row move (ws_basica_dw_1::ue_tecla).
long ws_basica::dw_1_ue_tecla(int key, int keyflags) {
  if (KeyDown(Key::Control) && KeyDown(Key::Q) && ib_ctrlq_cierra) {
    is_retorno = Value("");
    // Triggered, so the window may already be closed here; the tests below would still use the
    // list, hence the immediate return.
    TriggerEvent("ue_cerrar");
    return 0;
  }
  if (KeyDown(Key::UpArrow)) wf_mover_fila(-1);
  if (KeyDown(Key::DownArrow)) wf_mover_fila(1);
  if (KeyDown(Key::Enter) && ib_enter_selecciona) PostEvent("ue_seleccionar");
  return 0;
}

long ws_basica::dw_1_clicked(int64_t row, std::string dwo) {
  if (row > 0) wf_marcar_fila(row);
  return 0;
}

long ws_basica::dw_1_doubleclicked(int64_t row, std::string dwo) {
  if (row <= 0) return 0;
  if (!KeyDown(Key::Shift)) {
    // Marks before accepting, because ue_seleccionar returns is_retorno, not the clicked row.
    wf_marcar_fila(row);
    TriggerEvent("ue_seleccionar");
    return 0;
  }
  mostrar_ayudas_de_lista();
  return 0;
}

long ws_basica::dw_1_rbuttondown(int64_t row, std::string dwo) {
  if (!im_menu_contextual) return 0;
  std::unique_ptr<Menu> menu = CreateMenu(kMenuContextualBasica);
  // The pointer's height is measured within the list, so the list's own Y is added.
  menu->PopMenu(dw_1->PointerX(), dw_1->PointerY() + dw_1->Y());
  return 0;
}

void ws_basica::dw_1_rowfocuschanged(int64_t currentrow) {}

void ws_basica::mostrar_ayudas_de_lista() {
  if (KeyDown(Key::Control)) {
    // Null for a list without a SELECT: there is nothing to copy and no question is asked.
    Value s = dw_1->GetSQLSelect();
    if (s.is_null()) return;
    if (MessageBox("Sentencia SQL", "¿Desea guardarla en el portapapeles?", Icon::Question, Buttons::YesNo, 1) == 1)
      wf_copiar_al_portapapeles(s.as_string());
  } else {
    std::string n = dw_1->DataObject();
    MessageBox("Reporte ", "[" + n + "]");
    wf_copiar_al_portapapeles(n);
  }
}

int64_t ws_basica::fila_al_abrir() { return 1; }

void ws_basica::fijar_indicador_fila() {
  if (ii_modo_seleccion == 1) {
    ie_indicador_fila = 0;
    return;
  }
  // Modes 2 and 3 give indicators 1 and 2; another value leaves ie_indicador_fila as it was.
  if (ii_modo_seleccion == 2) ie_indicador_fila = 1;
  if (ii_modo_seleccion == 3) ie_indicador_fila = 2;
  dw_1->SetRowFocusIndicator(ie_indicador_fila);
}

}  // namespace tq5::selection
