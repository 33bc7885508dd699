// The database functions against a real embedded database made from the schema and a
// few rows of their own, with the host's statement catalogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/sql_catalogue.h"

namespace tq5 {
namespace {

namespace fs = std::filesystem;

// Throws when the variable is unset, since building a path from a null pointer is undefined. The
// suite's setup calls it first, so a missing variable stops the tests before any database is made.
fs::path source_dir() {
  const char* dir = std::getenv("TQ5_SOURCE_DIR");
  if (dir == nullptr) throw std::runtime_error("TQ5_SOURCE_DIR is not set");
  return dir;
}

// The rows are chosen to separate near misses. E1 has its context columns filled while E2 leaves
// them null; both own an account 1101 and a document A-100, so a lookup that forgot the company
// would find the wrong row or count two. D4 has a document type of E1 but sits in E2's period P3,
// and D2 has no series. Changing a row here means tracing the expected values of the tests below
// again.
constexpr const char* kRows = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nit, nombre, pais, usa_sucursales, idf_moneda_local, mascara_cuenta, nivel_cuentas)
  VALUES ('E1', '1669394-k', 'Empresa Uno', 'GT', 'N', 'GTQ', '#-#-##', 3);
INSERT INTO empresas (id_empresa, nit, nombre, pais, usa_sucursales)
  VALUES ('E2', NULL, 'Empresa Dos', 'SV', NULL);
INSERT INTO usuarios (id_usuario, nombre) VALUES ('U1', 'Usuaria');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('admin', 'Administrador');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('U1', 'E1', '2');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('admin', 'E1', '1');
INSERT INTO ultimos_valores (idf_usuario, clave, valor) VALUES ('U1', 'EMPRESA', 'E1');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('A1', 'E1', 2024, '2024');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('A2', 'E2', 2024, '2024');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva)
  VALUES ('P1', 'E1', 'A1', 1, 'Enero 2024', DATE '2024-01-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva)
  VALUES ('P2', 'E1', 'A1', 2, 'Febrero 2024', DATE '2024-02-01', 'N', NULL);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
  VALUES ('P3', 'E2', 'A2', 1, 'Enero 2024', DATE '2024-01-01', NULL);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, totalizadora) VALUES ('C1', 'E1', '1101', 'Caja', 'N');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, totalizadora) VALUES ('C2', 'E1', '11', 'Activo corriente', 'S');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, totalizadora) VALUES ('C3', 'E2', '1101', 'Caja dos', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, pequeno_contribuyente, agente_retencion_isr, retener_isr)
  VALUES ('E1', '16693949', 'Superintendencia', 'N', 'S', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, pequeno_contribuyente, agente_retencion_isr, retener_isr)
  VALUES ('E1', '6-K', 'Tiendita', 'S', 'N', 'S');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES ('E2', '12345679', 'Solo en dos');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('S1', 'E1', '001', 'Central');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('S2', 'E1', '12', 'Norte');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('S3', 'E2', '2', 'Otra');
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('R1', 'E1', 'C', 2500, 30000, 0, 5);
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('R2', 'E1', 'C', 30000, NULL, 1500, 7);
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('R3', 'E1', 'V', 0, NULL, 0, 5);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('T1', 'E1', 'Factura');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('T2', 'E1', 'Recibo');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, secuencia)
  VALUES ('D1', 'T1', 'P1', 'A', '100', 5);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, secuencia)
  VALUES ('D2', 'T1', 'P1', NULL, '7', NULL);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, secuencia)
  VALUES ('D3', 'T1', 'P2', 'A', '99', NULL);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero)
  VALUES ('D4', 'T1', 'P3', 'A', '100');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero)
  VALUES ('D5', 'T1', 'P1', 'A', 'S/N');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero)
  VALUES ('D6', 'T2', 'P1', 'ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ', '123456789012345678901234567890');
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado) VALUES ('AP1', 'D3', 1, 'D1');
)sql";

