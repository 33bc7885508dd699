// Controls: focus, clicks, typing, tabs, hyperlinks and the observer seam.
#include <gtest/gtest.h>

#include "common/controls.h"
#include "common/registry.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"

using namespace tq5;

namespace {

// The handlers of the test controls write here in the order they run, so comparing the whole list
// checks both which events came and their order.
std::vector<std::string> trace;
void note(std::string s) { trace.push_back(std::move(s)); }

class sle_buscar_t : public SingleLineEdit {
  TQ5_CLASS(sle_buscar_t, SingleLineEdit)

 public:
  // Notes the text as the handler sees it, which shows that the edit was made before the event.
  void change() override { note("change " + Text()); }
  int key(int k, int flags) override {
    // Asks which keys are held instead of looking at the argument, so it depends on the scripted
    // user holding the key down during the event.
    if (KeyDown(Key::Escape)) {
      // Posted, not triggered: the window closes only when the queue runs, so this control still
      // exists when the handler returns. The capital C finds ue_cerrar all the same.
      owner_window()->PostEvent("ue_Cerrar");
      return 1;
    }
    return 0;
  }
  int keyup(int k, int flags) override {
    // Escape would show up here only if it were still held, so a plain "keyup" shows that the key
    // was released before the event.
    note(std::string("keyup") + (KeyDown(Key::Escape) ? " escape held" : "") + (KeyDown(Key::Shift) ? " shift" : ""));
    return 0;
  }
  void getfocus() override { note("getfocus " + name()); }
  void losefocus() override { note("losefocus " + name()); }
};
TQ5_HANDLERS(sle_buscar_t)

class rb_t : public RadioButton {
  TQ5_CLASS(rb_t, RadioButton)

 public:
  int clicked() override {
    // Written with the state at the time of the event, to show that the click set it first.
    note(name() + (Checked() ? " checked" : " unchecked"));
    return 0;
  }
};
TQ5_HANDLERS(rb_t)

class cbx_t : public CheckBox {
  TQ5_CLASS(cbx_t, CheckBox)

 public:
  int clicked() override {
    note(std::string("cbx ") + (Checked() ? "on" : "off"));
    return 0;
  }
};
TQ5_HANDLERS(cbx_t)

class tab_t : public Tab {
  TQ5_CLASS(tab_t, Tab)

 public:
  void selectionchanged(int o, int n) override { note("tab " + std::to_string(o) + "->" + std::to_string(n)); }
};
TQ5_HANDLERS(tab_t)

class w_controls_t : public Window {
  TQ5_CLASS(w_controls_t, Window)

 public:
  sle_buscar_t* sle_buscar = nullptr;
  sle_buscar_t* sle_otro = nullptr;
  tab_t* tab_1 = nullptr;
  void create() override {
    sle_buscar = &add_control<sle_buscar_t>("sle_buscar");
    sle_otro = &add_control<sle_buscar_t>("sle_otro");
    add_control<rb_t>("rb_1");
    add_control<rb_t>("rb_2");
    add_control<cbx_t>("cbx_1");
    tab_1 = &add_control<tab_t>("tab_1");
    // cb_1 sits two levels down, on the second page, to exercise the search by name, the parent
    // chain and the path.
    tab_1->add_page("tabpage_1");
    tab_1->add_page("tabpage_2").add_control<CommandButton>("cb_1");
    tab_1->add_page("tabpage_3");
    add_control<StaticHyperLink>("shl_1").URL("https://sat.gob.gt");
  }
  // Gives each opened window a focused edit. This also leaves a getfocus line in the trace.
  void open() override { sle_buscar->SetFocus(); }
  virtual void ue_cerrar() {
    note("ue_cerrar");
    Close(*this);
  }
};
TQ5_HANDLERS(w_controls_t, TQ5_ON(ue_cerrar))
TQ5_REGISTER_CLASS(w_controls_t)

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_runtime();
    trace.clear();
    Open("w_controls_t");
    w = dynamic_cast<w_controls_t*>(last_opened_window());
    ASSERT_NE(w, nullptr);
    // Drops what opening the window wrote, such as the getfocus from open(), so that a test sees
    // only its own events.
    trace.clear();
  }
  w_controls_t* w = nullptr;
};

