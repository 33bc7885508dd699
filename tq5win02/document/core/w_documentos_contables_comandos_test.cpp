// The accounting document window's commands against a real database: moving between
// documents, shortcuts, toolbar and hint strip, the electronic-invoice start, voiding
// and deleting, printouts and the layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/structures/str_documento_fel.h"
#include "common/structures/str_parametro_fel.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/testing/documento_test_base.h"

namespace tq5 {
namespace {

using namespace script;
using documento_test::dec;

// Three journal documents in entry-number order (DOC-A, DOC-B, DOC-C), one of them
// voided and one with a reversal, in April 2031.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-N', '1234567', 'Empresa Navegada', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-N', 'EMP-N', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-N-04', 'EMP-N', 'PA-N', 4, 'Abril 2031', '2031-04-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva)
  VALUES ('TD-PD', 'EMP-N', 'PD', 'Partida de diario', '0');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva)
  VALUES ('TD-OT', 'EMP-N', 'OT', 'Otro tipo', '0');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-N', '1101', 'Caja', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento)
  VALUES ('DOC-A', 'TD-PD', 'PM-N-04', '2031-04-02', 'Primero', 10, 1, '1');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento)
  VALUES ('DOC-B', 'TD-PD', 'PM-N-04', '2031-04-03', 'Segundo', 20, 2, '2');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento, idf_documento_anulacion)
  VALUES ('DOC-C', 'TD-PD', 'PM-N-04', '2031-04-04', 'Tercero', 30, 3, '1', '');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad)
  VALUES ('DET-A', 'DOC-A', '1101', 'CC-CAJA', 10, 10);
)sql";

// Stands in for the electronic-invoice window: keeps the parameter it was opened with
// and answers the invoice the test put in `respuesta` (a cancelled one when none).
struct FelDePrueba {
  // Stays empty until the window is opened with a str_parametro_fel, so a test can tell "not
  // opened" from "opened with these values".
  std::optional<str_parametro_fel> parametro;
  // Answered at every opening until a test replaces it.
  std::optional<str_documento_fel> respuesta;
};
// The function-local static is one object for the whole run, which is why FelDocumentoTest::SetUp
// clears it before each test.
FelDePrueba& fel_de_prueba() {
  static FelDePrueba estado;
  return estado;
}

// It is registered under the class name that ue_fel opens, so opening by that name creates this
// window.
class ws_documentos_fel : public Window {
  TQ5_CLASS(ws_documentos_fel, Window)

 public:
  // A response window is modal: the caller goes on only after it closes and can read the answer at
  // once.
  ws_documentos_fel() { Type(WindowType::Response); }
  // Closing inside its own open event answers without any scripted user action.
  void open() override {
    if (const auto* p = Message().PowerObjectParm.structure<str_parametro_fel>()) fel_de_prueba().parametro = *p;
    CloseWithReturn(*this, fel_de_prueba().respuesta.value_or(str_documento_fel{}));
  }
};
TQ5_HANDLERS(ws_documentos_fel)
TQ5_REGISTER_CLASS(ws_documentos_fel)

const char* const kPreguntaPerder = "El documento tiene cambios que no han sido guardados. ¿Desea perder los cambios?";

// Shared ground for the command tests: a window on company EMP-N and period PM-N-04, and readers
// for the document shown, the questions asked and the windows opened.
class ComandosDocumentoTest : public documento_test::DocumentoTestBase {
 protected:
  // These ids must match the rows of kFixture, or the window would find neither company nor
  // period.
  ComandosDocumentoTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-N", .periodo = "PM-N-04"}) {}

  // The window on a stored document, or (id "") on the period and type without one.
  w_documentos_contables& abrir(const char* id = "") { return abrir_sin_registros(id); }

  // The text "(ninguno)" keeps a window without a header row apart from a row whose id is null.
  static Value documento(const w_documentos_contables& w) {
    return w.idw_encabezado->RowCount() == 0 ? Value("(ninguno)")
                                               : w.idw_encabezado->GetItemString(1, "id_documento_contable");
  }

  // Holds only what went through the host's question window; boxes shown by MessageBox are read
  // with message_boxes().
  static std::vector<std::string> preguntas() {
    std::vector<std::string> out;
    for (const auto& q : host_questions()) out.push_back(q.text);
    return out;
  }

  // Finds the first opening of the class in the log, or nullptr. A test interested in a later
  // opening reads opened_windows().back() instead.
  static const OpenRecord* abierta(std::string_view clase) {
    for (const auto& o : opened_windows()) {
      if (o.class_name == clase) return &o;
    }
    return nullptr;
  }
};

// --- moving between documents ------------------------------------------------------------

TEST_F(ComandosDocumentoTest, PreviousAndNextFollowEntryOrderWithoutWrapping) {
  struct Caso {
    const char* desde;  // "" : an empty window
    int desplazamiento;
    const char* llega;
  };
  // DOC-B is second in order, so -1 reaches DOC-A and +1 reaches DOC-C, while the first and last
  // documents stay where they are. From an empty window, next loads DOC-B and previous loads
  // nothing.
  for (const Caso& c : {Caso{"DOC-B", -1, "DOC-A"}, Caso{"DOC-B", +1, "DOC-C"}, Caso{"DOC-A", -1, "DOC-A"},
                        Caso{"DOC-C", +1, "DOC-C"}, Caso{"", +1, "DOC-B"}, Caso{"", -1, "(ninguno)"}}) {
    // Clears what the previous case left behind, so that the question count at the end belongs to
    // one case alone.
    reset_all();
    w_documentos_contables& w = abrir(c.desde);
    // The edit does two jobs: it provokes the question, and by surviving it proves that no
    // document was loaded over it.
    if (*c.desde) w.idw_encabezado->SetItem(1, "referencia", "sin guardar");
    // Answer 1 is "Si", which accepts losing the changes.
    answer_message_box_when_title(std::string(kTituloPregunta), 1);
    if (c.desplazamiento < 0) {
      w.ue_documento_anterior();
    } else {
      w.ue_documento_proximo();
    }
    EXPECT_EQ(documento(w), Value(c.llega)) << c.desde << " " << c.desplazamiento;
    if (std::string(c.desde) == c.llega) {
      // Nothing was loaded: the unsaved edit is still there.
      EXPECT_EQ(w.idw_encabezado->GetItemString(1, "referencia"), Value("sin guardar"));
      // Staying at either end is still a success for wf_navegar, because the current document is
      // in the list.
      EXPECT_EQ(w.wf_navegar(c.desplazamiento), 1);
    }
    // The question comes even at the ends, where nothing moves. The direct wf_navegar call above
    // adds none, so the count stays at one.
    EXPECT_EQ(preguntas().size(), *c.desde ? 1u : 0u) << c.desde;
  }
}

