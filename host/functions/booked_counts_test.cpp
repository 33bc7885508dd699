// The booked counts asked ahead against a real embedded database: the same answers as
// one query a document, in a query for every 64 series.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/sql_catalogue.h"

namespace tq5 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUno = "conteo_de_documentos_por_serie_y_numero";
constexpr const char* kVarios = "conteos_de_documentos_por_series";

// E1 has A-100 twice, A-7 and the hundred documents S0-1 ... S99-100; E2 has A-100 and B-5.
std::string filas() {
  std::string sql = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('E1', '1669394K', 'Uno', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('E2', '12345679', 'Dos', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('A1', 'E1', 2026);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('A2', 'E2', 2026);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('P1', 'E1', 'A1', 1, '2026-01-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('P2', 'E2', 'A2', 1, '2026-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('T1', 'E1', 'Ventas');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('T2', 'E2', 'Ventas');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero) VALUES ('D1', 'T1', 'P1', 'A', '100');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero) VALUES ('D2', 'T1', 'P1', 'A', '100');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero) VALUES ('D3', 'T1', 'P1', 'A', '7');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero) VALUES ('D4', 'T2', 'P2', 'A', '100');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero) VALUES ('D5', 'T2', 'P2', 'B', '5');
)sql";
  for (int i = 0; i < 100; ++i) {
    sql += "INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero) "
           "VALUES ('S" + std::to_string(i) + "', 'T1', 'P1', 'S" + std::to_string(i) + "', '" + std::to_string(i + 1) +
           "');\n";
  }
  return sql;
}

class BookedCounts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* dir = std::getenv("TQ5_SOURCE_DIR");
    ASSERT_NE(dir, nullptr);
    const fs::path src = dir;
    db_.emplace(db::fresh_database_from_text({db::read_text_file(src / "host/sql/schema.sql"), filas()}));
    catalogue_ = std::make_shared<db::SqlCatalogue>(db::SqlCatalogue::load(src / "host/sql/statements.sql"));
  }
  static void TearDownTestSuite() { db_.reset(); }

  void SetUp() override {
    reset_context();
    reset_host_functions();
    t_ = db_->connect();
    t_->set_catalogue(catalogue_);
    t_->set_logging(true);
    gnv_transaccion.set(t_.get());
  }
  void TearDown() override {
    reset_context();
    t_.reset();
  }

  // How many statements of that name ran since the log was cleared, each with no failure.
  size_t ran(const char* name) const {
    size_t n = 0;
    for (const db::LoggedStatement& s : t_->log()) {
      if (s.name != name) continue;
      ++n;
      EXPECT_GE(s.sqlcode, 0) << name;
    }
    return n;
  }

  static inline std::optional<db::FreshDatabase> db_;
  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FbTransaction> t_;
};

Value v(const std::string& s) { return Value(s); }
const Value kNull = Value::null(ValueType::String);

struct Caso {
  Value serie, numero;
  int64_t cuenta;
};

// Documents of every kind, and S0 ... S99 (more series than one query takes).
std::vector<Caso> casos() {
  std::vector<Caso> c = {
      {v("A"), v("100"), 2},           {v("A"), v("7"), 1},          {v("A"), v("8"), 0},
      {v("B"), v("5"), 0},             // E2's
      {v("Z"), v("1"), 0},             {kNull, v("7"), 0},           {v("A"), kNull, 0},
      {v("A"), v("7x"), 0},            {v(std::string(41, 'A')), v("100"), 0},
      {v("A"), Value(int64_t{100}), 2},  // a number given as a number
  };
  for (int i = 0; i < 100; ++i) c.push_back({v("S" + std::to_string(i)), v(std::to_string(i + (i % 3 == 0 ? 2 : 1))), i % 3 == 0 ? 0 : 1});
  return c;
}

TEST_F(BookedCounts, AskedAheadTheyAnswerAsOneQueryADocument) {
  const std::vector<Caso> todos = casos();
  std::vector<std::pair<Value, Value>> documentos;
  for (const Caso& c : todos) documentos.emplace_back(c.serie, c.numero);
  {
    const BookedCountsAhead ahead(v("E1"), documentos);
    EXPECT_EQ(ran(kVarios), 2u);  // 105 series
    for (const Caso& c : todos) {
      SCOPED_TRACE(c.serie.to_display() + "-" + c.numero.to_display());
      EXPECT_EQ(gf_documentos_operados(v("E1"), c.serie, c.numero).as_long(), c.cuenta);
    }
    // Every document asked ahead was answered without a query of its own; another
    // company's, or a document not asked for, is queried.
    EXPECT_EQ(ran(kUno), 1u);  // the null series, which the query of many cannot find
    EXPECT_EQ(gf_documentos_operados(v("E2"), v("A"), v("100")).as_long(), 1);
    EXPECT_EQ(gf_documentos_operados(v("E1"), v("A"), v("99")).as_long(), 0);
    EXPECT_EQ(ran(kUno), 3u);
  }
  // Gone with the object: a later call queries.
  t_->clear_log();
  EXPECT_EQ(gf_documentos_operados(v("E1"), v("A"), v("100")).as_long(), 2);
  EXPECT_EQ(ran(kUno), 1u);
  // Every call is recorded, those answered ahead too.
  size_t grabadas = 0;
  for (const HostCall& c : host_calls()) grabadas += c.function == "gf_documentos_operados";
  EXPECT_EQ(grabadas, todos.size() + 3);
}

// A failing query leaves its documents to their own queries; a test's override of the
// count asks nothing ahead.
TEST_F(BookedCounts, FailuresAndOverridesFallBackToTheCountItself) {
  const std::vector<std::pair<Value, Value>> documentos = {{v("A"), v("100")}, {v("A"), v("7")}};
  t_->fail_named(kVarios, 1);
  {
    const BookedCountsAhead ahead(v("E1"), documentos);
    EXPECT_EQ(gf_documentos_operados(v("E1"), v("A"), v("100")).as_long(), 2);
    EXPECT_EQ(gf_documentos_operados(v("E1"), v("A"), v("7")).as_long(), 1);
    EXPECT_EQ(ran(kUno), 2u);
  }
  t_->clear_log();
  override_host_function("gf_documentos_operados", [](std::vector<Value>&) { return Value(int64_t{5}); });
  {
    const BookedCountsAhead ahead(v("E1"), documentos);
    EXPECT_EQ(gf_documentos_operados(v("E1"), v("A"), v("100")).as_long(), 5);
  }
  EXPECT_TRUE(t_->log().empty());
}

}  // namespace
}  // namespace tq5
