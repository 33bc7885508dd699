// ws_documentos_contables_todo_cxx: the parameter whole as the list's argument, row 1
// marked, and the three optional columns.
#include "tq5ws01/pickers/company_documents/ws_documentos_contables_todo_cxx.h"

#include <functional>

#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

// Opens the picker through llamador with a scripted user standing in for the person at the screen.
// The callback mirar sees the window while it is open, and values checked after abrir returns are
// first copied into locals of the test.
class DocumentosContablesTodoCxx : public testing::DocumentosTest {
 protected:
  Value abrir(const Value& parametro, std::function<void(ws_documentos_contables_todo_cxx&)> mirar,
              const char* fin = "ue_seleccionar") {
    // The script must be registered before the window opens. Its steps run in order, so mirar sees
    // the list before fin ends the window, and the reference cast throws if another class was
    // opened.
    user::when_opens(
        "ws_documentos_contables_todo_cxx",
        {[mirar](Window& w) { mirar(dynamic_cast<ws_documentos_contables_todo_cxx&>(w)); }, user::trigger(fin)});
    return llamador->abrir("ws_documentos_contables_todo_cxx", parametro);
  }
  static std::string visibles(DataWindowEngine& dw) {
    std::string out;
    for (const char* c : {"nombre", "descripcion", "librado"}) {
      const std::string h = dw.Describe(std::string("t_") + c + ".visible");
      const std::string v = dw.Describe(std::string(c) + ".visible");
      // A heading that is shown without its column, or the reverse, returns a sentence that equals
      // no expected list, so the comparison fails and names the column.
      if (h != v) return std::string("header and column differ for ") + c;
      if (v == "1") out += out.empty() ? c : std::string(" ") + c;
    }
    return out;
  }
};

TEST_F(DocumentosContablesTodoCxx, RetrievesWithTheWholeParameterAndMarksRowOne) {
  struct Caso {
    const char* parametro;
    int64_t filas;
    const char* resultado;
  };
  // The dotted text "EMP-T.TD-FV.FV-3" is not cut at its points: it reaches the retrieval whole
  // and matches no row. With "EMP-T" ten rows arrive and accepting at once answers FV-5, the id of
  // row 1.
  for (const Caso& c :
       {Caso{"EMP-T", 10, "FV-5"}, Caso{"EMP-O", 1, "DOC-O-1"}, Caso{"EMP-T.TD-FV.FV-3", 0, ""}, Caso{"", 0, ""}}) {
    // Starts at -1, which no row count can be, so the cases that expect 0 rows still fail if the
    // callback does not run.
    int64_t filas = -1;
    std::vector<Value> args;
    std::vector<int64_t> marcadas;
    const Value r = abrir(Value(c.parametro), [&](ws_documentos_contables_todo_cxx& w) {
      filas = w.dw_1->RowCount();
      args = argumentos();
      marcadas = seleccionadas(*w.dw_1);
    });
    EXPECT_EQ(r, Value(c.resultado)) << c.parametro;
    EXPECT_EQ(filas, c.filas) << c.parametro;
    EXPECT_EQ(args, std::vector<Value>{Value(c.parametro)}) << c.parametro;
    EXPECT_EQ(marcadas, c.filas ? std::vector<int64_t>{1} : std::vector<int64_t>{}) << c.parametro;
  }
}

TEST_F(DocumentosContablesTodoCxx, OpensShowingTheNameAndEachRadioButtonShowsExactlyItsColumn) {
  abrir(Value("EMP-T"), [&](ws_documentos_contables_todo_cxx& w) {
    EXPECT_EQ(visibles(*w.dw_1), "nombre");
    struct Caso {
      RadioButton* boton;
      const char* visible;
    };
    // The order matters: nombre is already showing at open, so it comes last. Each click then has
    // to change the visible column to pass.
    for (const Caso& c :
         {Caso{w.rb_librado, "librado"}, Caso{w.rb_descripcion, "descripcion"}, Caso{w.rb_proveedor, "nombre"}}) {
      user::click(*c.boton);
      EXPECT_EQ(visibles(*w.dw_1), c.visible);
      EXPECT_EQ(seleccionadas(*w.dw_1), std::vector<int64_t>{1});  // the radio buttons do not touch the mark
    }
    // Numbers that belong to no radio button still return 1, but leave all three columns hidden.
    for (int opcion : {0, 4, -1}) {
      EXPECT_EQ(w.wf_mostrar_columna(opcion), 1);
      EXPECT_EQ(visibles(*w.dw_1), "") << opcion;
    }
    // Row 0 together with the heading's name stands for a click on the heading. Describe answers
    // "?" for a property without a value, so no sort has been set.
    user::click(*w.dw_1, 0, "t_nombre");  // no sorting by header
    EXPECT_EQ(w.dw_1->Describe("DataWindow.Table.Sort"), "?");
  });
}

// The payee and the description are searched whether shown or hidden.
TEST_F(DocumentosContablesTodoCxx, TheSearchCoversTheTenColumnsShownOrHidden) {
  struct Caso {
    const char* texto;
    int64_t filas;
  };
  // No radio button is clicked here, so only the name is showing while the other texts are found.
  // The quote in "o'brien" would end a string literal if it entered the filter expression as
  // typed.
  for (const Caso& c :
       {Caso{"pagaré", 1}, Caso{"exportación", 1}, Caso{"11/03/2024", 1}, Caso{"1200.00", 1}, Caso{"o'brien", 1}}) {
    int64_t filas = -1;
    abrir(
        Value("EMP-T"),
        [&](ws_documentos_contables_todo_cxx& w) {
          user::type_text(*w.sle_buscar, c.texto);
          filas = w.dw_1->RowCount();
        },
        "ue_cerrar");
    EXPECT_EQ(filas, c.filas) << c.texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
