// Controls: properties, focus and the user's clicks, keys and typing.
#include <algorithm>

#include "common/services.h"
#include "runtime/core/internal.h"
#include "runtime/value/text_case.h"

namespace tq5 {

namespace {
// Turns an event's answer into a plain int. Null and anything that is not a number count as 0,
// which the callers below take as "go on".
int result_int(const Value& v) { return v.is_null() || !v.is_number() ? 0 : static_cast<int>(v.as_long()); }
}  // namespace

// --- Control ------------------------------------------------------------------------------

TQ5_HANDLERS(Control, TQ5_ON(constructor), TQ5_ON(destructor), TQ5_ON(getfocus), TQ5_ON(losefocus))

std::string Control::ClassName() const { return name().empty() ? PowerObject::ClassName() : name(); }

// This setter and those that follow store the value first and notify second, so an observer that
// reads the property back gets the new one. Equal values are not filtered out: setting true twice
// notifies twice.
void Control::Visible(bool v) {
  visible_ = v;
  changed("Visible");
}
void Control::Enabled(bool v) {
  enabled_ = v;
  changed("Enabled");
}
void Control::X(int v) {
  x_ = v;
  changed("X");
}
void Control::Y(int v) {
  y_ = v;
  changed("Y");
}
void Control::Width(int v) {
  width_ = v;
  changed("Width");
}
void Control::Height(int v) {
  height_ = v;
  changed("Height");
}
void Control::Text(std::string t) {
  text_ = std::move(t);
  changed("Text");
}

int Control::SetFocus() {
  // A hidden or disabled control refuses the focus before any event is raised, so the control that
  // holds it is not disturbed.
  if (!visible_ || !enabled_) return -1;
  CoreState& st = core();
  Control* old = st.focus.as<Control>();
  if (old == this) return 1;
  // The losefocus handler is free code and may destroy this control; the reference is how that is
  // noticed afterwards.
  ObjectRef self = ref();
  // Focus that goes to another window leaves the control it comes from as it was, as
  // a window that is no longer the active one: no losefocus, its pending edit kept.
  if (old && old->owner_window() == owner_window()) old->TriggerEvent("losefocus");
  // If this control is gone, its members must not be touched any more, so the focus is left as it
  // stands.
  if (!self.get()) return 1;
  // The focus moves between the two events: GetFocus() still gives the old control during
  // losefocus and already gives this one during getfocus.
  st.focus = self;
  TriggerEvent("getfocus");
  return 1;
}

bool Control::has_focus() const { return core().focus.get() == this; }

Control* GetFocus() { return core().focus.as<Control>(); }

// Direct children only, in the order of children(). A button on a tab page is not in its window's
// list, and children that are not controls are left out.
std::vector<Control*> Control::controls() const {
  std::vector<Control*> out;
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get())) out.push_back(ctl);
  return out;
}

// --- clickable kinds ------------------------------------------------------------------------------

TQ5_HANDLERS(ClickControl, TQ5_ON(clicked), TQ5_ON(doubleclicked))

void ClickControl::user_click() {
  if (Enabled()) TriggerEvent("clicked");
}
void ClickControl::user_double_click() {
  if (Enabled()) TriggerEvent("doubleclicked");
}

TQ5_HANDLERS(StaticText)
void StaticText::TextColor(long c) {
  text_color_ = c;
  changed("TextColor");
}
void StaticText::BackColor(long c) {
  back_color_ = c;
  changed("BackColor");
}

TQ5_HANDLERS(CommandButton)

TQ5_HANDLERS(PictureButton)
void PictureButton::PictureName(std::string p) {
  picture_ = std::move(p);
  changed("PictureName");
}
void PictureButton::DisabledName(std::string p) {
  disabled_ = std::move(p);
  changed("DisabledName");
}

