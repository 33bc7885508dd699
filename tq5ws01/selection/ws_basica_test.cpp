// ws_basica: open, marking, keys, mouse, developer aids and the live search.
#include "tq5ws01/selection/ws_basica.h"

#include <algorithm>

#include "common/builtins.h"
#include "common/registry.h"
#include "common/services.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {

// SetUp opens the caller by class name, so its class has to be registered before a test runs.
TQ5_HANDLERS(w_llamador_t)
TQ5_REGISTER_CLASS(w_llamador_t)

namespace {

// kLista has a SELECT, so the base's Retrieve fills it from the test's transaction; kListaExterna
// has none, so its lookup must insert rows itself.
constexpr std::string_view kLista = "d_prueba_basica";
constexpr std::string_view kListaExterna = "d_prueba_basica_externa";

void add_test_definitions() {
  // Runs its body once per process: the registry is global, and later tests rely on the
  // definitions still being there after reset_all.
  static const bool added = [] {
    auto& reg = dw::DefinitionRegistry::global();
    reg.add(std::string(kLista), R"json({
      "sql": "SELECT codigo, nombre FROM prueba",
      "columns": [{"name": "codigo", "type": "char(10)"}, {"name": "nombre", "type": "char(60)"}]})json");
    reg.add(std::string(kListaExterna), R"json({
      "columns": [{"name": "codigo", "type": "char(10)"}, {"name": "nombre", "type": "char(60)"}]})json");
    return true;
  }();
  (void)added;
}

// A lookup in the manner of the system's: its list, its key, its search columns. The
// base's wf_recuperar retrieves the rows that the test's transaction answers.
class ws_prueba_t : public ws_basica {
  TQ5_CLASS(ws_prueba_t, ws_basica)

 public:
  void create() override {
    // The base creates dw_1, so it must run before the definition is named on it.
    Super::create();
    dw_1->DataObject(kLista);
  }
  void dw_1_constructor() override {
    Super::dw_1_constructor();
    // The order of these calls is the order in the joined filter text: codigo first, then nombre.
    wf_agregar_columna_busqueda("codigo");
    wf_agregar_columna_busqueda("nombre");
  }
  // Reached through wf_marcar_fila with a row of the list. A null codigo would be stored as null,
  // since clave_o_sin_clave is not applied here.
  void wf_cambiar_Retorno(int64_t row) override { is_retorno = dw_1->GetItemString(row, "codigo"); }
};
TQ5_HANDLERS(ws_prueba_t)
TQ5_REGISTER_CLASS(ws_prueba_t)

// Does not override wf_cambiar_Retorno.
class ws_sin_retorno_t : public ws_basica {
  TQ5_CLASS(ws_sin_retorno_t, ws_basica)

 public:
  void create() override {
    Super::create();
    // No search column is registered, so wf_filtrar returns 0 and typing does not filter; the
    // base's reminder stays in force for each marking.
    dw_1->DataObject(kLista);
  }
};
TQ5_HANDLERS(ws_sin_retorno_t)
TQ5_REGISTER_CLASS(ws_sin_retorno_t)

// An external list (no SQL select): its rows are made in wf_recuperar.
class ws_externa_t : public ws_prueba_t {
  TQ5_CLASS(ws_externa_t, ws_prueba_t)

 public:
  void create() override {
    Super::create();
    // Replaces the definition that the create of ws_prueba_t has just named; the last name given
    // holds.
    dw_1->DataObject(kListaExterna);
  }
  void wf_recuperar(Value parameter) override {
    // InsertRow(0) appends a row and returns its number. Open counts the rows after this call, so
    // the single row gets marked and its codigo, the open parameter, becomes the key.
    dw_1->SetItem(dw_1->InsertRow(0), "codigo", parameter);
  }
};
TQ5_HANDLERS(ws_externa_t)
TQ5_REGISTER_CLASS(ws_externa_t)

// ws_prueba_t in the selection mode given before it is opened, as a lookup's
// declaration gives it.
class ws_prueba_modo_t : public ws_prueba_t {
  TQ5_CLASS(ws_prueba_modo_t, ws_prueba_t)

