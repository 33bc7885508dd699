// w_actualiza_pequenos_contribuyentes on a real database: the code of each document of
// the range, one statement a document and one COMMIT, the window closed without a box;
// a refused document or a failed COMMIT rolling the job back with the database's text;
// a second run storing the same codes.
#include "tq5win02/utility/w_actualiza_pequenos_contribuyentes.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tq5win02/utility/utility_test_support.h"

namespace tq5::utility::testing {
namespace {

constexpr const char* kSentencia = "codigo_reclasificacion_de_documento";

// A company whose periods run from March 2012 to January 2014 (the first and the last
// outside the range), its clients and suppliers: "PC" a small taxpayer, "GR" not one,
// "MIN" with a lower-case "s", "VAC" with an empty flag; other NITs are not registered.
const char* const kEmpresa = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('E1', 'Empresa', 'GTQ');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('E2', 'Otra', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-12', 'E1', 2012);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-13', 'E1', 2013);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-14', 'E1', 2014);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial) VALUES ('PM-1203', 'E1', 'PA-12', 3, '2012-03-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial) VALUES ('PM-1204', 'E1', 'PA-12', 4, '2012-04-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial) VALUES ('PM-1312', 'E1', 'PA-13', 12, '2013-12-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial) VALUES ('PM-1401', 'E1', 'PA-14', 1, '2014-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD', 'E1', 'FC', 'Documento');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, pequeno_contribuyente) VALUES ('E1', 'PC', 'S');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, pequeno_contribuyente) VALUES ('E1', 'GR', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, pequeno_contribuyente) VALUES ('E1', 'MIN', 's');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, pequeno_contribuyente) VALUES ('E1', 'VAC', '');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, pequeno_contribuyente) VALUES ('E2', 'OTRA', 'S');
)sql";

struct Documento {
  const char* id;
  const char* periodo;
  const char* fecha;  // nullptr: null
  const char* nit;    // nullptr: null
  const char* forma;  // nullptr: null
  const char* serie;  // nullptr: null
  const char* codigo;  // expected; "XX" (the stored code) for a document outside the range
};

// Ten characters of series, and nine.
constexpr const char* k10 = "FACE63A001";
constexpr const char* k9 = "FACE63A01";

const Documento kDocumentos[] = {
    // purchase invoice of a small taxpayer: "FPC" on both bounds, "FC" just outside
    {"D6-INICIO", "PM-1204", "2012-04-01", "PC", "6", "A", "FPC"},
    {"D6-FIN", "PM-1312", "2013-12-31", "PC", "6", "A", "FPC"},
    {"D6-ANTES", "PM-1204", "2012-03-31", "PC", "6", "A", "FC"},
    {"D6-DESPUES", "PM-1312", "2014-01-01", "PC", "6", "A", "FC"},
    {"D6-SIN-FECHA", "PM-1312", nullptr, "PC", "6", "A", "FC"},
    // any other flag, or a NIT that is not registered, or a small taxpayer of another
    // company: "FC"
    {"D6-N", "PM-1312", "2013-06-15", "GR", "6", "A", "FC"},
    {"D6-MINUSCULA", "PM-1312", "2013-06-15", "MIN", "6", "A", "FC"},
    {"D6-VACIO", "PM-1312", "2013-06-15", "VAC", "6", "A", "FC"},
    {"D6-SIN-NIT", "PM-1312", "2013-06-15", nullptr, "6", "A", "FC"},
    {"D6-OTRA-EMPRESA", "PM-1312", "2013-06-15", "OTRA", "6", "A", "FC"},
    // a long series makes "FCE" of "1" and "6", "FPC" included
    {"D6-LARGA", "PM-1312", "2013-06-15", "PC", "6", k10, "FCE"},
    {"D6-LARGA-N", "PM-1312", "2013-06-15", "GR", "6", k10, "FCE"},
    {"D1-NUEVE", "PM-1204", "2012-04-10", nullptr, "1", k9, "FC"},
    {"D1-DIEZ", "PM-1204", "2012-04-10", nullptr, "1", k10, "FCE"},
    {"D1-SIN-SERIE", "PM-1204", "2012-04-10", nullptr, "1", nullptr, "FC"},
    // nine characters, ten bytes: characters count
    {"D1-ACENTO", "PM-1204", "2012-04-10", nullptr, "1", "SERIE-AÑO", "FC"},
    // notes: "NC" and "ND", whatever the series
    {"D2", "PM-1204", "2012-04-10", nullptr, "2", "A", "NC"},
    {"D3", "PM-1204", "2012-04-10", nullptr, "3", "A", "NC"},
    {"D7", "PM-1204", "2012-04-10", "PC", "7", "A", "NC"},
    {"D8", "PM-1204", "2012-04-10", "PC", "8", "A", "ND"},
    {"D2-LARGA", "PM-1204", "2012-04-10", nullptr, "2", k10, "NC"},
    {"D3-LARGA", "PM-1204", "2012-04-10", nullptr, "3", k10, "NC"},
    {"D7-LARGA", "PM-1204", "2012-04-10", nullptr, "7", k10, "NC"},
    {"D8-LARGA", "PM-1204", "2012-04-10", nullptr, "8", k10, "ND"},
    // any other form, empty or null: "FC", never "FCE"
    {"D0", "PM-1204", "2012-04-10", nullptr, "0", k10, "FC"},
    {"D4", "PM-1204", "2012-04-10", nullptr, "4", k10, "FC"},
    {"D5", "PM-1204", "2012-04-10", nullptr, "5", k10, "FC"},
    {"D-VACIA", "PM-1204", "2012-04-10", nullptr, "", k10, "FC"},
    {"D-NULA", "PM-1204", "2012-04-10", "PC", nullptr, k10, "FC"},
    {"D-FORMA-ESPACIO", "PM-1204", "2012-04-10", nullptr, "6 ", "A", "FC"},
    // the inputs are bound: an id and a series holding SQL are matched and measured as text
    {"D1-'; DELETE FROM documentos; --", "PM-1204", "2012-04-10", nullptr, "1", "' OR '1'='1", "FCE"},
    // periods outside the range are not listed: their codes stay
    {"FUERA-ANTES", "PM-1203", "2012-04-01", "PC", "6", "A", "XX"},
    {"FUERA-DESPUES", "PM-1401", "2013-12-31", "PC", "6", "A", "XX"},
};