TQ5_HANDLERS(RadioButton)
void RadioButton::Checked(bool c) {
  checked_ = c;
  changed("Checked");
}
namespace {

// The smallest group box of the container whose rectangle holds the control's; null
// when none does. Radio buttons in one group box (or in none) are one group.
const GroupBox* enclosing_group_box(const Control& c) {
  // Needs a control that has a parent. Edges may touch: a box at 100,100 sized 200 by 100 holds a
  // button at 110,120 sized 80 by 20, since 190 <= 300 and 140 <= 200. With nested boxes the
  // smaller area wins; on equal areas the first one found stays.
  const GroupBox* best = nullptr;
  for (const auto& sibling : c.GetParent()->children()) {
    auto* g = dynamic_cast<const GroupBox*>(sibling.get());
    if (!g || g->X() > c.X() || g->Y() > c.Y() || c.X() + c.Width() > g->X() + g->Width() ||
        c.Y() + c.Height() > g->Y() + g->Height())
      continue;
    if (!best || g->Width() * g->Height() < best->Width() * best->Height()) best = g;
  }
  return best;
}

}  // namespace

void RadioButton::user_click() {
  if (!Enabled()) return;
  // Without the automatic flag or a parent, a click checks this button and leaves the others
  // alone.
  if (automatic_ && GetParent()) {
    const GroupBox* group = enclosing_group_box(*this);
    for (const auto& sibling : GetParent()->children()) {
      auto* rb = dynamic_cast<RadioButton*>(sibling.get());
      // Two buttons share a group when they have the same enclosing box, null included, so those
      // outside all boxes clear each other. The others are cleared before this one is checked and
      // before clicked runs, so the handler sees the group settled.
      if (rb && rb != this && rb->automatic_ && rb->checked_ && enclosing_group_box(*rb) == group) rb->Checked(false);
    }
  }
  Checked(true);
  TriggerEvent("clicked");
}

TQ5_HANDLERS(CheckBox)
void CheckBox::Checked(bool c) {
  checked_ = c;
  changed("Checked");
}
void CheckBox::user_click() {
  if (!Enabled()) return;
  // Toggled before the event, so a clicked handler reads the new state.
  Checked(!checked_);
  TriggerEvent("clicked");
}

TQ5_HANDLERS(GroupBox)

// --- single-line edit --------------------------------------------------------------------------------

TQ5_HANDLERS(SingleLineEdit, TQ5_ON(change), TQ5_ON(key), TQ5_ON(keyup), TQ5_ON(modified))

int SingleLineEdit::user_key(int key, int keyflags) {
  // The key handler may destroy this control or close its window. The reference and the
  // is_closed() check keep the default edit from running then.
  ObjectRef self = ref();
  int result = result_int(TriggerEvent("key", {Value(key), Value(keyflags)}));
  Window* w = self.get() ? owner_window() : nullptr;
  // Backspace edits the text only when the handler answered 0; another answer means that it dealt
  // with the key itself.
  if (result == 0 && key == vk::Backspace && self.get() && !(w && w->is_closed())) user_backspace();
  return result;
}

void SingleLineEdit::user_clear() {
  // Clearing an empty edit changes nothing, so no change event is raised.
  if (Text().empty()) return;
  Text("");
  TriggerEvent("change");
}

int SingleLineEdit::user_key_up(int key, int keyflags) {
  return result_int(TriggerEvent("keyup", {Value(key), Value(keyflags)}));
}

void SingleLineEdit::user_type(std::string_view character) {
  // The view holds one typed character, which may be several bytes long. Text() itself raises no
  // change event, so typing raises it here, after the text is in place.
  Text(Text() + std::string(character));
  TriggerEvent("change");
}

void SingleLineEdit::user_backspace() {
  // Works on a copy, since the text must go back through Text() for observers to be told.
  std::string t = Text();
  if (t.empty()) return;
  erase_last_char(t);
  Text(std::move(t));
  TriggerEvent("change");
}

// --- tab control ------------------------------------------------------------------------------------------

TQ5_HANDLERS(Tab, TQ5_ON(selectionchanged), TQ5_ON(selectionchanging), TQ5_ON(create), TQ5_ON(destroy))

void Tab::set_page_list(std::vector<TabPage*> pages) {
  pages_ = std::move(pages);
  // Keeps the selection within the new list without raising events: 3 becomes 2 when two pages are
  // left, 0 becomes 1 once there are pages, and an empty list gives 0.
  if (pages_.empty())
    selected_ = 0;
  else
    selected_ = std::clamp(selected_, 1, static_cast<int>(pages_.size()));
}

