// The company lookups and the monthly-note lookup side by side: what each lists for
// each open parameter, the row keys, the preselection of the remembered company and
// the keys with the half-second arming of Enter. Then what is ws_empresas' own.
#include "tq5ws01/pickers/company_documents/ws_empresas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_test_support.h"

namespace tq5::pickers {
namespace {

using testing::EmpresasTest;
using testing::caja;
using testing::lista;
using testing::lookup;

constexpr const char* kTituloU9 = "Empresas a las que tiene acceso el usuario u9";

Value texto(const char* s) { return s ? Value(s) : Value::null(ValueType::String); }

struct Vista {
  std::string titulo;
  std::vector<std::string> claves;
  std::vector<std::string> numeros;
};

// What each window lists for u9 (no company remembered) by its open parameter, and
// what accepting at once answers.
TEST_F(EmpresasTest, EachWindowListsByItsParameterAndAnswersTheFirstRowAtOnce) {
  struct Ventana {
    const char* clase;
    const char* clave;                  // the key column
    bool fila_en_blanco;                // a blank row unless "ESCAPE"
    bool numera;                        // numero 1..n
    std::vector<std::string> filas;     // the keys listed, blank row aside
    const char* titulo;
  };
  const Ventana ventanas[] = {
      {"ws_empresas", "id_empresa", true, true, {"E-A", "E-B"}, kTituloU9},
      {"ws_empresas_activas_e_inactivas", "id_empresa", true, false, {"E-A", "E-B", "E-C"}, kTituloU9},
      {"ws_empresas_notas_mensuales", "id_empresa", true, false, {"E-A", "E-B"}, kTituloU9},
      {"ws_empresas_para_derechos", "id_empresa", false, true, {"E-A", "E-B"}, "Empresas para asignar derechos"},
      // the parameter is the retrieval argument: no user or company has these ids
      {"ws_empresas_para_copiar_nomenclatura", "id_empresa", false, false, {}, ""},
      {"ws_notas_mensuales1", "id_nota", false, false, {}, ""},
  };
  for (const Ventana& v : ventanas) {
    for (const char* parametro : {"ESCAPE", "escape", "", static_cast<const char*>(nullptr)}) {
      const std::string caso = std::string(v.clase) + " / " + (parametro ? parametro : "null");
      const bool en_blanco = v.fila_en_blanco && !(parametro && std::string(parametro) == "ESCAPE");
      std::vector<std::string> claves = v.filas;
      std::vector<std::string> numeros;
      for (size_t i = 0; i < v.filas.size(); ++i) numeros.push_back(v.numera ? std::to_string(i + 1) : "<null>");
      if (en_blanco) {
        claves.insert(claves.begin(), "<null>");
        numeros.insert(numeros.begin(), "<null>");
      }
      Vista vista;
      Value r = abrir(v.clase, texto(parametro),
                      {[&](Window& w) {
                         vista.titulo = w.Title();
                         vista.claves = column_texts(lista(w), v.clave);
                         vista.numeros = column_texts(lista(w), "numero");
                       },
                       user::trigger("ue_seleccionar")});
      EXPECT_EQ(vista.titulo, v.titulo) << caso;
      EXPECT_EQ(vista.claves, claves) << caso;
      EXPECT_EQ(vista.numeros, numeros) << caso;
      const Value esperado = en_blanco ? Value("(NULL!ID)") : claves.empty() ? Value("") : Value(claves[0]);
      EXPECT_EQ(r, esperado) << caso;
    }
  }
}

// A row marked and accepted: the sentinel of each window for a row without key, and
// the key as it is otherwise ("" included).
TEST_F(EmpresasTest, ARowWithoutKeyAnswersEachWindowsSentinel) {
  struct Caso {
    const char* clase;
    const char* parametro;
    const char* clave;  // id_empresa / id_nota of a row the test adds at the end
    Value esperado;
  };
  const Caso casos[] = {
      {"ws_empresas", "ESCAPE", nullptr, Value("(NULL!ID)")},
      {"ws_empresas", "ESCAPE", "", Value("")},
      {"ws_empresas_activas_e_inactivas", "ESCAPE", nullptr, Value("(NULL!ID)")},
      {"ws_empresas_notas_mensuales", "ESCAPE", nullptr, Value("(NULL!ID)")},
      {"ws_empresas_para_derechos", "", nullptr, Value("(NULL!ID)")},
      {"ws_empresas_para_copiar_nomenclatura", "u9", nullptr, Value::null(ValueType::String)},
      {"ws_notas_mensuales1", "E-A", nullptr, Value("")},
  };
  for (const Caso& c : casos) {
    const std::string columna = std::string(c.clase) == "ws_notas_mensuales1" ? "id_nota" : "id_empresa";
    int64_t filas = 0;
    Value r = abrir(c.clase, Value(c.parametro),
                    {[&](Window& w) {
                       DataWindow& l = lista(w);
                       filas = l.RowCount();
                       int64_t nueva = l.InsertRow(0);
                       l.SetItem(nueva, "nombre", Value("Sin clave"));
                       if (c.clave) l.SetItem(nueva, columna, Value(c.clave));
                       lookup(w).wf_marcar_fila(nueva);
                     },
                     user::trigger("ue_seleccionar")});
    EXPECT_GT(filas, 0) << c.clase;
    EXPECT_EQ(r, c.esperado) << c.clase << " / " << (c.clave ? c.clave : "null");
  }
}

// The remembered company is marked after opening (current, the only selected row, its
// key the answer); one missing from the list, or holding a quote, leaves the row the
// open marked: row 1.
TEST_F(EmpresasTest, TheRememberedCompanyIsMarkedAfterOpening) {
  struct Caso {
    const char* recordada;  // nullptr: nothing remembered
    const char* parametro;
    const char* marcada;  // the company marked; nullptr: row 1 stays
  };
  const Caso casos[] = {
      {"E-B", "", "E-B"},
      {"E-B", "ESCAPE", "E-B"},
      {"E-X", "", nullptr},  // not one of the user's companies
      {"E-X", "ESCAPE", nullptr},
      {"E-'B", "ESCAPE", nullptr},  // the expression is not valid: nothing found
      {nullptr, "", nullptr},
  };
  for (const char* clase : {"ws_empresas", "ws_empresas_notas_mensuales", "ws_empresas_para_derechos"}) {
    for (const Caso& c : casos) {
      const std::string caso = std::string(clase) + " / " + (c.recordada ? c.recordada : "null") + " / " + c.parametro;
      recordar("u9", texto(c.recordada));
      std::vector<std::string> claves;
      int64_t actual = -1, seleccionada = -1, otra = -1;
      Value r = abrir(clase, Value(c.parametro),
                      {[&](Window& w) {
                         DataWindow& l = lista(w);
                         claves = column_texts(l, "id_empresa");
                         actual = l.GetRow();
                         seleccionada = l.GetSelectedRow(0);
                         otra = l.GetSelectedRow(seleccionada);
                       },
                       user::trigger("ue_seleccionar")});
      ASSERT_FALSE(claves.empty()) << caso;
      int64_t fila = 1;
      if (c.marcada) fila = std::find(claves.begin(), claves.end(), c.marcada) - claves.begin() + 1;
      const std::string& clave = claves[static_cast<size_t>(fila - 1)];
      EXPECT_EQ(actual, fila) << caso;
      EXPECT_EQ(seleccionada, fila) << caso;
      EXPECT_EQ(otra, 0) << caso;
      EXPECT_EQ(r, Value(clave == "<null>" ? "(NULL!ID)" : clave)) << caso;
    }
  }
}

// Only ws_empresas passes the remembered value through the host's
// gf_id_empresa_recordada; the other two look for the value itself.
TEST_F(EmpresasTest, OnlyWsEmpresasTranslatesTheRememberedValue) {
  recordar("u9", Value("recordado"));
  override_host_function("gf_id_empresa_recordada", [](std::vector<Value>& a) {
    return a[0] == Value("recordado") ? Value("E-B") : Value("E-A");
  });
  EXPECT_EQ(abrir("ws_empresas", Value("ESCAPE"), {user::trigger("ue_seleccionar")}), Value("E-B"));
  recordar("u9", Value("E-B"));
  for (const char* clase : {"ws_empresas_notas_mensuales", "ws_empresas_para_derechos"}) {
    clear_host_calls();
    EXPECT_EQ(abrir(clase, Value("ESCAPE"), {user::trigger("ue_seleccionar")}), Value("E-B")) << clase;
    for (const HostCall& c : host_calls()) EXPECT_NE(c.function, "gf_id_empresa_recordada") << clase;
  }
}

// Enter in the search box is inert until the first tick, half a second after opening;
// Enter in the list accepts at once; Esc and Ctrl+Q in the list do nothing.
TEST_F(EmpresasTest, EnterInTheSearchBoxIsArmedByTheFirstTick) {
  struct Ventana {
    const char* clase;
    const char* parametro;
    const char* primera;  // the key of row 1
  };
  const Ventana ventanas[] = {
      {"ws_empresas", "ESCAPE", "E-A"},
      {"ws_empresas_activas_e_inactivas", "ESCAPE", "E-A"},
      {"ws_empresas_notas_mensuales", "ESCAPE", "E-A"},
      {"ws_empresas_para_derechos", "", "E-A"},
      {"ws_notas_mensuales1", "E-A", "NM-A1"},
  };
  for (const Ventana& v : ventanas) {
    SCOPED_TRACE(v.clase);
    // Enter in the box before the tick, then at 499 ms, is inert; at 500 ms it accepts.
    int abierta = 0;
    auto sigue_abierta = [&](Window&) { ++abierta; };
    auto enter_en_caja = [](Window& w) { user::press_key(caja(w), vk::Enter); };
    Value r = abrir(v.clase, Value(v.parametro),
                    {enter_en_caja, sigue_abierta, [](Window&) { user::advance_clock(499); }, enter_en_caja,
                     sigue_abierta, [](Window&) { user::advance_clock(1); },
                     [&](Window& w) {
                       EXPECT_TRUE(lookup(w).ib_enter_selecciona);
                       EXPECT_EQ(w.timer_interval_ms(), 0);  // stopped
                       user::tick(w, 2);                      // later ticks change nothing
                       EXPECT_TRUE(lookup(w).ib_enter_selecciona);
                     },
                     enter_en_caja, sigue_abierta});
    EXPECT_EQ(abierta, 2);
    EXPECT_EQ(r, Value(v.primera));
    std::vector<int64_t> intervalos;
    for (const TimerRecord& t : timer_calls())
      if (t.window_class == v.clase) intervalos.push_back(t.interval_ms);
    EXPECT_EQ(intervalos, (std::vector<int64_t>{500, 0}));

    // In the list: Esc and Ctrl+Q change nothing, Enter accepts before any tick.
    abierta = 0;
    r = abrir(v.clase, Value(v.parametro),
              {[](Window& w) { user::press_key(lista(w), vk::Escape); },
               [](Window& w) { user::press_key(lista(w), vk::Q, keyflags::Control); }, sigue_abierta,
               [](Window& w) {
                 EXPECT_FALSE(lookup(w).ib_enter_selecciona);
                 user::press_key(lista(w), vk::Enter);
               },
               sigue_abierta});
    EXPECT_EQ(abierta, 1);
    EXPECT_EQ(r, Value(v.primera));
  }
}

// Up and Down in the list move the mark one row, and the current row with it.
TEST_F(EmpresasTest, ArrowsInTheListMoveTheMarkAndTheCurrentRowOneRow) {
  int64_t seleccionada = 0, actual = 0;
  Value r = abrir("ws_empresas", Value(""),
                  {[&](Window& w) {
                     user::press_key(lista(w), vk::DownArrow);
                     user::press_key(lista(w), vk::DownArrow);
                     user::press_key(lista(w), vk::DownArrow);  // on the last row: stays
                     user::press_key(lista(w), vk::UpArrow);
                     seleccionada = lista(w).GetSelectedRow(0);
                     actual = lista(w).GetRow();
                   },
                   user::trigger("ue_seleccionar")});
  EXPECT_EQ(seleccionada, 2);
  EXPECT_EQ(actual, 2);
  EXPECT_EQ(r, Value("E-A"));
}

// The search goes over id, NIT and name, accent- and case-insensitively; the blank row
// never matches; numero stays with its company.
TEST_F(EmpresasTest, TheSearchFindsCompaniesByIdNitAndName) {
  struct Caso {
    const char* buscar;
    std::vector<std::string> claves;
    std::vector<std::string> numeros;
  };
  const Caso casos[] = {
      {"SUR", {"E-B"}, {"2"}},
      {"agróindustrias", {"E-A"}, {"1"}},
      {"2222", {"E-B"}, {"2"}},
      {"e-", {"E-A", "E-B"}, {"1", "2"}},
      {"del", {"E-A", "E-B"}, {"1", "2"}},
  };
  for (const Caso& c : casos) {
    Vista vista;
    Value r = abrir("ws_empresas", Value(""),
                    {user::type("sle_buscar", c.buscar),
                     [&](Window& w) {
                       vista.claves = column_texts(lista(w), "id_empresa");
                       vista.numeros = column_texts(lista(w), "numero");
                       user::advance_clock(500);
                     },
                     [](Window& w) { user::press_key(caja(w), vk::Enter); }});
    EXPECT_EQ(vista.claves, c.claves) << c.buscar;
    EXPECT_EQ(vista.numeros, c.numeros) << c.buscar;
    EXPECT_EQ(r, Value(c.claves[0])) << c.buscar;
  }
}

// A user without companies: the blank row alone, or nothing under "ESCAPE" (then
// accepting answers what the selection window starts with).
TEST_F(EmpresasTest, AUserWithoutCompaniesGetsTheBlankRowAlone) {
  gs_usuario = Value("usin");
  std::vector<std::string> claves;
  auto ver = [&](Window& w) { claves = column_texts(lista(w), "id_empresa"); };
  EXPECT_EQ(abrir("ws_empresas", Value(""), {ver, user::trigger("ue_seleccionar")}), Value("(NULL!ID)"));
  EXPECT_EQ(claves, (std::vector<std::string>{"<null>"}));
  EXPECT_EQ(abrir("ws_empresas", Value("ESCAPE"), {ver, user::trigger("ue_seleccionar")}), Value(""));
  EXPECT_TRUE(claves.empty());
}

TEST_F(EmpresasTest, EscInTheSearchBoxCancels) {
  Value r = abrir("ws_empresas", Value("ESCAPE"), {[](Window& w) { user::press_key(caja(w), vk::Escape); }});
  EXPECT_EQ(r, Value(""));
  EXPECT_FALSE(opened_windows().back().closed_when_idle);
}

}  // namespace
}  // namespace tq5::pickers
