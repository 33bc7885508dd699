// The five monthly-period lookups: the row each marks at opening, what it remembers
// and what accepting answers.
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales.h"

#include <algorithm>
#include <array>

#include "tq5ws01/pickers/master_data/lookup_database_test.h"
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales_abiert_operados.h"
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales_abiertos_cerrados.h"
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales_tree_ayc.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers {
namespace {

using selection::testing::SelectionTest;

// Feeds the lookups rows built in memory through tx.rows, so a test sets exactly which periods
// exist and which have a document count.
class PeriodosMensuales : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    gs_empresa = Value("EMP-1");
  }
  // Periods P1..Pn; `con_documentos` are the 1-based rows that have documents.
  void periodos(int n, std::vector<int> con_documentos) {
    // Replaces the earlier list, so a test can reopen the lookup on other periods. The values go
    // by position: key, year, number, name, document count. periodos(3, {2}) gives P1 to P3, where
    // P2 has the count 3 and the other two have null.
    tx.rows.clear();
    for (int i = 1; i <= n; ++i) {
      bool tiene = std::find(con_documentos.begin(), con_documentos.end(), i) != con_documentos.end();
      tx.rows.push_back({Value("P" + std::to_string(i)), Value("2030"), Value(int64_t{i}),
                         Value("Mes " + std::to_string(i)), tiene ? Value(int64_t{3}) : Value::null(ValueType::Long)});
    }
  }
  // Opens the lookup, reads the marked row, then accepts (or cancels).
  Value abrir(int64_t& marcada, bool aceptar = true) {
    // The actions are registered before the window opens. The marked row is read first, because
    // accepting or cancelling closes the lookup.
    user::when_opens("ws_periodos_mensuales", {[&](Window& w) {
                       auto& l = dynamic_cast<ws_periodos_mensuales&>(w);
                       marcada = l.dw_1->GetSelectedRow(0);
                     },
                                                user::trigger(aceptar ? "ue_seleccionar" : "ue_cerrar")});
    return llamador->abrir("ws_periodos_mensuales", Value(""));
  }
};

TEST_F(PeriodosMensuales, FirstOpeningMarksTheFirstPeriodWithDocumentsOrNone) {
  struct Case {
    int filas;
    std::vector<int> con_documentos;
    int64_t marcada;
    const char* resultado;
  };
  // With documents in rows 3 and 4 the first one, row 3, is marked and accepting answers P3. With
  // no documents, or no rows, nothing is marked and the answer is "".
  for (const Case& c : {Case{4, {3, 4}, 3, "P3"}, Case{3, {}, 0, ""}, Case{0, {}, 0, ""}}) {
    // The memory is shared by all windows of the class, so each case clears it. Otherwise the P3
    // accepted in the first case would be found among the three rows of the second, marking row 3
    // instead of none.
    ws_periodos_mensuales::shared->ss_ultimo_periodo = Value("");
    periodos(c.filas, c.con_documentos);
    int64_t marcada = -1;
    EXPECT_EQ(abrir(marcada), Value(c.resultado)) << c.filas;
    EXPECT_EQ(marcada, c.marcada) << c.filas;
  }
  // The company is the sole retrieval argument; the text passed at opening does not reach the
  // query.
  EXPECT_EQ(tx.calls.back().params, (std::vector<Value>{Value("EMP-1")}));
}

