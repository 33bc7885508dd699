// The accounting document's four lists (header, journal lines, application lists 1
// and 2) stored through their definitions into a real database made from the schema:
// one save is the four Updates and one COMMIT, and a failure rolls everything back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/datawindow.h"
#include "common/host/functions.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fresh_database.h"

namespace tq5 {
namespace {

using db::FbTransaction;
using db::FreshDatabase;

constexpr const char* kHeader = "d_documentos_contables_encabezado";
constexpr const char* kLines = "d_detalles_de_diario";
constexpr const char* kApplications = "d_aplicaciones";

constexpr const char* kInjection = "' OR '1'='1";

std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return TQ5_SOURCE_DIR;
}

// One company with an open period, a journal type, three accounts and an earlier
// document that the test documents apply to.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('USD', 'Dólar', '$');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba, S.A.', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, tasa_iva)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01', 12);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva)
  VALUES ('TD-PD', 'EMP-T', 'PD', 'Partida de diario', 'XX');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-T', '1101001', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-BANCO', 'EMP-T', '1102001', 'Bancos', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-VENTAS', 'EMP-T', '4101001', 'Ventas', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion, valor)
  VALUES ('DOC-PREVIO', 'TD-PD', 'PM-T-03', '2031-03-02', 'A', '7', 'Factura anterior', 1500);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad)
  VALUES ('DET-PREVIO', 'DOC-PREVIO', '1101001', 'CC-CAJA', 1500, 1500);
)sql";

