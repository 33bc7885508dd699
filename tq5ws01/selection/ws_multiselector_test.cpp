// ws_multiselector: rows from str_opciones, the option returned, "(NULL)" on leave.
#include "tq5ws01/selection/ws_multiselector.h"

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

// Opens the chooser through the base fixture's llamador and checks what abrir gives back. The
// options are built anew by opciones() in each call, so a test may change its copy freely.
class Multiselector : public SelectionTest {
 protected:
  // There are three options but two comments, so row 3 has no comment to take and shows a null
  // one. The first row defaults to 1.
  str_opciones opciones(int fila_inicial = 1) {
    str_opciones s;
    s.titulo = Value("Selección del tipo fiscal del documento");
    s.opciones = {Value("FC"), Value("NC"), Value("ND")};
    s.comentarios = {Value("Factura cambiaria"), Value("Nota de crédito")};
    s.fila_inicial = Value(fila_inicial);
    return s;
  }
};

// The cast to a reference throws when the open window is of another class, so a wrong window ends
// the test instead of being read as a chooser.
ws_multiselector& chooser(Window& w) { return dynamic_cast<ws_multiselector&>(w); }

// The checks run while the window is open, before the trigger accepts. The result is already "FC"
// at that point, which is why accepting without touching the list returns it.
TEST_F(Multiselector, ShowsTheOptionsInOrderAndAcceptingAtOnceReturnsTheFirst) {
  user::when_opens("ws_multiselector", {[&](Window& w) {
                     ws_multiselector& m = chooser(w);
                     EXPECT_EQ(w.Title(), "Selección del tipo fiscal del documento");
                     EXPECT_EQ(column_texts(*m.dw_1, "opcion"), (std::vector<std::string>{"FC", "NC", "ND"}));
                     EXPECT_EQ(column_texts(*m.dw_1, "comentario"),
                               (std::vector<std::string>{"Factura cambiaria", "Nota de crédito", "<null>"}));
                     EXPECT_EQ(m.dw_1->GetRow(), 1);
                     EXPECT_EQ(m.is_retorno, Value("FC"));
                   },
                                         user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_multiselector", opciones()), Value("FC"));
}

// The typed text has no accent and still finds "Nota de crédito". That leaves row 2 of the full
// list as the first remaining row, so accepting returns "NC".
TEST_F(Multiselector, SearchingACommentReturnsTheOptionOfTheFirstRemainingRow) {
  user::when_opens("ws_multiselector", {user::type("sle_buscar", "credito"), user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_multiselector", opciones()), Value("NC"));
}

// Marking row 3 puts "ND" into the result, and Escape must still replace it. The sentinel is the
// text "(NULL)", not a null Value.
TEST_F(Multiselector, LeavingReturnsNullSentinelEvenAfterARowWasMarked) {
  user::when_opens("ws_multiselector", {[](Window& w) {
                     chooser(w).wf_marcar_fila(3);
                     user::press_key(*w.control("sle_buscar"), vk::Escape);
                   }});
  EXPECT_EQ(llamador->abrir("ws_multiselector", opciones()), Value("(NULL)"));
}

// A default str_opciones gives no rows, so nothing is marked. Accepting then returns "", which a
// caller can tell from the "(NULL)" of leaving.
TEST_F(Multiselector, AnEmptyListReturnsTheInitialValue) {
  str_opciones s;
  user::when_opens("ws_multiselector", {[](Window& w) { EXPECT_EQ(chooser(w).dw_1->RowCount(), 0); },
                                         user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_multiselector", s), Value(""));
}

// Only a first row between 1 and the row count is made current; the open still puts
// row 1's option into the result.
TEST_F(Multiselector, OnlyAValidFirstRowIsMadeCurrent) {
  // Opens the window with the given first row and reports which row was current while it was open.
  // The -1 remains if the step never ran.
  auto current_row = [&](Value fila) {
    str_opciones s = opciones();
    s.fila_inicial = fila;
    int64_t row = -1;
    user::when_opens("ws_multiselector", {[&](Window& w) {
                       row = chooser(w).dw_1->GetRow();
                       EXPECT_EQ(chooser(w).is_retorno, Value("FC"));
                     }});
    llamador->abrir("ws_multiselector", s);
    return row;
  };
  // A null first row selects nothing, so this is the row the open leaves current by itself. The
  // rejected values are compared with it rather than with a fixed number.
  int64_t untouched = current_row(Value::null(ValueType::Long));
  EXPECT_EQ(current_row(Value(3)), 3);
  EXPECT_EQ(current_row(Value(2)), 2);
  // With three options, 0 and -1 lie below the range and 4 lies just above it.
  for (int fila : {0, -1, 4}) EXPECT_EQ(current_row(Value(fila)), untouched) << fila;
}

// Marking changes neither the current nor the selected row, so Down marks the same
// neighbour each time.
TEST_F(Multiselector, DownTwiceMarksTheSameRowTwice) {
  struct Case {
    int modo;
    const char* marked;
  };
  // Mode 1 marks row 1, modes 2 and 3 mark row 2. If marking moved the current or selected row,
  // the second Down would go one row further and the check inside the loop would fail.
  for (Case c : {Case{1, "FC"}, Case{2, "NC"}, Case{3, "NC"}}) {
    user::when_opens("ws_multiselector", {[&](Window& w) {
                       chooser(w).ii_modo_seleccion = c.modo;
                       for (int i = 0; i < 2; ++i) {
                         user::press_key(*w.control("sle_buscar"), vk::DownArrow);
                         EXPECT_EQ(chooser(w).is_retorno, Value(c.marked)) << c.modo;
                       }
                     },
                                           user::trigger("ue_seleccionar")});
    EXPECT_EQ(llamador->abrir("ws_multiselector", opciones()), Value(c.marked)) << c.modo;
  }
}

}  // namespace
}  // namespace tq5::selection::testing