// Covers a new document both untouched and edited: neither command moves away from it, and neither
// asks anything.
TEST_F(ComandosDocumentoTest, NewDocumentIsNeverLeftByPreviousOrNext) {
  for (bool cambiado : {false, true}) {
    reset_all();
    w_documentos_contables& w = abrir("DOC-B");
    w.ue_nuevo();
    if (cambiado) w.idw_encabezado->SetItem(1, "descripcion", "nuevo");
    const Value id = documento(w);
    // Drops any box that ue_nuevo showed, so that the last check speaks of the two moves only.
    take_message_boxes();
    w.ue_documento_anterior();
    w.ue_documento_proximo();
    EXPECT_EQ(documento(w), id);
    EXPECT_TRUE(host_questions().empty());
    EXPECT_TRUE(message_boxes().empty());
  }
}

TEST_F(ComandosDocumentoTest, ChangedLinesAskBeforeMoving) {
  for (int respuesta : {2, 1}) {
    reset_all();
    w_documentos_contables& w = abrir("DOC-A");
    // The edit is made in a journal line and the header is left alone, to show that a change in
    // another list is enough to bring the question up.
    w.idw_detalle->SetItem(1, "descripcion", "editada");
    answer_message_box_when_title(std::string(kTituloPregunta), respuesta);
    w.ue_documento_proximo();
    EXPECT_EQ(preguntas(), std::vector<std::string>{kPreguntaPerder});
    EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
    // The second button, "No", is the default, so a plain Enter keeps the changes.
    EXPECT_EQ(host_questions()[0].default_button, 2);
    // From DOC-A, "No" (2) stays and "Si" (1) moves on to DOC-B.
    EXPECT_EQ(documento(w), Value(respuesta == 2 ? "DOC-A" : "DOC-B"));
  }
}

TEST_F(ComandosDocumentoTest, FailedOrEmptyListLoadsNothing) {
  w_documentos_contables& w = abrir();
  // Makes the first statement fail, so the list of documents cannot be read; the result is the
  // same -1 as for an empty list.
  tr_->fail_statement(1);
  EXPECT_EQ(w.wf_navegar(+1), -1);
  EXPECT_EQ(w.idw_encabezado->RowCount(), 0);
  w.is_tipo_documento = "TD-OT";  // a type without documents
  EXPECT_EQ(w.wf_navegar(+1), -1);
  // The failure is reported through the return value alone, not as a runtime error.
  EXPECT_TRUE(runtime_errors().empty());
}

// The real document lookup: it opens on the document shown, and the user picks DOC-C.
TEST_F(ComandosDocumentoTest, OpenPassesCurrentIdAndAsksOnlyOverChanges) {
  w_documentos_contables& w = abrir("DOC-A");
  Value marcado;
  // The script is set up again before each opening that should pick DOC-C. It notes the marked row
  // first, because the click on row 3 moves the selection.
  auto elegir_doc_c = [&marcado] {
    user::when_opens("ws_documentos_contables",
                     {[&marcado](Window& l) {
                        DataWindow& lista = *l.control<DataWindow>("dw_1");
                        marcado = lista.GetItemString(lista.GetSelectedRow(0), "id_documento_contable");
                      },
                      user::click("dw_1", 3, "numero"), user::trigger("ue_seleccionar")});
  };
  elegir_doc_c();
  w.ue_abrir();
  ASSERT_NE(abierta("ws_documentos_contables"), nullptr);
  // The lookup gets period, type and document id in one string, joined by dots.
  EXPECT_EQ(abierta("ws_documentos_contables")->string_parm, Value("PM-N-04.TD-PD.DOC-A"));
  EXPECT_EQ(marcado, Value("DOC-A"));
  EXPECT_EQ(documento(w), Value("DOC-C"));
  EXPECT_TRUE(host_questions().empty());

  // A changed document: "No" keeps it, "Si" loads the choice.
  w.idw_encabezado->SetItem(1, "descripcion", "cambiada");
  // DOC-C is on screen by now, so the lookup marks it in both rounds and the same document is
  // picked again. After "Si" the reload replaces "cambiada" with the stored description "Tercero".
  for (int respuesta : {2, 1}) {
    elegir_doc_c();
    answer_message_box_when_title(std::string(kTituloPregunta), respuesta, 1);
    w.ue_abrir();
    EXPECT_EQ(marcado, Value("DOC-C"));
    EXPECT_EQ(w.idw_encabezado->GetItemString(1, "descripcion"), Value(respuesta == 2 ? "cambiada" : "Tercero"));
  }
  EXPECT_EQ(preguntas(), (std::vector<std::string>{kPreguntaPerder, kPreguntaPerder}));

  // A new document passes an empty id; a closed lookup keeps everything.
  reset_host_windows();
  w.ue_nuevo();
  user::when_opens("ws_documentos_contables", {user::trigger("ue_cerrar")});
  const Value nuevo = documento(w);
  w.ue_abrir();
  // Nothing follows the last dot, which is how the lookup learns that there is no stored document
  // to mark.
  EXPECT_EQ(opened_windows().back().string_parm, Value("PM-N-04.TD-PD."));
  EXPECT_EQ(documento(w), nuevo);
}

TEST_F(ComandosDocumentoTest, ChangingTypeEmptiesTheWindowOnlyWhenATypeIsChosen) {
  w_documentos_contables& w = abrir("DOC-A");
  w.idw_encabezado->SetItem(1, "descripcion", "cambiada");
  // A cancelled type lookup leaves the document and its edit alone and asks nothing about saving.
  user::stub_open("ws_documentos_periodo", user::Result::cancel());
  w.ue_seleccionar_documento();
  EXPECT_EQ(abierta("ws_documentos_periodo")->string_parm, Value("PM-N-04"));
  EXPECT_EQ(documento(w), Value("DOC-A"));
  EXPECT_TRUE(message_boxes().empty());

  // Once a type is chosen the unsaved edit matters, so the save question comes and needs an answer
  // ready.
  user::stub_open("ws_documentos_periodo", user::Result::returning("TD-OT"));
  answer_message_box(2);  // do not save
  w.ue_seleccionar_documento();
  // The new type starts with empty lists: DOC-A is gone and no document of TD-OT takes its place.
  EXPECT_EQ(w.idw_encabezado->RowCount(), 0);
  EXPECT_EQ(w.idw_detalle->RowCount(), 0);
  EXPECT_EQ(w.is_tipo_documento, Value("TD-OT"));
  EXPECT_EQ(w.st_campo->Text(), "");
}