// The template database is built once; each test gets its own copy. Built with
// TQ5_STORAGE_ON_SERVER, the copy is opened through the test server (scripts/test
// starts one), and the tests are skipped when there is none.
FreshDatabase new_database() {
  const auto schema = source_dir() / "host" / "sql" / "schema.sql";
  static const std::string schema_text = [&] {
    std::ifstream in(schema, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
#ifdef TQ5_STORAGE_ON_SERVER
  return db::fresh_database_on(*db::test_server(), {schema_text, kFixture});
#else
  return db::fresh_database_from_text({schema_text, kFixture});
#endif
}

class Definitions : public ::testing::Environment {
 public:
  void SetUp() override {
    dw::DefinitionRegistry::global().add_folder((source_dir() / "host" / "definitions").string());
  }
};
const auto* const definitions_env = ::testing::AddGlobalTestEnvironment(new Definitions);

// The lists of one document, bound to one transaction.
struct Document {
  DataStore header{kHeader}, lines{kLines}, list1{kApplications}, list2{kApplications};

  explicit Document(Transaction* tr) {
    for (DataStore* ds : all()) ds->SetTransObject(tr);
  }
  std::vector<DataStore*> all() { return {&header, &lines, &list1, &list2}; }

  int64_t retrieve(const Value& id) {
    int64_t n = header.Retrieve(id);
    lines.Retrieve(id);
    list1.Retrieve(id, 1);
    list2.Retrieve(id, 2);
    return n;
  }
};

// The document save's storage step: the four Updates and one COMMIT; on any failure
// ROLLBACK and keep every status; statuses are reset only after a good COMMIT.
bool save(Document& d, Transaction& tr) {
  bool ok = true;
  for (DataStore* ds : d.all()) {
    if (ds->Update(false, false) != 1) {
      ok = false;
      break;
    }
  }
  if (ok && tr.COMMIT() != 0) ok = false;
  if (!ok) {
    tr.ROLLBACK();
    return false;
  }
  for (DataStore* ds : d.all()) ds->ResetUpdate();
  return true;
}

Value dec(const char* text) { return Value(*Decimal::parse(text)); }

// A new document: a header with every kind of column filled, three journal lines
// (one with unrounded amounts), two rows in list 1 and one in list 2.
std::string fill_new_document(Document& d) {
  const std::string id = gf_nuevo_id().as_string();
  DataStore& h = d.header;
  h.InsertRow(0);
  h.SetItem(1, "id_documento_contable", id);
  h.SetItem(1, "idf_documento", "TD-PD");
  h.SetItem(1, "idf_periodo_mensual", "PM-T-03");
  h.SetItem(1, "fecha", DateValue{2031, 3, 15});
  h.SetItem(1, "serie", "FACE-63");
  h.SetItem(1, "numero", "18446744073709551615");
  h.SetItem(1, "nit", "CF");
  h.SetItem(1, "nombre", "Ñandú Pérez & Cía.");
  h.SetItem(1, "tipo_fiscal", "DTE:FACT");
  h.SetItem(1, "descripcion", std::string(240, 'd'));
  h.SetItem(1, "comentario", std::string(1023, 'c'));
  h.SetItem(1, "valor", dec("900"));
  h.SetItem(1, "retencion_isr", dec("0"));
  h.SetItem(1, "tasa_de_cambio", dec("7.812345"));
  h.SetItem(1, "idf_moneda", "USD");
  h.SetItem(1, "version_cxx", 2);
  h.SetItem(1, "usuario", "admin");
  h.SetItem(1, "fecha_de_operacion", DateTimeValue{{2031, 3, 15}, {14, 30, 25, 123400}});
  h.SetItem(1, "forma_que_afecta_iva", "XX");
  h.SetItem(1, "secuencia", 41);
  h.SetItem(1, "bienes", dec("803.5714"));

  struct Line {
    const char* cuenta;
    const char* id_cuenta;
    const char* debe;
    const char* haber;
  };
  const Line lines[] = {{"1101001", "CC-CAJA", "900", nullptr},
                        {"4101001", "CC-VENTAS", nullptr, "803.5714"},
                        {"1102001", "CC-BANCO", nullptr, "96.4286"}};
  for (const Line& l : lines) {
    int64_t r = d.lines.InsertRow(0);
    d.lines.SetItem(r, "id_detalle_de_diario", gf_nuevo_id());
    d.lines.SetItem(r, "idf_documento_contable", id);
    d.lines.SetItem(r, "cuenta", l.cuenta);
    d.lines.SetItem(r, "cuenta_contable", l.id_cuenta);
    d.lines.SetItem(r, "descripcion", "Línea " + std::to_string(r));
    d.lines.SetItem(r, "debe", l.debe ? dec(l.debe) : Value::null(ValueType::Decimal));
    d.lines.SetItem(r, "haber", l.haber ? dec(l.haber) : Value::null(ValueType::Decimal));
    d.lines.SetItem(r, "cantidad", l.debe ? dec(l.debe) : -dec(l.haber));
    d.lines.SetItem(r, "marca_de_tiempo", "3103151430251.123");
  }

  auto application = [&](DataStore& list, int cxx, const char* cantidad) {
    int64_t r = list.InsertRow(0);
    list.SetItem(r, "id_aplicacion", gf_nuevo_id());
    list.SetItem(r, "idf_documento_aplicacion", id);
    list.SetItem(r, "cxx", cxx);
    list.SetItem(r, "descripcion", "Abono a factura");
    list.SetItem(r, "serie_y_numero", "A-7");
    list.SetItem(r, "idf_documento_aplicado", "DOC-PREVIO");
    list.SetItem(r, "aplicado_valor", dec("1500"));
    list.SetItem(r, "cantidad_aplicacion", dec(cantidad));
    list.SetItem(r, "tasa_de_cambio", dec("1"));
    list.SetItem(r, "valor", Value(dec(cantidad).as_decimal().round(2)));
  };
  application(d.list1, 1, "33.333333");
  application(d.list1, 1, "66.666667");
  application(d.list2, 2, "12.5");
  return id;
}

// Rows of the document in each table, counted on a connection of its own (so only
// committed rows count).
struct Counts {
  int64_t headers = 0, lines = 0, applications = 0;
  bool operator==(const Counts&) const = default;
};
void PrintTo(const Counts& c, std::ostream* os) {
  *os << "{headers " << c.headers << ", lines " << c.lines << ", applications " << c.applications << "}";
}

Counts committed_counts(const FreshDatabase& db, const std::string& id) {
  auto tr = db.connect();
  Counts c;
  auto count = [&](const char* sql, int64_t& out) {
    const std::vector<Value> params = {Value(id)};
    tr->execute(sql, params, [&](SqlRow r) {
      out = r[0].as_long();
      return true;
    });
  };
  count("SELECT COUNT(*) FROM documentos_contables WHERE id_documento_contable = ?", c.headers);
  count("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = ?", c.lines);
  count("SELECT COUNT(*) FROM aplicaciones WHERE idf_documento_aplicacion = ?", c.applications);
  tr->ROLLBACK();
  return c;
}

int column_count(const char* definition) {
  std::string error;
  auto def = dw::DefinitionRegistry::global().find(definition, &error);
  return def ? static_cast<int>(def->columns.size()) : 0;
}

// Every item of every primary row equal, in order.
void expect_same_rows(DataStore& saved, DataStore& read, const char* definition) {
  ASSERT_EQ(read.RowCount(), saved.RowCount()) << definition;
  const int columns = column_count(definition);
  ASSERT_GT(columns, 0) << definition;
  for (int64_t r = 1; r <= saved.RowCount(); ++r)
    for (int c = 1; c <= columns; ++c) {
      const Value a = saved.GetItem(r, c), b = read.GetItem(r, c);
      EXPECT_TRUE(a.is_null() ? b.is_null() : !b.is_null() && compare(a, b) == 0)
          << definition << " row " << r << " column " << c << ": saved '" << a.to_display() << "', read '"
          << b.to_display() << "'";
    }
}

int64_t modified(Document& d) {
  int64_t n = 0;
  for (DataStore* ds : d.all()) n += ds->ModifiedCount();
  return n;
}

class DocumentStorage : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef TQ5_STORAGE_ON_SERVER
    if (!db::test_server()) GTEST_SKIP() << "no test server (scripts/firebird-server start; see scripts/test)";
#endif
    db_ = std::make_unique<FreshDatabase>(new_database());
    tr_ = db_->connect();
  }
  void TearDown() override {
    tr_.reset();
    db_.reset();
  }
  std::unique_ptr<FreshDatabase> db_;
  std::unique_ptr<FbTransaction> tr_;
};

