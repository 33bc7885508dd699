/*
 * Tests the modal question window through its real controls: clicks, the Enter key and closing
 * without a choice. Each test queues the user's actions, opens the window with a
 * str_pregunta_botones and reads the answer from Message().StringParm after the modal call
 * returns. The answer is the button number as text.
 */
#include "host/windows/host_windows.h"
#include "host/windows/test_support.h"

namespace tq5 {
namespace {

using testing_host::HostTest;

str_pregunta_botones anular() {
  str_pregunta_botones s;
  s.texto = Value("ANULACIÓN\n¿Desea anular el documento?");
  s.boton1 = Value("SI anular");
  s.boton2 = Value("NO anular");
  // The empty caption hides cb_3, leaving two buttons on offer. The default below is 2 rather than
  // 1, the value used for a null default, so a test can tell the two apart.
  s.boton3 = Value("");
  s.boton_defecto = Value(2);
  return s;
}

class QuestionWindow : public HostTest {};

TEST_F(QuestionWindow, AnswersTheChosenButtonNumber) {
  struct Case {
    std::vector<user::Action> actions;
    Value answer;
  };
  std::vector<Case> cases{
      {{user::click("cb_1")}, Value("1")},
      {{user::click("cb_2")}, Value("2")},
      {{[](Window& w) { w.user_key(vk::Enter, 0); }}, Value("2")},  // Enter: field 10
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    user::when_opens(std::string(kVentanaPregunta), cases[i].actions);
    OpenWithParm(kVentanaPregunta, anular());
    EXPECT_EQ(Message().StringParm, cases[i].answer) << i;
    EXPECT_TRUE(opened_windows().back().modal);
  }
}

TEST_F(QuestionWindow, ShowsTheQuestionAndHidesAButtonWithoutCaption) {
  bool checked = false;
  user::when_opens(std::string(kVentanaPregunta), {[&](Window& w) {
                     auto& q = dynamic_cast<w_pregunta_botones&>(w);
                     EXPECT_EQ(q.st_texto->Text(), "ANULACIÓN\n¿Desea anular el documento?");
                     EXPECT_EQ(q.cb[0]->Text(), "SI anular");
                     EXPECT_FALSE(q.cb[2]->Visible());
                     // Button 3 is hidden, so the answer is refused and the window must stay open
                     // for the click on cb_1 that follows.
                     EXPECT_EQ(q.wf_responder(3), -1);
                     EXPECT_FALSE(q.is_closed());
                     checked = true;
                   },
                                                   user::click("cb_1")});
  OpenWithParm(kVentanaPregunta, anular());
  EXPECT_TRUE(checked);
  EXPECT_EQ(Message().StringParm, Value("1"));
}

// Its close box, or closing it from outside: the default button answers, unless that
// button is not offered.
TEST_F(QuestionWindow, ClosedWithoutAChoiceAnswersTheDefaultButton) {
  struct Case {
    int default_button;
    Value answer;
  };
  // The third case makes the hidden button the default: close() finds nothing it may answer and
  // leaves "".
  for (const Case& c : {Case{2, Value("2")}, Case{1, Value("1")}, Case{3, Value("")}}) {
    str_pregunta_botones q = anular();
    q.boton_defecto = Value(c.default_button);
    user::when_opens(std::string(kVentanaPregunta), {user::close_from_outside()});
    OpenWithParm(kVentanaPregunta, q);
    EXPECT_EQ(Message().StringParm, c.answer) << c.default_button;
    OpenWithParm(kVentanaPregunta, q);  // nothing scripted: closed from outside when idle
    EXPECT_TRUE(opened_windows().back().closed_when_idle);
    EXPECT_EQ(Message().StringParm, c.answer) << c.default_button;
  }
}

}  // namespace
}  // namespace tq5