 public:
  // Lookups are created from a class name and take no constructor argument, so the mode passes
  // through this static. Set it before opening: open reads ii_modo_seleccion for the indicator.
  static inline int modo = 1;
  ws_prueba_modo_t() { ii_modo_seleccion = modo; }
};
TQ5_HANDLERS(ws_prueba_modo_t)
TQ5_REGISTER_CLASS(ws_prueba_modo_t)

// Replaces the list's key handling, moving the mark and leaving the key's result at
// the runtime's default.
class ws_tecla_propia_t : public ws_prueba_modo_t {
  TQ5_CLASS(ws_tecla_propia_t, ws_prueba_modo_t)

 public:
  long dw_1_ue_tecla(int key, int keyflags) override {
    if (KeyDown(Key::UpArrow)) wf_mover_fila(-1);
    if (KeyDown(Key::DownArrow)) wf_mover_fila(1);
    // On its own, 0 would leave the arrow to the list's own row move; ws_basica_dw_1::ue_tecla
    // turns it into 1, so the mark moves one row, not two.
    return 0;
  }
};
TQ5_HANDLERS(ws_tecla_propia_t)
TQ5_REGISTER_CLASS(ws_tecla_propia_t)

ws_basica& lookup(Window& w) { return dynamic_cast<ws_basica&>(w); }
SingleLineEdit& box(Window& w) { return *w.control<SingleLineEdit>("sle_buscar"); }
DataWindow& list(Window& w) { return *w.control<DataWindow>("dw_1"); }

// Replaces the whole search text with one change event, as a paste would: the text
// but its last character is put in place, then the last character is typed.
void search(Window& w, std::string_view text) {
  SingleLineEdit& b = box(w);
  if (text.empty()) {
    // There is no last character to type, so a blank is put in and deleted, which raises the
    // change event with an empty text.
    b.Text(" ");
    b.user_backspace();
    return;
  }
  // Steps back over continuation bytes so that the typed part is a whole character: for "cañ" (4
  // bytes) last goes from 3 to 2, "ca" is put in place and "ñ" is typed.
  size_t last = text.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
  b.Text(std::string(text.substr(0, last)));
  user::type_text(b, text.substr(last));
}

class Basica : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    add_test_definitions();
  }
  // Rows "1".."n" named "fila 1".."fila n".
  void rows(int n) {
    // The values follow the SELECT's order, codigo then nombre. The code equals the row number, so
    // a returned key tells which row was marked; rows(0) leaves an empty result.
    tx.rows.clear();
    for (int i = 1; i <= n; ++i) tx.rows.push_back({Value(std::to_string(i)), Value("fila " + std::to_string(i))});
  }
};

TEST_F(Basica, OpenRetrievesMarksRowOneAndFocusesTheSearchBox) {
  rows(3);
  bool checked = false;
  // The steps run while the modal lookup is open, inside the abrir call below. The flag checked
  // proves that they got as far as accepting, which a skipped step would otherwise hide.
  user::when_opens("ws_prueba_t", {[&](Window& w) {
                     std::vector<std::string> names;
                     for (Control* c : w.controls()) names.push_back(c->name());
                     EXPECT_EQ(names, (std::vector<std::string>{"uo_1", "sle_buscar", "dw_1"}));
                     EXPECT_EQ(list(w).RowCount(), 3);
                     EXPECT_EQ(list(w).GetSelectedRow(0), 1);
                     EXPECT_EQ(lookup(w).is_retorno, Value("1"));
                     EXPECT_TRUE(box(w).has_focus());
                     const BotonBarra* b = w.control<uo_barra_botones>("uo_1")->boton(1);
                     ASSERT_NE(b, nullptr);
                     EXPECT_EQ(b->imagen, "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\JPG\\Accept.jpg");
                     EXPECT_EQ(b->ayuda, "Seleccionar,Seleccionar el actual");
                     checked = true;
                     w.control<uo_barra_botones>("uo_1")->user_click_boton(1);  // accepts
                   }});
  EXPECT_EQ(llamador->abrir("ws_prueba_t", "ignorado"), Value("1"));
  EXPECT_TRUE(checked);
  // One Retrieve for the whole opening, and the text "ignorado" passed to abrir does not reach it.
  ASSERT_EQ(tx.calls.size(), 1u);
  EXPECT_TRUE(tx.calls[0].params.empty());  // the base retrieves without arguments
}