TEST_F(DocumentStorage, DefinitionsLoadAndNewHeaderHasItsInitialValues) {
  // The last-values store uses the header with no transaction and one inserted row.
  DataStore header(kHeader);
  ASSERT_EQ(header.DataObject(), kHeader) << header.last_error();
  ASSERT_EQ(header.InsertRow(0), 1);
  EXPECT_EQ(header.GetItemString(1, "estado_del_documento"), Value("1"));
  EXPECT_EQ(compare(header.GetItem(1, "otros_impuestos"), Value(0)), 0);
  EXPECT_EQ(compare(header.GetItem(1, "exportaciones"), Value(0)), 0);
  EXPECT_TRUE(header.GetItem(1, "secuencia").is_null());
  DataWindowEngine* child = nullptr;
  EXPECT_EQ(header.GetChild("idf_moneda", child), 1) << header.last_error();
  // The display objects the window reads and modifies.
  for (const char* property : {"b_relacionados.text", "r_color_del_documento_izq.brush.color", "t_version_cxx.text"})
    EXPECT_NE(header.Describe(property), "!") << property;
  EXPECT_EQ(header.Modify("r_color_del_documento_izq.brush.color='255'"), "");
  for (const char* name : {kLines, kApplications}) {
    DataStore ds(name);
    EXPECT_EQ(ds.DataObject(), name) << ds.last_error();
  }
}

