// ws_documentos_contables: the three-part parameter, the highlighted document, the
// optional column and the sorting by a header, over the host's definition.
#include "tq5ws01/pickers/company_documents/ws_documentos_contables.h"

#include <functional>

#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

class DocumentosContables : public testing::DocumentosTest {
 protected:
  // Opens the lookup with `parametro`, runs `mirar` in it, then accepts.
  Value abrir(const char* parametro, std::function<void(ws_documentos_contables&)> mirar) {
    user::when_opens(
        "ws_documentos_contables",
        {[mirar](Window& w) { mirar(dynamic_cast<ws_documentos_contables&>(w)); }, user::trigger("ue_seleccionar")});
    return llamador->abrir("ws_documentos_contables", Value(parametro));
  }
  static std::string texto(DataWindowEngine& dw, const std::string& objeto) { return dw.Describe(objeto + ".text"); }
  static std::string visibles(DataWindowEngine& dw) {
    std::string out;
    for (const char* c : {"nombre", "descripcion", "librado", "lote_csv"}) {
      const std::string h = dw.Describe(std::string("to_") + c + ".visible");
      const std::string v = dw.Describe(std::string(c) + ".visible");
      if (h != v) return std::string("header and column differ for ") + c;
      if (v == "1") out += out.empty() ? c : std::string(" ") + c;
    }
    return out;
  }
};

TEST_F(DocumentosContables, TheParameterGivesTheArgumentsAndTheHighlightedDocument) {
  struct Caso {
    const char* parametro;
    const char* tipo;
    int64_t marcada;  // 0: none
    const char* resultado;
  };
  for (const Caso& c : {
           Caso{"PM-T-03.TD-PD.DOC-PD-17", "TD-PD", 17, "DOC-PD-17"},
           Caso{"PM-T-03.TD-PD", "TD-PD", 1, "DOC-PD-01"},             // one dot: no document
           Caso{"PM-T-03.TD-PD.", "TD-PD", 1, "DOC-PD-01"},            // ends with the second dot
           Caso{"PM-T-03.TD-PD.DOC.PUNTO", "TD-PD", 21, "DOC.PUNTO"},  // only two dots split
           Caso{"PM-T-03.TD-PD.DOC-PD-99", "TD-PD", 1, "DOC-PD-01"},   // not listed
           Caso{"PM-T-03.TD-PD.DOC'17", "TD-PD", 1, "DOC-PD-01"},      // the find does not evaluate
           Caso{"PM-T-03.TD-FV.FV-3", "TD-FV", 3, "FV-3"},
           Caso{"PM-T-03.TD-NO.FV-3", "TD-NO", 0, ""},  // an empty list marks nothing
       }) {
    std::vector<int64_t> marcadas;
    int64_t actual = -1;
    std::vector<Value> args;
    const Value r = abrir(c.parametro, [&](ws_documentos_contables& w) {
      marcadas = seleccionadas(*w.dw_1);
      actual = w.dw_1->GetRow();
      args = argumentos();
    });
    EXPECT_EQ(r, Value(c.resultado)) << c.parametro;
    EXPECT_EQ(marcadas, c.marcada ? std::vector<int64_t>{c.marcada} : std::vector<int64_t>{}) << c.parametro;
    EXPECT_LE(actual, 1) << c.parametro;  // highlighted only: the current row is not moved to it
    EXPECT_EQ(args, (std::vector<Value>{Value("PM-T-03"), Value(c.tipo)})) << c.parametro;
  }
}

TEST_F(DocumentosContables, HeaderClicksSortToggleAndMoveTheMarkerKeepingTheMarkedDocument) {
  abrir("PM-T-03.TD-PD.DOC-PD-05", [&](ws_documentos_contables& w) {
    DataWindow& dw = *w.dw_1;
    auto fila_marcada = [&] {
      return seleccionadas(dw).size() == 1 ? dw.GetItemString(seleccionadas(dw)[0], "id_documento_contable") : Value();
    };
    struct Paso {
      const char* encabezado;
      const char* orden;
      const char* primero;  // id of row 1 after the click
      const char* nombre;   // caption of to_nombre
      const char* librado;  // caption of to_librado
    };
    for (const Paso& p : {
             Paso{"to_nombre", "nombre A", "DOC-PD-20", "Nombre /A", "Librado"},
             Paso{"to_nombre", "nombre D", "DOC.PUNTO", "Nombre /D", "Librado"},
             Paso{"to_nombre", "nombre A", "DOC-PD-20", "Nombre /A", "Librado"},
             Paso{"to_librado", "librado A", "DOC.PUNTO", "Nombre", "Librado /A"},  // a null payee first
             Paso{"datawindow", "librado A", "DOC.PUNTO", "Nombre", "Librado /A"},  // not a header: nothing
             Paso{"nombre", "librado A", "DOC.PUNTO", "Nombre", "Librado /A"},
         }) {
      user::click(dw, 0, p.encabezado);
      EXPECT_EQ(dw.Describe("DataWindow.Table.Sort"), p.orden) << p.encabezado;
      EXPECT_EQ(dw.GetItemString(1, "id_documento_contable"), Value(p.primero)) << p.encabezado;
      EXPECT_EQ(texto(dw, "to_nombre"), p.nombre) << p.encabezado;
      EXPECT_EQ(texto(dw, "to_librado"), p.librado) << p.encabezado;
      EXPECT_EQ(fila_marcada(), Value("DOC-PD-05")) << p.encabezado;
      EXPECT_EQ(w.is_retorno, Value("DOC-PD-05")) << p.encabezado;
    }
  });
}