// One database serves the whole suite, while each test opens a connection of its own. Tests that
// save values or register NITs end with a rollback, so that the others still find the rows of
// kRows. Numbers drawn from a sequence are not given back by that, so expectations on them must
// allow for draws made by other tests.
class HostDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::path src = source_dir();
    // The schema goes before the rows, which need its tables.
    db_.emplace(db::fresh_database_from_text({db::read_text_file(src / "host/sql/schema.sql"), kRows}));
    catalogue_ = std::make_shared<db::SqlCatalogue>(db::SqlCatalogue::load(src / "host/sql/statements.sql"));
  }
  // By now TearDown has released the connection of each test, so nothing still uses the database
  // when it goes.
  static void TearDownTestSuite() { db_.reset(); }

  // The resets come first, because the lines after them install this test's own transaction and
  // company. They also keep a setting or a forced function of one test from reaching the next.
  void SetUp() override {
    reset_context();
    reset_host_functions();
    t_ = db_->connect();
    t_->set_catalogue(catalogue_);
    // The statement log is what expect_no_failed_statement() and the tests that count statements
    // read.
    t_->set_logging(true);
    gnv_transaccion.set(t_.get());
    // Several functions, such as gf_cuenta_contable, gf_existe_nit and the withholding ones, take
    // the company from this global and not from an argument.
    gs_empresa = Value("E1");
  }
  // The context was given a raw pointer to the connection, so it is reset while the connection
  // still lives.
  void TearDown() override {
    reset_context();
    t_.reset();
  }

  // No statement run so far failed (a missing row is no failure).
  void expect_no_failed_statement() {
    // The log goes back to SetUp, so one call at the end of a test covers all that ran before it.
    // A test that provokes failures on purpose has to call this before the first of them.
    for (const db::LoggedStatement& s : t_->log())
      EXPECT_GE(s.sqlcode, 0) << s.name << ": " << s.sql << " → " << t_->SQLErrText;
  }

  static inline std::optional<db::FreshDatabase> db_;
  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FbTransaction> t_;
};

const Value kNull = Value::null(ValueType::String);
Value text(const char* s) { return Value(s); }

TEST_F(HostDatabase, EveryStatementOfTheCataloguePrepares) {
  // Each function at least once, so that a misspelt column shows up as a failed statement.
  Value a(""), b("");
  gf_ultimo_valor(text("U1"), text("EMPRESA"));
  gf_periodo_tipo_documento(text("E1"), text("D1"), a, b);
  gf_siguiente_secuencia(text("P1"), *t_);
  gf_cuenta_contable(text("1101"));
  gf_cuenta_totalizadora(text("E1"), text("11"), text("#-#"));
  gf_cuenta_de_id(text("C1"));
  gf_id_de_cuenta(text("E1"), text("1101"));
  // The establishment must be a number: for null or text the function answers -1 without running
  // its statement, and nothing would be tried here.
  gf_sucursal_por_establecimiento(text("E1"), Value(int64_t{1}), a, b);
  gf_usa_sucursales(text("E1"));
  gf_sucursal_de_id(text("S1"));
  gf_id_de_sucursal(text("E1"), text("001"));
  gf_es_pequeno_contribuyente(text("6-K"));
  gf_pais_de_empresa(text("E1"));
  gf_existe_nit(text("6-K"));
  gf_nombre_de_nit(text("6-K"));
  gf_tasa_iva(text("P1"));
  // Both withholding calls use a NIT whose flag is "S". With any other flag the function returns 0
  // after the first read and the bracket statement would not run.
  gf_retencion_isr_venta(text("P1"), text("16693949"), Value(Decimal(100)));
  gf_retencion_isr_compra(text("6-K"), Value(Decimal(100)));
  gf_ultimo_numero(text("T1"), text("A"));
  gf_nombre_periodo(text("P1"));
  // U1 is not in the list of administrators; for a user who is, the function answers "9" before it
  // reads the table.
  gf_nivel_de_acceso(text("E1"), text("U1"));
  gf_aplicaciones_del_documento(text("E1"), text("D1"));
  gf_documentos_operados(text("E1"), text("A"), text("100"));
  gf_nit_de_empresa(text("E1"));
  gf_periodo_abierto(text("E1"), text("P1"));
  gf_nombre_empresa(text("E1"));
  Value v, d, p, ad;
  gf_info_conexion(v, d, p, ad);
  // Guards against calls that return early: one that ran no statement would leave nothing in the
  // log to fail, and the next check would pass without having tried it.
  EXPECT_GE(t_->log().size(), 27u);
  expect_no_failed_statement();
}