// Pages are numbered from 1; 0 and numbers past the end give null.
TabPage* Tab::page(int index) const {
  if (index < 1 || index > static_cast<int>(pages_.size())) return nullptr;
  return pages_[static_cast<size_t>(index - 1)];
}

// Gives 0 for a page that is not in the list, a number that page() and SelectTab turn down.
int Tab::index_of(const TabPage* p) const {
  auto it = std::find(pages_.begin(), pages_.end(), p);
  return it == pages_.end() ? 0 : static_cast<int>(it - pages_.begin()) + 1;
}

int Tab::SelectTab(int index) {
  if (!page(index)) return -1;
  if (index == selected_) return 1;
  int old = selected_;
  // A handler that answers 1 vetoes the change: the old page stays selected, selectionchanged is
  // not raised and the caller gets -1.
  if (result_int(TriggerEvent("selectionchanging", {Value(old), Value(index)})) == 1) return -1;
  selected_ = index;
  changed("SelectedTab");
  TriggerEvent("selectionchanged", {Value(old), Value(index)});
  return 1;
}

int Tab::user_select(int index) {
  TabPage* p = page(index);
  // The user is held to more than code is: a disabled or hidden page, or a disabled tab control,
  // refuses here, while SelectTab called directly would still go there.
  if (!p || !p->Enabled() || !p->Visible() || !Enabled()) return -1;
  return SelectTab(index);
}

TQ5_HANDLERS(TabPage, TQ5_ON(create), TQ5_ON(destroy))
Tab* TabPage::tab() const { return dynamic_cast<Tab*>(GetParent()); }

TQ5_HANDLERS(UserObject)

// --- graph ----------------------------------------------------------------------------------------------------

TQ5_HANDLERS(Graph)

void Graph::GraphType(int t) {
  graph_type_ = t;
  changed("GraphType");
}
void Graph::Title(std::string t) {
  title_ = std::move(t);
  changed("Title");
}
int Graph::AddSeries(std::string_view name) {
  auto it = std::find(series_.begin(), series_.end(), name);
  // Series are numbered from 1 in the order added. A known name gives back its number and adds
  // nothing.
  if (it != series_.end()) return static_cast<int>(it - series_.begin()) + 1;
  series_.emplace_back(name);
  return static_cast<int>(series_.size());
}
int Graph::AddCategory(std::string_view name) {
  auto it = std::find(categories_.begin(), categories_.end(), name);
  if (it != categories_.end()) return static_cast<int>(it - categories_.begin()) + 1;
  categories_.emplace_back(name);
  return static_cast<int>(categories_.size());
}
int Graph::AddData(int series, const Value& value, std::string_view category) {
  // Checked before the category is added, so a refused call leaves the graph unchanged.
  if (series < 1 || series > static_cast<int>(series_.size())) return -1;
  AddCategory(category);
  // One value is kept for each pair of series and category; a second call for the same pair
  // overwrites the first.
  data_[{series, std::string(category)}] = value;
  changed("Data");
  return 1;
}
int Graph::Reset() {
  series_.clear();
  categories_.clear();
  data_.clear();
  changed("Data");
  return 1;
}
Value Graph::data(int series, std::string_view category) const {
  // A pair that was not given gives a null Value, which differs from a stored zero.
  auto it = data_.find({series, std::string(category)});
  return it == data_.end() ? Value() : it->second;
}

// --- hyperlinks ---------------------------------------------------------------------------------------------

TQ5_HANDLERS(StaticHyperLink)
void StaticHyperLink::user_click() {
  if (!Enabled()) return;
  // The clicked handler may destroy this link, so the reference is checked before url_ is read.
  // The address opens after the handler has run.
  ObjectRef self = ref();
  TriggerEvent("clicked");
  if (self.get() && !url_.empty()) HyperlinkToURL(url_);
}

TQ5_HANDLERS(PictureHyperLink)
void PictureHyperLink::user_click() {
  if (!Enabled()) return;
  // Same order and guard as for the static link: handler first, then the address if the link still
  // exists.
  ObjectRef self = ref();
  TriggerEvent("clicked");
  if (self.get() && !url_.empty()) HyperlinkToURL(url_);
}

}  // namespace tq5
