// Controls: the objects a window's create makes and lists in creation order.
//
// Nothing is drawn; every property change is reported to the object observer
// (common/object.h), the seam a drawing front end would attach to. A DataWindow
// control is a Control combined with the DataWindow engine; it declares its own
// events (itemchanged, clicked(xpos, ypos, row, dwo), ...) in its own table.
//
// User actions (a click, a key, typing) reach a control through its user_* members,
// which the scripted user calls; code setting a property raises no event.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/object.h"

namespace tq5 {

class Window;

class Control : public PowerObject {
  TQ5_CLASS(Control, PowerObject)

 public:
  // --- events
  virtual void constructor() {}
  virtual void destructor() {}
  virtual void getfocus() {}
  virtual void losefocus() {}

  // A control's class name is its own name ("dw_1"), as the runtime gives it.
  std::string ClassName() const override;

  // --- common properties
  bool Visible() const { return visible_; }
  void Visible(bool v);
  bool Enabled() const { return enabled_; }
  void Enabled(bool v);
  int X() const { return x_; }
  void X(int v);
  int Y() const { return y_; }
  void Y(int v);
  int Width() const { return width_; }
  void Width(int v);
  int Height() const { return height_; }
  void Height(int v);
  // Caption or content text, for the kinds that show one.
  const std::string& Text() const { return text_; }
  void Text(std::string t);
  int TabOrder() const { return tab_order_; }
  void TabOrder(int v) { tab_order_ = v; }

  // Gives this control the focus: raises losefocus on the control that had it (when
  // that one is in the same window: a control of another window keeps its state, its
  // pending edit too), then getfocus on this one, before it returns. Returns 1; -1
  // when it is not visible or not enabled.
  int SetFocus();
  bool has_focus() const;

  // Creates a child control (tab pages, user objects and tab pages hold controls).
  template <class T, class... A>
  T& add_control(std::string name, A&&... a) {
    return add<T>(std::move(name), std::forward<A>(a)...);
  }
  std::vector<Control*> controls() const;

  // --- user actions (scripted user)
  // A click: the kind's own behaviour, then `clicked` where it has one.
  virtual void user_click() {}
  virtual void user_double_click() {}
  // A key pressed while the control has the focus: raises the kind's key event and
  // applies its default processing when the result is 0. Returns the result.
  virtual int user_key(int key, int keyflags) { return 0; }

 private:
  bool visible_ = true;
  bool enabled_ = true;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int tab_order_ = 0;
  std::string text_;
};

// The focused control, or nullptr.
Control* GetFocus();

// Base of the kinds whose only user event is a click.
class ClickControl : public Control {
  TQ5_CLASS(ClickControl, Control)

 public:
  virtual int clicked() { return 0; }
  virtual int doubleclicked() { return 0; }
  void user_click() override;
  void user_double_click() override;
};

class StaticText : public ClickControl {
  TQ5_CLASS(StaticText, ClickControl)

 public:
  long TextColor() const { return text_color_; }
  void TextColor(long c);
  long BackColor() const { return back_color_; }
  void BackColor(long c);

 private:
  long text_color_ = 0;
  long back_color_ = 0;
};

class CommandButton : public ClickControl {
  TQ5_CLASS(CommandButton, ClickControl)
};

class PictureButton : public ClickControl {
  TQ5_CLASS(PictureButton, ClickControl)

 public:
  const std::string& PictureName() const { return picture_; }
  void PictureName(std::string p);
  const std::string& DisabledName() const { return disabled_; }
  void DisabledName(std::string p);

 private:
  std::string picture_;
  std::string disabled_;
};

// A click checks the button (and, with Automatic, unchecks the other radio buttons
// of its group) before `clicked` runs. A group is the radio buttons of one container
// that lie in the same group box (the smallest whose rectangle holds them), or in none.
class RadioButton : public ClickControl {
  TQ5_CLASS(RadioButton, ClickControl)

 public:
  bool Checked() const { return checked_; }
  void Checked(bool c);
  bool Automatic() const { return automatic_; }
  void Automatic(bool a) { automatic_ = a; }
  void user_click() override;

 private:
  bool checked_ = false;
  bool automatic_ = true;
};

// A click toggles Checked before `clicked` runs.
class CheckBox : public ClickControl {
  TQ5_CLASS(CheckBox, ClickControl)

 public:
  bool Checked() const { return checked_; }
  void Checked(bool c);
  void user_click() override;

 private:
  bool checked_ = false;
};

class GroupBox : public Control {
  TQ5_CLASS(GroupBox, Control)
};

// Events: `change` at every keystroke that changes the text (the whole text in
// Text()); `key`(key, keyflags) → 1 handled (0 lets Backspace erase the last
// character); `keyup`(key, keyflags), a second key event, raised only by a key release
// (never for the same press as `key`).
class SingleLineEdit : public Control {
  TQ5_CLASS(SingleLineEdit, Control)

