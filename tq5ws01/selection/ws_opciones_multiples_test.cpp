// ws_opciones_multiples: "title;option;..." to a titled list; the position returned.
#include "tq5ws01/selection/ws_opciones_multiples.h"

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

using OpcionesMultiples = SelectionTest;

// Each case gives the parameter, the title, the rows left and the result of accepting at once.
// Blank items in the middle stay as options, and a blank last one is dropped. Without options the
// result is "", not "0" or "1".
TEST_F(OpcionesMultiples, BuildsTheTitleAndTheOptionsFromTheText) {
  struct Case {
    Value parametro;
    const char* titulo;
    std::vector<std::string> opciones;
    const char* aceptar;  // accepting at once
  };
  // After "T;" the 254 characters and their ";" fill the 255 that are read, so the separator
  // survives and "b" is cut off.
  const std::string largo = std::string(254, 'x');
  const std::vector<Case> cases = {
      {Value("Título;uno;dos;tres"), "Título", {"uno", "dos", "tres"}, "1"},
      {Value("T;a;"), "T", {"a"}, "1"},
      {Value("T;;b"), "T", {"", "b"}, "1"},
      {Value("T; a ;  "), "T", {" a "}, "1"},
      {Value("T;  ;b"), "T", {"  ", "b"}, "1"},
      {Value("T;" + largo + ";b"), "T", {largo}, "1"},  // "b" lies beyond the 255th character
      {Value("Titulo"), "Titulo", {}, ""},
      {Value("Titulo;"), "Titulo", {}, ""},
      {Value(""), "", {}, ""},
      {Value::null(ValueType::String), "", {}, ""},
  };
  for (const Case& c : cases) {
    std::string shown = c.parametro.is_null() ? "<null>" : c.parametro.as_string();
    user::when_opens("ws_opciones_multiples", {[&](Window& w) {
                       EXPECT_EQ(w.Title(), c.titulo) << shown;
                       EXPECT_EQ(column_texts(*w.control<DataWindow>("dw_1"), "texto"), c.opciones) << shown;
                       // The window registers no search column, so typing must leave the row count
                       // as it was.
                       user::type_text(*w.control<SingleLineEdit>("sle_buscar"), "zz");  // never narrows
                       EXPECT_EQ(w.control<DataWindow>("dw_1")->RowCount(), static_cast<int64_t>(c.opciones.size()));
                     },
                                               user::trigger("ue_seleccionar")});
    EXPECT_EQ(llamador->abrir("ws_opciones_multiples", c.parametro), Value(c.aceptar)) << shown;
  }
}

// The position counts from the first option, not from the title: in "T;a;b;c" row 2 is "b" and
// returns "2".
TEST_F(OpcionesMultiples, ChoosingARowReturnsItsPosition) {
  for (int row : {2, 3}) {
    user::when_opens("ws_opciones_multiples", {user::double_click("dw_1", row, "texto")});
    EXPECT_EQ(llamador->abrir("ws_opciones_multiples", "T;a;b;c"), Value(std::to_string(row)));
  }
}

}  // namespace
}  // namespace tq5::selection::testing
