// w_a_korvanepc_toolbars: the frame's and the application's settings shown on opening,
// each click written at once, the caption that carries the visibility, and a dialog
// opened without the frame.
#include "tq5win02/utility/w_a_korvanepc_toolbars.h"

#include <string>
#include <vector>

#include "common/datawindow_control.h"
#include "tq5win02/utility/utility_test_support.h"

namespace tq5::utility::testing {
namespace {

using Barra = UtilityTest;

// Opens the dialog by class name and then looks it up by that name, so the result is null when no
// such window is open afterwards. Tests that need the dialog check the pointer or use it directly.
w_a_korvanepc_toolbars* abrir(PowerObject& parametro) {
  OpenWithParm("w_a_korvanepc_toolbars", parametro);
  return dynamic_cast<w_a_korvanepc_toolbars*>(find_window("w_a_korvanepc_toolbars"));
}

// The names of the checked alignment buttons.
std::vector<std::string> marcados(const w_a_korvanepc_toolbars& w) {
  std::vector<std::string> out;
  // The casts give the list one element type, since the button class derives from RadioButton.
  // Names come out in this order (floating, bottom, right, top, left), not in the order of the
  // alignment numbers.
  for (RadioButton* rb : {static_cast<RadioButton*>(w.rb_floating), static_cast<RadioButton*>(w.rb_bottom),
                          static_cast<RadioButton*>(w.rb_right), static_cast<RadioButton*>(w.rb_top),
                          static_cast<RadioButton*>(w.rb_left)})
    if (rb->Checked()) out.push_back(rb->name());
  return out;
}

TEST_F(Barra, TheControlsComeInTheirOrder) {
  std::vector<std::string> nombres;
  for (Control* c : abrir(open_frame())->controls()) nombres.push_back(c->name());
  // Comparing whole vectors checks number, names and order together, so a control added, dropped
  // or moved in the dialog has to be changed here too.
  EXPECT_EQ(nombres, (std::vector<std::string>{"rb_floating", "rb_bottom", "rb_right", "rb_top", "rb_left", "cb_done",
                                               "cb_visible", "cbx_showtips", "cbx_showtext", "gb_options"}));
}

TEST_F(Barra, OpeningChecksTheButtonOfTheFramesAlignment) {
  struct Caso {
    Value alineacion;
    std::vector<std::string> marcado;
  };
  // Alignments 0 to 4 have one button each. For 7, -1 and null the expected list is empty: a value
  // without a button leaves all five unchecked instead of falling back on one of them.
  const Caso casos[] = {
      {Value(0), {"rb_left"}},  {Value(1), {"rb_top"}},      {Value(2), {"rb_right"}},
      {Value(3), {"rb_bottom"}}, {Value(4), {"rb_floating"}}, {Value(7), {}},
      {Value(-1), {}},           {Value::null(ValueType::Long), {}},
  };
  for (const Caso& c : casos) {
    w_marco& marco = open_frame();
    marco.ToolbarAlignment(c.alineacion);
    w_a_korvanepc_toolbars* w = abrir(marco);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(marcados(*w), c.marcado) << c.alineacion.to_display();
    EXPECT_EQ(marco.ToolbarAlignment(), c.alineacion);  // opening writes nothing
    // The dialog is closed and pending work run before the next case, because abrir finds the
    // window by name and must not come upon the one from the previous round.
    Close(*w);
    run_until_idle();
  }
}

TEST_F(Barra, OpeningShowsTheVisibilityAsTheCaptionAndTheApplicationFlags) {
  struct Caso {
    Value visible, texto, ayudas;
    const char* leyenda;
    bool con_texto, con_ayudas;
  };
  const Value nulo = Value::null(ValueType::Boolean);
  // The first two rows give text and tips opposite values, so a dialog that swapped the two flags
  // would fail. The last row shows that null counts as false: a null visibility gives "&Mostrar",
  // and null flags leave both boxes unchecked.
  const Caso casos[] = {
      {Value(true), Value(true), Value(false), "&Esconder", true, false},
      {Value(false), Value(false), Value(true), "&Mostrar", false, true},
      {nulo, nulo, nulo, "&Mostrar", false, false},
  };
  for (const Caso& c : casos) {
    w_marco& marco = open_frame();
    // All three settings are written before the dialog opens, since it takes the caption and both
    // boxes from them at that moment.
    marco.ToolbarVisible(c.visible);
    GetApplication().ToolbarText = c.texto;
    GetApplication().ToolbarTips = c.ayudas;
    w_a_korvanepc_toolbars* w = abrir(marco);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cb_visible->Text(), c.leyenda);
    EXPECT_EQ(w->cbx_showtext->Checked(), c.con_texto) << c.leyenda;
    EXPECT_EQ(w->cbx_showtips->Checked(), c.con_ayudas) << c.leyenda;
    Close(*w);
    run_until_idle();
  }
}

TEST_F(Barra, EachAlignmentButtonWritesItsAlignmentAtOnce) {
  w_marco& marco = open_frame();
  marco.ToolbarAlignment(Value(1));
  w_a_korvanepc_toolbars& w = *abrir(marco);
  // The frame starts at 1, so the top button is already checked on opening and is reached again
  // only after the other four. Its second entry clicks a button that is checked at that point: the
  // frame goes from 9 back to 1, so the repeated click must write as well.
  const std::pair<RadioButton*, int> botones[] = {
      {w.rb_floating, 4}, {w.rb_bottom, 3}, {w.rb_right, 2}, {w.rb_left, 0}, {w.rb_top, 1}, {w.rb_top, 1}};
  for (const auto& [boton, alineacion] : botones) {
    marco.ToolbarAlignment(Value(9));  // the click writes without comparing
    user::click(*boton);
    EXPECT_EQ(marco.ToolbarAlignment(), Value(alineacion)) << boton->name();
    // One name in the list also proves that the button checked before has been released.
    EXPECT_EQ(marcados(w), std::vector<std::string>{boton->name()});
  }
  EXPECT_EQ(marco.ToolbarVisible(), Value(true));  // the alignment alone
}

// The caption is the state: the frame's visibility is not read.
TEST_F(Barra, TheVisibilityButtonTogglesByItsCaption) {
  w_marco& marco = open_frame();
  marco.ToolbarVisible(Value(true));
  w_a_korvanepc_toolbars& w = *abrir(marco);
  // The dialog opened with "&Esconder", so this click hides the toolbar and turns the caption to
  // "&Mostrar"; the next click does the reverse.
  user::click(*w.cb_visible);
  EXPECT_EQ(marco.ToolbarVisible(), Value(false));
  EXPECT_EQ(w.cb_visible->Text(), "&Mostrar");
  user::click(*w.cb_visible);
  EXPECT_EQ(marco.ToolbarVisible(), Value(true));
  EXPECT_EQ(w.cb_visible->Text(), "&Esconder");
  marco.ToolbarVisible(Value(false));  // hidden elsewhere
  // The caption still reads "&Esconder" here, so the click writes false over false and only the
  // caption changes. It takes one more click to show the toolbar again.
  user::click(*w.cb_visible);
  EXPECT_EQ(marco.ToolbarVisible(), Value(false));
  EXPECT_EQ(w.cb_visible->Text(), "&Mostrar");
  user::click(*w.cb_visible);
  EXPECT_EQ(marco.ToolbarVisible(), Value(true));
}

TEST_F(Barra, TheCheckBoxesWriteTheApplicationFlagsAtOnceAndChangesOutliveTheDialog) {
  w_marco& marco = open_frame();
  w_a_korvanepc_toolbars* w = abrir(marco);
  user::click(*w->cbx_showtips);
  // The tips flag was on before the click. The text flag is checked next to it to show that each
  // box writes its own flag and leaves the other alone.
  EXPECT_EQ(GetApplication().ToolbarTips, Value(false));
  EXPECT_EQ(GetApplication().ToolbarText, Value(true));
  user::click(*w->cbx_showtext);
  EXPECT_EQ(GetApplication().ToolbarText, Value(false));
  // The second click turns the text flag on again, so the flags end up different (tips off, text
  // on) and the reopened dialog has to show each one correctly.
  user::click(*w->cbx_showtext);
  EXPECT_EQ(GetApplication().ToolbarText, Value(true));
  user::click(*w->rb_left);
  user::click(*w->cb_visible);
  user::click(*w->cb_done);
  run_until_idle();
  EXPECT_EQ(find_window("w_a_korvanepc_toolbars"), nullptr);
  EXPECT_EQ(marco.ToolbarAlignment(), Value(0));
  EXPECT_EQ(marco.ToolbarVisible(), Value(false));
  EXPECT_EQ(GetApplication().ToolbarTips, Value(false));
  // The first dialog is gone, so the pointer is taken afresh. The new dialog can know the earlier
  // clicks only through the frame and the application object, which is where they were written.
  w = abrir(marco);
  EXPECT_EQ(marcados(*w), std::vector<std::string>{"rb_left"});
  EXPECT_EQ(w->cb_visible->Text(), "&Mostrar");
  EXPECT_FALSE(w->cbx_showtips->Checked());
  EXPECT_TRUE(w->cbx_showtext->Checked());
}

TEST_F(Barra, WithoutTheFrameTheDialogClosesAtOnce) {
  w_marco& marco = open_frame();
  // The null parameter is set by hand and followed by a plain Open, because abrir and OpenWithParm
  // are given an object here and cannot express "none".
  Message().PowerObjectParm = ObjectParm::null();
  Open("w_a_korvanepc_toolbars");
  run_until_idle();
  EXPECT_EQ(find_window("w_a_korvanepc_toolbars"), nullptr);
  // The second case passes a live object of the wrong class: a data store is not the frame window,
  // so the dialog must close just as it does for null.
  DataStoreRef ds = CreateDataStore();
  OpenWithParm("w_a_korvanepc_toolbars", *ds);
  run_until_idle();
  EXPECT_EQ(find_window("w_a_korvanepc_toolbars"), nullptr);
  Destroy(ds);
  EXPECT_EQ(marco.ToolbarAlignment(), Value(1));
  EXPECT_EQ(marco.ToolbarVisible(), Value(true));
}

}  // namespace
}  // namespace tq5::utility::testing
