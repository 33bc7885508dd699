// ws_fecha: title and start date from "title;date", the chosen date or "".
#include "tq5ws01/selection/ws_fecha.h"

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

using Fecha = SelectionTest;

// The calendar is looked up by its base type, which is enough for the scripted choices and checks.
uo_calendario& calendar(Window& w) { return *w.control<uo_calendario>("uo_1"); }

TEST_F(Fecha, TitleAndStartDateComeFromTheParameter) {
  struct Case {
    const char* parametro;
    const char* titulo;
    DateValue inicio;
  };
  // A text that is not a date gives 1900-01-01, which is also what "01/02/2024;x" becomes, since
  // it is converted whole.
  const Case cases[] = {
      {"Fecha de pago;15/03/2024", "Fecha de pago", {2024, 3, 15}},
      {";05/01/2024", "", {2024, 1, 5}},
      {"T;no es fecha", "T", {1900, 1, 1}},
      {"T;01/02/2024;x", "T", {1900, 1, 1}},  // only the first ";" separates
      {"15/03/2024", "", {2024, 3, 15}},      // without ";" the whole text is the date
  };
  // The first action checks the window while it is open and the second closes it, so each case
  // ends before the next opens.
  for (const Case& c : cases) {
    user::when_opens("ws_fecha", {[&](Window& w) {
                       EXPECT_EQ(w.Title(), c.titulo) << c.parametro;
                       EXPECT_EQ(calendar(w).of_fecha(), c.inicio) << c.parametro;
                       // RGB(190, 0, 0) is 190 because red is the lowest byte.
                       EXPECT_EQ(calendar(w).color(), 190);
                       EXPECT_TRUE(calendar(w).preparado());
                       EXPECT_TRUE(calendar(w).has_focus());
                     },
                                  user::close_plain()});
    llamador->abrir("ws_fecha", c.parametro);
  }
}

TEST_F(Fecha, ChoosingReturnsTheDateAsDdMmYyyyAndCancellingReturnsEmpty) {
  user::when_opens("ws_fecha", {[](Window& w) { calendar(w).user_choose({2024, 3, 20}); }});
  EXPECT_EQ(llamador->abrir("ws_fecha", "Fecha;15/03/2024"), Value("20/03/2024"));
  // A one-digit day and month must come back padded: 5 January is "05/01/2024".
  user::when_opens("ws_fecha", {[](Window& w) { calendar(w).user_choose({2024, 1, 5}); }});
  EXPECT_EQ(llamador->abrir("ws_fecha", "Fecha;15/03/2024"), Value("05/01/2024"));
  // The start date 15/03/2024 must not leak into the result of a cancel.
  user::when_opens("ws_fecha", {[](Window& w) { calendar(w).user_cancel(); }});
  EXPECT_EQ(llamador->abrir("ws_fecha", "Fecha;15/03/2024"), Value(""));
}

}  // namespace
}  // namespace tq5::selection::testing
