// ws_documentos_contables_con_saldo: the documents of a period and type with a
// balance, the parameter as ws_documentos_contables takes it, and one place shared by
// the name and the description.
#include "tq5ws01/pickers/company_documents/ws_documentos_contables_con_saldo.h"

#include <functional>

#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

class DocumentosContablesConSaldo : public testing::DocumentosTest {
 protected:
  Value abrir(const char* parametro, std::function<void(ws_documentos_contables_con_saldo&)> mirar) {
    user::when_opens("ws_documentos_contables_con_saldo",
                     {[mirar](Window& w) { mirar(dynamic_cast<ws_documentos_contables_con_saldo&>(w)); },
                      user::trigger("ue_seleccionar")});
    return llamador->abrir("ws_documentos_contables_con_saldo", Value(parametro));
  }
  // "nombre" or "descripcion": the one of the pair shown (header and column agree).
  static std::string visible(DataWindowEngine& dw) {
    const bool nombre = dw.Describe("t_nombre.visible") == "1" && dw.Describe("nombre.visible") == "1";
    const bool descripcion = dw.Describe("t_descripcion.visible") == "1" && dw.Describe("descripcion.visible") == "1";
    const bool ninguno = dw.Describe("t_nombre.visible") == "0" && dw.Describe("nombre.visible") == "0" &&
                         dw.Describe("t_descripcion.visible") == "0" && dw.Describe("descripcion.visible") == "0";
    if (nombre && !descripcion && dw.Describe("t_descripcion.visible") == "0") return "nombre";
    if (descripcion && !nombre && dw.Describe("t_nombre.visible") == "0") return "descripcion";
    return ninguno ? "ninguno" : "mezcla";
  }
};

TEST_F(DocumentosContablesConSaldo, ListsOnlyDocumentsWithABalanceAndMarksTheGivenOne) {
  struct Caso {
    const char* parametro;
    const char* tipo;
    std::vector<int64_t> marcadas;
    const char* resultado;
  };
  for (const Caso& c :
       {Caso{"PM-T-03.TD-FV.FV-3", "TD-FV", {2}, "FV-3"}, Caso{"PM-T-03.TD-FV.", "TD-FV", {1}, "FV-2"},
        Caso{"PM-T-03.TD-FV.FV-1", "TD-FV", {1}, "FV-2"},  // fully applied: not listed
        Caso{"PM-T-03.TD-FV.FV'3", "TD-FV", {1}, "FV-2"},
        Caso{"PM-T-03.TD-FC.FC-1", "TD-FC", {1}, "FC-1"},  // FC-2 is paid
        Caso{"PM-T-03.TD-PD.DOC-PD-17", "TD-PD", {17}, "DOC-PD-17"}, Caso{"PM-T-03.TD-NO", "TD-NO", {}, ""}}) {
    std::vector<int64_t> marcadas;
    std::vector<Value> args;
    std::vector<std::string> ids;
    const Value r = abrir(c.parametro, [&](ws_documentos_contables_con_saldo& w) {
      marcadas = seleccionadas(*w.dw_1);
      args = argumentos();
      ids = column_texts(*w.dw_1, "id_documento_contable");
    });
    EXPECT_EQ(r, Value(c.resultado)) << c.parametro;
    EXPECT_EQ(marcadas, c.marcadas) << c.parametro;
    EXPECT_EQ(args, (std::vector<Value>{Value("PM-T-03"), Value(c.tipo)})) << c.parametro;
    if (std::string(c.tipo) == "TD-FV") {
      EXPECT_EQ(ids, (std::vector<std::string>{"FV-2", "FV-3"})) << c.parametro;
    }
  }
}

TEST_F(DocumentosContablesConSaldo, TheDescriptionTakesTheNamesPlaceAndTheRadioButtonsSwitchThem) {
  abrir("PM-T-03.TD-FV.", [&](ws_documentos_contables_con_saldo& w) {
    // The definition puts the name at 1410 and the description beside it.
    EXPECT_EQ(w.dw_1->Describe("t_nombre.x"), "1410");
    EXPECT_EQ(w.dw_1->Describe("t_descripcion.x"), "1410");
    EXPECT_EQ(w.dw_1->Describe("descripcion.x"), "1410");
    EXPECT_EQ(visible(*w.dw_1), "nombre");  // rb_proveedor is created checked
    user::click(*w.rb_descripcion);
    EXPECT_EQ(visible(*w.dw_1), "descripcion");
    user::click(*w.rb_descripcion);
    EXPECT_EQ(visible(*w.dw_1), "descripcion");
    user::click(*w.rb_proveedor);
    EXPECT_EQ(visible(*w.dw_1), "nombre");
    // A header click neither sorts nor moves the mark.
    user::click(*w.dw_1, 0, "t_nombre");
    EXPECT_EQ(w.dw_1->Describe("DataWindow.Table.Sort"), "?");
    EXPECT_EQ(seleccionadas(*w.dw_1), std::vector<int64_t>{1});
  });
}

// The name or the description matches whether shown or not; the date and the payee
// are not searched.
TEST_F(DocumentosContablesConSaldo, SearchesTheFirstEightColumns) {
  struct Caso {
    const char* texto;
    int64_t filas;
  };
  for (const Caso& c :
       {Caso{"venta tres", 1}, Caso{"cliente dos", 1}, Caso{"500.00", 1}, Caso{"05/03/2024", 0}, Caso{"222", 1}}) {
    int64_t filas = -1;
    abrir("PM-T-03.TD-FV.", [&](ws_documentos_contables_con_saldo& w) {
      user::type_text(*w.sle_buscar, c.texto);
      filas = w.dw_1->RowCount();
    });
    EXPECT_EQ(filas, c.filas) << c.texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
