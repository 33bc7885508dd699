// ws_activos_fijos: marking records the key only, so the arrows start from the row the
// search highlighted.
#include "tq5ws01/pickers/master_data/ws_activos_fijos.h"

#include "common/services.h"
#include "tq5ws01/pickers/master_data/lookup_database_test.h"

namespace tq5::pickers {
namespace {

// EMP-A has three assets, two in group MOB and one in VEH. EMP-B has a single asset whose code,
// MOB-001, also exists in EMP-A, and EMP-V has none, which gives the empty list.
const char* const kActivos = R"sql(
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-A', 'Empresa A');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-B', 'Empresa B');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-V', 'Sin activos');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo) VALUES ('AF-1', 'EMP-A', 'MOB-001', 'Escritorio de caoba', 'Escritorio', 'Gerencia general', 'MOB');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo) VALUES ('AF-2', 'EMP-A', 'MOB-002', 'Silla ergonómica', 'Silla', 'Contabilidad', 'MOB');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo) VALUES ('AF-3', 'EMP-A', 'VEH-001', 'Camión de reparto', 'Camión', 'Ruta de occidente', 'VEH');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo) VALUES ('AF-B', 'EMP-B', 'MOB-001', 'Mesa', 'Mesa', 'Otra empresa', 'MOB');
)sql";

constexpr const char* kClase = "ws_activos_fijos";

// Opens the lookup with EMP-A as the current company; a test that needs another one sets
// gs_empresa before opening.
class ActivosFijos : public testing::LookupDatabaseTest {
 protected:
  ActivosFijos() : LookupDatabaseTest(kActivos) {}
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    gs_empresa = Value("EMP-A");
  }
  static ws_activos_fijos& ventana(Window& w) { return dynamic_cast<ws_activos_fijos&>(w); }
  // Null gets a text of its own, so it cannot pass for an empty key in the comparisons.
  static std::string clave(Window& w) {
    const Value& k = ventana(w).is_retorno;
    return k.is_null() ? "<null>" : k.as_string();
  }
};

TEST_F(ActivosFijos, MarkingRecordsTheKeyWithoutHighlightingAndDownStartsFromTheHighlight) {
  std::vector<std::string> claves;
  user::when_opens(kClase, {[&](Window& w) {
                     auto& l = ventana(w);
                     EXPECT_EQ(l.dw_1->GetSelectedRow(0), 0);  // nothing highlighted at opening
                     // Opening has already recorded the first row's key, AF-1, although no row is
                     // highlighted.
                     claves.push_back(clave(w));
                     user::click(*l.dw_1, 3, "nombre");
                     EXPECT_EQ(l.dw_1->GetSelectedRow(0), 0);
                     claves.push_back(clave(w));
                     // Neither number is a row of the list, so marking them leaves the recorded
                     // key alone and AF-3 is expected twice more.
                     for (int64_t fila : {int64_t{0}, int64_t{-1}}) {
                       l.wf_marcar_fila(fila);
                       claves.push_back(clave(w));
                     }
                     for (int i = 0; i < 2; ++i) {  // no highlight: Down marks row 1 each time
                       user::press_key(*l.sle_buscar, vk::DownArrow);
                       claves.push_back(clave(w));
                     }
                     user::type_text(*l.sle_buscar, "mob");  // two rows, row 1 highlighted
                     claves.push_back(clave(w));
                     // Down now starts from the highlighted row 1 and marks row 2, AF-2. Marking
                     // does not move the highlight, so the second Down starts from row 1 again and
                     // gives the same key.
                     for (int i = 0; i < 2; ++i) {
                       user::press_key(*l.sle_buscar, vk::DownArrow);
                       claves.push_back(clave(w));
                     }
                   },
                            user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir(kClase, Value("")), Value("AF-2"));
  EXPECT_EQ(claves, (std::vector<std::string>{"AF-1", "AF-3", "AF-3", "AF-3", "AF-1", "AF-1", "AF-1", "AF-2", "AF-2"}));
}

TEST_F(ActivosFijos, ASearchThatFindsNothingKeepsTheLastKeyAndUpThereIsHarmless) {
  std::vector<int64_t> filas;
  // The first text finds "Camión de reparto" without its accent and records AF-3; the further text
  // then leaves the list with no rows.
  user::when_opens(kClase, {user::type("sle_buscar", "camion"), user::type("sle_buscar", " rojo"),
                            [&](Window& w) { filas.push_back(ventana(w).dw_1->RowCount()); },
                            user::press("sle_buscar", vk::UpArrow), user::trigger("ue_seleccionar")});
  // AF-3 is still answered because neither the empty result nor the Up key clears the recorded
  // key.
  EXPECT_EQ(llamador->abrir(kClase, Value("")), Value("AF-3"));
  EXPECT_EQ(filas, (std::vector<int64_t>{0}));
}

TEST_F(ActivosFijos, EveryColumnButTheKeyIsSearchedAndTheParameterIsIgnored) {
  struct Caso {
    const char* texto;
    const char* clave;
  };
  // "ergonomica" is found without its accent in nombre, and "occidente" is found in descripcion.
  for (const Caso& c : {Caso{"veh-001", "AF-3"}, Caso{"ergonomica", "AF-2"}, Caso{"escritorio", "AF-1"},
                        Caso{"occidente", "AF-3"}, Caso{"veh", "AF-3"}}) {
    user::when_opens(kClase, {user::type("sle_buscar", c.texto), user::trigger("ue_seleccionar")});
    // The parameter is an existing key, yet the answer follows the typed text: "veh-001" gives
    // AF-3, not AF-2.
    EXPECT_EQ(llamador->abrir(kClase, Value("AF-2")), Value(c.clave)) << c.texto;
  }
  struct Empresa {
    const char* id;
    const char* clave;  // answered right after opening
  };
  // The parameter AF-1 belongs to EMP-A and has no effect here: EMP-B answers its only row, AF-B,
  // and EMP-V, without rows, the empty text.
  for (const Empresa& e : {Empresa{"EMP-B", "AF-B"}, Empresa{"EMP-V", ""}}) {
    // Must precede the opening, since wf_recuperar reads this global when it retrieves.
    gs_empresa = Value(e.id);
    user::when_opens(kClase, {user::trigger("ue_seleccionar")});
    EXPECT_EQ(llamador->abrir(kClase, Value("AF-1")), Value(e.clave)) << e.id;
  }
}

}  // namespace
}  // namespace tq5::pickers
