// The header's key map and its focus event, against a real database: which key fires
// what, on which object, triggered or posted, and what it leaves in is_operacion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tq5win02/document/header/encabezado_test_base.h"

namespace tq5 {
namespace {

using namespace encabezado_test;
using namespace script;
using documento_test::dec;

// A key is pressed on the header in a chosen row state, and the event log tells which events it
// fired, on which object and whether at once or through the queue. `preparar` builds that state
// and then clears the records, so what is logged afterwards comes from the key. The table test
// reads the log before the queue runs, which keeps posted orders distinct from their later
// execution. Other tests let the queue run to check the effects on the row, the focus and the
// questions asked.
const char* const kEncabezado = "w_documentos_contables.idw_encabezado";
// Matched exactly against an event's target, so events of the header or of other controls are not
// taken for the window's.
const char* const kVentana = "w_documentos_contables";

// The ue_ events (but the key event itself) fired on the window and on the header since
// the log was cleared, as "T name" (triggered) or "P name" (posted), the header's
// prefixed "idw_encabezado.".
std::vector<std::string> ordenes() {
  std::vector<std::string> out;
  for (const auto& e : event_log()) {
    // A posted event is logged again as Ran when it executes; skipping that record keeps it from
    // counting twice.
    if (e.kind != EventRecord::Kind::Triggered && e.kind != EventRecord::Kind::Posted) continue;
    // `ue_tecla` is the key event itself, so keeping it would put it ahead of the order it gives.
    // Names keep their case, which is why the table tells `ue_salvar` from `ue_Salvar`.
    if (e.name.rfind("ue_", 0) != 0 || e.name == "ue_tecla") continue;
    const std::string k = e.kind == EventRecord::Kind::Triggered ? "T " : "P ";
    if (e.target == kVentana) out.push_back(k + e.name);
    if (e.target == kEncabezado) out.push_back(k + "idw_encabezado." + e.name);
  }
  return out;
}

// The kind separates a validation made at once (Triggered), one waiting in the queue (Posted) and
// one that has since executed (Ran).
int itemchanged_del_encabezado(EventRecord::Kind kind) {
  int n = 0;
  for (const auto& e : event_log()) n += e.kind == kind && e.name == "itemchanged" && e.target == kEncabezado;
  return n;
}

// How the header's row stands when the key is pressed.
enum class Fila { Ninguna, Nueva, Grabada, Modificada };

class TeclasTest : public EncabezadoTestBase {
 protected:
  // The window with its header as `fila` says (a sale invoice of March; the stored one
  // is A-41), the cursor on `columna` ("" none), every record cleared.
  w_documentos_contables& preparar(Fila fila, const char* columna) {
    // Every state starts from a new document: `Nueva` keeps it, `Ninguna` empties the header,
    // `Grabada` loads the stored invoice over it, and `Modificada` also changes the description
    // without saving.
    w_documentos_contables& w = nuevo("TD-FV");
    DataWindow& h = *w.idw_encabezado;
    if (fila == Fila::Ninguna) h.Reset();
    if (fila == Fila::Grabada || fila == Fila::Modificada) w.wf_cargar_documento("DOC-E-41");
    if (fila == Fila::Modificada) h.SetItem(1, "descripcion", "Venta de contado");
    h.SetFocus();
    // An empty header has no cell for the cursor, so those cases pass "" and no column is set.
    if (*columna) {
      EXPECT_EQ(h.SetColumn(columna), 1) << columna;
    }
    // Opening, loading and focusing leave their own records; they are dropped here, last, so that
    // the log and the host calls start empty for the key.
    take_message_boxes();
    clear_host_calls();
    reset_host_windows();
    clear_event_log();
    // Set after loading, so that "M" afterwards means the key left the member alone and "T" means
    // it wrote it.
    w.is_operacion = "M";
    return w;
  }
};

TEST_F(TeclasTest, EachKeyFiresItsEventOnItsObject) {
  const int S = keyflags::Shift;
  const int C = keyflags::Control;
  struct Caso {
    int tecla;
    int flags;
    const char* columna;
    Fila fila;
    // Compared with an entry of `ordenes()`, so it fixes the name, the object and the "T" or "P"
    // of the order together.
    const char* efecto;     // the first ue_ event fired; "" none
    const char* operacion;  // is_operacion afterwards (it starts as "M")
    long resultado;
  };
  // Plus adds a document except in a text column of a new or modified row, where it has to remain
  // a typed character; F4 adds one even there. F5 returns 1 in any column shown but fires only on
  // `numero`. Ctrl with a digit works from the main keyboard and not from the numeric pad. F11 and
  // Ctrl+S post the save, while Ctrl+1 triggers it.
  const Caso casos[] = {
      // no modifier
      {vk::Add, 0, "fecha", Fila::Modificada, "P idw_encabezado.ue_agregar_fila", "T", 0},
      {vk::Add, 0, "descripcion", Fila::Grabada, "P idw_encabezado.ue_agregar_fila", "T", 0},
      {vk::Add, 0, "descripcion", Fila::Modificada, "", "M", 0},
      {vk::Add, 0, "comentario", Fila::Nueva, "", "M", 0},
      {vk::Add, 0, "librado", Fila::Modificada, "", "M", 0},
      {vk::Add, 0, "", Fila::Ninguna, "P idw_encabezado.ue_agregar_fila", "T", 0},
      {vk::F4, 0, "descripcion", Fila::Modificada, "P idw_encabezado.ue_agregar_fila", "T", 0},
      {vk::F4, 0, "", Fila::Ninguna, "P idw_encabezado.ue_agregar_fila", "T", 0},
      {vk::PageUp, 0, "fecha", Fila::Grabada, "T ue_documento_anterior", "M", 0},
      {vk::PageDown, 0, "fecha", Fila::Grabada, "T ue_documento_proximo", "M", 0},
      {vk::F2, 0, "fecha", Fila::Nueva, "T idw_encabezado.ue_ayuda_en_linea", "M", 0},
      {vk::F5, 0, "numero", Fila::Nueva, "T idw_encabezado.ue_autonumeracion", "M", 1},
      {vk::F5, 0, "fecha", Fila::Nueva, "", "M", 1},
      {vk::F7, 0, "fecha", Fila::Grabada, "T ue_plantilla_aplicar_nit", "M", 0},
      {vk::F9, 0, "fecha", Fila::Grabada, "T ue_seleccionar_documento", "M", 0},
      {vk::F11, 0, "fecha", Fila::Nueva, "P ue_Salvar", "M", 0},
      {vk::F12, 0, "fecha", Fila::Grabada, "P ue_imprimir", "M", 0},
      {vk::Subtract, 0, "fecha", Fila::Grabada, "", "M", 0},
      // Shift
      {vk::F2, S, "fecha", Fila::Nueva, "T idw_encabezado.ue_ayuda_en_linea", "M", 0},
      {vk::F7, S, "fecha", Fila::Grabada, "T ue_plantilla_guardar", "M", 0},
      {vk::F4, S, "fecha", Fila::Grabada, "", "M", 0},
      {vk::Enter, S, "fecha", Fila::Nueva, "", "M", 0},
      // Ctrl
      {vk::Digit0 + 1, C, "fecha", Fila::Nueva, "T ue_salvar", "M", 0},
      {vk::Digit0 + 5, C, "fecha", Fila::Grabada, "T ue_eliminar", "M", 0},
      {vk::Digit0, C, "fecha", Fila::Grabada, "T ue_imprimir", "M", 0},
      {vk::Numpad0 + 1, C, "fecha", Fila::Nueva, "", "M", 0},
      {vk::Numpad0, C, "fecha", Fila::Grabada, "", "M", 0},
      {vk::F7, C, "fecha", Fila::Grabada, "T ue_plantilla_aplicar_tipodocumento", "M", 0},
      {vk::Subtract, C, "fecha", Fila::Grabada, "T idw_encabezado.ue_eliminar", "T", 0},
      {vk::B, C, "fecha", Fila::Grabada, "T ue_cambio_version_cxx", "M", 0},
      {vk::F, C, "fecha", Fila::Nueva, "T ue_fel", "M", 0},
      {vk::Q, C, "fecha", Fila::Grabada, "P ue_cerrar", "M", 0},
      {vk::S, C, "fecha", Fila::Nueva, "P ue_Salvar", "M", 0},
      {vk::N, C, "fecha", Fila::Nueva, "", "M", 0},
      {vk::F2, C, "fecha", Fila::Nueva, "", "M", 0},
      // Shift and Ctrl together: nothing at all
      {vk::F11, S | C, "fecha", Fila::Nueva, "", "M", 0},
      {vk::F7, S | C, "fecha", Fila::Grabada, "", "M", 0},
      {vk::Subtract, S | C, "fecha", Fila::Grabada, "", "M", 0},
      {vk::Digit0 + 1, S | C, "fecha", Fila::Nueva, "", "M", 0},
      {vk::Enter, S | C, "fecha", Fila::Nueva, "", "M", 0},
  };
  for (const Caso& c : casos) {
    // A fresh window for each case, since a key may add, delete or close the document and so spoil
    // the state for the next one.
    w_documentos_contables& w = preparar(c.fila, c.columna);
    // Both windows are answered with a cancel, so a key whose event opens one of them does not
    // wait for a user.
    user::stub_open("ws_documentos_periodo", user::Result::cancel(), -1);
    user::stub_open("ws_documentos_fel", user::Result::cancel(), -1);
    // Reads as key/flags column row state, for example "116/0 numero 1" for F5 on a new row, and
    // identifies the failing case.
    const std::string etiqueta = std::to_string(c.tecla) + "/" + std::to_string(c.flags) + " " + c.columna + " " +
                                 std::to_string(static_cast<int>(c.fila));
    EXPECT_EQ(user::press_key(*w.idw_encabezado, c.tecla, c.flags), c.resultado) << etiqueta;
    // The queue has not run yet, so a posted order appears as "P" and its effects are not in the
    // list.
    const std::vector<std::string> o = ordenes();
    // Only the first order is compared, because the event it fires may fire others of its own.
    EXPECT_EQ(o.empty() ? std::string() : o.front(), c.efecto) << etiqueta;
    if (*c.efecto) {
      EXPECT_EQ(std::count(o.begin(), o.end(), c.efecto), 1) << etiqueta << ": fired once";
    }
    EXPECT_EQ(w.is_operacion, c.operacion) << etiqueta;
  }
}

TEST_F(TeclasTest, F6VoidsThroughTheQuestionWindowAndCtrlMinusAsksThroughTheHost) {
  w_documentos_contables& w = preparar(Fila::Grabada, "fecha");
  // The window's answer "1" accepts the voiding, which then shows as state "2" in the row.
  user::stub_open(std::string(kVentanaPregunta), user::Result::returning(Value("1")));
  user::press_key(*w.idw_encabezado, vk::F6);
  EXPECT_EQ(aperturas(kVentanaPregunta), 1);
  EXPECT_EQ(ordenes(), std::vector<std::string>{"T idw_encabezado.ue_anular"});
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "estado_del_documento"), Value("2"));