// --- shortcuts ----------------------------------------------------------------------------------

TEST_F(ComandosDocumentoTest, EveryShortcutReachesItsEvent) {
  // One key press and the first event it must cause: how it is sent, its name and its target.
  struct Caso {
    int tecla;
    int banderas;
    std::optional<EventRecord::Kind> clase;  // nullopt: nothing
    const char* evento;
    const char* destino;
  };
  const char* kVentana = "w_documentos_contables";
  const char* kEncabezado = "w_documentos_contables.idw_encabezado";
  using K = EventRecord::Kind;
  // The flags are 1 for Shift, 2 for Ctrl and 3 for both. Ctrl+1 to Ctrl+9 and Ctrl+0 trigger the
  // events of toolbar buttons 1 to 9 and 10, while the other shortcuts are posted. Names are
  // compared exactly, so "ue_Salvar" and "ue_salvar" differ here. The rows without an event cover
  // the numeric pad, unassigned modifiers and F6 on the window itself.
  const std::vector<Caso> casos = {
      {vk::F4, 0, K::Posted, "ue_agregar_fila", kEncabezado},
      {vk::F7, 0, K::Posted, "ue_plantilla_aplicar", kVentana},
      {vk::F11, 0, K::Posted, "ue_Salvar", kVentana},
      {vk::F12, 0, K::Posted, "ue_imprimir", kVentana},
      {vk::F7, 1, K::Posted, "ue_plantilla_guardar", kVentana},
      {vk::Digit0 + 1, 2, K::Triggered, "ue_salvar", kVentana},
      {vk::Digit0 + 2, 2, K::Triggered, "ue_abrir", kVentana},
      {vk::Digit0 + 3, 2, K::Triggered, "ue_nuevo", kVentana},
      {vk::Digit0 + 4, 2, K::Triggered, "ue_limpiar", kVentana},
      {vk::Digit0 + 5, 2, K::Triggered, "ue_eliminar", kVentana},
      {vk::Digit0 + 6, 2, K::Triggered, "ue_anular", kVentana},
      {vk::Digit0 + 7, 2, K::Triggered, "ue_eliminar_detalle", kVentana},
      {vk::Digit0 + 8, 2, K::Triggered, "ue_copiar", kVentana},
      {vk::Digit0 + 9, 2, K::Triggered, "ue_imprimir2", kVentana},
      {vk::Digit0, 2, K::Triggered, "ue_imprimir", kVentana},
      {vk::S, 2, K::Posted, "ue_Salvar", kVentana},
      {vk::F, 2, K::Posted, "ue_fel", kVentana},
      {vk::Numpad0 + 1, 2, std::nullopt, "", ""},
      {vk::F7, 2, std::nullopt, "", ""},
      {vk::F7, 3, std::nullopt, "", ""},
      {vk::S, 3, std::nullopt, "", ""},
      {vk::F11, 1, std::nullopt, "", ""},
      {vk::F6, 0, std::nullopt, "", ""},
  };
  w_documentos_contables& w = abrir();
  for (const Caso& c : casos) {
    // A known value beforehand, so that a change made by the key press would show.
    w.is_operacion = "T";
    clear_event_log();
    // Triggered events run inside press_key, so the lookup that Ctrl+2 opens must have its cancel
    // ready before the key is pressed.
    user::stub_open("ws_documentos_contables", user::Result::cancel());
    elegir_periodo("");
    user::press_key(w, c.tecla, c.banderas);
    std::vector<EventRecord> hechos;
    for (const EventRecord& r : event_log()) {
      // The window's own "key" event is also triggered and would otherwise stand first in the
      // list.
      if (r.kind == K::Posted || (r.kind == K::Triggered && r.name != "key")) hechos.push_back(r);
    }
    const std::string caso = std::to_string(c.tecla) + "/" + std::to_string(c.banderas);
    if (!c.clase) {
      EXPECT_TRUE(hechos.empty()) << caso << " " << (hechos.empty() ? "" : hechos[0].name);
    } else {
      ASSERT_FALSE(hechos.empty()) << caso;
      // Only the first record is compared, since a triggered handler may go on to send events of
      // its own.
      EXPECT_EQ(hechos[0].kind, *c.clase) << caso;
      EXPECT_EQ(hechos[0].name, c.evento) << caso;
      EXPECT_EQ(hechos[0].target, c.destino) << caso;
    }
    // The key sets no question style of its own.
    if (c.clase != K::Triggered) {
      EXPECT_EQ(w.is_operacion, "T") << caso;
    }
    clear_event_log();
    user::stub_open("ws_documentos_fel", user::Result::cancel(), -1);
    // Lets the posted events run now, with the invoice window set to cancel for Ctrl+F, so that
    // none of them reaches the next case.
    run_until_idle();
  }
}

// --- toolbar and hint strip ------------------------------------------------------------------------

TEST_F(ComandosDocumentoTest, ToolbarHoldsTheThirteenButtons) {
  const std::string jpg = "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\JPG\\";
  const std::string png = "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\PNG\\";
  // The full expected bar in order. A changed number, picture, event or help text fails here even
  // if the button would still work.
  const std::vector<BotonBarra> esperados = {
      {1, jpg + "SaveToDisk.jpg", "", "ue_salvar", "Salvar                [F11]"},
      {2, jpg + "Retrieve.jpg", "", "ue_abrir", "Recuperar"},
      {3, jpg + "Blank.jpg", "", "ue_nuevo", "Nuevo documento                [F4]"},
      {4, jpg + "Erase.jpg", "", "ue_limpiar", "Limpiar"},
      {5, jpg + "Delete.jpg", "", "ue_eliminar", "Eliminar el documento"},
      {6, jpg + "Anular.jpg", "", "ue_anular", "Anulación por reducción cero"},
      {7, jpg + "DeleteRow.jpg", "", "ue_eliminar_detalle", "Eliminar filas del detalle activo (Contable o aplicaciones)"},
      {8, jpg + "Copy.jpg", "", "ue_copiar", "Copiar de un documento del mismo tipo que ya fue ingresado"},
      {9, jpg + "Print1.jpg", "", "ue_imprimir2", "Imprimir                [F12]"},
      {10, jpg + "Print2.jpg", "", "ue_imprimir", "Imprimir formato alterno"},
      {11, png + "fel32e.png", "", "ue_fel", "FEL                [Ctrl-F]"},
      {12, "C:\\Programacion\\Fuentes\\korvanpcv2\\Graficas\\PNG\\menucheck_32e.png", "", "ue_otras_opciones",
       "Otras opciones"},
      {13, png + "Help.png", "", "ue_ayuda", "Ayuda"},
  };
  w_documentos_contables& w = abrir();
  const auto& botones = w.uo_botones->botones();
  // An assertion that stops the test, because the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(botones.size(), esperados.size());
  for (size_t i = 0; i < esperados.size(); ++i) {
    EXPECT_EQ(botones[i].numero, esperados[i].numero);
    EXPECT_EQ(botones[i].imagen, esperados[i].imagen) << i + 1;
    EXPECT_EQ(botones[i].texto, "") << i + 1;
    EXPECT_EQ(botones[i].evento, esperados[i].evento) << i + 1;
    EXPECT_EQ(botones[i].ayuda, esperados[i].ayuda) << i + 1;
  }
}