// The required-flag rule picks the edit style from the column type alone; every
// header column must have the style its type implies.
TEST_F(DocumentStorage, HeaderEditStylesFollowColumnTypes) {
  std::string error;
  auto def = dw::DefinitionRegistry::global().find(kHeader, &error);
  ASSERT_TRUE(def) << error;
  DataStore header(kHeader);
  for (const auto& col : def->columns) {
    std::string key = header.Describe(col.name + ".coltype").substr(0, 4);
    dw::EditStyle want = dw::EditStyle::Edit;
    if (key == "char") {
      if (col.name == "tipo_fiscal") want = dw::EditStyle::DropDownListBox;
      if (col.name == "idf_moneda") continue;  // a drop-down DataWindow; no type can require it
    } else if (key == "date" || key == "deci" || key == "numb" || key == "real" || key == "time") {
      want = dw::EditStyle::EditMask;
    } else {
      EXPECT_TRUE(key == "int" || key == "long" || key == "ulon") << col.name << " " << key;
    }
    EXPECT_EQ(col.style, want) << col.name;
  }
}

TEST_F(DocumentStorage, SavedDocumentReadsBackEqual) {
  Document d(tr_.get());
  const std::string id = fill_new_document(d);
  ASSERT_TRUE(save(d, *tr_)) << tr_->SQLErrText;
  EXPECT_EQ(modified(d), 0);
  EXPECT_EQ(d.header.GetItemStatus(1, 0), DWItemStatus::NotModified);

  auto other = db_->connect();
  Document read(other.get());
  ASSERT_EQ(read.retrieve(id), 1) << read.header.last_error();
  expect_same_rows(d.header, read.header, kHeader);
  expect_same_rows(d.lines, read.lines, kLines);
  expect_same_rows(d.list1, read.list1, kApplications);
  expect_same_rows(d.list2, read.list2, kApplications);
  EXPECT_EQ(modified(read), 0);

  // Unrounded amounts and full-precision quantities survive; the entry still balances.
  EXPECT_EQ(read.lines.GetItem(2, "haber"), dec("803.5714"));
  EXPECT_EQ(read.list1.GetItem(1, "cantidad_aplicacion"), dec("33.333333"));
  for (int64_t r = 1; r <= 3; ++r) EXPECT_EQ(compare(read.lines.GetItem(r, "por_aplicar_cargos"), Value(0)), 0);
  EXPECT_EQ(compare(read.lines.GetItem(1, "suma_debe"), dec("900")), 0);
  EXPECT_EQ(compare(read.list1.GetItem(2, "suma_aplicaciones"), dec("100")), 0);
  EXPECT_EQ(compare(read.list2.GetItem(1, "suma_valor"), dec("12.5")), 0);

  // A change to a stored line is an UPDATE of that line only.
  read.lines.SetItem(3, "descripcion", "Comisión bancaria");
  ASSERT_TRUE(save(read, *other)) << other->SQLErrText;
  Document again(tr_.get());
  again.retrieve(id);
  EXPECT_EQ(again.lines.GetItemString(3, "descripcion"), Value("Comisión bancaria"));
  EXPECT_EQ(again.lines.GetItemString(2, "descripcion"), Value("Línea 2"));
  tr_->ROLLBACK();
}

TEST_F(DocumentStorage, JournalDifferenceCountsNullsAsZero) {
  DataStore lines(kLines);
  lines.InsertRow(0);
  lines.SetItem(1, "debe", dec("100"));
  EXPECT_EQ(compare(lines.GetItem(1, "por_aplicar_cargos"), dec("100")), 0);
  EXPECT_EQ(compare(lines.GetItem(1, "por_aplicar_abonos"), dec("-100")), 0);
  lines.InsertRow(0);
  lines.SetItem(2, "haber", dec("40"));
  EXPECT_EQ(compare(lines.GetItem(1, "por_aplicar_cargos"), dec("60")), 0);
  lines.InsertRow(0);  // a line with no amounts at all
  EXPECT_EQ(compare(lines.GetItem(3, "por_aplicar_cargos"), dec("60")), 0);
  DataStore blank(kLines);
  blank.InsertRow(0);
  EXPECT_EQ(compare(blank.GetItem(1, "por_aplicar_cargos"), Value(0)), 0);
}

