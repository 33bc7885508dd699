// What the interpreter's files share (interpreter.cpp, context.cpp, driving.cpp,
// observing.cpp): how the transcript shows values and boxes, and how a command finds
// the controls it acts on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/services.h"
#include "common/value.h"
#include "common/window.h"
#include "host/tq5/script.h"

namespace tq5::cmd {

// A bare `null` stands for the null text; anything else (a quoted "null" too) is text.
Value value_of(const Arg& a);

// How the transcript shows a text value: quoted, or null.
std::string shown(const Value& v);

// The text on one line: each line break as \n, carriage returns dropped.
std::string one_line(std::string_view s);

// How the transcript shows a message box: "[box] TITLE: TEXT -> ANSWER".
std::string box_line(const script::MessageBoxRecord& r);

bool iequal(std::string_view a, std::string_view b);

// Depth-first over a window's controls (tab pages and user objects included).
template <class T>
T* first_control(const std::vector<Control*>& controls) {
  for (Control* c : controls) {
    if (T* t = dynamic_cast<T*>(c)) return t;
    if (T* t = first_control<T>(c->controls())) return t;
  }
  return nullptr;
}

// The focused control when it is on `w`; nullptr otherwise.
Control* focused_in(Window& w);

// A control by name, or by a path of names ("tab_1.tabpage_2.dw_x") each found
// within the one before it; nullptr when there is none.
Control* find_control(Window& w, std::string_view path);

// A key press on a control or window; Alt is held for its time (no key flag carries it).
void press(PowerObject& target, const KeySpec& k);

// Stops the command at `line` when `row` is past the DataWindow's last row.
void require_row(int line, const DataWindow& dw, int64_t row, const std::string& label);

}  // namespace tq5::cmd