TEST_F(ComandosDocumentoTest, HintStripShowsTheTipRandPicks) {
  // Set before the window opens, since the strip reads the colour in its constructor.
  gl_color_resumen = 12345;
  w_documentos_contables& w = abrir();
  EXPECT_EQ(w.dw_4->RowCount(), 1);
  EXPECT_EQ(w.dw_4->Describe("datawindow.color"), "12345");
  // The numbers include both ends of the range, 1 and 12. Tips 4 and 7 both begin with [F9] but
  // differ in text, and tip 5 keeps its leading space.
  for (const auto& [n, tip] : std::vector<std::pair<int, const char*>>{
           {1, "[F4] Agregar registro"}, {4, "[F9] Cambiar tipo de documento"}, {5, " [F11] Grabar"},
           {7, "[F9] Cambiar 'Tipo de Documento'"}, {12, "[+Gris] Agregar un registro"}}) {
    // Fixes the next draw, so the tip depends on n alone.
    force_rand(n);
    w.dw_4->TriggerEvent("ue_change_hint");
    EXPECT_EQ(w.dw_4->GetItemString(1, "hint"), Value(tip)) << n;
  }
  // A seeded generator: the tip follows the number it draws, and a load draws anew.
  seed_rand(2031);
  // The same seed gives the same first draw, so n is what a load will draw after reseeding.
  // Forcing n yields the expected tip, which the load of DOC-B must then show without any forcing.
  const int64_t n = Rand(12);
  seed_rand(2031);
  w.wf_cargar_documento("DOC-A");
  force_rand(n);
  w.dw_4->TriggerEvent("ue_change_hint");
  const Value esperado = w.dw_4->GetItemString(1, "hint");
  seed_rand(2031);
  w.wf_cargar_documento("DOC-B");
  EXPECT_EQ(w.dw_4->GetItemString(1, "hint"), esperado);
}

TEST_F(ComandosDocumentoTest, OtherOptionsPopsTheMenuAtThePointerOfTheFrame) {
  w_documentos_contables& w = abrir();
  // Two unequal coordinates, so that swapping x and y would be noticed.
  gw_marco->set_pointer(321, 45);
  // Goes through the button, which tests the event name in the toolbar together with the handler.
  w.uo_botones->user_click_boton(12);
  ASSERT_EQ(popped_menus().size(), 1u);
  EXPECT_EQ(popped_menus()[0].menu_class, kMenuOpcionesDocumento);
  EXPECT_EQ(popped_menus()[0].x, 321);
  EXPECT_EQ(popped_menus()[0].y, 45);
  auto* menu = dynamic_cast<m_opciones_documento*>(w.im_opciones.get());
  ASSERT_NE(menu, nullptr);
  // The menu must point at this very window, because that is where its commands are to act.
  EXPECT_EQ(menu->ventana(), &w);
}

// --- printouts ----------------------------------------------------------------------------------------

TEST_F(ComandosDocumentoTest, PrintoutsOpenAsSheetsWithTheDocumentId) {
  // Without a header row there is no id to print, so neither command opens anything.
  w_documentos_contables& vacia = abrir();
  vacia.ue_imprimir();
  vacia.ue_imprimir2();
  EXPECT_EQ(abierta(kVentanaImpresion), nullptr);
  EXPECT_EQ(abierta(kVentanaImpresionAlterna), nullptr);
  Close(vacia);
  // Lets the first window finish closing before the second is opened.
  run_until_idle();

  w_documentos_contables& w = abrir("DOC-A");
  // Both printout windows are replaced by cancelled ones: the test needs only the record of how
  // they were opened.
  user::stub_open(std::string(kVentanaImpresion), user::Result::cancel());
  user::stub_open(std::string(kVentanaImpresionAlterna), user::Result::cancel());
  user::press_key(w, vk::F12);
  run_until_idle();
  w.uo_botones->user_click_boton(9);
  std::vector<OpenRecord> hojas;
  for (const auto& o : opened_windows()) {
    // Searching backwards from position 0 makes this a test for the prefix "wr_", which leaves
    // other opened windows out.
    if (o.class_name.rfind("wr_", 0) == 0) hojas.push_back(o);
  }
  ASSERT_EQ(hojas.size(), 2u);
  EXPECT_EQ(hojas[0].class_name, kVentanaImpresionAlterna);
  EXPECT_EQ(hojas[1].class_name, kVentanaImpresion);
  for (const auto& o : hojas) {
    // A sheet lives inside the frame and does not block it, unlike a response window.
    EXPECT_TRUE(o.sheet) << o.class_name;
    EXPECT_EQ(o.string_parm, Value("DOC-A"));
  }
}


// --- starting a document from an electronic invoice ------------------------------------------------

class FelDocumentoTest : public ComandosDocumentoTest {
 protected:
  void SetUp() override {
    ComandosDocumentoTest::SetUp();
    // Drops the parameter and the answer of an earlier test.
    fel_de_prueba() = {};
    // The flag for the "Asignado" hint is shared by all document windows. Without the reset, only
    // the first test to show the hint would see it.
    reset_class_variables();
    // The host accepts "CF" and "56-7" only; establishment 2 is branch SUC-2.
    override_host_function("gf_nit_valido", [](std::vector<Value>& a) {
      // The invoice brings "567", which this rule refuses, and "56-7" passes. A test can therefore
      // see whether the hyphen was put in.
      return Value(!a[0].is_null() && (a[0].as_string() == "CF" || a[0].as_string() == "56-7"));
    });
    // Argument 1 is the establishment number; arguments 2 and 3 are filled with the branch id and
    // its code. The function answers 1 when found and -1 when not.
    override_host_function("gf_sucursal_por_establecimiento", [](std::vector<Value>& a) {
      if (a[1].as_long() == 2) {
        a[2] = "SUC-2";
        a[3] = "002";
        return Value(1);
      }
      a[2] = Value::null(ValueType::String);
      return Value(-1);
    });
  }