// The list comes sorted by its entry number ascending: the first click on that header
// sorts it descending at once.
TEST_F(DocumentosContables, AFirstClickOnTheColumnSortedAscendingSortsDescending) {
  abrir("PM-T-03.TD-PD.", [&](ws_documentos_contables& w) {
    ASSERT_EQ(w.dw_1->Describe("DataWindow.Table.Sort"), "secuencia_mes_fiscal A");
    user::click(*w.dw_1, 0, "to_secuencia_mes_fiscal");
    EXPECT_EQ(w.dw_1->Describe("DataWindow.Table.Sort"), "secuencia_mes_fiscal D");
    EXPECT_EQ(texto(*w.dw_1, "to_secuencia_mes_fiscal"), "No. /D");
    EXPECT_EQ(w.dw_1->GetItemString(1, "id_documento_contable"), Value("DOC.PUNTO"));
  });
}

// A caption holding quotes and a tilde is written back exactly, marker or not.
TEST_F(DocumentosContables, CaptionsGoBackExactlyWhateverTheyHold) {
  abrir("PM-T-03.TD-PD.", [&](ws_documentos_contables& w) {
    DataWindow& dw = *w.dw_1;
    ASSERT_EQ(dw.Modify("to_nombre.text='Nombre d~'él ~~ ~\"x~\"'"), "");
    user::click(dw, 0, "to_nombre");
    EXPECT_EQ(texto(dw, "to_nombre"), "Nombre d'él ~ \"x\" /A");
    user::click(dw, 0, "to_librado");
    EXPECT_EQ(texto(dw, "to_nombre"), "Nombre d'él ~ \"x\"");
  });
}

TEST_F(DocumentosContables, EachRadioButtonShowsExactlyItsColumnAndASortedHiddenColumnKeepsItsSort) {
  abrir("PM-T-03.TD-PD.", [&](ws_documentos_contables& w) {
    EXPECT_EQ(visibles(*w.dw_1), "nombre");  // option 1 from the start
    EXPECT_TRUE(w.rb_proveedor->Checked());
    struct Caso {
      RadioButton* boton;
      const char* visible;
    };
    for (const Caso& c : {Caso{w.rb_librado, "librado"}, Caso{w.rb_descripcion, "descripcion"},
                          Caso{w.rb_lote_csv, "lote_csv"}, Caso{w.rb_proveedor, "nombre"}}) {
      user::click(*c.boton);
      EXPECT_EQ(visibles(*w.dw_1), c.visible);
      EXPECT_TRUE(c.boton->Checked());
    }
    EXPECT_EQ(w.wf_mostrar_columna(7), 1);
    EXPECT_EQ(visibles(*w.dw_1), "");

    user::click(*w.rb_librado);
    user::click(*w.dw_1, 0, "to_librado");
    user::click(*w.rb_descripcion);
    EXPECT_EQ(w.dw_1->Describe("DataWindow.Table.Sort"), "librado A");
    EXPECT_EQ(texto(*w.dw_1, "to_librado"), "Librado /A");
  });
}

// Hidden columns are searched all the same; the CSV batch is not searched.
TEST_F(DocumentosContables, TheSearchMarksTheFirstRowLeftAndSearchesHiddenColumnsButNotTheBatch) {
  struct Caso {
    const char* texto;
    int64_t filas;
    const char* resultado;
  };
  // "lote-7" leaves no row: the row marked by its last keystroke that left rows stays.
  for (const Caso& c : {Caso{"librado g", 1, "DOC-PD-01"}, Caso{"con punto", 1, "DOC.PUNTO"},
                        Caso{"107", 1, "DOC-PD-07"}, Caso{"lote-7", 0, "DOC-PD-01"}}) {
    int64_t filas = -1;
    const Value r = abrir("PM-T-03.TD-PD.DOC-PD-03", [&](ws_documentos_contables& w) {
      user::type_text(*w.sle_buscar, c.texto);
      filas = w.dw_1->RowCount();
      if (filas > 0) {
        EXPECT_EQ(seleccionadas(*w.dw_1), std::vector<int64_t>{1}) << c.texto;
      }
    });
    EXPECT_EQ(filas, c.filas) << c.texto;
    EXPECT_EQ(r, Value(c.resultado)) << c.texto;
  }
}

TEST_F(DocumentosContables, AClickMarksTheRowAndCancelAnswersNothing) {
  const Value r = abrir("PM-T-03.TD-PD.DOC-PD-02", [&](ws_documentos_contables& w) {
    user::click(*w.dw_1, 4, "nombre");
    EXPECT_EQ(seleccionadas(*w.dw_1), std::vector<int64_t>{4});
  });
  EXPECT_EQ(r, Value("DOC-PD-04"));
  user::when_opens("ws_documentos_contables", {user::trigger("ue_cerrar")});
  EXPECT_EQ(llamador->abrir("ws_documentos_contables", Value("PM-T-03.TD-PD.DOC-PD-02")), Value(""));
}

}  // namespace
}  // namespace tq5::pickers