  // The delete's confirmation comes through gf_pregunta: "T" is set before it runs.
  w_documentos_contables& w2 = preparar(Fila::Grabada, "fecha");
  gs_usuario = "admin";
  // Answer 2 is the second caption, "No", so the stored row must still be there afterwards.
  responder(2);
  user::press_key(*w2.idw_encabezado, vk::Subtract, keyflags::Control);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
  EXPECT_EQ(w2.idw_encabezado->RowCount(), 1);
}

TEST_F(TeclasTest, EnterMovesAsTabExceptOnTheStopColumn) {
  // Enter returns 1 in each of these moves, on the stop column or not; only the destination
  // differs.
  w_documentos_contables& w = preparar(Fila::Nueva, "serie");
  DataWindow& h = *w.idw_encabezado;
  // Typed text is taken by the move, as with Tab.
  user::type_in_cell(h, "FACT");
  EXPECT_EQ(user::press_key(h, vk::Enter), 1);
  EXPECT_EQ(h.GetColumnName(), "numero");
  EXPECT_EQ(h.GetItemString(1, "serie"), Value("FACT"));

  // On the stop column Enter goes to column 1 instead of the next in tab order. The typed comment
  // must still be accepted first, or the jump would lose it.
  w.is_ultima_columna = "comentario";
  ASSERT_EQ(user::focus_cell(h, 1, "comentario"), 1);
  user::type_in_cell(h, "Entregar en bodega");
  EXPECT_EQ(user::press_key(h, vk::Enter), 1);
  EXPECT_EQ(h.GetColumn(), 1);
  EXPECT_EQ(h.GetItemString(1, "comentario"), Value("Entregar en bodega"));
  // The comparison is exact: a name differing in case moves on.
  w.is_ultima_columna = "Comentario";
  // With "Comentario" as the stop column, `comentario` is an ordinary column again and Enter goes
  // on to `valor`.
  ASSERT_EQ(user::focus_cell(h, 1, "comentario"), 1);
  EXPECT_EQ(user::press_key(h, vk::Enter), 1);
  EXPECT_EQ(h.GetColumnName(), "valor");
}

