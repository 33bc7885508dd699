// ws_sucursales: the company's branches, the sentinel of a branch without number, and
// the list's held-key handler.
#include "tq5ws01/pickers/master_data/ws_sucursales.h"

#include "common/services.h"
#include "tq5ws01/pickers/master_data/lookup_database_test.h"

namespace tq5::pickers {
namespace {

// EMP-A: branches 1 and 2 and one without a number (listed last); EMP-B: one branch.
const char* const kSucursales = R"sql(
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-A', 'Empresa A');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-B', 'Empresa B');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre) VALUES ('S-3', 'EMP-A', NULL, 'Bodega', 'Bodega sin número');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre) VALUES ('S-2', 'EMP-A', '2', 'Xela', 'Sucursal Quetzaltenango');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre) VALUES ('S-1', 'EMP-A', '1', 'Central', 'Casa matriz');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre) VALUES ('S-B', 'EMP-B', '7', 'Otra', 'Otra empresa');
)sql";

constexpr const char* kClase = "ws_sucursales";

// Opens the window with EMP-A as the current company, so the branch of EMP-B, number 7, must never
// appear in the results.
class Sucursales : public testing::LookupDatabaseTest {
 protected:
  Sucursales() : LookupDatabaseTest(kSucursales) {}
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    gs_empresa = Value("EMP-A");
  }
  static ws_sucursales& ventana(Window& w) { return dynamic_cast<ws_sucursales&>(w); }
};

TEST_F(Sucursales, TheCompanysBranchesWhateverTheParameterAndNullAsSentinel) {
  for (const Value& parametro : {Value(""), Value("ESCAPE"), Value::null(ValueType::String)}) {
    std::vector<std::string> sucursales;
    user::when_opens(kClase, {[&](Window& w) { sucursales = column_texts(*ventana(w).dw_1, "sucursal"); },
                              user::trigger("ue_seleccionar")});
    EXPECT_EQ(llamador->abrir(kClase, parametro), Value("1"));
    // The rows are inserted in the order S-3, S-2, S-1, so this order comes from the list's
    // definition. The column itself still holds null for the third branch; only the answered key
    // is turned into the sentinel.
    EXPECT_EQ(sucursales, (std::vector<std::string>{"1", "2", "<null>"}));
  }
  // Three copies of the text, one for each opening in the loop. It is checked here because the
  // next opening posts the event again.
  EXPECT_EQ(logged(EventRecord::Kind::Posted), (std::vector<std::string>(3, "ws_sucursales.ue_postopen")));

  // Row 3 is the branch without a number, as the null sorts last.
  user::when_opens(kClase, {user::click("dw_1", 3, "nombre"), user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir(kClase, Value("")), Value("(NULL!ID)"));
}

TEST_F(Sucursales, TheSearchMatchesCompanyShortNameAndNameButNotTheNumber) {
  struct Caso {
    const char* texto;
    int64_t filas;
  };
  // The texts match, in turn, the short name Xela, the name Casa matriz and the company id shared
  // by all three rows, each regardless of case. Number 2 exists as a branch, but that column is
  // not searched, so no row is left.
  for (const Caso& c : {Caso{"xela", 1}, Caso{"matriz", 1}, Caso{"emp-a", 3}, Caso{"2", 0}}) {
    // Starts at -1 so that an action that never ran is not taken for the 0 rows expected in the
    // last case.
    int64_t filas = -1;
    user::when_opens(kClase, {user::type("sle_buscar", c.texto),
                              [&](Window& w) { filas = ventana(w).dw_1->RowCount(); }, user::trigger("ue_cerrar")});
    llamador->abrir(kClase, Value(""));
    EXPECT_EQ(filas, c.filas) << c.texto;
  }
}

// Keys pressed with the focus in the list: every held key is tested, Up first.
TEST_F(Sucursales, TheListReadsTheHeldKeysAndEnterAcceptsThere) {
  struct Caso {
    const char* nombre;
    int64_t desde;  // the row clicked first
    int key;
    int flags;
    // Keys already down when key is pressed; the handler sees them together with key itself.
    std::initializer_list<Key> held;
    int64_t marcada;     // marked after the key
    const char* result;  // nullptr: the window stays open
  };
  // The two edge rows reveal the order of the moves. From row 1, Up goes nowhere and Down reaches
  // 2, while Down first would end on 1. From row 3, Up reaches 2 and Down returns to 3, while Down
  // first would end on 2.
  for (const Caso& c : {
           Caso{"up and down from row 1: both, up first", 1, vk::DownArrow, 0, {Key::UpArrow}, 2, nullptr},
           Caso{"up and down from the last row: both, up first", 3, vk::DownArrow, 0, {Key::UpArrow}, 3, nullptr},
           Caso{"up alone", 2, vk::UpArrow, 0, {}, 1, nullptr},
           Caso{"enter with down: moves, then accepts that row", 1, vk::Enter, 0, {Key::DownArrow}, 2, "2"},
           Caso{"enter alone accepts, ib_enter_selecciona false", 3, vk::Enter, 0, {}, 3, "(NULL!ID)"},
           Caso{"ctrl+q does nothing", 2, vk::Q, keyflags::Control, {}, 2, nullptr},
       }) {
    int64_t marcada = -1;
    // Starts as true so that the cases that expect an open window fail if the action never runs.
    bool cerrada = true;
    user::when_opens(kClase, {user::click("dw_1", c.desde, "nombre"), [&](Window& w) {
                                auto& l = ventana(w);
                                const ObjectRef ref = w.ref();  // outlives the window, which may be gone
                                // Establishes that the option is off, so an accepting Enter below
                                // owes nothing to it.
                                EXPECT_FALSE(l.ib_enter_selecciona);
                                user::press_key(*l.dw_1, c.key, c.flags, c.held);
                                // Read before the queue runs: Enter has only posted the accept, so
                                // the window and its list still exist here.
                                marcada = l.dw_1->GetSelectedRow(0);
                                // Delivers the posted ue_seleccionar. From here on only ref may be
                                // used until the window is known to be open.
                                run_until_idle();
                                cerrada = !ref || ref.as<Window>()->is_closed();
                                // An open window would keep abrir from returning, so it is closed
                                // by hand with a text that is no branch key.
                                if (!cerrada) CloseWithReturn(w, "abierta");
                              }});
    EXPECT_EQ(llamador->abrir(kClase, Value("")), Value(c.result ? c.result : "abierta")) << c.nombre;
    EXPECT_EQ(marcada, c.marcada) << c.nombre;
    EXPECT_EQ(cerrada, c.result != nullptr) << c.nombre;
  }
  // Enter in the search box still follows ib_enter_selecciona.
  user::when_opens(kClase, {user::press("sle_buscar", vk::Enter), user::trigger("ue_cerrar")});
  // Had Enter accepted in the box, the answer would be 1, the key of the first row, and not the
  // empty text left by ue_cerrar.
  EXPECT_EQ(llamador->abrir(kClase, Value("")), Value(""));
}

}  // namespace
}  // namespace tq5::pickers