TEST_F(HostDatabase, CompanyAndPeriodLookups) {
  EXPECT_EQ(gf_nombre_empresa(text("E1")).as_string(), "Empresa Uno");
  EXPECT_TRUE(gf_nombre_empresa(text("E9")).is_null());
  EXPECT_EQ(gf_pais_de_empresa(text("E2")).as_string(), "SV");
  // Stored as 1669394-k: the hyphen is dropped and the letter put in upper case on the way out.
  EXPECT_EQ(gf_nit_de_empresa(text("E1")).as_string(), "1669394K");
  EXPECT_TRUE(gf_nit_de_empresa(text("E2")).is_null());
  EXPECT_FALSE(gf_usa_sucursales(text("E1")).as_bool());
  // The loaded company's NIT comes from its context, another company's from its row;
  // once the context is changed by hand the row is read again.
  gf_cargar_contexto_empresa(text("E1"));
  // The log size shows where an answer came from: unchanged means the loaded context, one more
  // means the row was read.
  size_t before = t_->log().size();
  EXPECT_EQ(gf_nit_de_empresa(text("E1")).as_string(), "1669394K");
  EXPECT_EQ(t_->log().size(), before);
  EXPECT_TRUE(gf_nit_de_empresa(text("E2")).is_null());
  EXPECT_EQ(t_->log().size(), before + 1);
  // E2 is now the current company but not the one loaded last, so its NIT still comes from the
  // row: the second read since the size was taken.
  gs_empresa = text("E2");
  EXPECT_TRUE(gf_nit_de_empresa(text("E2")).is_null());
  gs_empresa = text("E1");
  // The company matches the loaded one again but the NIT does not, which is enough to distrust the
  // context. The answer is the row's NIT, not 999, and this is the third read.
  gs_nit_empresa = text("999");
  EXPECT_EQ(gf_nit_de_empresa(text("E1")).as_string(), "1669394K");
  EXPECT_EQ(t_->log().size(), before + 3);
  EXPECT_TRUE(gf_usa_sucursales(text("E2")).is_null());  // null counts as "uses branches"

  EXPECT_EQ(gf_nombre_periodo(text("P1")).as_string(), "Enero 2024");
  EXPECT_EQ(gf_tasa_iva(text("P1")).as_decimal(), Decimal(12));
  // P2 exists with a null rate; the caller gets the same null as for a period that is not there.
  EXPECT_TRUE(gf_tasa_iva(text("P2")).is_null());
  EXPECT_TRUE(gf_periodo_abierto(text("E1"), text("P1")).as_bool());
  EXPECT_FALSE(gf_periodo_abierto(text("E1"), text("P2")).as_bool());
  EXPECT_TRUE(gf_periodo_abierto(text("E1"), text("P3")).is_null());  // another company's period
  EXPECT_TRUE(gf_periodo_abierto(text("E2"), text("P3")).is_null());  // no state stored

  EXPECT_EQ(gf_ultimo_valor(text("U1"), text("EMPRESA")).as_string(), "E1");
  EXPECT_TRUE(gf_ultimo_valor(text("U2"), text("EMPRESA")).is_null());
  expect_no_failed_statement();
}

TEST_F(HostDatabase, AccountLookups) {
  EXPECT_EQ(gf_cuenta_contable(text("1101")).as_string(), "C1");
  // The same code now finds E2's account, C3, because this function looks in the current company.
  gs_empresa = Value("E2");
  EXPECT_EQ(gf_cuenta_contable(text("1101")).as_string(), "C3");
  Value none = gf_cuenta_contable(text("9999"));
  EXPECT_TRUE(none.is_null());
  // A null company matches no row, and it is no failed statement either.
  gs_empresa = kNull;
  EXPECT_TRUE(gf_cuenta_contable(text("1101")).is_null());

  // The current company is still null here, so finding C1 shows that this function goes by its
  // argument. It also answers an empty text, not null, when there is no such account.
  EXPECT_EQ(gf_id_de_cuenta(text("E1"), text("1101")).as_string(), "C1");
  EXPECT_EQ(gf_id_de_cuenta(text("E1"), text(" 1101")).as_string(), "");  // blanks kept
  EXPECT_EQ(gf_id_de_cuenta(text("E1"), text("1101 ")).as_string(), "C1");  // SQL ignores trailing blanks
  EXPECT_EQ(gf_cuenta_de_id(text("C2")).as_string(), "11");
  EXPECT_TRUE(gf_cuenta_de_id(text("C9")).is_null());

  EXPECT_TRUE(gf_cuenta_totalizadora(text("E1"), text("11"), text("#-#-##")).as_bool());
  // The hyphen occurs in the mask and is dropped, so "1-1" is looked up as "11", the summary
  // account C2.
  EXPECT_TRUE(gf_cuenta_totalizadora(text("E1"), text("1-1"), text("#-#-##")).as_bool());
  EXPECT_FALSE(gf_cuenta_totalizadora(text("E1"), text("1101"), text("#-#-##")).as_bool());
  // Two ways to false: 1101 is stored with the flag "N", while 77 has no row at all.
  EXPECT_FALSE(gf_cuenta_totalizadora(text("E1"), text("77"), text("#-#-##")).as_bool());
  expect_no_failed_statement();
}