TEST_F(TeclasTest, CtrlARepeatsTheLastValueAndValidatesItAfterTheKey) {
  w_documentos_contables& w = nuevo("TD-FV");
  DataWindow& h = *w.idw_encabezado;
  // A date of April taken after the question; the new document starts on 20 March.
  ASSERT_EQ(teclear(w, "fecha", "20/03/2024"), 1);
  // Accepts the question about the period, so that 02/04/2024 is taken and kept as the last date;
  // refused, it would leave nothing different to repeat.
  responder(1);
  ASSERT_EQ(teclear(w, "fecha", "02/04/2024"), 1);
  w.is_operacion = "M";
  answer_message_box_when_title("Confirmación", 1);
  h.TriggerEvent("ue_agregar_fila");
  // The new document has to start on another date than the kept one, or the repeated value could
  // not be told from the one already there.
  ASSERT_EQ(h.GetItemDate(1, "fecha"), Date(Value("20/03/2024")));
  ASSERT_EQ(h.GetColumnName(), "fecha");
  take_message_boxes();
  clear_host_calls();
  reset_host_windows();
  clear_event_log();

  // The key only puts the kept text in the field and posts `itemchanged`. The question about the
  // period therefore appears after the key event has ended, when the queue runs.
  EXPECT_EQ(user::press_key(h, vk::A, keyflags::Control), 0);
  EXPECT_EQ(h.GetText(), "02/04/2024");
  EXPECT_EQ(itemchanged_del_encabezado(EventRecord::Kind::Triggered), 0) << "not validated inside the key event";
  EXPECT_EQ(itemchanged_del_encabezado(EventRecord::Kind::Posted), 1);
  EXPECT_TRUE(host_questions().empty());
  run_until_idle();
  // The repeated date goes through the same validation as a typed one: April is outside the
  // period, so the question is asked again.
  EXPECT_EQ(itemchanged_del_encabezado(EventRecord::Kind::Ran), 1);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].text, "La fecha no pertenece al periodo contable. ¿Desea continuar?");

  // Numbers come back without a format; a column outside the table, or one with no
  // value kept yet, is left alone.
  struct Caso {
    const char* columna;
    const char* texto;  // the edit text afterwards; nullptr: unchanged
  };
  // Written straight into the store, without typing. `comentario` gets a value on purpose: its
  // text staying unchanged then shows that the key does not repeat that column, not that the store
  // was empty.
  w.ids_ultimos_valores->SetItem(1, "valor", dec("1250.50"));
  w.ids_ultimos_valores->SetItem(1, "comentario", "Guardado");
  for (const Caso& c : {Caso{"valor", "1250.5"}, Caso{"comentario", nullptr}, Caso{"referencia", nullptr},
                        Caso{"retencion_iva", nullptr}}) {
    ASSERT_EQ(h.SetColumn(c.columna), 1) << c.columna;
    const std::string antes = h.GetText();
    clear_event_log();
    user::press_key(h, vk::A, keyflags::Control);
    // The amount 1250.50 comes back as "1250.5": no trailing zero, thousands separator or currency
    // sign.
    EXPECT_EQ(h.GetText(), c.texto ? std::string(c.texto) : antes) << c.columna;
    // One queued event is the posted validation; a column left alone must queue nothing.
    EXPECT_EQ(queued_events(), c.texto ? 1u : 0u) << c.columna;
    // Run and emptied here, so that one column's validation and messages are not counted in the
    // next case.
    run_until_idle();
    take_message_boxes();
  }
}

