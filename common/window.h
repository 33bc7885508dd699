// Windows, menus, and opening and closing windows by class name.
//
// Opening creates the window through the class registry, runs its create handler
// (which makes the controls), the create of tab controls and pages that its code left
// unraised (common/controls.h), the constructors of its controls, its open handler,
// then, when the window is still open, its activate handler. A response window is modal: Open returns only once it has closed, after a
// nested loop that runs posted events, timer ticks and scripted user input.
//
// Closing runs closequery (1 refuses) and close, leaves the result in the message
// object and destroys the window once its handler stack has unwound: its destroy,
// the destroy of tab controls and pages left unraised, then the destructors of its
// controls in creation order. Posted events to a closed window are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/message.h"
#include "common/object.h"

namespace tq5 {

class Control;
class Menu;

enum class WindowType { Main, Child, Popup, Response };

class Window : public PowerObject {
  TQ5_CLASS(Window, PowerObject)

 public:
  Window();
  ~Window() override;

  // --- events (defaults do nothing; closequery lets the window close)
  virtual void create() {}
  virtual void destroy() {}
  virtual void open() {}
  virtual void close() {}
  virtual int closequery() { return 0; }
  virtual void resize(int sizetype, int newwidth, int newheight) {}
  virtual int key(int key, int keyflags) { return 0; }
  virtual void timer() {}
  virtual void doubleclicked(int flags, int xpos, int ypos) {}
  virtual void activate() {}

  // --- properties
  const std::string& Title() const { return title_; }
  void Title(std::string t);
  int X() const { return x_; }
  void X(int v);
  int Y() const { return y_; }
  void Y(int v);
  int Width() const { return width_; }
  // Raises resize(0, Width, Height) when the size changes on an open window.
  void Width(int v);
  int Height() const { return height_; }
  void Height(int v);
  // Sets both and raises one resize when either changed.
  void Resize(int width, int height);
  bool Visible() const { return visible_; }
  void Visible(bool v);
  // Opaque window state (0 normal, 1 minimised, 2 maximised).
  int WindowState() const { return window_state_; }
  void WindowState(int v) { window_state_ = v; }
  WindowType Type() const { return type_; }
  void Type(WindowType t) { type_ = t; }
  bool is_modal() const { return type_ == WindowType::Response; }

  const std::string& MenuName() const { return menu_name_; }
  void MenuName(std::string name) { menu_name_ = std::move(name); }
  // The window's menu object; not owned (whoever created it destroys it).
  Menu* MenuID() const { return menu_id_; }
  void MenuID(Menu* m) { menu_id_ = m; }

  // The frame for a sheet, the opener for other windows; nullptr for the frame.
  Window* ParentWindow() const { return parent_window_.as<Window>(); }
  void set_parent_window(Window* w) { parent_window_ = ObjectRef(w); }

  // Starts (seconds > 0) or stops (0) the window's one timer; ticks raise `timer`
  // from the event loop on the services clock. Returns 1.
  int Timer(double seconds);
  int64_t timer_interval_ms() const { return timer_ms_; }

  // Pointer position relative to the window (scripted).
  int PointerX() const { return pointer_x_; }
  int PointerY() const { return pointer_y_; }
  void set_pointer(int x, int y) {
    pointer_x_ = x;
    pointer_y_ = y;
  }

  // Controls directly on the window, in creation order.
  std::vector<Control*> controls() const;
  // The control named `name` anywhere on the window (any case), or nullptr.
  template <class T = Control>
  T* control(std::string_view name) const {
    return find_as<T>(name);
  }
  // Creates a control on the window (in create()), appends it to the control list and
  // returns it; the window owns it.
  template <class T, class... A>
  T& add_control(std::string name, A&&... a) {
    return add<T>(std::move(name), std::forward<A>(a)...);
  }

  // A key pressed while the window has the focus: raises `key`. Returns its result.
  virtual int user_key(int key, int keyflags);

  // --- state
  // True once the window has been closed (it may still exist while its handlers
  // unwind); such a window takes no posted events.
  bool is_closed() const { return closed_; }
  bool is_opened() const { return opened_; }
  bool is_gone() const override { return closed_; }
  Window* as_window() override { return this; }

 private:
  friend struct RuntimeAccess;
  std::string title_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  int window_state_ = 0;
  WindowType type_ = WindowType::Main;
  std::string menu_name_;
  Menu* menu_id_ = nullptr;
  ObjectRef parent_window_;
  int64_t timer_ms_ = 0;
  int64_t timer_next_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;
  int depth_ = 0;  // handlers of this window (and its controls) running
  bool closed_ = false;
  bool opened_ = false;
  bool destroy_pending_ = false;
  bool closing_ = false;
};

// A menu of the host; PopMenu records the pop-up (nothing is shown).
class Menu : public PowerObject {
  TQ5_CLASS(Menu, PowerObject)

 public:
  // Records (class, x, y); returns 1.
  int PopMenu(int x, int y);
};

// Creates a menu by class name (registered like windows); the caller owns it.
// Throws RuntimeError when the class is unknown or not a menu.
std::unique_ptr<Menu> CreateMenu(std::string_view class_name);

// --- opening --------------------------------------------------------------------------
// Each returns 1 when the window was opened (a modal one has closed again by the
// time it returns). An unknown class name throws RuntimeError.

// Opens with no parameter; the message object is left as it is.
int Open(std::string_view class_name);
// StringParm := text (null allowed), then opens.
int OpenWithParm(std::string_view class_name, const Value& text);
int OpenWithParm(std::string_view class_name, const char* text);
// PowerObjectParm := a copy of the structure; StringParm unchanged.
int OpenWithParm(std::string_view class_name, const Structure& parm);
// PowerObjectParm := a reference to the object; StringParm unchanged.
int OpenWithParm(std::string_view class_name, PowerObject& parm);
// Opens a non-modal sheet of `frame` with StringParm := text; returns at once.
int OpenSheetWithParm(std::string_view class_name, const Value& text, Window& frame);

// The window opened last by one of the calls above, when it is still open; nullptr
// otherwise. For hosts and tests that need the new sheet itself.
Window* last_opened_window();

// --- closing --------------------------------------------------------------------------
// Each returns 1, or -1 when closequery refused (the window stays open, nothing
// changes) or the window was already closed. The message object is set before the
// window's close event runs, so that the event may still change it.

// StringParm := "", PowerObjectParm := null.
int Close(Window& w);
// StringParm := text (null included); PowerObjectParm unchanged.
int CloseWithReturn(Window& w, const Value& text);
int CloseWithReturn(Window& w, const char* text);
// PowerObjectParm := a copy of the structure; StringParm unchanged.
int CloseWithReturn(Window& w, const Structure& result);

// Processes posted events and due timer ticks, then returns. Legal inside any handler.
void Yield();

}  // namespace tq5
