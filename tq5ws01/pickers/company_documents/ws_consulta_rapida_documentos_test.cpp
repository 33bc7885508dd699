// ws_consulta_rapida_documentos: which window an accepted document opens in, the
// click on numero, the double-click and its Shift aids, and the search.
#include "tq5ws01/pickers/company_documents/ws_consulta_rapida_documentos.h"

#include <functional>

#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

class ConsultaRapida : public testing::DocumentosTest {
 protected:
  void SetUp() override {
    DocumentosTest::SetUp();
    // The document window is another library's: the open is recorded, not made.
    user::stub_open("w_documentos_contables", user::Result::cancel(), -1);
  }
  // Opens the lookup, runs `hacer` in it and closes it from outside when it is still
  // open; true when `hacer` left it open.
  bool abrir(std::function<void(ws_consulta_rapida_documentos&)> hacer, const Value& parametro = Value("")) {
    bool abierta = false;
    user::when_opens("ws_consulta_rapida_documentos", {[&, hacer](Window& w) {
                       const ObjectRef ref = w.ref();  // outlives the window, which may be gone
                       hacer(dynamic_cast<ws_consulta_rapida_documentos&>(w));
                       abierta = ref && !ref.as<Window>()->is_closed();
                     }});
    llamador->abrir("ws_consulta_rapida_documentos", parametro);
    return abierta;
  }
  static int64_t fila(DataWindowEngine& dw, const char* id) {
    return dw.Find(std::string("id_documento_contable='") + id + "'", 1, dw.RowCount());
  }
  // The windows the opener opened: "class id".
  static std::vector<std::string> abiertas() {
    std::vector<std::string> out;
    for (const OpenerCall& c : opener_calls())
      out.push_back(c.class_name + " " + (c.string_parm.is_null() ? "<null>" : c.string_parm.as_string()));
    return out;
  }
};

TEST_F(ConsultaRapida, AcceptOpensTheDocumentWindowOnlyForAnOpenPeriodThenCloses) {
  struct Caso {
    const char* id;
    const char* ventana;  // abierto "S", "N", "" and null
  };
  for (const Caso& c : {Caso{"FV-2", "w_documentos_contables"}, Caso{"QL-N", "wr_documento_contable"},
                        Caso{"FV-4", "wr_documento_contable"}, Caso{"QL-NULL", "wr_documento_contable"}}) {
    reset_host_windows();
    const bool abierta = abrir([&](ws_consulta_rapida_documentos& w) {
      EXPECT_EQ(w.is_retorno, Value(""));
      w.wf_marcar_fila(fila(*w.dw_1, c.id));
      w.TriggerEvent("ue_seleccionar");
    });
    EXPECT_FALSE(abierta) << c.id;
    EXPECT_EQ(abiertas(), std::vector<std::string>{std::string(c.ventana) + " " + c.id});
    EXPECT_EQ(Message().StringParm, Value("")) << c.id;  // the lookup answers nothing
  }
}

TEST_F(ConsultaRapida, AClickOnNumeroOfAnOpenPeriodsDocumentOpensIt) {
  struct Caso {
    const char* id;  // 0: the header
    const char* columna;
    bool abre;
  };
  for (const Caso& c : {Caso{"FV-2", "numero", true}, Caso{"FV-2", "razon_social", false},
                        Caso{"QL-N", "numero", false}, Caso{nullptr, "t_numero", false}, Caso{nullptr, "", false}}) {
    reset_host_windows();
    int64_t actual = -1, esperada = 0;
    const bool abierta = abrir([&](ws_consulta_rapida_documentos& w) {
      esperada = c.id ? fila(*w.dw_1, c.id) : 1;
      const ObjectRef ref = w.ref();
      user::click(*w.dw_1, c.id ? esperada : 0, c.columna);
      if (ref) actual = w.dw_1->GetRow();  // a click that opens the document closes the lookup
    });
    EXPECT_EQ(abierta, !c.abre) << c.columna;
    EXPECT_EQ(opener_calls().size(), c.abre ? 1u : 0u) << c.columna;
    if (!c.abre) {
      EXPECT_EQ(actual, esperada) << c.columna;
    }
  }
}