TEST_F(PeriodosMensuales, RemembersTheAcceptedPeriodButNotACancel) {
  periodos(5, {1});
  int64_t marcada = 0;
  // Marks row 4 by hand although row 1 has the documents, so that the remembered period differs
  // from the one a first opening would mark.
  user::when_opens("ws_periodos_mensuales", {[](Window& w) { dynamic_cast<ws_periodos_mensuales&>(w).wf_marcar_fila(4); },
                                              user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_periodos_mensuales", Value("")), Value("P4"));

  // Marking row 2 puts P2 in is_retorno, but the cancel neither returns it nor copies it to the
  // memory.
  user::when_opens("ws_periodos_mensuales", {[](Window& w) { dynamic_cast<ws_periodos_mensuales&>(w).wf_marcar_fila(2); },
                                              user::trigger("ue_cerrar")});
  EXPECT_EQ(llamador->abrir("ws_periodos_mensuales", Value("")), Value(""));

  EXPECT_EQ(abrir(marcada), Value("P4"));  // the cancel did not change the memory
  EXPECT_EQ(marcada, 4);
  periodos(3, {2});  // P4 is no longer listed: row 1, not the first with documents
  EXPECT_EQ(abrir(marcada), Value("P1"));
  EXPECT_EQ(marcada, 1);
}

// The walk over the document counts stops at the first value, 0 included.
TEST_F(PeriodosMensuales, OperadoMarksTheFirstPeriodWithACountEvenZero) {
  struct Case {
    std::vector<Value> conteos;
    int64_t marcada;
  };
  const Value nulo = Value::null(ValueType::Long);
  // In the first case the walk passes two nulls and stops at the 0 in row 3, without reaching the
  // 5. In the second it runs past the last row and marks nothing.
  for (const Case& c : {Case{{nulo, nulo, Value(int64_t{0}), Value(int64_t{5})}, 3}, Case{{nulo, nulo}, 0}}) {
    tx.rows.clear();
    // These rows have six values: the document count comes last, after an extra "S", instead of
    // fifth as in periodos().
    for (size_t i = 0; i < c.conteos.size(); ++i)
      tx.rows.push_back({Value("P" + std::to_string(i + 1)), Value("2030"), Value(int64_t(i + 1)), Value("Mes"),
                         Value("S"), c.conteos[i]});
    int64_t marcada = -1;
    user::when_opens("ws_periodos_mensuales_abiertos_cerrados",
                     {[&](Window& w) { marcada = dynamic_cast<selection::ws_basica&>(w).dw_1->GetSelectedRow(0); },
                      user::trigger("ue_seleccionar")});
    EXPECT_EQ(llamador->abrir("ws_periodos_mensuales_abiertos_cerrados", Value("OPERADO")),
              Value(c.marcada ? "P3" : ""));
    EXPECT_EQ(marcada, c.marcada);
  }
}

// Company EMP-A: the fiscal years 2030 (October closed, then November and December)
// and 2031 (January to March); documents in November 2030 and February 2031. Company
// EMP-B: January and February 2031, a document in February. EMP-V has no periods.
const char* const kPeriodos = R"sql(
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-A', 'Empresa A');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-B', 'Empresa B');
INSERT INTO empresas (id_empresa, nombre) VALUES ('EMP-V', 'Empresa sin periodos');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-A-30', 'EMP-A', 2030, '2030');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-A-31', 'EMP-A', 2031, '2031');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-B-31', 'EMP-B', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto) VALUES ('PM-A-3010', 'EMP-A', 'PA-A-30', 10, 'Octubre 2030', '2030-10-01', 'N');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A-3011', 'EMP-A', 'PA-A-30', 11, 'Noviembre 2030', '2030-11-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A-3012', 'EMP-A', 'PA-A-30', 12, 'Diciembre 2030', '2030-12-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A-3101', 'EMP-A', 'PA-A-31', 1, 'Enero 2031', '2031-01-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A-3102', 'EMP-A', 'PA-A-31', 2, 'Febrero 2031', '2031-02-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-A-3103', 'EMP-A', 'PA-A-31', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-B-3101', 'EMP-B', 'PA-B-31', 1, 'Enero 2031', '2031-01-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial) VALUES ('PM-B-3102', 'EMP-B', 'PA-B-31', 2, 'Febrero 2031', '2031-02-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-A', 'EMP-A', 'PD', 'Partida');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-B', 'EMP-B', 'PD', 'Partida');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual) VALUES ('DOC-A-1', 'TD-A', 'PM-A-3011');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual) VALUES ('DOC-A-2', 'TD-A', 'PM-A-3102');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual) VALUES ('DOC-B-1', 'TD-B', 'PM-B-3102');
)sql";

// Runs the lookups against the database rows of kPeriodos instead of rows built in memory, so the
// contents and order of each list are tested too. Every test starts in EMP-A.
class Periodos : public testing::LookupDatabaseTest {
 protected:
  Periodos() : LookupDatabaseTest(kPeriodos) {}
  void SetUp() override {
    LookupDatabaseTest::SetUp();
    gs_empresa = Value("EMP-A");
  }