std::string literal(const char* v) {
  if (!v) return "NULL";
  std::string out = "'";
  for (const char* c = v; *c; ++c) out += *c == '\'' ? std::string("''") : std::string(1, *c);
  return out + "'";
}

std::string filas_de(const std::vector<Documento>& documentos) {
  std::string sql = kEmpresa;
  for (const Documento& d : documentos)
    sql += "INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, "
           "nit, forma_que_afecta_iva, serie, codigo_reclasificacion) VALUES (" +
           literal(d.id) + ", 'TD', " + literal(d.periodo) + ", " + literal(d.fecha) + ", " + literal(d.nit) +
           ", " + literal(d.forma) + ", " + literal(d.serie) + ", 'XX');\n";
  return sql;
}

// "id|code" of each document, in the order of the ids.
std::vector<std::string> esperado(std::vector<Documento> documentos) {
  std::sort(documentos.begin(), documentos.end(),
            [](const Documento& a, const Documento& b) { return std::string_view(a.id) < std::string_view(b.id); });
  std::vector<std::string> filas;
  for (const Documento& d : documentos) filas.push_back(std::string(d.id) + "|" + d.codigo);
  return filas;
}

class Reclasificacion : public UtilityTest {
 protected:
  void SetUp() override {
    UtilityTest::SetUp();
    base_de_datos(filas_de({std::begin(kDocumentos), std::end(kDocumentos)}));
    tr_->set_logging(true);
  }

  std::vector<std::string> codigos() const {
    return leer("SELECT id_documento_contable, codigo_reclasificacion FROM documentos_contables "
                "ORDER BY id_documento_contable");
  }

  // Opens the window as the host does and checks that it is gone afterwards.
  void ejecutar() {
    tr_->clear_log();
    Open("w_actualiza_pequenos_contribuyentes");
    run_until_idle();
    EXPECT_EQ(find_window("w_actualiza_pequenos_contribuyentes"), nullptr);
  }

  // The statement's runs in the log: the documents they were for, in order.
  std::vector<std::string> documentos_escritos() const {
    std::vector<std::string> ids;
    for (const auto& s : tr_->log())
      if (s.name == kSentencia) ids.push_back(s.params.at(1).as_string());
    return ids;
  }
  size_t commits() const {
    return std::count_if(tr_->log().begin(), tr_->log().end(),
                         [](const db::LoggedStatement& s) { return s.sql == "COMMIT"; });
  }
};