TEST_F(Controls, CreationOrderParentChainAndClassNames) {
  std::vector<std::string> names;
  // cb_1 and the tab pages are missing from the expected names because controls() stops at direct
  // children.
  for (Control* c : w->controls()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"sle_buscar", "sle_otro", "rb_1", "rb_2", "cbx_1", "tab_1", "shl_1"}));
  // Lookup by name ignores case and goes down into the pages of the tab.
  Control* cb = w->control("CB_1");
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->ClassName(), "cb_1");
  EXPECT_EQ(cb->GetParent()->GetParent(), w->tab_1);
  EXPECT_EQ(cb->owner_window(), w);
  EXPECT_EQ(cb->path(), "w_controls_t.tab_1.tabpage_2.cb_1");
}

TEST_F(Controls, SetFocusRaisesLoseFocusOnTheOldThenGetFocusOnTheNew) {
  // The focus was set by open(), so the first SetFocus below has an old control to notify.
  EXPECT_EQ(GetFocus(), w->sle_buscar);
  w->sle_otro->SetFocus();
  w->sle_otro->SetFocus();  // already focused: nothing
  EXPECT_EQ(trace, (std::vector<std::string>{"losefocus sle_buscar", "getfocus sle_otro"}));
  // Hiding the edit is what makes SetFocus answer -1.
  w->sle_buscar->Visible(false);
  EXPECT_EQ(w->sle_buscar->SetFocus(), -1);
}

TEST_F(Controls, TypingRaisesOneChangePerCharacterAndKeysAreHandled) {
  // Two characters give two change events, although the accented one takes more than one byte in
  // UTF-8.
  user::type_text(*w->sle_buscar, "añ");
  EXPECT_EQ(trace, (std::vector<std::string>{"change a", "change añ"}));
  w->sle_buscar->Text("código");  // code setting raises nothing
  w->sle_buscar->user_backspace();
  EXPECT_EQ(trace.back(), "change códig");
  // The handler answers 0 for Enter and only Backspace has a default edit, so the text stays and
  // no change is raised.
  EXPECT_EQ(user::press_key(*w->sle_buscar, vk::Enter), 0);
  EXPECT_EQ(trace.back(), "change códig");  // key press does not raise the second key event
  // The 1 comes from the handler. The window is still open at this point; the posted close runs in
  // run_until_idle below.
  EXPECT_EQ(user::press_key(*w->sle_buscar, vk::Escape), 1);
  run_until_idle();
  EXPECT_EQ(trace.back(), "ue_cerrar");
  EXPECT_EQ(find_window("w_controls_t"), nullptr);
}

TEST_F(Controls, UserClicksSetStateBeforeClickedCodeRaisesNothing) {
  auto* rb_1 = w->control<RadioButton>("rb_1");
  auto* rb_2 = w->control<RadioButton>("rb_2");
  auto* cbx = w->control<CheckBox>("cbx_1");
  user::click(*rb_1);
  user::click(*rb_2);
  user::click(*cbx);
  user::click(*cbx);
  EXPECT_EQ(trace, (std::vector<std::string>{"rb_1 checked", "rb_2 checked", "cbx on", "cbx off"}));
  EXPECT_FALSE(rb_1->Checked());
  rb_1->Checked(true);  // from code: no event, no exclusivity
  cbx->Checked(true);
  // rb_2 stays checked beside rb_1, since clearing the other buttons is done by user_click and not
  // by the Checked setter.
  EXPECT_TRUE(rb_2->Checked());
  cbx->Enabled(false);
  user::click(*cbx);
  // Still the four lines from before: the setters raised no clicked, and the click on the disabled
  // box was ignored.
  EXPECT_EQ(trace.size(), 4u);
}

// The radio buttons inside a group box are a group of their own.
TEST_F(Controls, GroupBoxMakesARadioGroup) {
  auto* rb_1 = w->control<RadioButton>("rb_1");
  auto& gb = w->add_control<GroupBox>("gb_t");
  auto& rb_3 = w->add_control<rb_t>("rb_3");
  auto& rb_4 = w->add_control<rb_t>("rb_4");
  // The box spans 100 to 300 across and 100 to 200 down. Both buttons get the rectangle 110 to 190
  // by 120 to 140, well inside; that they overlap does not matter, as only containment is tested.
  gb.X(100), gb.Y(100), gb.Width(200), gb.Height(100);
  for (RadioButton* rb : {&static_cast<RadioButton&>(rb_3), &static_cast<RadioButton&>(rb_4)}) {
    rb->X(110), rb->Y(120), rb->Width(80), rb->Height(20);
  }
  user::click(*rb_1);
  user::click(rb_3);
  // rb_1 has no enclosing box and rb_3 has gb_t, so the click on rb_3 leaves rb_1 checked.
  EXPECT_TRUE(rb_1->Checked());
  user::click(rb_4);
  EXPECT_FALSE(rb_3.Checked());
  EXPECT_TRUE(rb_1->Checked());
}