  // A complete invoice dated inside the period. Tests change single fields, so each one shows the
  // effect of just that difference.
  static str_documento_fel factura() {
    str_documento_fel f;
    // Marks the invoice as chosen by the user.
    f.elegido = true;
    f.fecha = Value(*Date::make(2031, 4, 30));
    f.tipo = "FACT";
    f.serie = "ABC";
    // Needs 64 bits: 1234567890123 is far above the 2147483647 that a 32-bit integer can hold.
    f.numero = Value(int64_t{1234567890123});
    f.nit = "567";
    f.nombre = "Proveedor FEL";
    f.iva = dec("12.5");
    f.total = dec("116.5");
    f.sucursal = "2";
    // Longer than the 1023 characters the header ends up with, so the cut becomes visible.
    f.comentario = std::string(1500, 'c');
    f.moneda = "GTQ";
    f.tasa_de_cambio = dec("1");
    f.descripcion = "Producto";
    return f;
  }

  static int veces_abierta() {
    int n = 0;
    // The comparison counts as 1 or 0, which adds up the openings of this class.
    for (const auto& o : opened_windows()) n += o.class_name == "ws_documentos_fel";
    return n;
  }
};

TEST_F(FelDocumentoTest, InvoiceFillsTheHeaderOfANewDocument) {
  w_documentos_contables& w = abrir();
  fel_de_prueba().respuesta = factura();
  user::press_key(w, vk::F, keyflags::Control);
  run_until_idle();

  ASSERT_TRUE(fel_de_prueba().parametro);
  // Compares the pointers: the invoice window gets the data store of the document window itself,
  // not a copy.
  EXPECT_EQ(fel_de_prueba().parametro->ds_documentos.get(), w.ids_archivos_fel.get());
  EXPECT_EQ(fel_de_prueba().parametro->parametros, Value("0|PM-N-04|TD-PD"));
  DataWindow& e = *w.idw_encabezado;
  ASSERT_EQ(e.RowCount(), 1);
  // The row is new and already edited, and nothing has been written to the database.
  EXPECT_EQ(e.GetItemStatus(1, 0, DWBuffer::Primary), DWItemStatus::NewModified);
  EXPECT_EQ(e.GetItemDate(1, "fecha"), Value(*Date::make(2031, 4, 30)));
  EXPECT_EQ(e.GetItemString(1, "serie"), Value("ABC"));
  EXPECT_EQ(e.GetItemString(1, "numero"), Value("1234567890123"));
  EXPECT_EQ(e.GetItemString(1, "nombre"), Value("Proveedor FEL"));
  // The fiscal type is the invoice type with "DTE:" in front of it.
  EXPECT_EQ(e.GetItemString(1, "tipo_fiscal"), Value("DTE:FACT"));
  EXPECT_EQ(e.GetItemString(1, "idf_moneda"), Value("GTQ"));
  // Compared by value, so that 12.5 and 12.50 would count as equal.
  EXPECT_EQ(compare(e.GetItemDecimal(1, "xml_iva"), dec("12.5")), 0);
  // Of the 1500 characters received, the first 1023 fit.
  EXPECT_EQ(Len(e.GetItemString(1, "comentario")), Value(1023));
  EXPECT_EQ(e.GetItemString(1, "descripcion"), Value("Producto"));
  EXPECT_EQ(e.GetItemString(1, "idf_sucursal"), Value("SUC-2"));
  EXPECT_EQ(e.GetItemString(1, "sucursal"), Value("002"));
  EXPECT_EQ(e.GetItemString(1, "nit"), Value("56-7"));
  // An accepted NIT is also written to nit_cxx, in the same hyphenated form.
  EXPECT_EQ(e.GetItemString(1, "nit_cxx"), Value("56-7"));
  EXPECT_EQ(e.GetColumnName(), "fecha");
  // For a "FACT" invoice the total is prepared, so 116.5 becomes the text "116.50".
  EXPECT_EQ(w.is_valor_civa, "116.50");
  auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Asignado");
  EXPECT_EQ(boxes[0].text, "Utilice [F5] o [ASTERISCO GRIS] en el campo 'Valor' para asignar 116.50 al documento");

  // The hint shows once per run; a "CIVA" invoice prepares its VAT.
  str_documento_fel civa = factura();
  civa.tipo = "CIVA";
  civa.iva = dec("1234.5");
  fel_de_prueba().respuesta = civa;
  // The document just filled holds unsaved data, so the second start asks first; 1 confirms it.
  answer_message_box_when_title("Confirmación", 1);
  w.ue_fel();
  // For "CIVA" the VAT is prepared instead of the total. The text has two decimals and no
  // thousands separator, so 1234.5 becomes "1234.50".
  EXPECT_EQ(w.is_valor_civa, "1234.50");
  for (const auto& b : message_boxes()) EXPECT_NE(b.title, "Asignado");
}

TEST_F(FelDocumentoTest, HintAmountIsGroupedByThousands) {
  w_documentos_contables& w = abrir();
  str_documento_fel f = factura();
  // At least four digits before the decimal point are needed to see the grouping: the message
  // shows 1,234.50.
  f.total = dec("1234.5");
  fel_de_prueba().respuesta = f;
  w.ue_fel();
  ASSERT_EQ(message_boxes().size(), 1u);
  EXPECT_EQ(message_boxes()[0].text,
            "Utilice [F5] o [ASTERISCO GRIS] en el campo 'Valor' para asignar 1,234.50 al documento");
}