TEST_F(Reclasificacion, EveryDocumentOfTheRangeGetsItsCodeInOnePassAndOneCommit) {
  ejecutar();
  EXPECT_EQ(codigos(), esperado({std::begin(kDocumentos), std::end(kDocumentos)}));
  const std::vector<std::string> escritos = documentos_escritos();
  EXPECT_EQ(escritos.size(), std::size(kDocumentos) - 2);  // one each, the two outside none
  EXPECT_EQ(std::set<std::string>(escritos.begin(), escritos.end()).size(), escritos.size());
  EXPECT_EQ(commits(), 1u);
  EXPECT_EQ(tr_->log().back().sql, "COMMIT");
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(Reclasificacion, ASecondRunStoresTheSameCodesAndWritesEveryDocumentAgain) {
  ejecutar();
  const std::vector<std::string> primera = codigos();
  const std::vector<std::string> escritos = documentos_escritos();
  ejecutar();
  EXPECT_EQ(codigos(), primera);
  EXPECT_EQ(documentos_escritos(), escritos);  // also where the code did not change
  EXPECT_EQ(commits(), 1u);
  EXPECT_TRUE(script::message_boxes().empty());
}

// The codes as the fixture stores them: "XX" everywhere.
std::vector<std::string> sin_codigos() {
  std::vector<Documento> documentos(std::begin(kDocumentos), std::end(kDocumentos));
  for (Documento& d : documentos) d.codigo = "XX";
  return esperado(documentos);
}

TEST_F(Reclasificacion, ADocumentTheDatabaseRefusesRollsTheJobBackWithItsText) {
  tr_->execute(
      "CREATE EXCEPTION e_documento_bloqueado 'El documento D2 está bloqueado'", {}, {});
  tr_->execute("CREATE TRIGGER tr_bloqueo FOR documentos_contables BEFORE UPDATE AS BEGIN "
               "IF (OLD.id_documento_contable = 'D2') THEN EXCEPTION e_documento_bloqueado; END",
               {}, {});
  ASSERT_EQ(tr_->COMMIT(), 0) << tr_->SQLErrText;
  ejecutar();
  const auto cajas = script::message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_NE(cajas[0].text.find("El documento D2 está bloqueado"), std::string::npos) << cajas[0].text;
  EXPECT_EQ(commits(), 0u);
  EXPECT_EQ(codigos(), sin_codigos());
}

// A point of the job: the nth run of its statement (of the 31 documents listed), or the
// COMMIT.
struct PuntoDeFalla {
  const char* nombre;
  int sentencia;  // 0: the COMMIT
};

void PrintTo(const PuntoDeFalla& p, std::ostream* os) { *os << p.nombre; }

const PuntoDeFalla kPuntosDeFalla[] = {{"FirstDocument", 1}, {"MiddleDocument", 16}, {"LastDocument", 31}, {"Commit", 0}};

class ReclasificacionFailingAt : public Reclasificacion, public ::testing::WithParamInterface<PuntoDeFalla> {};

// The database's text in an "Error" box, the job stopped there and rolled back (so a
// later COMMIT stores nothing of it), the window closed; the next run stores every
// code, each document once.
TEST_P(ReclasificacionFailingAt, StoresNothingAndTheNextRunStoresEveryCodeOnce) {
  const PuntoDeFalla& p = GetParam();
  if (p.sentencia == 0) {
    tr_->fail_next_commit("falla inyectada");
  } else {
    tr_->fail_named(kSentencia, p.sentencia, "falla inyectada");
  }
  ejecutar();
  const auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_EQ(cajas[0].text, "falla inyectada");
  const auto& log = tr_->log();
  EXPECT_EQ(log.back().sql, "ROLLBACK");
  EXPECT_EQ(documentos_escritos().size(), p.sentencia == 0 ? std::size(kDocumentos) - 2 : size_t(p.sentencia));
  ASSERT_EQ(tr_->COMMIT(), 0);
  EXPECT_EQ(codigos(), sin_codigos());

  ejecutar();
  EXPECT_TRUE(script::message_boxes().empty());
  EXPECT_EQ(commits(), 1u);
  const std::vector<std::string> escritos = documentos_escritos();
  EXPECT_EQ(std::set<std::string>(escritos.begin(), escritos.end()).size(), std::size(kDocumentos) - 2);
  EXPECT_EQ(escritos.size(), std::size(kDocumentos) - 2);
  EXPECT_EQ(codigos(), esperado({std::begin(kDocumentos), std::end(kDocumentos)}));
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, ReclasificacionFailingAt, ::testing::ValuesIn(kPuntosDeFalla),
                         [](const auto& info) { return std::string(info.param.nombre); });

class ReclasificacionSinDocumentos : public UtilityTest {};

TEST_F(ReclasificacionSinDocumentos, CommitsOnceAndClosesWithoutABox) {
  base_de_datos(kEmpresa);
  tr_->set_logging(true);
  Open("w_actualiza_pequenos_contribuyentes");
  EXPECT_EQ(find_window("w_actualiza_pequenos_contribuyentes"), nullptr);
  std::vector<std::string> sentencias;
  for (const auto& s : tr_->log())
    if (!s.name.empty() || s.sql == "COMMIT") sentencias.push_back(s.name.empty() ? s.sql : s.name);
  EXPECT_EQ(sentencias, std::vector<std::string>{"COMMIT"});
  EXPECT_TRUE(script::message_boxes().empty());
}

}  // namespace
}  // namespace tq5::utility::testing