TEST_F(Controls, SelectTabRaisesSelectionChangedUserCannotPickDisabledPage) {
  Tab& t = *w->tab_1;
  EXPECT_EQ(t.SelectedTab(), 1);
  EXPECT_EQ(t.SelectTab(3), 1);
  EXPECT_EQ(t.SelectTab(3), 1);  // unchanged: no event
  EXPECT_EQ(t.SelectTab(4), -1);
  t.page(2)->Enabled(false);
  // The same disabled page is refused to the user and then accepted from code on the next line.
  EXPECT_EQ(t.user_select(2), -1);
  EXPECT_EQ(t.SelectTab(*t.page(2)), 1);
  EXPECT_EQ(t.SelectedTab(), 2);
  // Only the two real changes are listed; the repeated, out of range and refused selections raised
  // nothing.
  EXPECT_EQ(trace, (std::vector<std::string>{"tab 1->3", "tab 3->2"}));
  // Both pages are looked up in the old list before the call replaces it. The third page then
  // becomes number 1.
  t.set_page_list({t.page(3), t.page(1)});
  EXPECT_EQ(t.index_of(w->control<TabPage>("tabpage_3")), 1);
}

TEST_F(Controls, HyperlinkClickRecordsTheAddress) {
  user::click(*w->control("shl_1"));
  // Nothing handles clicked on this link, and the address is opened all the same; the scripted
  // user records it.
  ASSERT_EQ(script::opened_urls().size(), 1u);
  EXPECT_EQ(script::opened_urls()[0], "https://sat.gob.gt");
}

// Keeps names as strings instead of object pointers, so the list can still be read after the
// objects are destroyed.
struct Recorder : ObjectObserver {
  std::vector<std::string> seen;
  void property_changed(PowerObject& o, std::string_view p) override { seen.push_back(o.name() + "." + std::string(p)); }
  void object_destroyed(PowerObject& o) override { seen.push_back("destroyed " + o.ClassName()); }
};

TEST_F(Controls, ObserverSeesPropertyChangesAndDestruction) {
  Recorder r;
  set_object_observer(&r);
  w->control("cb_1")->Text("&Esconder");
  Close(*w);
  // Must come before the recorder goes out of scope, or the runtime would keep a pointer to a dead
  // local.
  set_object_observer(nullptr);
  // Destruction is reported once, for the window; its controls get no line of their own.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"cb_1.Text", "destroyed w_controls_t"}));
}

TEST_F(Controls, KeyReleaseRaisesOnlyTheSecondKeyEvent) {
  auto* sle = w->sle_buscar;
  // The released key is no longer held; the modifiers of the flags are.
  EXPECT_EQ(user::release_key(*sle, vk::Escape), 0);
  // The released key is Enter, while Shift comes from the flags and is reported as held.
  EXPECT_EQ(user::release_key(*sle, vk::Enter, keyflags::Shift), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"keyup", "keyup shift"}));
  run_until_idle();  // the press handler (Escape posts the close) did not run
  EXPECT_NE(find_window("w_controls_t"), nullptr);
  trace.clear();
  // The scripted release is set up before Open and is carried out on the window about to open.
  user::when_opens("w_controls_t", {user::release("sle_buscar", vk::Enter)});
  Open("w_controls_t");
  run_until_idle();
  // The second window takes the focus without a losefocus on the first one's edit.
  EXPECT_EQ(trace, (std::vector<std::string>{"getfocus sle_buscar", "keyup"}));
}

// --- tab controls and pages built across ancestors, created and destroyed by the runtime

class page_t : public TabPage {
  TQ5_CLASS(page_t, TabPage)

 public:
  void create() override {
    note("create " + name());
    // The button takes its name from the page, so tabpage_1 holds cb_tabpage_1 and a test can tell
    // which pages ran their create.
    add_control<CommandButton>("cb_" + name());
  }
  void destroy() override { note("destroy " + name()); }
  void destructor() override { note("destructor " + name()); }
};
TQ5_HANDLERS(page_t)