 public:
  virtual void change() {}
  virtual int key(int key, int keyflags) { return 0; }
  virtual int keyup(int key, int keyflags) { return 0; }
  virtual void modified() {}

  int user_key(int key, int keyflags) override;
  // One typed character (UTF-8): appends it and raises `change`.
  void user_type(std::string_view character);
  // Erases the last character and raises `change`; nothing when empty.
  void user_backspace();
  // Selects the whole text and deletes it: "" and one `change`; nothing when empty.
  void user_clear();
  int user_key_up(int key, int keyflags);
};

class TabPage;

// Pages are listed in page-list order (index 1..n); by default the order of creation.
//
// create and destroy (of tabs and of tab pages alike): a window's code may raise them
// itself (a descendant's tab create making its own pages, running Super::create() in
// the middle, then setting the page list). Whatever its code left unraised the
// runtime raises: create right after the window's create, before any constructor,
// and destroy right after the window's destroy, before the destructors; each depth
// first in creation order (a tab, then the pages its create made), once per object.
class Tab : public Control {
  TQ5_CLASS(Tab, Control)

 public:
  virtual void selectionchanged(int oldindex, int newindex) {}
  virtual int selectionchanging(int oldindex, int newindex) { return 0; }
  virtual void create() {}
  virtual void destroy() {}

  // Creates a page (appended to the page list).
  template <class T = TabPage, class... A>
  T& add_page(std::string name, A&&... a) {
    T& p = add_control<T>(std::move(name), std::forward<A>(a)...);
    pages_.push_back(&p);
    if (selected_ == 0) selected_ = 1;
    return p;
  }
  // Replaces the page list (pages already created here), fixing their indexes.
  void set_page_list(std::vector<TabPage*> pages);
  const std::vector<TabPage*>& pages() const { return pages_; }
  // 1-based; nullptr outside 1..n.
  TabPage* page(int index) const;
  int index_of(const TabPage* p) const;  // 0 when not a page of this tab

  int SelectedTab() const { return selected_; }
  // Selects page `index` (code may select a disabled page); raises
  // selectionchanged(old, new) when the selection changes. Returns 1, or -1 for an
  // index outside 1..n.
  int SelectTab(int index);
  int SelectTab(const TabPage& page) { return SelectTab(index_of(&page)); }
  // The user clicking a page's tab: refused (returns -1) for a disabled or hidden page.
  int user_select(int index);

 private:
  std::vector<TabPage*> pages_;
  int selected_ = 0;
};

class TabPage : public Control {
  TQ5_CLASS(TabPage, Control)

 public:
  virtual void create() {}
  virtual void destroy() {}
  Tab* tab() const;
};

// Host user objects extend this; it holds its own controls.
class UserObject : public Control {
  TQ5_CLASS(UserObject, Control)
};

// A graph control: a holder of series, categories and values (nothing is drawn).
class Graph : public Control {
  TQ5_CLASS(Graph, Control)

 public:
  int GraphType() const { return graph_type_; }
  void GraphType(int t);
  const std::string& Title() const { return title_; }
  void Title(std::string t);
  // Each returns the 1-based number of the series or category.
  int AddSeries(std::string_view name);
  int AddCategory(std::string_view name);
  // Sets the value of (series, category); returns 1, -1 for an unknown series.
  int AddData(int series, const Value& value, std::string_view category);
  int Reset();  // drops every series, category and value
  const std::vector<std::string>& series() const { return series_; }
  const std::vector<std::string>& categories() const { return categories_; }
  // The value at (series, category); null when not set.
  Value data(int series, std::string_view category) const;

 private:
  int graph_type_ = 0;
  std::string title_;
  std::vector<std::string> series_;
  std::vector<std::string> categories_;
  std::map<std::pair<int, std::string>, Value> data_;
};

// A click raises `clicked`, then opens URL through the services (recorded).
class StaticHyperLink : public ClickControl {
  TQ5_CLASS(StaticHyperLink, ClickControl)

 public:
  const std::string& URL() const { return url_; }
  void URL(std::string u) { url_ = std::move(u); }
  void user_click() override;

 private:
  std::string url_;
};

class PictureHyperLink : public PictureButton {
  TQ5_CLASS(PictureHyperLink, PictureButton)

 public:
  const std::string& URL() const { return url_; }
  void URL(std::string u) { url_ = std::move(u); }
  void user_click() override;

 private:
  std::string url_;
};

}  // namespace tq5