TEST_F(FelDocumentoTest, DocumentOnScreenDecidesWhetherTheInvoiceWindowOpens) {
  struct Caso {
    const char* nombre;
    const char* documento;  // "" : a new document
    bool cambiado;
    std::vector<int> respuestas;  // the "Confirmación" boxes, in order
    bool abre;
  };
  // Unchanged documents go straight to the invoice window. A changed one needs two confirmations,
  // and a No to either keeps the document as it was.
  for (const Caso& c : {Caso{"stored, unchanged", "DOC-A", false, {}, true},
                        Caso{"new, untouched", "", false, {}, true},
                        Caso{"changed, No", "DOC-A", true, {2}, false},
                        Caso{"changed, Yes then No", "DOC-A", true, {1, 2}, false},
                        Caso{"changed, Yes then Yes", "DOC-A", true, {1, 1}, true}}) {
    reset_all();
    // Each case starts with the one-time hint still due, whatever the case before it showed.
    reset_class_variables();
    w_documentos_contables& w = abrir(c.documento);
    if (*c.documento == '\0') {
      w.ue_nuevo();
      take_message_boxes();
    }
    if (c.cambiado) w.idw_encabezado->SetItem(1, "descripcion", "cambiada");
    const Value antes = documento(w);
    fel_de_prueba().respuesta = factura();
    // The answers are queued in the order in which the boxes will appear.
    for (int r : c.respuestas) answer_message_box(r);
    w.ue_fel();
    EXPECT_EQ(veces_abierta(), c.abre ? 1 : 0) << c.nombre;
    if (c.abre) {
      EXPECT_EQ(w.idw_encabezado->GetItemString(1, "serie"), Value("ABC")) << c.nombre;
      // A new document is reused and keeps its id, while a stored one gives way to a document with
      // another id. The comparison must therefore be true exactly for the new one.
      EXPECT_EQ(documento(w) == antes, *c.documento == '\0') << c.nombre;
      if (*c.documento != '\0') {
        EXPECT_EQ(w.is_operacion, "M") << c.nombre;
      }
    } else {
      EXPECT_EQ(documento(w), antes) << c.nombre;
      EXPECT_EQ(w.idw_encabezado->GetItemString(1, "descripcion"), Value("cambiada")) << c.nombre;
    }
    int confirmaciones = 0;
    // Counts by title, because a case that goes through may also show the "Asignado" hint.
    for (const auto& b : message_boxes()) confirmaciones += b.title == "Confirmación";
    EXPECT_EQ(confirmaciones, static_cast<int>(c.respuestas.size())) << c.nombre;
  }
}

TEST_F(FelDocumentoTest, EmptyWindowStartsTheDocumentOnlyAfterAChoice) {
  w_documentos_contables& w = abrir();
  // No answer was prepared, so the invoice window reports a cancelled choice and no header row is
  // created.
  w.ue_fel();  // cancelled
  EXPECT_EQ(veces_abierta(), 1);
  EXPECT_EQ(w.idw_encabezado->RowCount(), 0);

  // Returns a structure of the wrong type. This must end in an error box, again without starting a
  // document.
  user::stub_open("ws_documentos_fel", user::Result::returning(str_parametro_fel{}));
  w.ue_fel();
  EXPECT_EQ(w.idw_encabezado->RowCount(), 0);
  ASSERT_EQ(message_boxes().size(), 1u);
  EXPECT_EQ(message_boxes()[0].title, "Error");
  EXPECT_EQ(message_boxes()[0].text, "Si puede reporte al personal de soporte Vantor las condiciones en las que se dio");
}

TEST_F(FelDocumentoTest, InvoiceOfAnotherMonthAsksAndNoWritesNothing) {
  w_documentos_contables& w = abrir();
  str_documento_fel f = factura();
  // The window works in April 2031, so a date in May does not belong to its period.
  f.fecha = Value(*Date::make(2031, 5, 15));
  fel_de_prueba().respuesta = f;
  answer_message_box_when_title("Periodos diferentes", 2);
  w.ue_fel();
  ASSERT_FALSE(message_boxes().empty());
  EXPECT_EQ(message_boxes()[0].text,
            "El periodo del documento '2031/05' y el que se opera son diferentes 2031/04. ¿Desea continuar?");
  EXPECT_EQ(message_boxes()[0].buttons, Buttons::YesNo);
  // The default is No, so a plain Enter does not carry the foreign month into the document.
  EXPECT_EQ(message_boxes()[0].default_button, 2);
  // The new document had already been started when the question came. After No it stays, without
  // the invoice's data and dated on the first day of the period.
  ASSERT_EQ(w.idw_encabezado->RowCount(), 1);
  EXPECT_TRUE(w.idw_encabezado->GetItemString(1, "serie").is_null() ||
              w.idw_encabezado->GetItemString(1, "serie") == Value(""));
  EXPECT_EQ(w.idw_encabezado->GetItemDate(1, "fecha"), Value(*Date::make(2031, 4, 1)));
}

TEST_F(FelDocumentoTest, RejectedNitStaysAsReceivedAndIsValidatedAfterwards) {
  w_documentos_contables& w = abrir();
  str_documento_fel f = factura();
  // Neither this form nor the hyphenated one is accepted by the rule set in SetUp.
  f.nit = "99k";
  // Text that is not a number, so no branch may be looked up for it.
  f.sucursal = "XY";
  f.comentario = "";
  fel_de_prueba().respuesta = f;
  // Removes the calls and events of opening the window; only those of ue_fel are judged below.
  clear_host_calls();
  clear_event_log();
  w.ue_fel();
  DataWindow& e = *w.idw_encabezado;
  EXPECT_EQ(e.GetItemString(1, "nit"), Value("99k"));
  EXPECT_TRUE(e.GetItemString(1, "nit_cxx").is_null());
  // The focus is left on the refused field, where the user has to act.
  EXPECT_EQ(e.GetColumnName(), "nit");
  // An empty comment is stored as null, not as an empty text.
  EXPECT_TRUE(e.GetItemString(1, "comentario").is_null());
  std::vector<Value> nits;
  for (const auto& c : host_calls()) {
    if (c.function == "gf_nit_valido") nits.push_back(c.args[0]);
    EXPECT_NE(c.function, "gf_sucursal_por_establecimiento");
  }
  // First the NIT as received, then in upper case with a hyphen before its last character: "99k"
  // becomes "99-K". When both fail, the header keeps the received text.
  EXPECT_EQ(nits, (std::vector<Value>{Value("99k"), Value("99-K")}));
  bool posted = false;
  for (const auto& r : event_log()) {
    // The item change is posted, so the header's usual validation runs only after ue_fel has
    // finished.
    posted |= r.kind == EventRecord::Kind::Posted && r.name == "itemchanged" &&
              r.target == "w_documentos_contables.idw_encabezado";
  }
  EXPECT_TRUE(posted);
}