// A failure anywhere in the save (a statement of any list, or the COMMIT) is followed
// by ROLLBACK: nothing is stored, the rows keep their status, and the next save
// stores everything exactly once.
TEST_F(DocumentStorage, FailedSaveRollsBackAndKeepsStatuses) {
  struct Case {
    const char* what;
    int nth_statement;  // 0: the COMMIT fails
  };
  // Statements of a new document: header 1, lines 2-4, list 1 5-6, list 2 7.
  for (const Case& c : {Case{"first statement", 1}, Case{"third statement", 3}, Case{"last statement", 7},
                        Case{"commit", 0}}) {
    SCOPED_TRACE(c.what);
    Document d(tr_.get());
    const std::string id = fill_new_document(d);
    const int64_t before = modified(d);
    if (c.nth_statement) tr_->fail_statement(c.nth_statement);
    else tr_->fail_next_commit();

    EXPECT_FALSE(save(d, *tr_));
    EXPECT_FALSE(tr_->in_unit_of_work());
    EXPECT_EQ(committed_counts(*db_, id), Counts{});
    EXPECT_EQ(modified(d), before);
    EXPECT_EQ(d.header.GetItemStatus(1, 0), DWItemStatus::NewModified);
    EXPECT_EQ(d.lines.GetItemStatus(3, 0), DWItemStatus::NewModified);
    EXPECT_EQ(d.list2.GetItemStatus(1, 0), DWItemStatus::NewModified);

    ASSERT_TRUE(save(d, *tr_)) << tr_->SQLErrText;
    EXPECT_EQ(committed_counts(*db_, id), (Counts{1, 3, 3}));
    Document read(tr_.get());
    read.retrieve(id);
    expect_same_rows(d.lines, read.lines, kLines);
    expect_same_rows(d.list1, read.list1, kApplications);
    tr_->ROLLBACK();
  }
}

// The same for changes to a stored document: a deleted line, an edited line and a
// new application row are all undone together and all sent again.
TEST_F(DocumentStorage, FailedSaveOfChangesLeavesStoredDocumentAsItWas) {
  Document d(tr_.get());
  const std::string id = fill_new_document(d);
  ASSERT_TRUE(save(d, *tr_));

  Document edit(tr_.get());
  edit.retrieve(id);
  edit.lines.DeleteRow(3);
  edit.lines.SetItem(2, "haber", dec("900"));
  edit.lines.SetItem(2, "cantidad", dec("-900"));
  edit.list2.InsertRow(0);
  edit.list2.SetItem(2, "id_aplicacion", gf_nuevo_id());
  edit.list2.SetItem(2, "idf_documento_aplicacion", id);
  edit.list2.SetItem(2, "cxx", 2);
  edit.list2.SetItem(2, "valor", dec("1"));
  tr_->fail_statement(3);  // DELETE line 3, UPDATE line 2, then the INSERT fails
  EXPECT_FALSE(save(edit, *tr_));
  EXPECT_EQ(committed_counts(*db_, id), (Counts{1, 3, 3}));
  EXPECT_EQ(edit.lines.DeletedCount(), 1);
  EXPECT_EQ(edit.lines.GetItemStatus(2, 0), DWItemStatus::DataModified);

  ASSERT_TRUE(save(edit, *tr_)) << tr_->SQLErrText;
  EXPECT_EQ(committed_counts(*db_, id), (Counts{1, 2, 4}));
  Document read(tr_.get());
  read.retrieve(id);
  EXPECT_EQ(compare(read.lines.GetItem(1, "por_aplicar_cargos"), Value(0)), 0);
  tr_->ROLLBACK();
}