TEST_F(HostDatabase, BranchesAndNits) {
  Value branch(""), number("");
  // Establishment 1 is bound as the text "1" and still finds the branch stored as "001". The
  // second output gives the number as stored, with its zeros.
  gf_sucursal_por_establecimiento(text("E1"), Value(int64_t{1}), branch, number);
  EXPECT_EQ(branch.as_string(), "S1");
  EXPECT_EQ(number.as_string(), "001");
  gf_sucursal_por_establecimiento(text("E1"), Value(int64_t{12}), branch, number);
  EXPECT_EQ(branch.as_string(), "S2");
  // Cleared because the function, on finding nothing, sets the branch to null but leaves the text
  // as it was passed in. Without this the "12" of the call before would still be there.
  branch = Value("");
  number = Value("");
  gf_sucursal_por_establecimiento(text("E1"), Value(int64_t{2}), branch, number);  // "2" is E2's
  EXPECT_TRUE(branch.is_null());
  EXPECT_EQ(number.as_string(), "");

  EXPECT_EQ(gf_sucursal_de_id(text("S2")).as_string(), "12");
  EXPECT_EQ(gf_id_de_sucursal(text("E1"), text("001")).as_string(), "S1");
  EXPECT_TRUE(gf_id_de_sucursal(text("E1"), text("1")).is_null());  // as typed

  EXPECT_TRUE(gf_existe_nit(text("6-K")).as_bool());
  EXPECT_FALSE(gf_existe_nit(text("6-k")).as_bool());               // exact, not case-blind
  EXPECT_FALSE(gf_existe_nit(text("6-K\xE2\x80\x8B")).as_bool());  // a zero-width space counts
  EXPECT_FALSE(gf_existe_nit(text("6-K000000000000000000000000")).as_bool());  // longer than the column
  EXPECT_FALSE(gf_existe_nit(text("12345679")).as_bool());  // E2's client, not E1's
  EXPECT_EQ(gf_nombre_de_nit(text("16693949")).as_string(), "Superintendencia");
  EXPECT_EQ(gf_es_pequeno_contribuyente(text("6-K")).as_string(), "S");
  EXPECT_EQ(gf_es_pequeno_contribuyente(text("16693949")).as_string(), "N");
  // This NIT is not registered for E1; a read that succeeds and finds nothing answers "N", just as
  // a stored "N" does.
  EXPECT_EQ(gf_es_pequeno_contribuyente(text("000")).as_string(), "N");
  expect_no_failed_statement();
}

TEST_F(HostDatabase, DocumentsAndNumbers) {
  Value period(""), type("");
  gf_periodo_tipo_documento(text("E1"), text("D3"), period, type);
  EXPECT_EQ(period.as_string(), "P2");
  EXPECT_EQ(type.as_string(), "T1");
  // The variables still hold P2 and T1 from the call before, so the empty texts show that both
  // outputs are overwritten when nothing is found.
  gf_periodo_tipo_documento(text("E2"), text("D3"), period, type);  // not E2's document
  EXPECT_EQ(period.as_string(), "");
  EXPECT_EQ(type.as_string(), "");

  // Numbers are given out like a generator's: after the largest stored one, never twice,
  // and not taken back by a rollback.
  const int64_t first = gf_siguiente_secuencia(text("P1"), *t_).as_long();
  // The largest number stored in P1 is 5. This is a lower bound because another test of the suite
  // may have drawn from the same period already.
  EXPECT_GE(first, 6);
  t_->ROLLBACK();
  EXPECT_EQ(gf_siguiente_secuencia(text("P1"), *t_).as_long(), first + 1);
  // P2 has no number stored, and what was drawn for P1 does not count here: each period has its
  // own run of numbers.
  EXPECT_EQ(gf_siguiente_secuencia(text("P2"), *t_).as_long(), 1);

  EXPECT_EQ(gf_ultimo_numero(text("T1"), text("A")).as_long(), 100);  // "S/N" is no number
  EXPECT_EQ(gf_ultimo_numero(text("T1"), kNull).as_long(), 7);
  // An empty series is turned into null before the lookup, so it finds D2, the document without a
  // series, like the line above.
  EXPECT_EQ(gf_ultimo_numero(text("T1"), text("")).as_long(), 7);
  EXPECT_TRUE(gf_ultimo_numero(text("T2"), text("A")).is_null());

  // The company of a document is that of its period, not of its type: by type, D4 would count for
  // E1 as well and this would be 2.
  EXPECT_EQ(gf_documentos_operados(text("E1"), text("A"), text("100")).as_long(), 1);  // D4 is E2's
  EXPECT_EQ(gf_documentos_operados(text("E2"), text("A"), text("100")).as_long(), 1);
  EXPECT_EQ(gf_documentos_operados(text("E1"), kNull, text("7")).as_long(), 1);
  EXPECT_EQ(gf_documentos_operados(text("E1"), text("B"), text("100")).as_long(), 0);
  // Without a number the answer is 0 before any read.
  EXPECT_EQ(gf_documentos_operados(text("E1"), kNull, kNull).as_long(), 0);
  EXPECT_EQ(gf_documentos_operados(kNull, kNull, kNull).as_long(), 0);
  // A series and a number as long as their columns are found; longer ones are in no
  // document and find nothing, without a failed statement.
  std::string cuarenta;
  // The limit is in characters, not bytes. Ñ takes two bytes in UTF-8, so this series has 80 bytes
  // but 40 characters, and a check on the byte size would wrongly turn it away.
  for (int i = 0; i < 40; ++i) cuarenta += "Ñ";
  const std::string treinta = "123456789012345678901234567890";
  EXPECT_EQ(gf_documentos_operados(text("E1"), Value(cuarenta), Value(treinta)).as_long(), 1);
  EXPECT_EQ(gf_documentos_operados(text("E1"), Value(cuarenta + "Ñ"), Value(treinta)).as_long(), 0);
  EXPECT_EQ(gf_documentos_operados(text("E1"), Value(cuarenta), Value(treinta + "1")).as_long(), 0);
  EXPECT_EQ(gf_documentos_operados(text("E1"), Value(std::string(5000, 'A')), text("100")).as_long(), 0);

  // D3 is the document that applies, D1 the one applied to, so only D1 has something to report.
  EXPECT_EQ(gf_aplicaciones_del_documento(text("E1"), text("D3")).as_string(), "");
  std::string applied = gf_aplicaciones_del_documento(text("E1"), text("D1")).as_string();
  // With a count of 1 the wording is singular; the example is D3, by its series A and number 99.
  EXPECT_EQ(applied, "El documento está aplicado en otro documento, por ejemplo A-99.");
  expect_no_failed_statement();
}