TEST_F(FelDocumentoTest, UnknownEstablishmentWarnsAndKeepsTheBranch) {
  w_documentos_contables& w = abrir();
  str_documento_fel f = factura();
  // A valid number for which the replaced host function answers -1.
  f.sucursal = "7";
  fel_de_prueba().respuesta = f;
  w.ue_fel();
  // At least one, since the hint about the amount may follow the alert.
  ASSERT_GE(message_boxes().size(), 1u);
  EXPECT_EQ(message_boxes()[0].title, "Alerta");
  EXPECT_EQ(message_boxes()[0].text,
            "El registro tiene el establecimiento [7] pero no encontré ese número de establecimiento entre las sucursales");
  EXPECT_TRUE(w.idw_encabezado->GetItemString(1, "idf_sucursal").is_null());
  // The missing branch does not stop the transfer: the rest of the header is still filled.
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "nit"), Value("56-7"));
}

// --- voiding and deleting --------------------------------------------------------------------------

int disparados(std::string_view evento, std::string_view destino) {
  int n = 0;
  for (const auto& r : event_log()) {
    // Counts triggered events only; a posted one of the same name adds nothing.
    n += r.kind == EventRecord::Kind::Triggered && r.name == evento && r.target == destino;
  }
  return n;
}

TEST_F(ComandosDocumentoTest, VoidChecksComeBeforeAnyQuestion) {
  struct Caso {
    const char* documento;  // "" : a new document
    bool sin_estado;
    const char* texto;  // the one box; nullptr: none
  };
  // DOC-B is in state "2" and is passed over silently. DOC-C is in state "1" but has a reversal,
  // and a new document is not saved yet. A new document with a null state is silent too, because
  // the state check comes before the check for saving.
  for (const Caso& c : {Caso{"DOC-B", false, nullptr}, Caso{"DOC-C", false, "No puedo anular un documento que tiene reversión"},
                        Caso{"", false, "No puedo anular  un documento que no ha sido grabado"},
                        Caso{"", true, nullptr}}) {
    reset_all();
    w_documentos_contables& w = abrir(c.documento);
    if (*c.documento == '\0') {
      w.ue_nuevo();
      if (c.sin_estado) w.idw_encabezado->SetItem(1, "estado_del_documento", Value::null(ValueType::String));
      take_message_boxes();
    }
    clear_event_log();
    // The checks stand before the choice of question, so both forms must give the same result.
    for (bool estandar : {true, false}) {
      w.wf_anular_documento(estandar);
      auto boxes = take_message_boxes();
      if (c.texto) {
        ASSERT_EQ(boxes.size(), 1u) << c.documento;
        EXPECT_EQ(boxes[0].title, "Lo lamento");
        EXPECT_EQ(boxes[0].text, c.texto);
      } else {
        EXPECT_TRUE(boxes.empty()) << c.documento;
      }
    }
    EXPECT_EQ(abierta(kVentanaPregunta), nullptr);
    EXPECT_EQ(disparados("ue_anular", "w_documentos_contables.idw_encabezado"), 0);
  }
}

TEST_F(ComandosDocumentoTest, VoidIsConfirmedInEitherForm) {
  w_documentos_contables& w = abrir("DOC-A");
  // No comes first: after a Yes the document is voided, and a second try would end at the state
  // check without asking.
  for (int respuesta : {2, 1}) {
    clear_event_log();
    answer_message_box(respuesta);
    w.uo_botones->user_click_boton(6);
    auto boxes = take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Operación delicada...");
    EXPECT_EQ(boxes[0].text, "¿Está seguro que desea hacer una ANULACIÓN POR REDUCCIÓN A CERO?");
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes[0].default_button, 2);
    EXPECT_EQ(disparados("ue_anular", "w_documentos_contables.idw_encabezado"), respuesta == 1 ? 1 : 0);
  }
  // The confirmed void left the document voided; the questions below need it normal again.
  w.idw_encabezado->SetItem(1, "estado_del_documento", "1");

  // The header's own F6 asks through the host's question window; Enter takes "NO anular".
  std::string texto;
  std::vector<std::string> botones;
  user::when_opens(std::string(kVentanaPregunta), {[&](Window& v) {
                     texto = v.control<StaticText>("st_texto")->Text();
                     for (const char* b : {"cb_1", "cb_2", "cb_3"}) {
                       Control* boton = v.control(b);
                       // A hidden button is noted as "-"; the third has no text and must not be
                       // shown.
                       botones.push_back(boton->Visible() ? boton->Text() : "-");
                     }
                     // Enter presses the default button, the second, so the answer is "2" and
                     // nothing is voided.
                     user::press_key(v, vk::Enter);
                   }});
  clear_event_log();
  w.wf_anular_documento(false);
  EXPECT_EQ(texto, "ANULACIÓN\n¿Desea anular el documento?");
  EXPECT_EQ(botones, (std::vector<std::string>{"SI anular", "NO anular", "-"}));
  EXPECT_EQ(disparados("ue_anular", "w_documentos_contables.idw_encabezado"), 0);
  user::when_opens(std::string(kVentanaPregunta), {user::click("cb_1")});
  w.wf_anular_documento(false);
  EXPECT_EQ(disparados("ue_anular", "w_documentos_contables.idw_encabezado"), 1);
  // This form must not use MessageBox at all.
  EXPECT_TRUE(message_boxes().empty());
}

// The header's F6 asks through the host's question window; closing it with its close box
// is no choice: its default button ("NO anular") answers and nothing is voided.
TEST_F(ComandosDocumentoTest, ClosingTheVoidQuestionWithoutAChoiceLeavesTheDocument) {
  w_documentos_contables& w = abrir("DOC-A");
  user::when_opens(std::string(kVentanaPregunta), {user::close_from_outside()});
  // The key goes to the header list, because F6 on the window itself causes no event.
  user::press_key(*w.idw_encabezado, vk::F6);
  run_until_idle();
  ASSERT_NE(abierta(kVentanaPregunta), nullptr);
  // Closing from outside still leaves the default's number as the answer, which
  // wf_anular_documento reads as No.
  EXPECT_EQ(Message().StringParm, Value("2"));
  EXPECT_EQ(disparados("ue_anular", "w_documentos_contables.idw_encabezado"), 0);
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "estado_del_documento"), Value("1"));
  EXPECT_EQ(w.idw_detalle->RowCount(), 1);
  // Neither the header nor the lines were touched, so closing the window later would not ask about
  // changes.
  EXPECT_FALSE(w.wf_hay_cambios());
}

