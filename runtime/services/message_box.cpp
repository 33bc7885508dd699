// Message boxes: answered by title rules, then by the queue, then by the default.
#include <deque>
#include <optional>

#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

// One scripted answer, chosen by a predicate over the box; title rules are stored in this form
// too.
struct Rule {
  std::function<bool(const script::MessageBoxRecord&)> match;
  int button;
  int times;  // < 0: unlimited
};

// Holds what scripts supply (rules, queue, hook) and what show_box() logs for them (record).
struct MessageBoxState {
  std::vector<Rule> rules;
  std::deque<int> queue;
  std::vector<script::MessageBoxRecord> record;
  std::function<void(const script::MessageBoxRecord&)> hook;
};

MessageBoxState g_boxes;

// The first matching rule in order of adding wins; the queue gives up an answer only when none
// matches. An empty result leaves the choice to show_box().
std::optional<int> scripted_answer(const script::MessageBoxRecord& box) {
  for (auto it = g_boxes.rules.begin(); it != g_boxes.rules.end(); ++it) {
    if (!it->match(box)) continue;
    // Read before the erase below, which may destroy the rule.
    int button = it->button;
    if (it->times > 0 && --it->times == 0) g_boxes.rules.erase(it);
    return button;
  }
  if (!g_boxes.queue.empty()) {
    int button = g_boxes.queue.front();
    g_boxes.queue.pop_front();
    return button;
  }
  return std::nullopt;
}

}  // namespace

// Buttons are numbered from 1, so this is also the highest valid default button for the set.
int button_count(Buttons b) {
  switch (b) {
    case Buttons::OK:
      return 1;
    case Buttons::OKCancel:
    case Buttons::YesNo:
    case Buttons::RetryCancel:
      return 2;
    case Buttons::YesNoCancel:
    case Buttons::AbortRetryIgnore:
      return 3;
  }
  return 1;
}

namespace {

// What closing a box without a button answers: its Cancel button, OK for a box of OK
// alone; nullopt for a box that has no close box.
std::optional<int> closing_answer(Buttons b) {
  // The answers are button positions: Cancel is second in OKCancel and RetryCancel but third in
  // YesNoCancel.
  switch (b) {
    case Buttons::OK:
      return 1;
    case Buttons::OKCancel:
    case Buttons::RetryCancel:
      return 2;
    case Buttons::YesNoCancel:
      return 3;
    case Buttons::YesNo:
    case Buttons::AbortRetryIgnore:
      return std::nullopt;
  }
  return std::nullopt;
}

// `closable`: a question window that any box closes (kBoxClosed is its answer).
int show_box(std::string_view title, std::string_view text, Icon icon, Buttons buttons, int default_button,
             bool closable) {
  script::MessageBoxRecord box;
  box.title = title;
  box.text = text;
  box.icon = icon;
  box.buttons = buttons;
  // A default outside the set falls back to the first button: 3 is kept for YesNoCancel but
  // becomes 1 for YesNo.
  box.default_button = (default_button >= 1 && default_button <= button_count(buttons)) ? default_button : 1;
  // Rules see the box with title, text, icon, buttons and corrected default filled in, but with no
  // answer yet.
  if (auto answer = scripted_answer(box)) {
    box.answer = *answer;
    box.scripted = true;
  } else {
    box.answer = box.default_button;
  }
  // Turns a scripted close into what the caller would get. YesNoCancel yields 3; YesNo has no
  // close box, so closed stays false and the default button is returned. A closable question
  // returns kBoxClosed itself for any set of buttons.
  if (box.scripted && box.answer == kBoxClosed) {
    const std::optional<int> cancel = closable ? std::optional<int>(kBoxClosed) : closing_answer(buttons);
    box.closed = cancel.has_value();
    box.answer = cancel.value_or(box.default_button);
  }
  // Stored after the answer is final, and before the hook, so the hook can find the box in
  // message_boxes(). The hook and the return value use the local copy, which does not depend on
  // the record staying unchanged.
  g_boxes.record.push_back(box);
  if (g_boxes.hook) g_boxes.hook(box);
  return box.answer;
}

}  // namespace

int MessageBox(std::string_view title, std::string_view text, Icon icon, Buttons buttons,
               int default_button) {
  return show_box(title, text, icon, buttons, default_button, false);
}

// Differs from MessageBox() only when a script closes the box: the caller then receives kBoxClosed
// and not a button number.
int QuestionBox(std::string_view title, std::string_view text, Icon icon, Buttons buttons, int default_button) {
  return show_box(title, text, icon, buttons, default_button, true);
}

int MessageBox(std::string_view title, int64_t number, Icon icon, Buttons buttons, int default_button) {
  return MessageBox(title, std::to_string(number), icon, buttons, default_button);
}

namespace services_detail {
// Removes the hook too, so scripts must install it again after a reset.
void reset_message_boxes() { g_boxes = MessageBoxState{}; }
}  // namespace services_detail

namespace script {

void answer_message_box(int button) { g_boxes.queue.push_back(button); }

// Compares the full title, case included; the title is moved into the predicate, which lives as
// long as the rule.
void answer_message_box_when_title(std::string title, int button, int times) {
  answer_message_box_when([title = std::move(title)](const MessageBoxRecord& b) { return b.title == title; },
                          button, times);
}

void answer_message_box_when(std::function<bool(const MessageBoxRecord&)> match, int button, int times) {
  // An empty predicate would throw when called from scripted_answer(), and a stored count of zero
  // would act as unlimited, so neither is added.
  if (times == 0 || !match) return;
  g_boxes.rules.push_back({std::move(match), button, times});
}

// A live reference that grows with each box and is emptied by take_message_boxes().
const std::vector<MessageBoxRecord>& message_boxes() { return g_boxes.record; }

// Swaps the record out, so the next call returns only boxes shown since; rules and queued answers
// remain.
std::vector<MessageBoxRecord> take_message_boxes() {
  std::vector<MessageBoxRecord> out;
  out.swap(g_boxes.record);
  return out;
}

size_t queued_message_box_answers() { return g_boxes.queue.size(); }

void on_message_box(std::function<void(const MessageBoxRecord&)> hook) { g_boxes.hook = std::move(hook); }

}  // namespace script
}  // namespace tq5