// The arrows in the list move the highlighted row and the current row together, so
// accepting opens the document the user sees highlighted.
TEST_F(ConsultaRapida, ArrowsInTheListMoveTheHighlightedAndTheCurrentRowAndAcceptOpensThatDocument) {
  struct Caso {
    const char* nombre;
    std::vector<int> teclas;
    int64_t fila;
    const char* abierta;  // the window and the document opened
  };
  const Caso casos[] = {
      {"down", {vk::DownArrow}, 2, "wr_documento_contable QL-N"},
      {"down down up", {vk::DownArrow, vk::DownArrow, vk::UpArrow}, 2, "wr_documento_contable QL-N"},
      {"up on the first row", {vk::UpArrow}, 1, "wr_documento_contable QL-NULL"},
      {"down on the last row", {vk::DownArrow, vk::DownArrow, vk::DownArrow}, 3, "w_documentos_contables DOC-PD-15"},
  };
  for (const Caso& c : casos) {
    reset_host_windows();
    int64_t seleccionada = -1, actual = -1;
    abrir([&](ws_consulta_rapida_documentos& w) {
      user::type_text(*w.sle_buscar, "/15");  // QL-NULL, QL-N, DOC-PD-15
      ASSERT_EQ(w.dw_1->RowCount(), 3);
      for (int k : c.teclas) user::press_key(*w.dw_1, k);
      seleccionada = w.dw_1->GetSelectedRow(0);
      actual = w.dw_1->GetRow();
      w.uo_1->user_click_boton(1);
    });
    EXPECT_EQ(seleccionada, c.fila) << c.nombre;
    EXPECT_EQ(actual, c.fila) << c.nombre;
    EXPECT_EQ(abiertas(), std::vector<std::string>{c.abierta}) << c.nombre;
  }
}

// The double-click opens the current row's document wherever it falls, Ctrl or not.
TEST_F(ConsultaRapida, ADoubleClickOpensTheCurrentRowsDocument) {
  for (const bool ctrl : {false, true}) {
    reset_host_windows();
    abrir([&](ws_consulta_rapida_documentos& w) {
      w.wf_marcar_fila(fila(*w.dw_1, "QL-N"));
      script::HeldKeys teclas(ctrl ? std::initializer_list<Key>{Key::Control} : std::initializer_list<Key>{});
      user::double_click(*w.dw_1, 0, "t_mes");
    });
    EXPECT_EQ(abiertas(), std::vector<std::string>{"wr_documento_contable QL-N"}) << ctrl;
  }
}

TEST_F(ConsultaRapida, TheShiftAidsShowTheDefinitionAndOfferTheSqlOpeningNothing) {
  script::answer_message_box_when_title("Sentencia SQL", 2, 1);
  script::answer_message_box_when_title("Sentencia SQL", 1, 1);
  gs_empresa = Value("EMP-SIN-DOCUMENTOS");  // they work on an empty list too
  std::string copiado_no, copiado_si, definicion;
  const bool abierta = abrir([&](ws_consulta_rapida_documentos& w) {
    ASSERT_EQ(w.dw_1->RowCount(), 0);
    {
      script::HeldKeys shift({Key::Shift});
      user::double_click(*w.dw_1, 0, "");
    }
    definicion = script::clipboard();
    Clipboard("antes");
    script::HeldKeys shift_ctrl({Key::Shift, Key::Control});
    user::double_click(*w.dw_1, 0, "");
    copiado_no = script::clipboard();
    user::double_click(*w.dw_1, 0, "");
    copiado_si = script::clipboard();
  });
  EXPECT_TRUE(abierta);
  EXPECT_TRUE(opener_calls().empty());
  EXPECT_EQ(definicion, "d_consulta_rapida_documentos");
  EXPECT_EQ(copiado_no, "antes");
  EXPECT_EQ(copiado_si.rfind("SELECT d.id_documento_contable, pm.abierto", 0), 0u) << copiado_si;
  const auto boxes = script::take_message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, "Reporte ");
  EXPECT_EQ(boxes[0].text, "[d_consulta_rapida_documentos]");
  EXPECT_EQ(boxes[0].buttons, Buttons::OK);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(boxes[i].title, "Sentencia SQL");
    EXPECT_EQ(boxes[i].text, "¿Desea guardarla en el portapapeles?");
    EXPECT_EQ(boxes[i].icon, Icon::Question);
    EXPECT_EQ(boxes[i].buttons, Buttons::YesNo);
  }
}

// A slash and the digits find the entry numbers that begin with them; with no row
// left, accepting does nothing.
TEST_F(ConsultaRapida, TheEntryNumberIsSearchedWithASlashInFront) {
  std::vector<std::string> ids;
  const bool abierta = abrir([&](ws_consulta_rapida_documentos& w) {
    user::type_text(*w.sle_buscar, "/15");
    ids = column_texts(*w.dw_1, "id_documento_contable");
    user::type_text(*w.sle_buscar, "9");
    ASSERT_EQ(w.dw_1->RowCount(), 0);
    w.TriggerEvent("ue_seleccionar");
  });
  EXPECT_TRUE(abierta);
  EXPECT_TRUE(opener_calls().empty());
  EXPECT_EQ(ids, (std::vector<std::string>{"QL-NULL", "QL-N", "DOC-PD-15"}));
}

TEST_F(ConsultaRapida, AnyParameterGivesTheSameListOfTheCurrentCompany) {
  for (const char* parametro : {"", "ESCAPE", "PM-T-03.TD-PD."}) {
    int64_t filas = -1;
    abrir([&](ws_consulta_rapida_documentos& w) { filas = w.dw_1->RowCount(); }, Value(parametro));
    EXPECT_EQ(filas, 33) << parametro;
    EXPECT_EQ(argumentos(), std::vector<Value>{Value("EMP-T")}) << parametro;
  }
}

}  // namespace
}  // namespace tq5::pickers