  struct Vista {
    // -1 means the window was not looked at; 0 means it was and no row was marked.
    int64_t marcada = -1;
    bool primer_ano_abierto = false;  // the tree's node of row 1 at level 1
    bool otro_ano_abierto = false;    // the tree's node of row 4 at level 1
  };
  // Opens `clase` with `parametro`, looks at the marked row, clicks row `clic` when it
  // is not 0, then accepts (or cancels).
  Value abrir(const char* clase, Vista& v, const char* parametro = "", int64_t clic = 0, bool aceptar = true) {
    // This look comes before the click, so v.marcada is the row marked at opening and not the
    // clicked one. The returned value is what shows the effect of the click.
    std::vector<user::Action> acciones{[&](Window& w) {
      auto& l = dynamic_cast<selection::ws_basica&>(w);
      v.marcada = l.dw_1->GetSelectedRow(0);
      v.primer_ano_abierto = l.dw_1->IsExpanded(1, 1);
      v.otro_ano_abierto = l.dw_1->IsExpanded(4, 1);
    }};
    if (clic) acciones.push_back(user::click("dw_1", clic, "nombre"));
    acciones.push_back(user::trigger(aceptar ? "ue_seleccionar" : "ue_cerrar"));
    user::when_opens(clase, acciones);
    return llamador->abrir(clase, Value(parametro));
  }
};

// Takes each lookup through the same steps: first opening, accepting X, cancelling, reopening,
// another company, a company without periods, and the three parameters. Later steps depend on the
// memory the earlier ones left, so their order matters.
TEST_F(Periodos, EachLookupMarksItsRowAndRemembersOnlyWhereItShould) {
  struct Caso {
    const char* clase;
    std::vector<const char*> filas;    // EMP-A's periods as listed
    std::vector<const char*> filas_b;  // EMP-B's
    int64_t primera;                   // marked at the first opening
    int64_t x;                         // the row accepted next (X)
    int64_t reabierta;                 // marked when reopened after X, and after a cancel
    int64_t en_b;                      // marked in EMP-B, where X is not listed
    std::array<int64_t, 3> parametro;  // marked with "OPERADO", "operado", "" after an empty accept
  };
  // Oldest first, with the closed October 2030 included; a list of open periods starts at
  // PM-A-3011 instead, so the same period sits one row higher there.
  const std::vector<const char*> antiguos{"PM-A-3010", "PM-A-3011", "PM-A-3012", "PM-A-3101", "PM-A-3102", "PM-A-3103"};
  const std::vector<const char*> abiertos{"PM-A-3011", "PM-A-3012", "PM-A-3101", "PM-A-3102", "PM-A-3103"};
  const std::vector<const char*> b{"PM-B-3101", "PM-B-3102"};
  // The lookups without a memory go back to their first mark after X: row 1, none, and row 2 of
  // the tree. Row 2 of the tree is February 2031, because the tree lists 2031 before 2030. With
  // "OPERADO", ws_periodos_mensuales_abiertos_cerrados marks row 2, November 2030, as October has
  // no documents.
  for (const Caso& c : {
           // Row 1 has documents and is marked first; X is row 4, PM-A-3102, and is marked again
           // on reopening. EMP-B does not list that key, so row 1 is marked there although the
           // documents are in row 2. ws_periodos_mensuales_abiert_operados falls back to the last
           // row instead: 5 in EMP-A, 2 in EMP-B.
           Caso{"ws_periodos_mensuales", abiertos, b, 1, 4, 4, 1, {1, 1, 1}},
           Caso{"ws_periodos_mensuales_abier_y_cerrados",
                {"PM-A-3103", "PM-A-3102", "PM-A-3101", "PM-A-3012", "PM-A-3011", "PM-A-3010"},
                {"PM-B-3102", "PM-B-3101"}, 1, 4, 1, 1, {1, 1, 1}},
           Caso{"ws_periodos_mensuales_abiert_operados",
                {"PM-A-3011", "PM-A-3012", "PM-A-3101", "PM-A-3102", "PM-A-3103"}, b, 5, 2, 2, 2, {5, 5, 5}},
           Caso{"ws_periodos_mensuales_abiertos_cerrados", antiguos, b, 0, 3, 0, 0, {2, 0, 0}},
           Caso{"ws_periodos_mensuales_tree_ayc",
                {"PM-A-3101", "PM-A-3102", "PM-A-3103", "PM-A-3010", "PM-A-3011", "PM-A-3012"}, b, 2, 5, 2, 2,
                {2, 2, 2}},
       }) {
    SCOPED_TRACE(c.clase);
    // Empties the class-wide memories, so that the first opening of each lookup has nothing
    // remembered.
    reset_class_variables();
    gs_empresa = Value("EMP-A");
    // Gives the answer expected for a marked row. Rows count from 1 and the vector from 0, so row
    // 4 is filas[3]; row 0, nothing marked, answers "".
    auto clave = [](const std::vector<const char*>& filas, int64_t fila) {
      return Value(fila == 0 ? "" : filas[static_cast<size_t>(fila - 1)]);
    };
    Vista v;
    EXPECT_EQ(abrir(c.clase, v), clave(c.filas, c.primera));
    EXPECT_EQ(v.marcada, c.primera);
    EXPECT_EQ(abrir(c.clase, v, "", c.x), clave(c.filas, c.x));
    // The clicked row must differ from X, or a cancel that wrongly stored its row would go
    // unnoticed. The mark read here shows what accepting X left behind; the next opening shows
    // that the cancel did not change it.
    EXPECT_EQ(abrir(c.clase, v, "", c.x == 1 ? 2 : 1, false), Value(""));  // cancel after another row
    EXPECT_EQ(v.marcada, c.reabierta);
    EXPECT_EQ(abrir(c.clase, v), clave(c.filas, c.reabierta));
    EXPECT_EQ(v.marcada, c.reabierta);

    // The memory is not kept per company: a lookup that remembers still holds a key of EMP-A here
    // and does not find it.
    gs_empresa = Value("EMP-B");
    EXPECT_EQ(abrir(c.clase, v), clave(c.filas_b, c.en_b));
    EXPECT_EQ(v.marcada, c.en_b);
    gs_empresa = Value("EMP-V");
    // With no rows nothing is marked and is_retorno stays "". In the lookups that remember,
    // accepting stores that "" and so clears the memory.
    EXPECT_EQ(abrir(c.clase, v, "OPERADO"), Value(""));
    EXPECT_EQ(v.marcada, 0);

    gs_empresa = Value("EMP-A");
    const char* parametros[] = {"OPERADO", "operado", ""};
    for (int i = 0; i < 3; ++i) {
      // Cancels, so that one parameter's opening leaves no memory for the next.
      abrir(c.clase, v, parametros[i], 0, false);
      EXPECT_EQ(v.marcada, c.parametro[static_cast<size_t>(i)]) << parametros[i];
    }
  }
}