TEST_F(Basica, AnEmptyListMarksNothingAndAcceptingReturnsTheInitialValue) {
  rows(0);
  user::when_opens("ws_prueba_t", {[](Window& w) {
                     EXPECT_TRUE(box(w).has_focus());
                     // With no rows the mark is 0 and RowCount is 0: down finds them equal, up
                     // needs a mark above 1, so neither calls wf_marcar_fila.
                     user::press_key(box(w), vk::DownArrow);
                     user::press_key(box(w), vk::UpArrow);
                     EXPECT_EQ(list(w).GetSelectedRow(0), 0);
                   },
                                   user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_prueba_t", ""), Value(""));
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(Basica, ALookupWithoutItsOwnKeyShowsTheReminderAtEachMarking) {
  rows(2);
  // wf_marcar_fila ends in the base's wf_cambiar_Retorno, which shows the box and leaves
  // is_retorno at "", the text returned on accepting.
  user::when_opens("ws_sin_retorno_t", {[](Window& w) { lookup(w).wf_marcar_fila(2); }, user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_sin_retorno_t", ""), Value(""));
  const auto& boxes = script::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);  // row 1 at open, row 2
  for (const auto& b : boxes) {
    EXPECT_EQ(b.title, "wf_cambiar_Retorno");
    EXPECT_EQ(b.text, "Redefiname en la ventana hija por favor");
  }
}

// Arrow keys: in the search box the first test that holds acts; in the list every
// test acts on its own.
TEST_F(Basica, ArrowKeysMoveTheMarkWithinTheList) {
  struct Case {
    const char* name;
    bool in_list;
    int64_t start;
    int key;
    // Keys held in addition to the pressed one; the handlers read key states, so these take part
    // in their tests.
    std::initializer_list<Key> held;
    int64_t expected;
  };
  const Case cases[] = {
      {"box up on row 1", false, 1, vk::UpArrow, {}, 1},
      {"box down on the last row", false, 4, vk::DownArrow, {}, 4},
      {"box down", false, 2, vk::DownArrow, {}, 3},
      {"box up with down held: only up", false, 3, vk::UpArrow, {Key::DownArrow}, 2},
      {"list up on row 1", true, 1, vk::UpArrow, {}, 1},
      {"list down on the last row", true, 4, vk::DownArrow, {}, 4},
      {"list up", true, 3, vk::UpArrow, {}, 2},
      {"list up with down held: both", true, 3, vk::UpArrow, {Key::DownArrow}, 3},
      {"list down with up held on row 1: up stays, down moves", true, 1, vk::DownArrow, {Key::UpArrow}, 2},
  };
  rows(4);
  for (const Case& c : cases) {
    user::when_opens("ws_prueba_t", {[&](Window& w) {
                       // Sets the start row through the same call the arrows use. From row 3 with
                       // both arrows down, the list goes 3, 2, 3, while the box returns after its
                       // first matching test and stops at 2.
                       lookup(w).wf_marcar_fila(c.start);
                       Control& target = c.in_list ? static_cast<Control&>(list(w)) : box(w);
                       user::press_key(target, c.key, 0, c.held);
                     },
                                     user::trigger("ue_seleccionar")});
    EXPECT_EQ(llamador->abrir("ws_prueba_t", ""), Value(std::to_string(c.expected))) << c.name;
  }
}

// Pressed from the row open marks, the arrows move the mark one row in every mode,
// and the list's current row with it, whichever control has them and also when the
// lookup replaces the list's key handling.
TEST_F(Basica, ArrowKeysMoveTheMarkAndTheCurrentRowOneRowInEveryMode) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int64_t expected;
  };
  const Case cases[] = {
      {"down", {vk::DownArrow}, 2},
      {"down down up", {vk::DownArrow, vk::DownArrow, vk::UpArrow}, 2},
      {"up on the first row", {vk::UpArrow}, 1},
      {"down on the last row", {vk::DownArrow, vk::DownArrow, vk::DownArrow, vk::DownArrow}, 4},
  };
  struct Target {
    const char* name;
    const char* clase;
    bool in_list;
  };
  const Target targets[] = {
      {"box", "ws_prueba_modo_t", false},
      {"list", "ws_prueba_modo_t", true},
      {"list, own handler", "ws_tecla_propia_t", true},
  };
  rows(4);
  // Three modes by three targets by four key sequences make 36 openings. Each starts from the mark
  // that open puts on row 1, so four downs on four rows go 2, 3, 4, 4.
  for (int modo : {1, 2, 3}) {
    ws_prueba_modo_t::modo = modo;
    for (const Target& t : targets) {
      for (const Case& c : cases) {
        const std::string where = std::string(t.name) + ", mode " + std::to_string(modo) + ", " + c.name;
        // -1 is no row number, so the checks below fail if the step did not run.
        int64_t selected = -1, current = -1;
        user::when_opens(t.clase, {[&](Window& w) {
                           Control& target = t.in_list ? static_cast<Control&>(list(w)) : box(w);
                           for (int k : c.keys) user::press_key(target, k);
                           // Read before accepting, because ue_seleccionar empties the list with
                           // Reset.
                           selected = list(w).GetSelectedRow(0);
                           current = list(w).GetRow();
                         },
                                   user::trigger("ue_seleccionar")});
        EXPECT_EQ(llamador->abrir(t.clase, "").to_display(), std::to_string(c.expected)) << where;
        EXPECT_EQ(current, c.expected) << where;
        // Only mode 1 shows the mark by highlighting it.
        EXPECT_EQ(selected, modo == 1 ? c.expected : 0) << where;
      }
    }
  }
}

// Enter, Esc and Ctrl+Q in both controls, by the flags.
TEST_F(Basica, EnterAcceptsOnlyWhenArmedAndTheCancelKeysClearTheResult) {
  struct Case {
    const char* name;
    bool in_list;
    int key;
    int flags;
    bool enter_selecciona;
    bool ctrlq_cierra;
    bool closes;
    const char* result;  // when it closes
  };
  const Case cases[] = {
      {"box enter, not armed", false, vk::Enter, 0, false, true, false, ""},
      {"list enter, not armed", true, vk::Enter, 0, false, true, false, ""},
      {"box enter, armed", false, vk::Enter, 0, true, true, true, "2"},
      {"list enter, armed", true, vk::Enter, 0, true, true, true, "2"},
      {"box esc, whatever the flags", false, vk::Escape, 0, false, false, true, ""},
      {"list esc does nothing", true, vk::Escape, 0, true, true, false, ""},
      {"box ctrl+q, off", false, vk::Q, keyflags::Control, true, false, false, ""},
      {"list ctrl+q, off", true, vk::Q, keyflags::Control, true, false, false, ""},
      {"box ctrl+q, on", false, vk::Q, keyflags::Control, true, true, true, ""},
      {"list ctrl+q, on", true, vk::Q, keyflags::Control, true, true, true, ""},
  };
  rows(3);
  for (const Case& c : cases) {
    bool closed = false;
    user::when_opens("ws_prueba_t", {[&](Window& w) {
                       // The window may be gone after the key: a reference that outlives
                       // it tells whether it closed.
                       const ObjectRef ref = w.ref();
                       // The reference may be empty or may still hold a closed window; either
                       // counts as closed.
                       auto cerrada = [&ref] { return !ref.as<Window>() || ref.as<Window>()->is_closed(); };
                       ws_basica& l = lookup(w);
                       // The handlers read both flags at key time, so setting them after opening
                       // is enough.
                       l.ib_enter_selecciona = c.enter_selecciona;
                       l.ib_ctrlq_cierra = c.ctrlq_cierra;
                       // Open marks row 1 and a cancel gives "", so a result of "2" tells an
                       // accept from a cancel and from a mark that did not move.
                       l.wf_marcar_fila(2);
                       user::press_key(c.in_list ? static_cast<Control&>(list(w)) : box(w), c.key, c.flags);
                       // The list cancels at once; the box posts.
                       if (c.in_list && c.key == vk::Q && c.closes) {
                         // The list triggers ue_cerrar, so the window is closed before the posted
                         // events run.
                         EXPECT_TRUE(cerrada()) << c.name;
                       }
                       if (!c.in_list) {
                         // The box posts ue_cerrar and ue_seleccionar alike, so the window still
                         // stands until the queue is run.
                         EXPECT_FALSE(cerrada()) << c.name;
                       }
                       // Delivers the posted events; until then a box case that closes looks the
                       // same as one that does not.
                       run_until_idle();
                       closed = cerrada();
                       // The lookup is modal and abrir returns when it closes, so a case that left
                       // it open is ended here with a text of its own.
                       if (!closed) CloseWithReturn(w, "abierta");
                     }});
    Value result = llamador->abrir("ws_prueba_t", "");
    EXPECT_EQ(closed, c.closes) << c.name;
    if (c.closes) {
      EXPECT_EQ(result, Value(c.result)) << c.name;
    }
  }
}

TEST_F(Basica, MouseMarksAndADoubleClickAcceptsThatRow) {
  rows(4);
  user::when_opens("ws_prueba_t", {[](Window& w) {
                     user::click(list(w), 2, "codigo");
                     EXPECT_EQ(lookup(w).is_retorno, Value("2"));
                     user::click(list(w), 0, "");  // outside the rows
                     EXPECT_EQ(lookup(w).is_retorno, Value("2"));
                     // Row 0 leaves the handler before marking or accepting.
                     user::double_click(list(w), 0, "");
                     EXPECT_FALSE(w.is_closed());
                     // The double-click marks row 3 before accepting, so "3" is returned although
                     // the click had stored "2".
                     user::double_click(list(w), 3, "nombre");
                   }});
  EXPECT_EQ(llamador->abrir("ws_prueba_t", ""), Value("3"));
}

TEST_F(Basica, DeveloperAidsCopyTheDefinitionNameTheSqlAndTheClassName) {
  rows(2);
  // 1 is the first button, Yes; with another answer the SQL would not reach the clipboard.
  script::answer_message_box_when_title("Sentencia SQL", 1);
  user::when_opens("ws_prueba_t", {[](Window& w) {
                     {
                       // The keys are held for the scope of this object; the braces release them
                       // before the next aid, which needs a different set.
                       script::HeldKeys shift({Key::Shift});
                       user::double_click(list(w), 2, "codigo");
                     }
                     EXPECT_EQ(script::clipboard(), "d_prueba_basica");
                     {
                       script::HeldKeys shift_ctrl({Key::Shift, Key::Control});
                       // Shift keeps the double-click from accepting, and Ctrl chooses the SQL
                       // instead of the definition's name.
                       user::double_click(list(w), 2, "codigo");
                     }
                     EXPECT_EQ(script::clipboard(), "SELECT codigo, nombre FROM prueba");
                     {
                       script::HeldKeys shift({Key::Shift});
                       // Goes to the window's own doubleclicked, which copies ClassName: the
                       // derived class's name, not that of ws_basica.
                       user::double_click(w);
                     }
                     EXPECT_EQ(script::clipboard(), "ws_prueba_t");
                     user::double_click(w);  // without Shift: nothing
                     EXPECT_FALSE(w.is_closed());
                     CloseWithReturn(w, "sin aceptar");
                   }});
  EXPECT_EQ(llamador->abrir("ws_prueba_t", ""), Value("sin aceptar"));
  // Takes the boxes away, so the check after the external lookup sees only what that one shows.
  auto boxes = script::take_message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, "Reporte ");
  EXPECT_EQ(boxes[0].text, "[d_prueba_basica]");
  EXPECT_EQ(boxes[1].title, "Sentencia SQL");
  EXPECT_EQ(boxes[1].text, "¿Desea guardarla en el portapapeles?");
  EXPECT_EQ(boxes[1].buttons, Buttons::YesNo);
  EXPECT_EQ(boxes[1].default_button, 1);
  EXPECT_EQ(boxes[2].title, "Ventana");
  EXPECT_EQ(boxes[2].text, "ws_prueba_t");

  // An external list has no SQL select: no question.
  user::when_opens("ws_externa_t", {[](Window& w) {
                     script::HeldKeys shift_ctrl({Key::Shift, Key::Control});
                     // GetSQLSelect gives null here, and mostrar_ayudas_de_lista returns before
                     // asking.
                     user::double_click(list(w), 1, "codigo");
                   }});
  llamador->abrir("ws_externa_t", "X");
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(Basica, TheRightButtonPopsTheContextMenuOnlyWhenOffered) {
  rows(2);
  for (bool offered : {false, true}) {
    user::when_opens("ws_prueba_t", {[&](Window& w) {
                       lookup(w).im_menu_contextual = offered;
                       // The list's offset and the pointer's height differ, so the expected y
                       // shows the sum: 100 + 7 = 107.
                       list(w).Y(100);
                       user::point_at(list(w), 5, 7);
                       user::right_click(list(w), 1, "codigo");
                     }});
    llamador->abrir("ws_prueba_t", "");
  }
  // Two openings, one menu: with im_menu_contextual false the handler returns before CreateMenu.
  ASSERT_EQ(popped_menus().size(), 1u);
  EXPECT_EQ(popped_menus()[0].menu_class, "m_contextual_basica");
  EXPECT_EQ(popped_menus()[0].x, 5);
  EXPECT_EQ(popped_menus()[0].y, 107);
}

// --- the live search ---------------------------------------------------------------------

TEST_F(Basica, SearchPatternIsAccentInsensitiveAndEscapesEverySign) {
  struct Case {
    const char* typed;
    const char* pattern;
  };
  const Case cases[] = {
      {"  Crédito  nc-1 ", ".*CR[EÉ]D[IÍ]T[OÓ].*NC\\-1"},
      {"", ""},
      {"   ", ""},
      {"a   b", ".*[AÁ].*B"},
      {"áéíóú", ".*[AÁ][EÉ][IÍ][OÓ][UÚ]"},
      {"ñü", ".*ÑÜ"},
      {"1.5", ".*1\\.5"},
      {"O'Brien", ".*[OÓ]\\'BR[IÍ][EÉ]N"},
      {"a~ \\", ".*[AÁ]\\~.*\\\\"},
      {"(x)+^$*?[]", ".*\\(X\\)\\+\\^\\$\\*\\?\\[\\]"},
      {"¿y?", ".*\\¿Y\\?"},
  };
  rows(1);
  user::when_opens("ws_prueba_t", {[&](Window& w) {
                     for (const Case& c : cases) EXPECT_EQ(lookup(w).wf_patron_busqueda(c.typed), c.pattern) << c.typed;
                   }});
  llamador->abrir("ws_prueba_t", "");
}

TEST_F(Basica, TheFilterJoinsTheSearchColumnsWithANullGuard) {
  rows(1);
  user::when_opens("ws_prueba_t", {[](Window& w) {
                     search(w, "  Crédito  nc-1 ");
                     // The literal 'ªºª' keeps the end of a code from running into the start of a
                     // name within one typed word. The pattern holds no quote or tilde, so lit
                     // leaves it unchanged.
                     EXPECT_EQ(list(w).Describe("datawindow.table.filter"),
                               "Match(IF( IsNull(codigo),'',Upper(codigo))+'ªºª'+IF( IsNull(nombre),'',"
                               "Upper(nombre)),'.*CR[EÉ]D[IÍ]T[OÓ].*NC\\-1')");
                   }});
  llamador->abrir("ws_prueba_t", "");
}

// Each typed text keeps exactly the rows that hold it, read literally and without
// regard to case or to the acute accent; the first remaining row is marked.
TEST_F(Basica, TypedTextKeepsExactlyTheRowsThatHoldIt) {
  // Several names would go wrong if a sign acted as an operator: "115" would match "1.5" if the
  // dot were a wildcard, and "a~b" needs the tilde to survive quoting. Row 10 has a null name and
  // must still be found by its code.
  tx.rows = {{Value("1"), Value("CRÉDITO fiscal")}, {Value("2"), Value("Ñu")},     {Value("3"), Value("O'Brien")},
             {Value("4"), Value("a~b")},            {Value("5"), Value("1+1")},   {Value("6"), Value("(x)")},
             {Value("7"), Value("^a")},             {Value("8"), Value("1.5")},   {Value("9"), Value("115")},
             {Value("10"), Value::null(ValueType::String)}, {Value("11"), Value("fc IVA")}};
  struct Case {
    const char* typed;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {
      {"cred", {"1"}},
      {"credito", {"1"}},
      {"N", {"3"}},  // N does not find Ñ
      {"ñ", {"2"}},
      {"O'Brien", {"3"}},
      {"a~", {"4"}},
      {"1+1", {"5"}},
      {"(x)", {"6"}},
      {"^a", {"7"}},
      {"1.5", {"8"}},
      {"fc iva", {"11"}},
      {"iva fc", {}},
      {"", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
      {"1", {"1", "5", "8", "9", "10", "11"}},  // codes are searched too
  };
  // "1" keeps the codes 1, 10 and 11 and the names "1+1", "1.5" and "115"; "iva fc" keeps none,
  // because the pattern asks for the words in the typed order.
  user::when_opens("ws_prueba_t", {[&](Window& w) {
                     for (const Case& c : cases) {
                       // Clearing the filter brings the eleven rows back, so row 2 exists and its
                       // key "2" is stored; a text without a match must leave exactly that key
                       // behind.
                       search(w, "");
                       lookup(w).wf_marcar_fila(2);
                       search(w, c.typed);
                       EXPECT_EQ(column_texts(list(w), "codigo"), c.codes) << c.typed;
                       // The first remaining row is marked; with none the mark stays.
                       EXPECT_EQ(lookup(w).is_retorno, Value(c.codes.empty() ? "2" : c.codes[0])) << c.typed;
                       EXPECT_TRUE(box(w).has_focus());
                     }
                     search(w, "");
                     lookup(w).wf_marcar_fila(2);
                     // No row matches, so wf_marcar_fila is not called and is_retorno keeps "2"
                     // though the list is empty when accepted.
                     search(w, "nada de esto");
                   },
                                   user::trigger("ue_seleccionar")});
  // Accepting after a search that left no row returns the row marked last.
  EXPECT_EQ(llamador->abrir("ws_prueba_t", ""), Value("2"));
}

TEST_F(Basica, WithoutSearchColumnsTypingLeavesTheListAlone) {
  rows(3);
  user::when_opens("ws_sin_retorno_t", {[](Window& w) {
                     // filtrar_por_busqueda answers false, so the 0 comes back before the list or
                     // the focus is touched; the typing below gets the same 0 and marks nothing.
                     EXPECT_EQ(lookup(w).wf_filtrar("fila 2"), 0);
                     search(w, "fila 2");
                     EXPECT_EQ(list(w).RowCount(), 3);
                   }});
  llamador->abrir("ws_sin_retorno_t", "");
  // Takes away the base's reminder, shown when open marked row 1.
  script::take_message_boxes();
}

TEST_F(Basica, EscaparComillasIsLit) {
  rows(0);
  user::when_opens("ws_prueba_t", {[](Window& w) {
                     // The apostrophe, the tilde and the double quote each get a tilde in front,
                     // so the text grows from 5 characters to 8.
                     EXPECT_EQ(lookup(w).wf_escapar_comillas(Value("O'B~\"")), "O~'B~~~\"");
                     // The function returns a std::string, which cannot be null, so a null text
                     // has to become "".
                     EXPECT_EQ(lookup(w).wf_escapar_comillas(Value::null(ValueType::String)), "");
                   }});
  llamador->abrir("ws_prueba_t", "");
}

}  // namespace
}  // namespace tq5::selection::testing