TEST_F(ComandosDocumentoTest, StatePredicatesReadTheCurrentHeaderRow) {
  w_documentos_contables& vacia = abrir();
  // Without a header row the answer is false for every state, a null one included.
  for (const Value& v : {Value("1"), Value("2"), Value::null(ValueType::String)}) EXPECT_FALSE(vacia.wf_estado_es(v));
  EXPECT_FALSE(vacia.wf_tiene_reversion());
  Close(vacia);
  run_until_idle();

  w_documentos_contables& w = abrir("DOC-C");
  EXPECT_TRUE(w.wf_estado_es("1"));
  EXPECT_FALSE(w.wf_estado_es("2"));
  EXPECT_TRUE(w.wf_tiene_reversion());  // an empty id counts
  w.idw_encabezado->SetItem(1, "idf_documento_anulacion", Value::null(ValueType::String));
  EXPECT_FALSE(w.wf_tiene_reversion());
  w.idw_encabezado->SetItem(1, "estado_del_documento", Value::null(ValueType::String));
  // Two nulls do not count as equal, so a document without a state matches no question about it.
  EXPECT_FALSE(w.wf_estado_es(Value::null(ValueType::String)));
}

TEST_F(ComandosDocumentoTest, DeletionsGoToTheirListInMessageBoxForm) {
  struct Caso {
    int activo;
    const char* destino;  // nullptr: no list
  };
  w_documentos_contables& w = abrir("DOC-A");
  // Only 2, 3 and 4 name a list with rows to delete; 0, 1 and 5 check that other values do
  // nothing.
  for (const Caso& c : {Caso{0, nullptr}, Caso{1, nullptr}, Caso{2, "w_documentos_contables.idw_detalle"},
                        Caso{3, "w_documentos_contables.tab_cxx.tabpage_cxx_1.dw_cxx_1"},
                        Caso{4, "w_documentos_contables.tab_cxx.tabpage_cxx_2.dw_cxx_2"}, Caso{5, nullptr}}) {
    w.ii_dw_activo = c.activo;
    w.is_operacion = "T";
    clear_event_log();
    // Answers 2 to whatever box a list may show, so that no question is left waiting for the user.
    answer_message_box_when([](const MessageBoxRecord&) { return true; }, 2);
    w.uo_botones->user_click_boton(7);
    int n = 0;
    for (const auto& r : event_log()) n += r.kind == EventRecord::Kind::Triggered && r.name == "ue_eliminar_fila";
    // Counts the event on every target, which would also catch a second list being told to delete.
    EXPECT_EQ(n, c.destino ? 1 : 0) << c.activo;
    if (c.destino) {
      EXPECT_EQ(disparados("ue_eliminar_fila", c.destino), 1) << c.activo;
    }
    // Set even when no list was active, because the handler assigns it before choosing.
    EXPECT_EQ(w.is_operacion, "M");
  }
  w.is_operacion = "T";
  clear_event_log();
  w.uo_botones->user_click_boton(5);
  EXPECT_EQ(disparados("ue_eliminar", "w_documentos_contables.idw_encabezado"), 1);
  // With "M" the deletion must not ask through the host's question window.
  EXPECT_TRUE(host_questions().empty());
}

// --- layout --------------------------------------------------------------------------------------------

TEST_F(ComandosDocumentoTest, ResizePlacesEveryControlByTheConstants) {
  w_documentos_contables& w = abrir();
  DataWindow& e = *w.idw_encabezado;
  const int ancho = static_cast<int>(w.il_ancho_encabezado);
  const int diseno = e.Width();
  // Fixed sizes for the label, the strip and the tab control, so that the expected positions can
  // be worked out below.
  w.st_campo->Width(300);
  w.dw_4->Height(60);
  w.tab_cxx->Y(900);
  struct Caso {
    int ancho, alto;
    bool tab_visible;
    int ancho_encabezado;  // expected
  };
  // The cases run in order on one window. At ancho + 90 and ancho + 40 the header takes the
  // window's width less 70, giving ancho + 20 and ancho - 30. At ancho + 100 and ancho + 400 it
  // keeps the width it had, so the last case still expects ancho - 30.
  for (const Caso& c : {Caso{ancho + 100, 1500, false, diseno}, Caso{ancho + 100, 1800, true, diseno},
                        Caso{ancho + 90, 1500, false, ancho + 20}, Caso{ancho + 40, 1500, false, ancho - 30},
                        Caso{ancho + 400, 1500, false, ancho - 30}}) {
    w.tab_cxx->Visible(c.tab_visible);
    user::resize(w, c.ancho, c.alto);
    const std::string caso = std::to_string(c.ancho) + "x" + std::to_string(c.alto);
    EXPECT_EQ(e.Width(), c.ancho_encabezado) << caso;
    for (Control* ctl : std::initializer_list<Control*>{w.idw_detalle, w.st_fondo, w.dw_4, w.tab_cxx}) {
      EXPECT_EQ(ctl->Width(), c.ancho_encabezado) << caso << " " << ctl->name();
    }
    // The label is 300 wide and ends flush with the header's right edge.
    EXPECT_EQ(w.st_campo->X(), e.X() + c.ancho_encabezado - 300) << caso;
    EXPECT_EQ(w.st_nombre_documento->X(), w.st_campo->X()) << caso;
    EXPECT_EQ(w.dw_4->X(), e.X()) << caso;
    // The strip ends 160 above the window's bottom: with a height of 1500 and its own 60 it starts
    // at 1280.
    EXPECT_EQ(w.dw_4->Y(), c.alto - 160 - 60) << caso;
    EXPECT_EQ(w.idw_detalle->Y(), e.Y() + e.Height() + 10) << caso;
    EXPECT_EQ(w.tab_cxx->X(), w.idw_detalle->X()) << caso;
    // The lines end 10 above whatever lies below them. That is the tab control at 900 when it is
    // visible, and otherwise the strip, so at height 1500 they end at 1270.
    EXPECT_EQ(w.idw_detalle->Height(), (c.tab_visible ? 900 : c.alto - 160 - 60) - 10 - w.idw_detalle->Y()) << caso;
  }

  // A minimised window moves nothing.
  w.WindowState(1);
  const int y_hint = w.dw_4->Y();
  // At this height a normal window would move the strip to 2280, so an unchanged position proves
  // that nothing was placed.
  user::resize(w, ancho + 100, 2500);
  EXPECT_EQ(w.dw_4->Y(), y_hint);
}

}  // namespace
}  // namespace tq5