// The ancestor's tab makes page 1.
class tab_base_t : public Tab {
  TQ5_CLASS(tab_base_t, Tab)

 public:
  void create() override {
    note("create tab (ancestor)");
    add_page<page_t>("tabpage_1");
  }
  void destroy() override { note("destroy " + name()); }
  void destructor() override { note("destructor " + name()); }
};
TQ5_HANDLERS(tab_base_t)

// The descendant's tab creates its own page, runs the ancestor's create in the middle,
// then sets the page list.
class tab_child_t : public tab_base_t {
  TQ5_CLASS(tab_child_t, tab_base_t)

 public:
  void create() override {
    // Made before the ancestor's create adds tabpage_1, so the creation order is 2, 1 while the
    // page list below sets the numbering to 1, 2. The test relies on the two orders being
    // different.
    auto& p2 = add_control<page_t>("tabpage_2");
    Super::create();
    note("create tab (descendant)");
    // The ancestor keeps no pointer to its page, so it is found by name; this has to come after
    // Super::create().
    set_page_list({find_as<TabPage>("tabpage_1"), &p2});
  }
};
TQ5_HANDLERS(tab_child_t)

class w_tabs_t : public Window {
  TQ5_CLASS(w_tabs_t, Window)

 public:
  void create() override {
    add_control<tab_child_t>("tab_1");
    // A tab whose create the window's own code raises: the runtime leaves it alone.
    add_control<tab_base_t>("tab_2").TriggerEvent("create");
  }
  void open() override { note("open"); }
  void activate() override { note("activate"); }
  void destroy() override { note("destroy window"); }
};
TQ5_HANDLERS(w_tabs_t)
TQ5_REGISTER_CLASS(w_tabs_t)

TEST_F(Controls, RuntimeRaisesCreateAndDestroyOnTabsAndPagesOnceInCreationOrder) {
  trace.clear();
  Open("w_tabs_t");
  Window* t = last_opened_window();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "create tab (ancestor)",  // tab_2, by the window's code
                       "create tab (ancestor)", "create tab (descendant)",  // tab_1, by the runtime
                       "create tabpage_2", "create tabpage_1",              // tab_1's pages, creation order
                       "create tabpage_1",                                  // tab_2's page
                       "open", "activate"}));
  auto* tab_1 = t->control<Tab>("tab_1");
  ASSERT_NE(tab_1, nullptr);
  ASSERT_EQ(tab_1->pages().size(), 2u);
  EXPECT_EQ(tab_1->page(1)->name(), "tabpage_1");  // the page list fixes the indexes
  EXPECT_EQ(tab_1->page(2)->name(), "tabpage_2");
  EXPECT_NE(tab_1->page(2)->find("cb_tabpage_2"), nullptr);
  // Both tabs have a button of this name; the search gives the one in tab_1, the tab added first.
  EXPECT_EQ(t->control("cb_tabpage_1")->GetParent()->GetParent(), tab_1);

  trace.clear();
  Close(*t);
  // Closing makes two passes: destroy goes through the window and the whole tree before the first
  // destructor is raised. Each pass visits a tab before its pages, and the pages in creation
  // order, so tabpage_2 precedes tabpage_1.
  EXPECT_EQ(trace, (std::vector<std::string>{"destroy window", "destroy tab_1", "destroy tabpage_2",
                                             "destroy tabpage_1", "destroy tab_2", "destroy tabpage_1",
                                             "destructor tab_1", "destructor tabpage_2", "destructor tabpage_1",
                                             "destructor tab_2", "destructor tabpage_1"}));
}

TEST(Graph, HoldsSeriesCategoriesAndValues) {
  // The graph is used on its own here, with neither a window nor the fixture.
  Graph g;
  int s = g.AddSeries("Ingresos");
  EXPECT_EQ(g.AddData(s, Value(Decimal(150)), "Enero"), 1);
  // Only series 1 exists, so 9 is refused.
  EXPECT_EQ(g.AddData(9, Value(1), "Enero"), -1);
  EXPECT_EQ(g.data(s, "Enero"), Value(Decimal(150)));
  // Febrero was not added, so asking for it gives null and not zero.
  EXPECT_TRUE(g.data(s, "Febrero").is_null());
  g.Reset();
  EXPECT_TRUE(g.series().empty());
}

}  // namespace