TEST_F(TeclasTest, FocusComesBackToTheDateOfANewDocumentOnly) {
  struct Caso {
    Fila fila;
    const char* columna;  // the header's column afterwards
  };
  for (const Caso& c : {Caso{Fila::Nueva, "fecha"}, Caso{Fila::Modificada, "valor"}, Caso{Fila::Grabada, "valor"}}) {
    // The cursor starts on `valor`, so a move to `fecha` can be told from a cursor that stayed
    // where it was.
    w_documentos_contables& w = preparar(c.fila, "valor");
    // The focus has to leave the header first, or its return could not be seen.
    ASSERT_EQ(w.idw_detalle->SetFocus(), 1);
    // Cleared so that the key read at the end was written on the way back, also where the column
    // did not change.
    w.st_campo->Text("");
    w.idw_encabezado->PostEvent("ue_enfocar");
    run_until_idle();
    EXPECT_EQ(GetFocus(), w.idw_encabezado) << static_cast<int>(c.fila);
    EXPECT_EQ(w.idw_encabezado->GetColumnName(), c.columna) << static_cast<int>(c.fila);
    EXPECT_EQ(w.st_campo->Text(), std::string("docto.") + c.columna) << static_cast<int>(c.fila);
  }
}

TEST_F(TeclasTest, ThePrecedingInheritedEventDoesNothing) {
  w_documentos_contables& w = preparar(Fila::Nueva, "fecha");
  // Cleared after the window is ready, so only calls made by `ue_tecla_previa` could appear in the
  // trace.
  clear_ancestor_trace();
  w.idw_encabezado->TriggerEvent("ue_tecla_previa");
  EXPECT_TRUE(ancestor_trace().empty());
}

}  // namespace
}  // namespace tq5