TEST_F(DocumentStorage, QuotesInArgumentsAndItemsAreData) {
  Document d(tr_.get());
  const std::string id = fill_new_document(d);
  const std::string hostile = std::string(kInjection) + "; DELETE FROM aplicaciones; --";
  d.header.SetItem(1, "descripcion", hostile);
  d.header.SetItem(1, "nit", kInjection);
  d.lines.SetItem(1, "descripcion", hostile);
  d.list1.SetItem(1, "serie_y_numero", kInjection);
  ASSERT_TRUE(save(d, *tr_)) << tr_->SQLErrText;

  // Retrieval arguments holding the text find nothing, whatever rows exist.
  for (const std::string& arg : std::vector<std::string>{kInjection, id + kInjection, "x' OR 1=1 --"}) {
    SCOPED_TRACE(arg);
    Document probe(tr_.get());
    EXPECT_EQ(probe.retrieve(arg), 0) << probe.header.last_error();
    EXPECT_EQ(probe.lines.RowCount(), 0);
    EXPECT_EQ(probe.list1.RowCount(), 0);
    EXPECT_EQ(probe.list2.RowCount(), 0);
  }

  Document read(tr_.get());
  ASSERT_EQ(read.retrieve(id), 1);
  EXPECT_EQ(read.header.GetItemString(1, "descripcion"), Value(hostile));
  EXPECT_EQ(read.header.GetItemString(1, "nit"), Value(kInjection));
  EXPECT_EQ(read.lines.GetItemString(1, "descripcion"), Value(hostile));
  EXPECT_EQ(read.list1.GetItemString(1, "serie_y_numero"), Value(kInjection));
  EXPECT_EQ(committed_counts(*db_, id), (Counts{1, 3, 3}));
  EXPECT_EQ(committed_counts(*db_, "DOC-PREVIO"), (Counts{1, 1, 0}));

  // An UPDATE with a quoted value changes its own row only.
  read.header.SetItem(1, "descripcion", std::string("O'Brien ") + kInjection);
  ASSERT_TRUE(save(read, *tr_));
  Document previo(tr_.get());
  previo.retrieve("DOC-PREVIO");
  EXPECT_EQ(previo.header.GetItemString(1, "descripcion"), Value("Factura anterior"));
  tr_->ROLLBACK();
}

// The header's delete resets the other lists, so the save sends only the header
// DELETE; the database removes the document's lines and applications of both lists.
TEST_F(DocumentStorage, DeletingTheHeaderLeavesNoLinesOrApplications) {
  Document d(tr_.get());
  const std::string id = fill_new_document(d);
  ASSERT_TRUE(save(d, *tr_));
  ASSERT_EQ(committed_counts(*db_, id), (Counts{1, 3, 3}));

  Document del(tr_.get());
  del.retrieve(id);
  del.lines.Reset();
  del.list1.Reset();
  del.list2.Reset();
  ASSERT_EQ(del.header.DeleteRow(1), 1);
  ASSERT_TRUE(save(del, *tr_)) << tr_->SQLErrText;
  EXPECT_EQ(committed_counts(*db_, id), Counts{});
  EXPECT_EQ(del.header.DeletedCount(), 0);
  // The earlier document that it applied to is untouched.
  EXPECT_EQ(committed_counts(*db_, "DOC-PREVIO"), (Counts{1, 1, 0}));
}

// A document that others apply to cannot be deleted: the DELETE fails, the save rolls
// back and the row waits in the delete buffer.
TEST_F(DocumentStorage, DeletingAnAppliedDocumentFailsAndKeepsTheDeletedRow) {
  Document d(tr_.get());
  fill_new_document(d);
  ASSERT_TRUE(save(d, *tr_));

  Document del(tr_.get());
  del.retrieve("DOC-PREVIO");
  del.lines.Reset();
  del.header.DeleteRow(1);
  EXPECT_FALSE(save(del, *tr_));
  EXPECT_EQ(del.header.DeletedCount(), 1);
  EXPECT_FALSE(del.header.default_messages().empty());
  EXPECT_EQ(committed_counts(*db_, "DOC-PREVIO"), (Counts{1, 1, 0}));
}

}  // namespace
}  // namespace tq5