// Where "no row" is an answer a caller decides on (not booked, not applied, not a
// summary account, nothing to withhold, not a small taxpayer, not registered), a read
// that fails answers null instead, with the database's text on the transaction; the
// answers without a fault stay. The access level is null for "no level" too: there the
// transaction's SQLCode alone tells the two apart.
TEST_F(HostDatabase, AFailedReadIsNoAnswerWhereNoRowIsOne) {
  struct Case {
    const char* statement;
    std::function<Value()> call;
    Value answer;  // without the fault
  };
  // Each call is picked so that it reaches the named statement and gets the "no row" or "N" kind
  // of answer from it. The bracket case, for instance, needs 6-K, whose flag is "S", to get past
  // the flag, and a base of 2500, which lies in no bracket.
  const Case cases[] = {
      {"conteo_de_documentos_por_serie_y_numero",
       [] { return gf_documentos_operados(text("E1"), text("B"), text("100")); }, Value(int64_t{0})},
      {"aplicaciones_al_documento", [] { return gf_aplicaciones_del_documento(text("E1"), text("D3")); }, Value("")},
      {"cuenta_es_totalizadora", [] { return gf_cuenta_totalizadora(text("E1"), text("77"), text("#-#")); },
       Value(false)},
      {"nit_sujeto_a_retencion_isr", [] { return gf_retencion_isr_compra(text("16693949"), Value(Decimal(40000))); },
       Value(Decimal(0))},
      {"tramo_isr_de_la_base", [] { return gf_retencion_isr_compra(text("6-K"), Value(Decimal(2500))); },
       Value(Decimal(0))},
      {"nit_es_agente_de_retencion_isr",
       [] { return gf_retencion_isr_venta(text("P1"), text("6-K"), Value(Decimal(1000))); }, Value(Decimal(0))},
      {"nit_es_pequeno_contribuyente", [] { return gf_es_pequeno_contribuyente(text("16693949")); }, Value("N")},
      {"conteo_de_nit", [] { return gf_existe_nit(text("6-k")); }, Value(false)},
      {"nivel_de_acceso_de_usuario", [] { return gf_nivel_de_acceso(text("E2"), text("U1")); },
       Value::null(ValueType::String)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The call runs first without the fault, so that the null below can be put down to the failed
    // read.
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_GE(t_->SQLCode, 0);
    t_->fail_named(c.statement, 1, "falla inyectada");
    EXPECT_TRUE(c.call().is_null());
    // Code and text are those of the last statement run, so these checks also require that a
    // function runs no further statement after the failed one, which would overwrite them.
    EXPECT_LT(t_->SQLCode, 0);
    EXPECT_EQ(t_->SQLErrText, "falla inyectada");
  }
}

TEST_F(HostDatabase, NivelDeAcceso) {
  EXPECT_EQ(gf_nivel_de_acceso(text("E1"), text("U1")).as_string(), "2");
  EXPECT_TRUE(gf_nivel_de_acceso(text("E2"), text("U1")).is_null());
  // The row stored for admin in E1 says "1"; the list is looked at before the table.
  EXPECT_EQ(gf_nivel_de_acceso(text("E1"), text("admin")).as_string(), "9");  // the setting wins
  EXPECT_EQ(gf_nivel_de_acceso(text("E2"), text("admin")).as_string(), "9");  // with no level row
  // Names in the list are compared exactly, so "Admin" goes on to the table, where no such user
  // has a level.
  EXPECT_TRUE(gf_nivel_de_acceso(text("E1"), text("Admin")).is_null());
  // The new list replaces the old one: admin falls back to the stored "1" and U1 becomes "9" even
  // in E2, where it has no row. It must not outlast this test, as others expect no level for U1 in
  // a company without a row.
  set_setting(kUsuariosAdministradores, Value("U1"));
  EXPECT_EQ(gf_nivel_de_acceso(text("E1"), text("admin")).as_string(), "1");
  EXPECT_EQ(gf_nivel_de_acceso(text("E2"), text("U1")).as_string(), "9");
  expect_no_failed_statement();
}

TEST_F(HostDatabase, IsrBrackets) {
  // The lower bound is exclusive: 2500 is not above the 2500 where the first bracket starts, so
  // nothing is withheld.
  EXPECT_EQ(gf_retencion_isr_compra(text("6-K"), Value(Decimal(2500))).as_decimal(), Decimal(0));
  // 5 percent of 12500 - 2500 = 10000 is 500.
  EXPECT_EQ(gf_retencion_isr_compra(text("6-K"), Value(Decimal(12500))).as_decimal(), Decimal(500));
  // The upper bound is inclusive: 30000 is still in the first bracket, 5 percent of 27500 = 1375.
  // In the second it would be the fixed 1500.
  EXPECT_EQ(gf_retencion_isr_compra(text("6-K"), Value(Decimal(30000))).as_decimal(), Decimal(1375));
  // The second bracket has no upper limit: 1500 plus 7 percent of 40000 - 30000 = 10000, which is
  // 700, makes 2200.
  EXPECT_EQ(gf_retencion_isr_compra(text("6-K"), Value(Decimal(40000))).as_decimal(), Decimal(2200));
  // The base lies in a bracket, but this supplier's flag is "N", so the brackets are not read.
  EXPECT_EQ(gf_retencion_isr_compra(text("16693949"), Value(Decimal(40000))).as_decimal(), Decimal(0));
  // Sales have brackets of their own, here one from 0 without a limit: 5 percent of 1000 is 50.
  // The flag that decides is another one too, that of the withholding agent.
  EXPECT_EQ(gf_retencion_isr_venta(text("P1"), text("16693949"), Value(Decimal(1000))).as_decimal(), Decimal(50));
  EXPECT_EQ(gf_retencion_isr_venta(text("P1"), text("6-K"), Value(Decimal(1000))).as_decimal(), Decimal(0));
  expect_no_failed_statement();
}

// Values are bound, so quotes and SQL inside them are compared as plain text. Each function must
// give its ordinary "not found" answer, and no statement may fail on the way.
TEST_F(HostDatabase, QuotesInValuesFindNothingAndFailNothing) {
  const Value evil("' OR '1'='1");
  const Value evil2("1101'; DELETE FROM cuentas_contables --");
  for (const Value& x : {evil, evil2}) {
    EXPECT_TRUE(gf_cuenta_contable(x).is_null());
    EXPECT_EQ(gf_id_de_cuenta(text("E1"), x).as_string(), "");
    EXPECT_TRUE(gf_id_de_cuenta(x, text("1101")).as_string().empty());
    EXPECT_FALSE(gf_cuenta_totalizadora(text("E1"), x, text("#-#")).as_bool());
    EXPECT_FALSE(gf_existe_nit(x).as_bool());
    EXPECT_TRUE(gf_nombre_de_nit(x).is_null());
    EXPECT_EQ(gf_es_pequeno_contribuyente(x).as_string(), "N");
    EXPECT_EQ(gf_documentos_operados(text("E1"), x, text("100")).as_long(), 0);
    EXPECT_EQ(gf_documentos_operados(x, text("A"), text("100")).as_long(), 0);
    // A number with anything but digits is answered with 0 before any statement runs.
    EXPECT_EQ(gf_documentos_operados(text("E1"), text("A"), x).as_long(), 0);
    EXPECT_TRUE(gf_nivel_de_acceso(x, text("U1")).is_null());
    EXPECT_TRUE(gf_ultimo_valor(text("U1"), x).is_null());
    EXPECT_TRUE(gf_id_de_sucursal(text("E1"), x).is_null());
    EXPECT_TRUE(gf_ultimo_numero(text("T1"), x).is_null());
    EXPECT_EQ(gf_aplicaciones_del_documento(text("E1"), x).as_string(), "");
  }
  expect_no_failed_statement();
  EXPECT_EQ(gf_cuenta_contable(text("1101")).as_string(), "C1");  // nothing was deleted
}

TEST_F(HostDatabase, CompanyContextComesFromTheCompanyRow) {
  struct Case {
    Value company;
    int64_t result;
    Value nit, mask, level, currency;
  };
  const Value no_level = Value::null(ValueType::Long);
  const Case cases[] = {
      {text("E1"), 1, text("1669394-k"), text("#-#-##"), Value(int64_t{3}), text("GTQ")},
      {text("E2"), 1, kNull, kNull, no_level, kNull},  // a company with nothing stored
      {text("E9"), -1, kNull, kNull, no_level, kNull},
      {kNull, -1, kNull, kNull, no_level, kNull},
  };
  for (const Case& c : cases) {
    // Old values are put in place first, so that a global the function forgot to set would show up
    // as "stale" or 9 instead of the expected null.
    gs_nit_empresa = gs_mascara_cuenta = gs_moneda_local = text("stale");
    gi_nivel_cuentas = Value(int64_t{9});
    EXPECT_EQ(gf_cargar_contexto_empresa(c.company).as_long(), c.result) << c.company.to_display();
    // The company asked for becomes the current one even when it is not found or is null; only the
    // result of -1 tells that nothing was loaded.
    EXPECT_EQ(gs_empresa, c.company);
    // The context keeps the NIT as stored, hyphen and small letter included; gf_nit_de_empresa
    // does the cleaning when it answers.
    EXPECT_EQ(gs_nit_empresa, c.nit) << c.company.to_display();
    EXPECT_EQ(gs_mascara_cuenta, c.mask) << c.company.to_display();
    EXPECT_EQ(gi_nivel_cuentas, c.level) << c.company.to_display();
    // A missing level is a null of type Long, not a null text.
    EXPECT_EQ(gi_nivel_cuentas.type(), ValueType::Long);
    EXPECT_EQ(gs_moneda_local, c.currency) << c.company.to_display();
  }
  // A forced call leaves the context alone.
  override_host_function("gf_cargar_contexto_empresa", [](std::vector<Value>&) { return Value(1); });
  // The last case left the current company null, so it is set again before the forced call.
  gs_empresa = text("E1");
  gf_cargar_contexto_empresa(text("E2"));
  EXPECT_EQ(gs_empresa, text("E1"));
  expect_no_failed_statement();
}

TEST_F(HostDatabase, UltimoValorWriterReplacesAndRidesWithTheUnitOfWork) {
  // The pair of user and key already has the value E1 from kRows, so this save must replace it.
  EXPECT_EQ(gf_guardar_ultimo_valor(text("U1"), text("EMPRESA"), text("E2")).as_long(), 1);
  EXPECT_EQ(gf_ultimo_valor(text("U1"), text("EMPRESA")).as_string(), "E2");
  EXPECT_EQ(gf_guardar_ultimo_valor(text("U1"), text("EMPRESA"), text("E1' OR '1'='1")).as_long(), 1);
  EXPECT_EQ(gf_ultimo_valor(text("U1"), text("EMPRESA")).as_string(), "E1' OR '1'='1");
  // A null value may be stored, unlike a null user or key. Reading it back gives the same null as
  // a key that was never saved.
  EXPECT_EQ(gf_guardar_ultimo_valor(text("admin"), text("FILTRO"), kNull).as_long(), 1);
  EXPECT_TRUE(gf_ultimo_valor(text("admin"), text("FILTRO")).is_null());
  expect_no_failed_statement();

  // From here on failures are expected, so the check for failed statements stands above.
  const size_t statements = t_->log().size();
  EXPECT_EQ(gf_guardar_ultimo_valor(kNull, text("EMPRESA"), text("E1")).as_long(), -1);
  EXPECT_EQ(gf_guardar_ultimo_valor(text("U1"), kNull, text("E1")).as_long(), -1);
  EXPECT_EQ(t_->log().size(), statements);  // nothing to store: no statement
  EXPECT_EQ(gf_guardar_ultimo_valor(text("U9"), text("EMPRESA"), text("E1")).as_long(), -1);  // no such user
  // The function does not check the key's length; the database refuses these 41 characters and the
  // failure comes back as -1.
  EXPECT_EQ(gf_guardar_ultimo_valor(text("U1"), Value(std::string(41, 'K')), text("E1")).as_long(), -1);

  // The writer leaves the commit to its caller. After the rollback the value of kRows is back,
  // which the other tests rely on.
  t_->ROLLBACK();  // not committed by the writer
  EXPECT_EQ(gf_ultimo_valor(text("U1"), text("EMPRESA")).as_string(), "E1");
}

TEST_F(HostDatabase, RegistrarNitInsertsOnceForTheCompany) {
  EXPECT_FALSE(gf_existe_nit(text("1234561-K")).as_bool());
  EXPECT_EQ(gf_registrar_nit(text("E1"), text("1234561-K"), text("Ferretería Ñandú")).as_long(), 1);
  EXPECT_TRUE(gf_existe_nit(text("1234561-K")).as_bool());
  EXPECT_EQ(gf_nombre_de_nit(text("1234561-K")).as_string(), "Ferretería Ñandú");
  // Registering gives company, NIT and name only; such a taxpayer counts as an ordinary one.
  EXPECT_EQ(gf_es_pequeno_contribuyente(text("1234561-K")).as_string(), "N");
  expect_no_failed_statement();

  // A second registration is refused rather than taken as a change of name, as the name check
  // further down confirms.
  EXPECT_EQ(gf_registrar_nit(text("E1"), text("1234561-K"), text("Otra")).as_long(), -1);  // already there
  EXPECT_FALSE(t_->SQLErrText.empty());
  EXPECT_EQ(gf_registrar_nit(text("E9"), text("1234561-K"), text("Otra")).as_long(), -1);  // no such company
  // With a null among the arguments the answer is -1 without a statement, so the log must not
  // grow.
  const size_t statements = t_->log().size();
  EXPECT_EQ(gf_registrar_nit(kNull, text("9-9"), text("Otra")).as_long(), -1);
  EXPECT_EQ(gf_registrar_nit(text("E1"), text("9-9"), kNull).as_long(), -1);
  EXPECT_EQ(t_->log().size(), statements);
  EXPECT_EQ(gf_nombre_de_nit(text("1234561-K")).as_string(), "Ferretería Ñandú");

  t_->ROLLBACK();
  EXPECT_FALSE(gf_existe_nit(text("1234561-K")).as_bool());
}

TEST_F(HostDatabase, KeyTagsAreDrawnFromTheSequenceAnewAtEveryStart) {
  // Each start stands for one process; the sequence is outside transactions, so even a
  // rolled-back start never hands its tag to another.
  std::set<std::string> tags;
  // Starts out empty, which sorts before any key, so the first round passes the order check.
  std::string previous;
  for (int start = 0; start < 3; ++start) {
    // This connection is separate from t_ and is handed to the generator directly, so the
    // context's transaction plays no part.
    std::unique_ptr<db::FbTransaction> process = db_->connect();
    process->set_catalogue(catalogue_);
    ASSERT_TRUE(start_key_generator(*process));
    process->ROLLBACK();
    std::string key = gf_nuevo_id().as_string();
    // An assertion that stops the test, because the lines below index position 11 and cut the key
    // there.
    ASSERT_GT(key.size(), 12u) << key;
    EXPECT_LE(key.size(), 40u);
    EXPECT_EQ(key.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << key;
    EXPECT_EQ(key[11], 'G') << key;
    // The tag starts with the G at position 11, after the time part. The set refuses a repeated
    // text, so two starts with the same tag would fail here.
    EXPECT_TRUE(tags.insert(key.substr(11)).second) << key;
    EXPECT_LT(previous, key);  // the time part leads: later keys sort after earlier ones
    previous = key;
  }
}

// The embedded engine: a local connection, without a server's address.
TEST_F(HostDatabase, InfoConexionHoldsNoCredential) {
  Value version, database, protocol, address;
  EXPECT_EQ(gf_info_conexion(version, database, protocol, address).as_long(), 1);
  // Stops the test on null, since the next line reads the value as text.
  ASSERT_FALSE(version.is_null());
  EXPECT_FALSE(version.as_string().empty());
  ASSERT_FALSE(database.is_null());
  // Only the file names are compared, so it does not matter how the engine spells the directory.
  EXPECT_EQ(fs::path(database.as_string()).filename(), db_->file().filename());
  EXPECT_EQ(protocol, Value("local"));
  // The address is taken from the host named in the connection, and a local one names none.
  EXPECT_EQ(address, Value(""));
  for (const Value* v : {&version, &database, &protocol, &address}) {
    if (v->is_null()) continue;
    EXPECT_EQ(v->as_string().find("password"), std::string::npos);
    EXPECT_EQ(v->as_string().find("masterkey"), std::string::npos);
  }
}

}  // namespace
}  // namespace tq5
