/*
 * Tests gf_pregunta and gf_pregunta3, which ask through the message-box service and so take
 * scripted answers. Each call is checked from up to three sides: the number returned, the
 * QuestionRecord kept by the host and the box that the service saw. An answer has to be scripted
 * before the question is asked.
 */
#include "host/windows/test_support.h"

namespace tq5 {
namespace {

using testing_host::HostTest;

class Questions : public HostTest {};

TEST_F(Questions, AnsweredByScriptAndRecordedWithCaptions) {
  // The scripted 2 differs from the default 1 below, so the test can tell a real answer from the
  // default.
  user::answer_message_box(2);
  EXPECT_EQ(gf_pregunta(Value("¿Desea eliminar el documento?"), Value("Si"), Value("No"), Value(1)), 2);
  ASSERT_EQ(host_questions().size(), 1u);
  const QuestionRecord& q = host_questions()[0];
  EXPECT_EQ(q.text, "¿Desea eliminar el documento?");
  EXPECT_EQ(q.captions, (std::vector<std::string>{"Si", "No"}));
  EXPECT_EQ(q.default_button, 1);
  EXPECT_EQ(q.answer, 2);
  const auto& box = script::message_boxes().back();
  EXPECT_EQ(box.title, kTituloPregunta);
  EXPECT_EQ(box.buttons, Buttons::YesNo);
  EXPECT_EQ(box.icon, Icon::Question);
  EXPECT_EQ(host_calls().back().function, "gf_pregunta");
}

TEST_F(Questions, UnscriptedTakesTheDefaultAndThreeButtonsReachThree) {
  EXPECT_EQ(gf_pregunta(Value("t"), Value("Ingresarlo"), Value("Cancelar"), Value(2)), 2);
  script::answer_message_box_when_title(std::string(kTituloPregunta), 3);
  EXPECT_EQ(gf_pregunta3(Value::null(ValueType::String), Value("A"), Value("B"), Value("C"), Value(1)), 3);
  EXPECT_EQ(host_questions()[1].text, "");
  EXPECT_EQ(host_questions()[1].captions.size(), 3u);
  EXPECT_EQ(script::message_boxes().back().buttons, Buttons::YesNoCancel);
}

// Closed without a choice: the two-button question answers its default, the
// three-button one none of its buttons.
TEST_F(Questions, AClosedQuestionAnswersItsDefaultOrNoneOfThree) {
  script::answer_message_box_when_title(std::string(kTituloPregunta), kBoxClosed);
  EXPECT_EQ(gf_pregunta(Value("t"), Value("Si"), Value("No"), Value(2)), 2);
  EXPECT_EQ(gf_pregunta(Value("t"), Value("DTE:FACT"), Value("DTE:FCAM"), Value(1)), 1);
  // The default is 3, yet closing gives 0: the three-button question does not fall back to its
  // default.
  EXPECT_EQ(gf_pregunta3(Value("t"), Value("Bienes"), Value("Servicios"), Value("Combustibles"), Value(3)), 0);
  EXPECT_EQ(host_questions().back().answer, 0);
  EXPECT_TRUE(script::message_boxes().back().closed);
}

TEST_F(Questions, ForcedResultSkipsTheBox) {
  // The override takes the place of the function's body, so no box is shown and the 1 wins over
  // the default 2.
  override_host_function("gf_pregunta", [](std::vector<Value>&) { return Value(1); });
  EXPECT_EQ(gf_pregunta(Value("t"), Value("Si"), Value("No"), Value(2)), 1);
  EXPECT_TRUE(script::message_boxes().empty());
}

}  // namespace
}  // namespace tq5
