// ws_documentos_fel: the caller's kept list, booked or pending marks, the duplicate
// question, the list written back on accept, and the cancelled answer.
#include "tq5ws01/fel/ws_documentos_fel.h"

#include <optional>
#include <vector>

#include "common/services.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::fel {
namespace {

using namespace script;
using selection::testing::SelectionTest;

class DocumentosFel : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    reset_class_variables();
    guardados = CreateDataStore("ds_archivos_fel");
    agregar("A", 1, "111");
    agregar("B", 2, "222");
    agregar("C", 3, "333");
    // Series "B" is booked twice in the company's books.
    override_host_function("gf_documentos_operados", [](std::vector<Value>& a) {
      return Value(!a[1].is_null() && a[1].as_string() == "B" ? 2 : 0);
    });
  }
  void TearDown() override {
    Destroy(guardados);
    SelectionTest::TearDown();
  }

  void agregar(const char* serie, int numero, const char* nit) {
    const int64_t r = guardados->InsertRow(0);
    guardados->SetItem(r, "serie", serie);
    guardados->SetItem(r, "numero", numero);
    guardados->SetItem(r, "nit", nit);
    guardados->SetItem(r, "total", Value(*Decimal::parse("116.50")));
    guardados->SetItem(r, "comentario", "Compra");
  }

  // Opens the window on the kept list and answers what it closed with.
  std::optional<str_documento_fel> abrir(std::vector<user::Action> acciones) {
    user::when_opens("ws_documentos_fel", std::move(acciones));
    str_parametro_fel p;
    p.ds_documentos = guardados;
    p.parametros = "1|PM|TD";
    Message().PowerObjectParm = ObjectParm::null();
    llamador->abrir("ws_documentos_fel", p);
    const auto* r = Message().PowerObjectParm.structure<str_documento_fel>();
    if (!r) return std::nullopt;
    return *r;
  }

  DataStoreRef guardados;
};

ws_documentos_fel& fel(Window& w) { return dynamic_cast<ws_documentos_fel&>(w); }

TEST_F(DocumentosFel, AcceptingAnswersTheMarkedInvoiceAndWritesTheListBack) {
  auto r = abrir({[&](Window& w) {
                    EXPECT_EQ(fel(w).is_modo, "1");
                    EXPECT_EQ(column_texts(*fel(w).dw_1, "estado"),
                              (std::vector<std::string>{"PENDIENTE", "OPERADO", "PENDIENTE"}));
                    fel(w).wf_marcar_fila(3);
                  },
                  user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->elegido);
  EXPECT_EQ(r->serie, Value("C"));
  EXPECT_EQ(r->numero, Value(int64_t{3}));
  EXPECT_EQ(r->nit, Value("333"));
  EXPECT_EQ(r->comentario, Value("Compra"));
  EXPECT_EQ(compare(r->total, Value(*Decimal::parse("116.5"))), 0);
  EXPECT_EQ(column_texts(*guardados, "serie"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(message_boxes().empty());

  // The next opening starts on the invoice accepted last.
  abrir({[&](Window& w) { EXPECT_EQ(fel(w).istr_fel.serie, Value("C")); }, user::trigger("ue_cerrar")});
}

// A search that hides the rows before the marked one: the invoice remembered for the
// next opening is still the one that was current, not the row of that number once
// the hidden rows are back.
TEST_F(DocumentosFel, TheInvoiceRememberedIsTheCurrentOneAlsoAfterASearch) {
  auto r = abrir({user::type("sle_buscar", "C"),
                  [&](Window& w) { EXPECT_EQ(column_texts(*fel(w).dw_1, "serie"), (std::vector<std::string>{"C"})); },
                  user::trigger("ue_seleccionar")});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->serie, Value("C"));
  EXPECT_EQ(column_texts(*guardados, "serie"), (std::vector<std::string>{"A", "B", "C"}));

  abrir({[&](Window& w) { EXPECT_EQ(fel(w).istr_fel.serie, Value("C")); }, user::trigger("ue_cerrar")});
}

TEST_F(DocumentosFel, BookedInvoiceAsksAndNoKeepsTheWindowOpen) {
  bool abierta_tras_no = false;
  answer_message_box_when_title("Duplicado", 2, 1);
  answer_message_box(1);
  auto r = abrir({[&](Window& w) { fel(w).wf_marcar_fila(2); }, user::trigger("ue_seleccionar"),
                  [&](Window& w) { abierta_tras_no = !w.is_closed(); }, user::trigger("ue_seleccionar")});
  EXPECT_TRUE(abierta_tras_no);
  auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "¿Está seguro que desea operar este documento aunque esté duplicado?");
  EXPECT_EQ(boxes[0].default_button, 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->serie, Value("B"));
}

TEST_F(DocumentosFel, CancellingAnswersNothingChosenAndKeepsTheList) {
  auto r = abrir({user::trigger("ue_cerrar")});
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->elegido);
  EXPECT_EQ(guardados->RowCount(), 3);
}

}  // namespace
}  // namespace tq5::fel