TEST_F(Periodos, TheTreeOpensItsFirstYearOnly) {
  Vista v;
  abrir("ws_periodos_mensuales_tree_ayc", v);
  // Row 1 is January 2031 and row 4 October 2030, so the two flags look at the nodes of different
  // years.
  EXPECT_TRUE(v.primer_ano_abierto);
  EXPECT_FALSE(v.otro_ano_abierto);
  sql("DELETE FROM documentos_contables");  // no period with documents: row 1
  EXPECT_EQ(abrir("ws_periodos_mensuales_tree_ayc", v), Value("PM-A-3101"));
  EXPECT_EQ(v.marcada, 1);
}

TEST_F(Periodos, TheTwoMemoriesAreApart) {
  Vista v;
  EXPECT_EQ(abrir("ws_periodos_mensuales", v, "", 3), Value("PM-A-3101"));
  // Cancelled because it is opened just to read the mark: accepting would store the last row,
  // PM-A-3103, and spoil the later checks.
  abrir("ws_periodos_mensuales_abiert_operados", v, "", 0, false);
  EXPECT_EQ(v.marcada, 5);  // the last row, not PM-A-3101 (row 3)
  EXPECT_EQ(abrir("ws_periodos_mensuales_abiert_operados", v, "", 1), Value("PM-A-3011"));
  abrir("ws_periodos_mensuales", v, "", 0, false);
  EXPECT_EQ(v.marcada, 3);  // still PM-A-3101, not PM-A-3011 (row 1)
  abrir("ws_periodos_mensuales_abiert_operados", v, "", 0, false);
  EXPECT_EQ(v.marcada, 1);
}

}  // namespace
}  // namespace tq5::pickers
