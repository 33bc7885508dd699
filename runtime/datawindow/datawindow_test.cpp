#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "common/builtins.h"
#include "common/datawindow.h"
#include "common/services.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/fake_transaction.h"
#include "runtime/datawindow/properties.h"
#include "runtime/datawindow/rows.h"
#include "runtime/datawindow/update.h"
#include "runtime/expr/expression.h"
#include "runtime/value/text_case.h"

namespace tq5 {
namespace {

using dw::testing::FakeTransaction;

constexpr const char* kLines = R"J({
  "arguments": [{"name": "as_doc", "type": "string"}, {"name": "al_linea", "type": "long"}],
  "sql": "select id_documento, linea, cuenta, debe, haber, fecha from lineas where id_documento = ? and (linea >= ? or ? is null)",
  "sql_arguments": ["as_doc", "al_linea", "al_linea"],
  "columns": [
    {"name": "id_documento", "type": "char(20)", "dbname": "lineas.id_documento", "tab": 0},
    {"name": "linea", "type": "long", "initial": "7", "tab": 0},
    {"name": "cuenta", "type": "char(20)", "tab": 10, "edit": {"style": "editmask", "mask": "#-##"}},
    {"name": "debe", "type": "decimal(2)", "tab": 20, "initial": "0"},
    {"name": "haber", "type": "decimal(2)", "tab": 30},
    {"name": "fecha", "type": "date", "initial": "15/03/2021"}
  ],
  "update": {"table": "lineas", "keys": ["id_documento", "linea"],
             "columns": ["id_documento", "linea", "cuenta", "debe", "haber"]},
  "computes": [{"name": "suma_debe", "expression": "sum(debe for all)", "type": "decimal"}],
  "objects": [{"name": "t_cuenta", "type": "text", "text": "Cuenta", "x": 10},
              {"name": "gr_1", "type": "graph", "graphtype": "7"}]
})J";

constexpr const char* kNames = R"J({
  "columns": [{"name": "c1", "type": "char(40)", "tab": 1}, {"name": "c2", "type": "char(40)", "tab": 2},
              {"name": "n", "type": "long"}]
})J";

constexpr const char* kChild = R"J({"columns": [{"name": "codigo", "type": "char(3)"}, {"name": "nombre", "type": "char(30)"}]})J";
constexpr const char* kWithChild = R"J({
  "columns": [{"name": "moneda", "type": "char(3)", "edit": {"style": "dropdowndw", "dddw": "d_t_child"}},
              {"name": "nit", "type": "char(12)", "edit": {"style": "edit", "required": true}}]
})J";

// Every object kind and column type the property paths are read and written on.
constexpr const char* kProps = R"J({
  "columns": [
    {"name": "texto", "type": "char(40)", "tab": 10, "x": 100, "edit": {"style": "edit"}},
    {"name": "importe", "type": "decimal(2)", "tab": 20, "edit": {"style": "editmask", "mask": "###.00"}},
    {"name": "tipo_fiscal", "type": "char(2)", "tab": 30,
     "edit": {"style": "dropdownlistbox", "values": [{"display": "Factura", "data": "FA"}]}},
    {"name": "c_number", "type": "number"}, {"name": "c_long", "type": "long"}, {"name": "c_ulong", "type": "ulong"},
    {"name": "c_int", "type": "int"}, {"name": "c_real", "type": "real"}, {"name": "c_date", "type": "date"},
    {"name": "c_datetime", "type": "datetime"}, {"name": "c_time", "type": "time"}
  ],
  "objects": [{"name": "t_nombre", "type": "text", "text": "Nombre", "x": 40, "width": 300},
              {"name": "b_relacionados", "type": "button", "text": "Relacionados"},
              {"name": "r_color_del_documento_izq", "type": "rectangle"},
              {"name": "gr_1", "type": "graph"}]
})J";

// A tree of two levels over months: year, then quarter.
constexpr const char* kTree = R"J({
  "presentation": "tree",
  "columns": [{"name": "ano", "type": "long"}, {"name": "trimestre", "type": "long"},
              {"name": "mes", "type": "char(10)"}],
  "groups": [{"columns": ["ano"]}, {"columns": ["trimestre"]}]
})J";

// One "?" from the arguments and two from session values.
constexpr const char* kSession = R"J({
  "arguments": [{"name": "as_empresa", "type": "string"}],
  "sql": "select nombre from t where empresa = ? and usuario = ? and (? is null or 1 = 1)",
  "sql_arguments": ["as_empresa", "@gs_usuario_prueba", "@GS_SIN_FUENTE"],
  "columns": [{"name": "nombre", "type": "char(40)"}]
})J";

class Env : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& r = dw::DefinitionRegistry::global();
    r.add("d_t_props", kProps);
    r.add("d_t_lines", kLines);
    r.add("d_t_names", kNames);
    r.add("d_t_child", kChild);
    r.add("d_t_with_child", kWithChild);
    r.add("d_t_tree", kTree);
    r.add("d_t_session", kSession);
  }
};
const auto* const env = ::testing::AddGlobalTestEnvironment(new Env);

// Records the events the engine raises and answers with scripted codes.
struct Recorder : DataWindowEvents {
  std::vector<std::string> log;
  long changed_answer = 0, error_answer = 1, row_answer = 0;
  int64_t stop_after = 0;
  long itemchanged(int64_t row, const std::string& col, const std::string& data) override {
    log.push_back("itemchanged " + std::to_string(row) + " " + col + " " + data);
    return changed_answer;
  }
  long itemerror(int64_t row, const std::string& col, const std::string& data) override {
    log.push_back("itemerror " + std::to_string(row) + " " + col + " " + data);
    return error_answer;
  }
  void rowfocuschanged(int64_t row) override { log.push_back("rowfocuschanged " + std::to_string(row)); }
  long retrieverow(int64_t row) override { return stop_after && row >= stop_after ? 1 : 0; }
  long dberror(int code, const std::string& text, const std::string&, DWBuffer, int64_t row) override {
    log.push_back("dberror " + std::to_string(code) + " " + text + " row " + std::to_string(row));
    return 0;
  }
};

// `Date` alone names the built-in function; the elaborated name is the type.
struct Date ymd(int y, int m, int d) {
  struct Date out;
  out.year = y, out.month = m, out.day = d;
  return out;
}

std::vector<Value> line(const char* doc, int64_t n, const char* cuenta, const char* debe, const char* haber) {
  return {doc, n, cuenta, Value(*Decimal::parse(debe)), Value(*Decimal::parse(haber)), Value(ymd(2021, 3, 1))};
}

// Three stored lines of document "D1".
struct Retrieved : ::testing::Test {
  DataStore ds{"d_t_lines"};
  FakeTransaction tr;
  void SetUp() override {
    tr.rows = {line("D1", 1, "1-01", "10", "0"), line("D1", 2, "2-01", "0", "4"), line("D1", 3, "3-01", "0", "6")};
    ds.SetTransObject(&tr);
    ASSERT_EQ(ds.Retrieve("D1", 1), 3);
    tr.calls.clear();
  }
};

// --- definitions ----------------------------------------------------------------------

TEST(Definition, LoadsAFolderByFileName) {
  auto dir = std::filesystem::temp_directory_path() / "tq5_dw_defs";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "d_folder_demo.json") << kNames;
  std::ofstream(dir / "d_broken.json") << R"J({"columns": [{"name": "a", "type": "char(4"}]})J";
  dw::DefinitionRegistry::global().add_folder(dir.string());
  DataStore ds;
  EXPECT_EQ(ds.SetDataObject("d_folder_demo"), 1);
  EXPECT_EQ(ds.DataObject(), "d_folder_demo");
  EXPECT_EQ(ds.SetDataObject("d_broken"), -1);
  EXPECT_NE(ds.last_error().find("d_broken.json: columns[0].type"), std::string::npos) << ds.last_error();
  EXPECT_EQ(ds.SetDataObject("d_does_not_exist"), -1);
  EXPECT_NE(ds.last_error().find("d_does_not_exist"), std::string::npos);
  EXPECT_EQ(ds.DataObject(), "d_folder_demo");  // the old definition stays
  std::filesystem::remove_all(dir);
}

TEST(Definition, ValidationNamesTheField) {
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {R"J({"columns": []})J", "columns"},
      {R"J({"columns": [{"name": "a", "type": "varchar"}]})J", "columns[0].type"},
      {R"J({"columns": [{"name": "a", "type": "long"}, {"name": "A", "type": "long"}]})J", "columns[1].name"},
      {R"J({"columns": [{"name": "a", "type": "long"}], "update": {"table": "t", "keys": ["b"]}})J", "update.keys[0]"},
      {R"J({"columns": [{"name": "a", "type": "long"}], "sql": "select a from t where a = ?"})J", "sql_arguments"},
      {R"J({"arguments": [{"name": "x", "type": "string"}], "columns": [{"name": "a", "type": "long"}],
          "sql": "select a from t where a = ?", "sql_arguments": ["y"]})J", "sql_arguments[0]"},
      {R"J({"columns": [{"name": "a", "type": "long", "edit": {"style": "edit", "mask": "##"}}]})J", "columns[0].edit.mask"},
      {R"J({"columns": [{"name": "a", "type": "long"}], "colums": 1})J", "colums"},
      {R"J({"columns": [{"name": "a", "type": "long"}], "objects": [{"name": "o", "type": "circle"}]})J", "objects[0].type"},
  };
  for (const auto& c : cases) {
    try {
      dw::parse_definition(c.json, "d_x", "d_x.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const dw::DefinitionError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("d_x.json: ") + c.field), std::string::npos) << e.what();
    }
  }
}

// --- rows, statuses, items -------------------------------------------------------------------

TEST(Rows, StatusTransitionsOfTheRowLayer) {
  dw::RowStore s({ValueType::String, ValueType::Long});
  s.insert(DWBuffer::Primary, 0, s.blank_row());
  dw::Row& r = s.primary()[0];
  EXPECT_EQ(r.status, DWItemStatus::New);
  s.set_item(r, 1, Value(5));
  EXPECT_EQ(r.status, DWItemStatus::NewModified);
  EXPECT_EQ(s.item_status(r, 2), DWItemStatus::DataModified);
  EXPECT_EQ(s.item_status(r, 1), DWItemStatus::NotModified);
  EXPECT_EQ(s.modified_count(), 1);
  s.set_status(r, 0, DWItemStatus::NotModified);  // a new row stays new, and is not inserted
  EXPECT_EQ(r.status, DWItemStatus::New);
  s.reset_update();
  EXPECT_EQ(r.status, DWItemStatus::NotModified);
  s.set_item(r, 0, Value("x"));
  EXPECT_EQ(r.status, DWItemStatus::DataModified);
  EXPECT_EQ(r.original[0], Value::null(ValueType::String));  // kept for the WHERE of the UPDATE
  s.set_status(r, 0, DWItemStatus::NewModified);
  EXPECT_EQ(r.status, DWItemStatus::NewModified);
}

TEST(Items, InsertRowAppliesInitialValuesConverted) {
  DataStore ds("d_t_lines");
  EXPECT_EQ(ds.InsertRow(0), 1);
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::New);
  EXPECT_EQ(ds.GetItem(1, "linea"), Value(7));
  EXPECT_EQ(ds.GetItemDecimal(1, "debe").as_decimal(), Decimal(0));
  EXPECT_EQ(ds.GetItemDate(1, "FECHA").as_date(), ymd(2021, 3, 15));
  EXPECT_TRUE(ds.GetItem(1, "haber").is_null());
  EXPECT_EQ(ds.GetRow(), 1);  // first row of an empty list becomes current
  EXPECT_EQ(ds.Modify("cuenta.initial='" + lit(std::string_view("a'b~c\td")) + "' debe.initial=EMPTY"), "");
  EXPECT_EQ(ds.InsertRow(1), 1);
  EXPECT_EQ(ds.GetItemString(1, "cuenta").as_string(), "a'b~c\td");
  EXPECT_TRUE(ds.GetItem(1, "debe").is_null());
  EXPECT_TRUE(ds.GetItem(2, "cuenta").is_null());  // rows already there keep their values
  EXPECT_EQ(ds.GetRow(), 2);                         // the current row is the same row
}

// Initial values written by Modify from the texts String() makes of dates and
// date-times, and from digits.
TEST(Items, InitialValuesFromTheDefaultTextsOfString) {
  DataStore ds("d_t_props");
  struct DateTime when{ymd(2021, 12, 31), *Time::make(23, 59, 58)};
  Value day(ymd(2021, 2, 3)), stamp(when);
  ASSERT_EQ(ds.Modify("c_date.initial='" + String(day).as_string() + "'"), "");
  ASSERT_EQ(ds.Modify("c_datetime.initial='" + String(stamp).as_string() + "'"), "");
  ASSERT_EQ(ds.Modify("c_long.initial='16776960'"), "");
  ds.InsertRow(0);
  EXPECT_EQ(ds.GetItemDate(1, "c_date"), day);
  EXPECT_EQ(ds.GetItemDateTime(1, "c_datetime"), stamp);
  EXPECT_EQ(ds.GetItem(1, "c_long"), Value(16776960));
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::New);
}

TEST(Items, RowsThatDoNotExistReadNullAndRefuseWrites) {
  DataStore ds("d_t_lines");
  ds.InsertRow(0);
  for (int64_t row : {int64_t{0}, int64_t{-1}, int64_t{2}}) {
    EXPECT_TRUE(ds.GetItemString(row, "cuenta").is_null()) << row;
    EXPECT_TRUE(ds.GetItemNumber(row, "debe").is_null()) << row;
    EXPECT_TRUE(ds.GetItemDecimal(row, 4).is_null()) << row;
    EXPECT_TRUE(ds.GetItemDate(row, "fecha").is_null()) << row;
    EXPECT_TRUE(ds.GetItemDateTime(row, "fecha").is_null()) << row;
    EXPECT_TRUE(ds.GetItem(row, "linea").is_null()) << row;
    EXPECT_TRUE(ds.GetItemString(row, 3).is_null()) << row;
    EXPECT_TRUE(ds.GetItemNumber(row, "suma_debe").is_null()) << row;
    EXPECT_EQ(ds.SetItem(row, "cuenta", Value("x")), -1) << row;
  }
  EXPECT_EQ(ds.SetItem(1, "no_such_column", Value("x")), -1);
  EXPECT_EQ(ds.SetItem(1, "debe", Value("abc")), -1);
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::New);
  EXPECT_EQ(ds.SetItem(1, "debe", Value::null(ValueType::String)), 1);
  EXPECT_EQ(ds.SetItem(1, 4, Value(1.005)), 1);
  EXPECT_EQ(ds.GetItemDecimal(1, "debe").as_decimal(), *Decimal::parse("1.005"));
  EXPECT_DOUBLE_EQ(ds.GetItemNumber(1, "debe").as_double(), 1.005);
}

TEST(Computed, SumFollowsEverySetItemInsertAndDelete) {
  DataStore ds("d_t_lines");
  for (int i = 0; i < 3; ++i) ds.InsertRow(0);
  EXPECT_EQ(ds.GetItemDecimal(1, "suma_debe").as_decimal(), Decimal(0));
  ds.SetItem(1, "debe", Value(*Decimal::parse("10.50")));
  EXPECT_EQ(ds.GetItemDecimal(3, "suma_debe").as_decimal(), *Decimal::parse("10.5"));
  ds.SetItem(2, "debe", Value(2));
  EXPECT_DOUBLE_EQ(ds.GetItemNumber(1, "suma_debe").as_double(), 12.5);
  ds.DeleteRow(1);
  EXPECT_DOUBLE_EQ(ds.GetItemNumber(1, "suma_debe").as_double(), 2);
  ds.InsertRow(0);
  ds.SetItem(3, "debe", Value(*Decimal::parse("0.25")));
  EXPECT_DOUBLE_EQ(ds.GetItemNumber(2, "suma_debe").as_double(), 2.25);
}

// --- Retrieve and Update ---------------------------------------------------------------------

TEST_F(Retrieved, RetrieveBindsTypedArgumentsPerMarker) {
  tr.rows.clear();
  EXPECT_EQ(ds.Retrieve("D2", Value::null(ValueType::Long)), 0);
  ASSERT_EQ(tr.calls.size(), 1u);
  EXPECT_EQ(tr.calls[0].sql.find("D2"), std::string::npos);  // never pasted
  ASSERT_EQ(tr.calls[0].params.size(), 3u);
  EXPECT_EQ(tr.calls[0].params[0], Value("D2"));
  EXPECT_EQ(tr.calls[0].params[1], Value::null(ValueType::Long));
  EXPECT_EQ(tr.calls[0].params[2], Value::null(ValueType::Long));
  EXPECT_EQ(ds.GetRow(), 0);
  EXPECT_EQ(ds.Retrieve("D2"), -1);  // an argument missing
}

TEST_F(Retrieved, RetrieveEventsAndTheFilterInForce) {
  Recorder rec;
  ds.SetEvents(&rec);
  EXPECT_EQ(ds.SetFilter("haber > 0"), 1);
  EXPECT_EQ(ds.Retrieve("D1", 1), 2);
  EXPECT_EQ(ds.FilteredCount(), 1);
  ASSERT_EQ(rec.log.size(), 1u);
  EXPECT_EQ(rec.log[0], "rowfocuschanged 1");  // even though the current row was already 1
  ds.SetFilter("");
  rec.stop_after = 2;
  EXPECT_EQ(ds.Retrieve("D1", 1), 2);  // the row event stopped it
  EXPECT_EQ(ds.GetItemStatus(2, 0), DWItemStatus::NotModified);
}

TEST_F(Retrieved, NewRowGoesNewModifiedThenNotModified) {
  ds.InsertRow(0);
  EXPECT_EQ(ds.GetItemStatus(4, 0), DWItemStatus::New);
  EXPECT_EQ(ds.Update(false, false), 1);
  EXPECT_TRUE(tr.calls.empty());  // a New! row is not stored
  ds.SetItem(4, "id_documento", Value("D1"));
  ds.SetItem(4, "cuenta", Value("4-01"));
  EXPECT_EQ(ds.GetItemStatus(4, 0), DWItemStatus::NewModified);
  EXPECT_EQ(ds.ModifiedCount(), 1);
  EXPECT_EQ(ds.Update(false, false), 1);
  ASSERT_EQ(tr.calls.size(), 1u);
  EXPECT_EQ(tr.calls[0].sql,
            "INSERT INTO lineas (id_documento, linea, cuenta, debe, haber) VALUES (?, ?, ?, ?, ?)");
  EXPECT_EQ(tr.calls[0].params[1], Value(7));
  EXPECT_TRUE(tr.calls[0].params[4].is_null());
  EXPECT_EQ(ds.GetItemStatus(4, 0), DWItemStatus::NewModified);  // Update(false, false) keeps it
  EXPECT_EQ(ds.ResetUpdate(), 1);
  EXPECT_EQ(ds.GetItemStatus(4, 0), DWItemStatus::NotModified);
  EXPECT_EQ(ds.Modify("debe.protect='1~tif(isrownew(),0,1)'"), "");
  EXPECT_EQ(ds.EvaluateProperty(4, "debe.protect"), "1");  // isrownew() is false once saved
}

TEST_F(Retrieved, UpdateSendsDeleteUpdateInsertWithBoundValues) {
  ds.SetItem(2, "linea", Value(20));  // a key changes: the WHERE uses the stored key
  ds.SetItem(2, "cuenta", Value("O'Brien"));
  ds.SetItem(1, "haber", Value::null(ValueType::Decimal));  // changed, then deleted
  ds.DeleteRow(1);
  ds.InsertRow(0);
  ds.DeleteRow(3);  // never stored: sends nothing
  EXPECT_EQ(ds.DeletedCount(), 2);
  EXPECT_EQ(ds.ModifiedCount(), 1);
  ASSERT_EQ(ds.Update(), 1);
  ASSERT_EQ(tr.calls.size(), 2u);
  // A DELETE finds the row as it was retrieved, every updatable column: a row another
  // user changed meanwhile is not taken away with the change.
  EXPECT_EQ(tr.calls[0].sql,
            "DELETE FROM lineas WHERE id_documento = ? AND linea = ? AND cuenta = ? AND debe = ? AND haber = ?");
  EXPECT_EQ(tr.calls[0].params, (std::vector<Value>{Value("D1"), Value(1), Value("1-01"), Value(*Decimal::parse("10")),
                                                    Value(*Decimal::parse("0"))}));
  // The modified columns as retrieved are part of the WHERE: a row another user changed
  // meanwhile is not found, rather than written over.
  EXPECT_EQ(tr.calls[1].sql,
            "UPDATE lineas SET linea = ?, cuenta = ? WHERE id_documento = ? AND linea = ? AND cuenta = ?");
  EXPECT_EQ(tr.calls[1].params,
            (std::vector<Value>{Value(20), Value("O'Brien"), Value("D1"), Value(2), Value("2-01")}));
  // The transaction knows which definition's Update sent them, until it is over.
  EXPECT_EQ(tr.calls[0].source, "d_t_lines");
  EXPECT_EQ(tr.calls[1].source, "d_t_lines");
  EXPECT_EQ(tr.source, "");
  EXPECT_EQ(ds.DeletedCount(), 0);  // reset after success
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::NotModified);
}

// An UPDATE or DELETE that finds no row (another user changed or deleted it since the
// Retrieve) fails like a database error; the statuses stay for another try.
TEST_F(Retrieved, UpdateThatFindsNoRowFailsAndKeepsStatuses) {
  Recorder rec;
  ds.SetEvents(&rec);
  for (const bool deleting : {false, true}) {
    SCOPED_TRACE(deleting ? "delete" : "update");
    tr.calls.clear();
    rec.log.clear();
    if (deleting) ds.DeleteRow(1);
    else ds.SetItem(1, "debe", Value(11));
    tr.rows_touched = 0;
    EXPECT_EQ(ds.Update(), -1);
    ASSERT_FALSE(rec.log.empty());
    EXPECT_NE(rec.log.back().find("dberror -3 La fila cambió"), std::string::npos) << rec.log.back();
    EXPECT_EQ(deleting ? ds.DeletedCount() : ds.ModifiedCount(), 1);
    tr.rows_touched = 1;
    EXPECT_EQ(ds.Update(), 1);
  }
}

TEST_F(Retrieved, FailedUpdateKeepsStatusesAndResendsTheSameStatements) {
  Recorder rec;
  ds.SetEvents(&rec);
  ds.DeleteRow(3);
  ds.SetItem(1, "debe", Value(11));
  ds.InsertRow(0);
  ds.SetItem(3, "id_documento", Value("D1"));
  tr.fail_at = 2;
  EXPECT_EQ(ds.Update(true, true), -1);
  auto first = tr.calls;
  ASSERT_EQ(first.size(), 2u);  // stopped at the failure
  ASSERT_EQ(rec.log.size(), 1u);
  EXPECT_EQ(rec.log[0], "dberror -1 violation of PRIMARY or UNIQUE KEY constraint row 1");
  ASSERT_EQ(ds.default_messages().size(), 1u);
  EXPECT_EQ(ds.default_messages()[0], tr.fail_text);
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::DataModified);
  EXPECT_EQ(ds.GetItemStatus(3, 0), DWItemStatus::NewModified);
  EXPECT_EQ(ds.DeletedCount(), 1);
  tr.calls.clear();
  tr.fail_at = 0;
  EXPECT_EQ(ds.Update(true, true), 1);
  ASSERT_EQ(tr.calls.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(tr.calls[i].sql, first[i].sql);
    EXPECT_EQ(tr.calls[i].params, first[i].params);
  }
  EXPECT_EQ(tr.calls[2].sql.rfind("INSERT", 0), 0u);
}

TEST_F(Retrieved, CopyMoveShareAndImport) {
  DataStore other("d_t_lines");
  EXPECT_EQ(ds.RowsCopy(2, 999999, DWBuffer::Primary, other, 1, DWBuffer::Primary), 1);
  EXPECT_EQ(other.RowCount(), 2);
  EXPECT_EQ(other.GetItemStatus(1, 0), DWItemStatus::NewModified);
  EXPECT_EQ(other.GetItemString(1, "cuenta").as_string(), "2-01");
  EXPECT_EQ(other.GetRow(), 1);
  EXPECT_EQ(ds.RowsMove(1, 1, DWBuffer::Primary, other, 99999, DWBuffer::Primary), 1);
  EXPECT_EQ(ds.RowCount(), 2);
  EXPECT_EQ(ds.DeletedCount(), 0);  // moved rows are not deleted
  EXPECT_EQ(other.GetItemString(3, "cuenta").as_string(), "1-01");

  DataStore view("d_t_lines");
  EXPECT_EQ(ds.ShareData(view), 1);
  view.SetItem(1, "cuenta", Value("9-99"));
  EXPECT_EQ(ds.GetItemString(1, "cuenta").as_string(), "9-99");
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::DataModified);
  ds.InsertRow(0);
  EXPECT_EQ(view.RowCount(), 3);

  DataStore imp("d_t_names");
  EXPECT_EQ(imp.ImportString("Ana,\"Pérez, Ruiz\",3\r\nLuis,,4\r\n\r\n"), 2);
  EXPECT_EQ(imp.GetItemString(1, "c2").as_string(), "Pérez, Ruiz");
  EXPECT_EQ(imp.GetItem(2, "n"), Value(4));
  EXPECT_EQ(imp.ImportString("x,y,notanumber"), -2);
  EXPECT_EQ(imp.RowCount(), 2);
  EXPECT_EQ(imp.SaveAsString(SaveAsType::CSV), "c1,c2,n\r\nAna,\"Pérez, Ruiz\",3\r\nLuis,,4\r\n");
  EXPECT_EQ(imp.SaveAsString(SaveAsType::Text), "c1\tc2\tn\r\nAna\tPérez, Ruiz\t3\r\nLuis\t\t4\r\n");
  EXPECT_EQ(imp.Print(), 1);
  ASSERT_EQ(imp.print_records().size(), 1u);
  EXPECT_EQ(imp.print_records()[0].lines.size(), 3u);
}

// --- current row and the edit ------------------------------------------------------------------

TEST_F(Retrieved, RowFocusChangesOnlyWhenTheRowChanges) {
  Recorder rec;
  ds.SetEvents(&rec);
  ds.SetRow(1);
  ds.SetRow(3);
  ds.ScrollToRow(2);
  EXPECT_EQ(ds.SetRow(9), -1);
  ds.Reset();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"rowfocuschanged 3", "rowfocuschanged 2"}));
  EXPECT_EQ(ds.GetRow(), 0);
}

TEST_F(Retrieved, EditPipelineTypeCheckThenItemchangedCodes) {
  Recorder rec;
  ds.SetEvents(&rec);
  ASSERT_EQ(ds.SetColumn("debe"), 1);
  EXPECT_EQ(ds.GetText(), "10");
  // Letters in a decimal column: itemerror only.
  ds.type_text("abc");
  EXPECT_EQ(ds.AcceptText(), -1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"itemerror 1 debe abc"}));
  EXPECT_EQ(ds.GetText(), "abc");
  // Code 0 takes the typed text, after the handler.
  rec.log.clear();
  ds.type_text("12.5");
  EXPECT_EQ(ds.AcceptText(), 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"itemchanged 1 debe 12.5"}));
  EXPECT_EQ(ds.GetItemDecimal(1, "debe").as_decimal(), *Decimal::parse("12.5"));
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::DataModified);
  // Code 1 refuses, then itemerror; the text stays.
  rec.log.clear();
  rec.changed_answer = 1;
  ds.type_text("13");
  EXPECT_EQ(ds.AcceptText(), -1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"itemchanged 1 debe 13", "itemerror 1 debe 13"}));
  EXPECT_EQ(ds.GetText(), "13");
  EXPECT_TRUE(ds.default_messages().empty());  // itemerror 1: silent
  rec.error_answer = 0;
  EXPECT_EQ(ds.AcceptText(), -1);
  EXPECT_EQ(ds.default_messages().size(), 1u);
  // Code 2 drops the edit text; no itemerror.
  rec.log.clear();
  rec.changed_answer = 2;
  EXPECT_EQ(ds.AcceptText(), 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"itemchanged 1 debe 13"}));
  EXPECT_EQ(ds.GetText(), "12.5");
  EXPECT_EQ(ds.AcceptText(), 1);  // nothing pending
  EXPECT_EQ(rec.log.size(), 1u);
}

// An itemchanged handler that opens a window moves the focus, and the control's
// losefocus accepts the edit again while it is being validated: that nested
// AcceptText takes nothing, so the handler runs once and its answer stands.
TEST_F(Retrieved, AcceptTextWhileItemchangedRunsDoesNotValidateTheEditAgain) {
  struct Nested : Recorder {
    DataWindowEngine* dw = nullptr;
    int nested = 0;
    long itemchanged(int64_t row, const std::string& col, const std::string& data) override {
      Recorder::itemchanged(row, col, data);
      nested = dw->AcceptText();
      return changed_answer;
    }
  } rec;
  rec.dw = &ds;
  ds.SetEvents(&rec);
  ASSERT_EQ(ds.SetColumn("debe"), 1);
  for (long answer : {0L, 1L}) {
    SCOPED_TRACE(answer);
    rec.log.clear();
    rec.changed_answer = answer;
    ds.type_text(answer == 0 ? "12.5" : "13");
    EXPECT_EQ(ds.AcceptText(), answer == 0 ? 1 : -1);
    EXPECT_EQ(rec.nested, 1);
    EXPECT_EQ(rec.log.front(), std::string("itemchanged 1 debe ") + (answer == 0 ? "12.5" : "13"));
    EXPECT_EQ(std::count_if(rec.log.begin(), rec.log.end(), [](const std::string& l) { return l.starts_with("itemchanged"); }), 1);
  }
  EXPECT_EQ(ds.GetItemDecimal(1, "debe").as_decimal(), *Decimal::parse("12.5"));
}

TEST_F(Retrieved, ProtectExpressionLetsANewRowBeTypedIntoOnly) {
  EXPECT_EQ(ds.Modify("cuenta.protect=\"1\tif(isrownew(),0,1)\""), "");
  EXPECT_EQ(ds.Describe("cuenta.protect"), "1\tif(isrownew(),0,1)");
  ds.SetColumn("cuenta");
  EXPECT_EQ(ds.type_text("5-55"), -1);  // stored row
  ds.SetRow(ds.InsertRow(0));
  EXPECT_EQ(ds.type_text("5-55"), 1);
  EXPECT_EQ(ds.AcceptText(), 1);
  EXPECT_EQ(ds.GetItemString(4, "cuenta").as_string(), "5-55");
  EXPECT_EQ(ds.SetItem(1, "cuenta", Value("x")), 1);  // SetItem ignores protection
  EXPECT_EQ(ds.EvaluateProperty(1, "cuenta.protect"), "1");
  EXPECT_EQ(ds.EvaluateProperty(4, "cuenta.protect"), "0");
}

TEST_F(Retrieved, TabMovesInTabOrderSkippingProtectedCells) {
  ds.SetColumn("cuenta");
  ds.Modify("debe.protect='1'\tif (isnull(haber),0,1)");  // text after the quote is ignored
  EXPECT_EQ(ds.Describe("debe.protect"), "1");
  EXPECT_EQ(ds.press_tab(), 1);
  EXPECT_EQ(ds.GetColumnName(), "haber");
  EXPECT_EQ(ds.press_tab(), 1);  // wraps to the next row's first column
  EXPECT_EQ(ds.GetRow(), 2);
  EXPECT_EQ(ds.GetColumnName(), "cuenta");
  ds.type_text("x");
  ds.SetColumn(4);
  EXPECT_EQ(ds.GetColumnName(), "debe");
}

// --- filter, find, sort ---------------------------------------------------------------------------

constexpr const char* kSearch =
    "Match(IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(c2),'',Upper(c2)),'.*[AÁ]NGEL')";

// A search filter keeps exactly the rows an obvious reference keeps: each column
// upper-cased (or lower-cased) by the general mapping, the texts joined, the pattern
// matched by Match. For every shape of join and pattern and every kind of item, over
// rows in their first order, in a sorted order and coming back from the filter buffer;
// a join over a computed field or a pattern that is not constant gives the same.
TEST(Query, SearchFilterKeepsWhatTheReferenceKeeps) {
  dw::DefinitionRegistry::global().add("d_t_search", R"J({
    "columns": [{"name": "c1", "type": "char(40)"}, {"name": "c2", "type": "char(40)"}, {"name": "n", "type": "long"},
                {"name": "p", "type": "char(40)"}],
    "computes": [{"name": "k2", "expression": "c2", "type": "char(40)"}]
  })J");
  const Value null = Value::null(ValueType::String);
  const std::vector<std::pair<Value, Value>> items = {
      {"Ángel", "López"},        {"angelica", null},   {null, "San Ángel"},   {null, null},
      {"", ""},                  {"straße", "ǅemal"},  {"µ ÿ ß", "ÑANDÚ"},     {"a\xC3(", "\xC3"},
      {"ANGEL", "x"},            {"Evangelina 12", "Pérez"}, {"María José", "O'Brien"}, {"1.5", "ángel"},
      {"The quick brown fox jumps over the lazy dog ÁÉÍ", "angel"}};
  DataStore ds("d_t_search");
  for (size_t i = 0; i < items.size(); ++i) {
    const int64_t r = ds.InsertRow(0);
    ds.SetItem(r, "c1", items[i].first);
    ds.SetItem(r, "c2", items[i].second);
    ds.SetItem(r, "n", Value(static_cast<int64_t>(i)));
    ds.SetItem(r, "p", Value(".*[AÁ]NGEL"));
  }
  auto up = [](const Value& v) { return v.is_null() ? std::string() : icu_upper(v.as_string()); };
  using Join = std::function<std::optional<std::string>(const Value&, const Value&)>;
  const Join guarded = [&](const Value& a, const Value& b) { return up(a) + "ªºª" + up(b); };
  const Join bare = [](const Value& a, const Value& b) -> std::optional<std::string> {
    if (a.is_null() || b.is_null()) return std::nullopt;
    return icu_upper(a.as_string()) + "|" + icu_lower(b.as_string());
  };
  const std::string kGuarded = "IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(c2),'',Upper(c2))";
  struct Case {
    std::string join;
    const Join* reference;
    std::string pattern;
  };
  const Case cases[] = {
      {kGuarded, &guarded, ".*[AÁ]NGEL"},
      {kGuarded, &guarded, ".*MAR[IÍ]A.*J[OÓ]S[EÉ]"},
      {kGuarded, &guarded, "^[AÁ]"},
      {kGuarded, &guarded, "[LZ]$"},
      {kGuarded, &guarded, ".*SS"},
      {kGuarded, &guarded, ".*ǄEMAL"},
      {kGuarded, &guarded, ".*\\'B"},
      {kGuarded, &guarded, ".*1\\.5"},
      {kGuarded, &guarded, ".*\xC3"},
      {kGuarded, &guarded, ".*Q.*U.*I.*C.*K.*D[OÓ]G.*[AÁ][EÉ]"},
      {kGuarded, &guarded, ""},
      {"Upper(c1)+'|'+Lower(c2)", &bare, ".*[aá]ngel"},
      {"IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(k2),'',Upper(k2))", &guarded, ".*[AÁ]NGEL"},
  };
  for (const std::string sort : {"", "c2 D, c1 A"}) {
    ds.SetFilter("");
    ds.Filter();
    ds.SetSort(sort);
    ds.Sort();
    for (const Case& c : cases) {
      // Every filter judges the rows of both buffers, whatever the one before left out.
      ASSERT_EQ(ds.SetFilter("Match(" + c.join + ",'" + lit(c.pattern) + "')"), 1) << c.join;
      ASSERT_EQ(ds.Filter(), 1);
      std::vector<int64_t> kept, expected;
      for (int64_t r = 1; r <= ds.RowCount(); ++r) kept.push_back(ds.GetItem(r, "n").as_long());
      std::sort(kept.begin(), kept.end());
      for (size_t i = 0; i < items.size(); ++i) {
        const std::optional<std::string> text = (*c.reference)(items[i].first, items[i].second);
        if (text && expr::Match(*text, c.pattern).value_or(false)) expected.push_back(static_cast<int64_t>(i));
      }
      EXPECT_EQ(kept, expected) << c.join << " ~ " << c.pattern << ", sorted by '" << sort << "'";
    }
  }
  // A pattern read from a column is no constant: the same rows, the general way.
  ds.SetFilter("Match(" + kGuarded + ", p)");
  ds.Filter();
  std::vector<int64_t> kept;
  for (int64_t r = 1; r <= ds.RowCount(); ++r) kept.push_back(ds.GetItem(r, "n").as_long());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int64_t>{0, 1, 2, 8, 9, 11, 12}));
}

// Over a long list whose rows a sort has scattered through memory (so that the filter
// judges them region by region), the search and a general condition keep the rows the
// reference keeps, and the rows keep their order.
TEST(Query, FilterOverScatteredRowsKeepsWhatTheReferenceKeeps) {
  const char* names[] = {"Ángel", "María", "José", "angelica", "Pedro", "Lucía", "Raúl", "Sofía", "Evangelina"};
  constexpr int64_t kRows = 20000;
  std::vector<std::string> c1s;
  std::string csv;
  for (int64_t i = 0; i < kRows; ++i) {
    c1s.push_back(std::string(names[(i * 7) % 9]) + " " + std::to_string(i * 31 % 1000));
    csv += c1s.back() + "," + (i % 13 == 0 ? "" : names[(i * 7 + 3) % 9]) + "," + std::to_string(i) + "\n";
  }
  auto c1 = [&](int64_t i) -> const std::string& { return c1s[static_cast<size_t>(i)]; };
  DataStore ds("d_t_names");
  ASSERT_EQ(ds.ImportString(csv), kRows);
  ds.SetSort("c1 A, n D");
  ds.Sort();
  const std::string pattern = ".*[AÁ]NGEL.*[OÓ]";
  const std::string search = "Match(IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(c2),'',Upper(c2)),'" + pattern + "')";
  auto reference = [&](int64_t i) {
    const std::string c2 = i % 13 == 0 ? "" : names[(i * 7 + 3) % 9];
    return expr::Match(icu_upper(c1(i)) + "ªºª" + icu_upper(c2), pattern).value_or(false);
  };
  struct Case {
    std::string filter;
    std::function<bool(int64_t)> keeps;
  };
  const Case cases[] = {
      {search, reference},
      {"n < 15000 and " + search, [&](int64_t i) { return i < 15000 && reference(i); }},
      {"n >= 5000 and n < 10000 or c2 = 'Pedro'",
       [&](int64_t i) { return (i >= 5000 && i < 10000) || (i % 13 != 0 && names[(i * 7 + 3) % 9] == std::string("Pedro")); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ds.SetFilter(c.filter), 1) << c.filter;
    ASSERT_EQ(ds.Filter(), 1);
    std::vector<int64_t> kept, expected;
    for (int64_t r = 1; r <= ds.RowCount(); ++r) kept.push_back(ds.GetItem(r, "n").as_long());
    for (int64_t i = 0; i < kRows; ++i)
      if (c.keeps(i)) expected.push_back(i);
    EXPECT_EQ(ds.RowCount() + ds.FilteredCount(), kRows);
    // In the sort's order: c1 ascending, then n descending.
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [&](int64_t a, int64_t b) {
      return c1(a) != c1(b) ? c1(a) < c1(b) : a > b;
    })) << c.filter;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, expected) << c.filter;
  }
}

// Clearing the selection of the list reaches every selected row however it came there:
// selected more than once, gone out with a filter and back, sorted, deleted, inserted,
// selected through an engine sharing the rows.
TEST(Query, ClearingTheSelectionReachesEverySelectedRow) {
  DataStore ds("d_t_names");
  ds.ImportString("a,,1\nb,,2\nc,,3\nd,,4\ne,,5\n");
  auto at = [&](int64_t n) { return ds.Find("n = " + std::to_string(n), 1, ds.RowCount()); };
  auto select = [&](std::initializer_list<int64_t> ns) {
    for (int64_t n : ns) ds.SelectRow(at(n), true);
  };
  auto selected = [&] {  // the n of each selected row, in the list's order
    std::vector<int64_t> v;
    for (int64_t r = ds.GetSelectedRow(0); r > 0; r = ds.GetSelectedRow(r)) v.push_back(ds.GetItem(r, "n").as_long());
    return v;
  };
  using List = std::vector<int64_t>;
  select({2, 4, 2, 4});
  ds.SelectRow(at(4), false);
  select({4});
  EXPECT_EQ(selected(), (List{2, 4}));
  ds.SelectRow(0, false);
  EXPECT_EQ(selected(), List{});

  select({5});
  ds.SetFilter("n < 5");
  ds.Filter();
  select({1});
  ds.SelectRow(0, false);
  EXPECT_EQ(selected(), List{});
  ds.SetFilter("");
  ds.Filter();
  EXPECT_EQ(selected(), List{5});  // back with its selection
  ds.SelectRow(0, false);
  EXPECT_EQ(selected(), List{});

  select({3, 1});
  ds.SetSort("n D");
  ds.Sort();
  ds.SelectRow(0, false);
  EXPECT_EQ(selected(), List{});

  select({2, 3});
  ds.DeleteRow(at(2));
  ds.SelectRow(0, false);
  EXPECT_EQ(selected(), List{});

  ds.SetItem(ds.InsertRow(1), "n", Value(int64_t{6}));
  ds.SelectRow(0, true);
  ds.SetFilter("n > 3");
  ds.Filter();
  ds.SelectRow(at(6), false);
  EXPECT_EQ(selected(), (List{5, 4}));
  ds.SelectRow(0, false);
  ds.SetFilter("n <> 4");
  ds.Filter();
  EXPECT_EQ(selected(), (List{3, 1}));  // the rows the filter had left out come back selected
  DataStore view("d_t_names");
  ASSERT_EQ(ds.ShareData(view), 1);
  view.SelectRow(1, true);
  ds.SelectRow(0, false);
  EXPECT_EQ(selected(), List{});
}

TEST(Query, SearchFilterKeepsAccentedAndDropsNullRows) {
  DataStore ds("d_t_names");
  ds.ImportString("Ángel,López,1\nBeto,angelica,2\nCarla,Ruiz,3\n");
  ds.InsertRow(0);  // both columns null
  ds.SetRow(3);
  ASSERT_EQ(ds.SetFilter(kSearch), 1);
  ASSERT_EQ(ds.Filter(), 1);
  EXPECT_EQ(ds.RowCount(), 2);
  EXPECT_EQ(ds.FilteredCount(), 2);
  EXPECT_EQ(ds.GetItemString(1, "c1").as_string(), "Ángel");
  EXPECT_EQ(ds.GetItemString(2, "c2").as_string(), "angelica");
  EXPECT_EQ(ds.GetRow(), 1);  // the current row was filtered out
  EXPECT_EQ(ds.Describe("datawindow.table.filter"), kSearch);
  EXPECT_EQ(ds.SetFilter("c1 = 'x"), -1);  // invalid: the filter in force stays
  EXPECT_EQ(ds.Describe("datawindow.table.filter"), kSearch);
  ds.SetFilter("");
  ds.Filter();
  ASSERT_EQ(ds.RowCount(), 4);
  for (int64_t r = 1; r <= 3; ++r)  // back in their former order
    EXPECT_EQ(ds.GetItem(r, "n"), Value(r));
  // Filters in a row leave the filter buffer out of order; rows coming back still take
  // their former places, with their edits, and the current row follows its row.
  ds.SetItem(3, "c1", Value("Carlos"));
  const int64_t modified = ds.ModifiedCount();
  ds.SetRow(3);
  ds.SetFilter("n >= 2");
  ds.Filter();  // out: 1 and the null row
  EXPECT_EQ(ds.GetRow(), 2);
  ds.SetFilter("n = 3");
  ds.Filter();  // out: 2, then 1 and the null row
  ASSERT_EQ(ds.RowCount(), 1);
  EXPECT_EQ(ds.FilteredCount(), 3);
  EXPECT_EQ(ds.GetRow(), 1);
  ds.SetFilter("n <> 3");
  ds.Filter();  // 2 and 1 come back, 3 goes out
  ASSERT_EQ(ds.RowCount(), 2);
  EXPECT_EQ(ds.FilteredCount(), 2);
  EXPECT_EQ(ds.GetItem(1, "n"), Value(int64_t{1}));
  EXPECT_EQ(ds.GetItem(2, "n"), Value(int64_t{2}));
  ds.SetFilter("");
  ds.Filter();
  ASSERT_EQ(ds.RowCount(), 4);
  EXPECT_EQ(ds.FilteredCount(), 0);
  for (int64_t r = 1; r <= 3; ++r) EXPECT_EQ(ds.GetItem(r, "n"), Value(r));
  EXPECT_TRUE(ds.GetItem(4, "n").is_null());
  EXPECT_EQ(ds.GetItemString(3, "c1").as_string(), "Carlos");
  EXPECT_EQ(ds.ModifiedCount(), modified);
  EXPECT_EQ(ds.Describe("datawindow.table.filter"), "?");
}

TEST(Query, FindForwardBackwardAndInvalid) {
  DataStore ds("d_t_names");
  ds.ImportString("a,x,1\nb,y,2\na,z,3\n");
  EXPECT_EQ(ds.Find("c1='a'", 0, 999999), 1);
  EXPECT_EQ(ds.Find("c1='a'", 2, 999999), 3);
  EXPECT_EQ(ds.Find("c1='a'", 3, 1), 3);
  EXPECT_EQ(ds.Find("c1='a'", 2, 1), 1);
  EXPECT_EQ(ds.Find("c1='q'", 1, 3), 0);
  EXPECT_EQ(ds.Find("c1 = c2 and n = 1", 1, 3), 0);
  EXPECT_LT(ds.Find("c1='abc~'", 1, 3), 0);
  EXPECT_LT(ds.Find("nope = 1", 1, 3), 0);
  EXPECT_LT(ds.Find("", 1, 3), 0);
}

TEST(Query, SortKeepsNullsAndEmptyTextFirst) {
  DataStore ds("d_t_names");
  ds.ImportString("b,,1\n,,2\na,,3\nB,,4\n");
  ds.InsertRow(0);
  ds.SetItem(5, "n", Value(5));
  auto order = [&] {
    std::vector<int64_t> v;
    for (int64_t r = 1; r <= ds.RowCount(); ++r) v.push_back(ds.GetItem(r, "n").as_long());
    return v;
  };
  ASSERT_EQ(ds.SetSort("c1  A"), 1);
  ds.Sort();
  EXPECT_EQ(order(), (std::vector<int64_t>{5, 2, 4, 3, 1}));  // null, "", then by code point
  ASSERT_EQ(ds.SetSort("c1 D, n A"), 1);
  ds.Sort();
  EXPECT_EQ(order(), (std::vector<int64_t>{5, 2, 1, 3, 4}));
  EXPECT_EQ(ds.Describe("Datawindow.Table.sort"), "c1 D, n A");
  EXPECT_EQ(ds.SetSort("nope A"), -1);
  ASSERT_EQ(ds.SetSort("#3 D"), 1);
  ds.Sort();
  EXPECT_EQ(order(), (std::vector<int64_t>{5, 4, 3, 2, 1}));
}

// Texts that tie on long prefixes, are prefixes of each other, hold a NUL or are null or
// "", sorted on one, two and three keys (one of them a number, one an expression), each
// order checked against a plain stable sort with the rule: nulls, then "", then byte
// order, reversed for a descending key.
TEST(Query, SortMatchesAPlainStableSortOfTheSameKeys) {
  const std::vector<std::string> texts = {"",
                                          "a",
                                          "ab",
                                          std::string("ab\0", 3),
                                          "abc",
                                          "Ángel",
                                          "cuenta por cobrar",
                                          "cuenta por cobrar clientes",
                                          "cuenta por cobrar clientes del exterior",
                                          "cuenta por pagar",
                                          "cuentas",
                                          "z"};
  DataStore ds("d_t_names");
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 1000; };
  for (int i = 0; i < 300; ++i) {
    const int64_t r = ds.InsertRow(0);
    for (const char* c : {"c1", "c2"}) {
      const size_t pick = next() % (texts.size() + 1);
      if (pick < texts.size()) ds.SetItem(r, c, Value(texts[pick]));  // else null
    }
    if (next() % 5 != 0) ds.SetItem(r, "n", Value(static_cast<int64_t>(next() % 7)));
  }
  // A row as text, to tell where each row went.
  auto line = [&ds](int64_t r) {
    std::string out;
    for (const char* c : {"c1", "c2", "n"}) {
      const Value v = ds.GetItem(r, c);
      out += (v.is_null() ? std::string("null") : "'" + v.to_display() + "'") + " ";
    }
    return out;
  };
  // Two keys as the rule compares them.
  auto cmp = [](const Value& a, const Value& b, bool desc) {
    if (a.is_null() || b.is_null()) return a.is_null() == b.is_null() ? 0 : (a.is_null() ? -1 : 1);
    if (a.type() == ValueType::String) {
      const std::string &x = a.as_string(), &y = b.as_string();
      if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
      const int c = x < y ? -1 : (x > y ? 1 : 0);
      return desc ? -c : c;
    }
    const int c = a.as_long() < b.as_long() ? -1 : (a.as_long() > b.as_long() ? 1 : 0);
    return desc ? -c : c;
  };
  struct Key {
    const char* column;  // "" for the expression c1 + c2 (null when either is)
    bool desc;
  };
  struct Case {
    const char* sort;
    std::vector<Key> keys;
  };
  const std::vector<Case> cases = {
      {"c1 A", {{"c1", false}}},
      {"c1 D", {{"c1", true}}},
      {"c1 A, c2 D", {{"c1", false}, {"c2", true}}},
      {"c2 D, n A", {{"c2", true}, {"n", false}}},
      {"n D, c1 A", {{"n", true}, {"c1", false}}},
      {"c1 D, c2 A, n D", {{"c1", true}, {"c2", false}, {"n", true}}},
      {"c1 + c2 A, n A", {{"", false}, {"n", false}}},
  };
  for (const Case& c : cases) {
    // The rows as they stand, each with its keys and its place, for the plain sort.
    std::vector<std::pair<std::vector<Value>, int64_t>> rows;
    for (int64_t r = 1; r <= ds.RowCount(); ++r) {
      std::vector<Value> keys;
      for (const Key& k : c.keys) {
        if (*k.column) {
          keys.push_back(ds.GetItem(r, k.column));
        } else {
          const Value a = ds.GetItem(r, "c1"), b = ds.GetItem(r, "c2");
          keys.push_back(a.is_null() || b.is_null() ? Value::null(ValueType::String)
                                                    : Value(a.as_string() + b.as_string()));
        }
      }
      rows.emplace_back(std::move(keys), r);
    }
    std::vector<std::string> before;
    for (int64_t r = 1; r <= ds.RowCount(); ++r) before.push_back(line(r));
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      for (size_t k = 0; k < c.keys.size(); ++k) {
        const int r = cmp(a.first[k], b.first[k], c.keys[k].desc);
        if (r != 0) return r < 0;
      }
      return false;
    });
    ASSERT_EQ(ds.SetSort(c.sort), 1) << c.sort;
    ASSERT_EQ(ds.Sort(), 1) << c.sort;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int64_t r = static_cast<int64_t>(i) + 1;
      ASSERT_EQ(line(r), before[static_cast<size_t>(rows[i].second - 1)]) << c.sort << ", row " << r;
    }
  }
}

// A sort remembers that the rows are in order until they change; a filter that only takes
// rows out keeps that order, any other change makes the next Sort look again.
TEST(Query, SortAfterAFilterOrAnEditPutsTheRowsInOrderAgain) {
  DataStore ds("d_t_names");
  ds.ImportString("d,,1\nb,,2\nc,,3\na,,4\n");
  auto order = [&] {
    std::string out;
    for (int64_t r = 1; r <= ds.RowCount(); ++r) out += ds.GetItemString(r, "c1").as_string();
    return out;
  };
  ASSERT_EQ(ds.SetSort("c1 A"), 1);
  ds.Sort();
  ASSERT_EQ(order(), "abcd");
  ds.SetFilter("c1 <> 'b'");
  ds.Filter();
  ds.Sort();
  EXPECT_EQ(order(), "acd");
  ds.SetItem(1, "c1", "e");  // the first row now sorts last
  ds.Sort();
  EXPECT_EQ(order(), "cde");
  ds.SetFilter("");
  ds.Filter();  // "b" comes back where its order number puts it
  ds.Sort();
  EXPECT_EQ(order(), "bcde");
  ds.SetItem(ds.InsertRow(0), "c1", "a");
  ds.Sort();
  EXPECT_EQ(order(), "abcde");
}

// --- Describe and Modify -----------------------------------------------------------------------------

TEST(Properties, ModifyGrammar) {
  auto p = dw::parse_modify("a.visible=1 b.text='x~'y' c.protect=\"1\t if(isrownew(),0,1)\"  d.initial=EMPTY");
  ASSERT_TRUE(p.error.empty()) << p.error;
  ASSERT_EQ(p.assignments.size(), 4u);
  EXPECT_EQ(p.assignments[0].value, "1");
  EXPECT_EQ(p.assignments[1].value, "x'y");
  EXPECT_EQ(p.assignments[2].property, "protect");
  EXPECT_EQ(p.assignments[2].value, "1\t if(isrownew(),0,1)");
  EXPECT_TRUE(p.assignments[3].empty_keyword);
  EXPECT_FALSE(dw::parse_modify("a.text='open").error.empty());
  EXPECT_FALSE(dw::parse_modify("a.text").error.empty());
  auto c = dw::split_conditional("0 \t  if( a = 0, 1, 2)");
  EXPECT_EQ(c.default_value, "0");
  EXPECT_EQ(*c.expression, "if( a = 0, 1, 2)");
}

TEST(Properties, DescribeReturnsWhatModifyStored) {
  DataStore ds("d_t_lines");
  struct Case {
    std::string path, value;
  } cases[] = {
      {"datawindow.color", "16777215"},
      {"t_cuenta.text", "Descripción 'x' ~ \"y\""},
      {"t_cuenta.x", "1234"},
      {"cuenta.editmask.mask", "##-##.###"},
      {"debe.background.color", "1\t if(isrownew(), 16776960,16777215)"},
      {"gr_1.GraphType", "12"},
      {"cuenta.visible", "0\t0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ds.Modify(c.path + "='" + lit(std::string_view(c.value)) + "'"), "") << c.path;
    EXPECT_EQ(ds.Describe(c.path), c.value) << c.path;
  }
  EXPECT_EQ(ds.Modify("datawindow.color=255"), "");
  EXPECT_EQ(ds.Describe("DataWindow.Color"), "255");
  EXPECT_EQ(ds.Describe("cuenta.coltype"), "char(20)");
  EXPECT_EQ(ds.Describe("debe.coltype"), "decimal(2)");
  EXPECT_EQ(ds.Describe("nope.coltype"), "!");
  EXPECT_EQ(ds.Describe("cuenta.nonsense"), "!");
  EXPECT_EQ(ds.Describe("haber.protect"), "0");
  EXPECT_EQ(ds.Describe("datawindow.table.sort"), "?");
  EXPECT_EQ(ds.Describe("cuenta.coltype linea.coltype"), "char(20)\nlong");
  // Errors change nothing, and later Modifies still work.
  EXPECT_NE(ds.Modify("t_cuenta.text='ok' empresa.initial='1'"), "");
  EXPECT_EQ(ds.Describe("t_cuenta.text"), "Descripción 'x' ~ \"y\"");
  EXPECT_NE(ds.Modify("cuenta.edit.required='Yes'"), "");  // an editmask column
  EXPECT_EQ(ds.Modify("cuenta.editmask.required='Yes'"), "");
  EXPECT_NE(ds.Modify("debe.protect='1\tif(nope,0,1)'"), "");
  EXPECT_EQ(ds.Modify(""), "");
  // A bad sort criterion is an error like the others: the text before it is not set.
  EXPECT_NE(ds.Modify("t_cuenta.text='otro' datawindow.table.sort='nope D'"), "");
  EXPECT_EQ(ds.Describe("t_cuenta.text"), "Descripción 'x' ~ \"y\"");
  EXPECT_EQ(ds.Describe("datawindow.table.sort"), "?");
}

TEST(Properties, ConditionalValuesEvaluatePerRowAndFollowTheData) {
  DataStore ds("d_t_lines");
  ds.InsertRow(0);
  ds.InsertRow(0);
  ds.SetItem(2, "debe", Value(5));
  ASSERT_EQ(ds.Modify("haber.background.color='0 \t  if( debe = 0, 16777215, rgb(255,255,0))'"), "");
  EXPECT_EQ(ds.EvaluateProperty(1, "haber.background.color"), "16777215");
  EXPECT_EQ(ds.EvaluateProperty(2, "haber.background.color"), "65535");
  ds.SetItem(2, "debe", Value(0));
  EXPECT_EQ(ds.EvaluateProperty(2, "haber.background.color"), "16777215");
  EXPECT_EQ(ds.EvaluateProperty(1, "t_cuenta.visible"), "1");
  EXPECT_EQ(ds.EvaluateProperty(1, "nope.visible"), "!");
}

TEST(Properties, GetChildGivesTheDropDownDefinition) {
  DataStore ds("d_t_with_child");
  DataWindowEngine* child = nullptr;
  ASSERT_EQ(ds.GetChild("moneda", child), 1);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->DataObject(), "d_t_child");
  EXPECT_EQ(child->InsertRow(1), 1);
  EXPECT_EQ(child->Modify("datawindow.color='255'"), "");
  DataWindowEngine* again = nullptr;
  ds.GetChild("MONEDA", again);
  EXPECT_EQ(again, child);
  EXPECT_EQ(ds.GetChild("nit", child), -1);
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(ds.Describe("nit.edit.required"), "yes");
  EXPECT_EQ(ds.Modify("nit.edit.required='No'"), "");
  EXPECT_EQ(ds.GetSQLSelect().is_null(), true);
}

// --- row focus, sharing, external definitions ---------------------------------------------------

// Each cause of a current-row change, from the three stored lines with row 1 current:
// the events raised and the current row afterwards.
TEST_F(Retrieved, RowFocusRulesForEachCause) {
  using Act = std::function<void(DataStore&, FakeTransaction&)>;
  struct Case {
    const char* cause;
    Act before;  // not recorded
    Act act;
    std::vector<std::string> events;
    int64_t row;
    int64_t linea;  // `linea` of the current row afterwards; 0 when none
  };
  const Act none = [](DataStore&, FakeTransaction&) {};
  const Case cases[] = {
      {"SetRow to another row", none, [](DataStore& d, FakeTransaction&) { d.SetRow(3); }, {"rowfocuschanged 3"}, 3, 3},
      {"SetRow to the current row", none, [](DataStore& d, FakeTransaction&) { d.SetRow(1); }, {}, 1, 1},
      {"ScrollToRow to another row", none, [](DataStore& d, FakeTransaction&) { d.ScrollToRow(2); },
       {"rowfocuschanged 2"}, 2, 2},
      {"ScrollToRow to the current row", none, [](DataStore& d, FakeTransaction&) { d.ScrollToRow(1); }, {}, 1, 1},
      {"Retrieve with rows, row 1 already current", none,
       [](DataStore& d, FakeTransaction&) { d.Retrieve("D1", 1); }, {"rowfocuschanged 1"}, 1, 1},
      {"Retrieve with rows from row 3", [](DataStore& d, FakeTransaction&) { d.SetRow(3); },
       [](DataStore& d, FakeTransaction&) { d.Retrieve("D1", 1); }, {"rowfocuschanged 1"}, 1, 1},
      {"Retrieve without rows", [](DataStore&, FakeTransaction& t) { t.rows.clear(); },
       [](DataStore& d, FakeTransaction&) { d.Retrieve("D1", 1); }, {}, 0, 0},
      {"Reset", none, [](DataStore& d, FakeTransaction&) { d.Reset(); }, {}, 0, 0},
      {"InsertRow into an empty list", [](DataStore& d, FakeTransaction&) { d.Reset(); },
       [](DataStore& d, FakeTransaction&) { d.InsertRow(0); }, {"rowfocuschanged 1"}, 1, 7},
      {"InsertRow before the current row", [](DataStore& d, FakeTransaction&) { d.SetRow(2); },
       [](DataStore& d, FakeTransaction&) { d.InsertRow(1); }, {}, 3, 2},
      {"RowsCopy into an empty list", [](DataStore& d, FakeTransaction&) { d.Reset(); },
       [](DataStore& d, FakeTransaction& t) {
         DataStore src("d_t_lines");
         src.SetTransObject(&t);
         src.Retrieve("D1", 1);
         src.RowsCopy(2, 3, DWBuffer::Primary, d, 1, DWBuffer::Primary);
       },
       {"rowfocuschanged 1"}, 1, 2},
      {"Filter removing the current row", [](DataStore& d, FakeTransaction&) { d.SetRow(2); },
       [](DataStore& d, FakeTransaction&) { d.SetFilter("linea <> 2"), d.Filter(); }, {"rowfocuschanged 1"}, 1, 1},
      {"Filter keeping the current row", [](DataStore& d, FakeTransaction&) { d.SetRow(3); },
       [](DataStore& d, FakeTransaction&) { d.SetFilter("linea <> 1"), d.Filter(); }, {}, 2, 3},
      {"Filter leaving no row", none, [](DataStore& d, FakeTransaction&) { d.SetFilter("linea > 9"), d.Filter(); },
       {"rowfocuschanged 0"}, 0, 0},
      {"Sort moving the current row", none, [](DataStore& d, FakeTransaction&) { d.SetSort("linea D"), d.Sort(); },
       {}, 3, 1},
      {"DeleteRow of the current row", [](DataStore& d, FakeTransaction&) { d.SetRow(2); },
       [](DataStore& d, FakeTransaction&) { d.DeleteRow(0); }, {"rowfocuschanged 2"}, 2, 3},
      {"DeleteRow of the current last row", [](DataStore& d, FakeTransaction&) { d.SetRow(3); },
       [](DataStore& d, FakeTransaction&) { d.DeleteRow(3); }, {"rowfocuschanged 2"}, 2, 2},
      {"DeleteRow of a row before the current one", [](DataStore& d, FakeTransaction&) { d.SetRow(3); },
       [](DataStore& d, FakeTransaction&) { d.DeleteRow(1); }, {}, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    DataStore d("d_t_lines");
    FakeTransaction t;
    t.rows = tr.rows;
    d.SetTransObject(&t);
    ASSERT_EQ(d.Retrieve("D1", 1), 3);
    c.before(d, t);
    Recorder rec;
    d.SetEvents(&rec);
    c.act(d, t);
    d.SetEvents(nullptr);
    EXPECT_EQ(rec.log, c.events);
    EXPECT_EQ(d.GetRow(), c.row);
    Value linea = d.GetItem(d.GetRow(), "linea");
    EXPECT_EQ(linea.is_null() ? 0 : linea.as_long(), c.linea);
  }
}

// Every Retrieve that yields rows raises rowfocuschanged for row 1, with the new rows
// and row count in place while the handler runs, and remembers its arguments as given.
TEST_F(Retrieved, EachRetrieveRaisesRowOneWithTheNewRowsInPlace) {
  struct Seer : DataWindowEvents {
    DataStore* ds = nullptr;
    std::vector<std::string> seen;
    void rowfocuschanged(int64_t row) override {
      seen.push_back(std::to_string(row) + " of " + std::to_string(ds->RowCount()) + ": " +
                     ds->GetItemString(ds->GetRow(), "cuenta").to_display());
    }
  } seer;
  seer.ds = &ds;
  ds.SetEvents(&seer);
  tr.rows = {line("D2", 5, "5-01", "1", "0"), line("D2", 6, "6-01", "0", "1")};
  ds.Retrieve("D2", Value::null(ValueType::Long));
  ds.Retrieve("D2", 5);
  tr.rows.clear();
  ds.Retrieve("D3", 1);
  ds.SetEvents(nullptr);
  EXPECT_EQ(seer.seen, (std::vector<std::string>{"1 of 2: 5-01", "1 of 2: 5-01"}));
  EXPECT_EQ(ds.retrieve_arguments(), (std::vector<Value>{Value("D3"), Value(1)}));
  ds.Retrieve("D4", Value::null(ValueType::String));
  ASSERT_EQ(ds.retrieve_arguments().size(), 2u);
  EXPECT_TRUE(ds.retrieve_arguments()[1].is_null());
}

// Column names are matched without regard to case wherever a name is taken: items,
// the current column, properties, expressions, sort keys and computed fields.
TEST_F(Retrieved, ColumnNamesIgnoreCase) {
  EXPECT_EQ(ds.GetItemString(2, "CUENTA"), Value("2-01"));
  EXPECT_EQ(ds.GetItemString(2, "Cuenta"), ds.GetItemString(2, "cuenta"));
  EXPECT_EQ(ds.GetItemNumber(3, "LINEA").as_long(), 3);
  EXPECT_EQ(ds.SetItem(1, "HaBeR", Value(*Decimal::parse("2.5"))), 1);
  EXPECT_EQ(ds.GetItemDecimal(1, "haber").to_display(), "2.5");
  EXPECT_EQ(ds.SetColumn("DEBE"), 1);
  EXPECT_EQ(ds.GetColumnName(), "debe");
  EXPECT_EQ(ds.Describe("CUENTA.editmask.mask"), "#-##");
  EXPECT_EQ(ds.Find("LINEA = 3", 1, 3), 3);
  EXPECT_EQ(ds.GetItemString(1, "SUMA_DEBE").to_display(), "10");
  ASSERT_EQ(ds.SetSort("Linea D"), 1);
  ds.Sort();
  EXPECT_EQ(ds.GetItemNumber(1, "linea").as_long(), 3);
}

// A computed total read before ShareData is not taken for the total of the shared rows,
// whatever the two row stores have been through.
TEST_F(Retrieved, AComputedTotalIsRecomputedOverTheSharedRows) {
  DataStore view("d_t_lines");
  ASSERT_EQ(view.InsertRow(0), 1);
  for (const char* v : {"100", "200", "300"}) ASSERT_EQ(view.SetItem(1, "debe", Value(*Decimal::parse(v))), 1);
  EXPECT_EQ(view.GetItemString(1, "suma_debe").to_display(), "300");
  ASSERT_EQ(ds.ShareData(view), 1);
  EXPECT_EQ(view.GetItemString(1, "suma_debe").to_display(), ds.GetItemString(1, "suma_debe").to_display());
  EXPECT_EQ(view.GetItemString(1, "suma_debe").to_display(), "10");
  ASSERT_EQ(view.ShareDataOff(), 1);
  ASSERT_EQ(view.InsertRow(0), 1);
  EXPECT_EQ(view.GetItemString(1, "suma_debe").to_display(), "0");
}

// The secondary of ShareData sees every change of the shared rows, and each side keeps
// its own current row on its own row.
TEST_F(Retrieved, SharedRowsCarryFilterSortHighlightAndEachKeepsItsRow) {
  DataStore view("d_t_lines");
  ASSERT_EQ(ds.ShareData(view), 1);
  Recorder rec;
  view.SetEvents(&rec);
  view.SetRow(3);  // linea 3
  rec.log.clear();
  auto lineas = [](DataWindowEngine& e) {
    std::vector<int64_t> v;
    for (int64_t r = 1; r <= e.RowCount(); ++r) v.push_back(e.GetItem(r, "linea").as_long());
    return v;
  };
  // Sort on the primary: the secondary shows the new order and stays on linea 3.
  ds.SetSort("linea D");
  ds.Sort();
  EXPECT_EQ(lineas(view), (std::vector<int64_t>{3, 2, 1}));
  EXPECT_EQ(view.GetRow(), 1);
  // Highlight flags are one.
  ds.SelectRow(2, true);
  EXPECT_TRUE(view.IsSelected(2));
  view.SelectRow(0, false);
  EXPECT_EQ(ds.GetSelectedRow(0), 0);
  // Filter on the secondary: the primary shows the rows it leaves, and its current row
  // (linea 1, row 3 since its Sort) follows its row.
  EXPECT_EQ(ds.GetRow(), 3);
  view.SetFilter("linea <> 2");
  view.Filter();
  EXPECT_EQ(lineas(ds), (std::vector<int64_t>{3, 1}));
  EXPECT_EQ(ds.FilteredCount(), 1);
  EXPECT_EQ(ds.GetRow(), 2);
  EXPECT_TRUE(rec.log.empty());
  // The primary deletes the secondary's row: the secondary moves to the first row.
  ds.DeleteRow(1);
  EXPECT_EQ(lineas(view), (std::vector<int64_t>{1}));
  EXPECT_EQ(view.GetRow(), 1);
  EXPECT_EQ(rec.log, std::vector<std::string>{"rowfocuschanged 1"});
  EXPECT_EQ(view.DeletedCount(), 1);
  // An insert before it keeps it on its row.
  ds.InsertRow(1);
  EXPECT_EQ(view.GetRow(), 2);
  EXPECT_EQ(view.GetItem(2, "linea"), Value(1));
  // Reset leaves both without a current row and without the event; a Retrieve of the
  // primary gives the secondary the new rows with row 1 current.
  rec.log.clear();
  ds.Reset();
  EXPECT_EQ(view.GetRow(), 0);
  EXPECT_TRUE(rec.log.empty());
  ds.SetFilter("");
  ASSERT_EQ(ds.Retrieve("D1", 1), 3);
  EXPECT_EQ(view.RowCount(), 3);
  EXPECT_EQ(view.GetRow(), 1);
  EXPECT_EQ(rec.log, std::vector<std::string>{"rowfocuschanged 1"});
  // An edit on the secondary is stored once, through the primary.
  view.SetItem(2, "cuenta", Value("8-88"));
  tr.calls.clear();
  ASSERT_EQ(ds.Update(false, false), 1);
  ASSERT_EQ(tr.calls.size(), 1u);
  EXPECT_EQ(tr.calls[0].params[0], Value("8-88"));
  view.SetEvents(nullptr);
}

TEST(External, RetrieveKeepsTheRowsThere) {
  DataStore ds("d_t_names");
  ds.ImportString("a,b,1\nc,d,2\n");
  FakeTransaction tr;
  ds.SetTransObject(&tr);
  EXPECT_EQ(ds.Retrieve(), 2);
  EXPECT_EQ(ds.RowCount(), 2);
  EXPECT_EQ(ds.GetItem(2, "n"), Value(2));
  EXPECT_EQ(ds.GetItemStatus(1, 0), DWItemStatus::NewModified);
  EXPECT_TRUE(tr.calls.empty());
  DataStore unbound("d_t_names");
  EXPECT_EQ(unbound.Retrieve(), 0);  // no transaction needed either
}

TEST(Tree, ExpandOpensTheNodeOfARowAtOneLevel) {
  DataStore ds("d_t_tree");
  ds.ImportString("2031,1,enero\n2031,1,febrero\n2031,2,abril\n2030,4,diciembre\n");
  EXPECT_FALSE(ds.IsExpanded(1, 1));
  EXPECT_EQ(ds.Expand(2, 1), 1);  // the year 2031, through its second row
  EXPECT_EQ(ds.Expand(2, 1), 1);  // again: nothing changes
  for (int64_t row : {1, 2, 3}) EXPECT_TRUE(ds.IsExpanded(row, 1)) << row;
  EXPECT_FALSE(ds.IsExpanded(4, 1));
  EXPECT_FALSE(ds.IsExpanded(1, 2));  // the levels below keep their state
  EXPECT_EQ(ds.Expand(3, 2), 1);
  EXPECT_TRUE(ds.IsExpanded(3, 2));
  EXPECT_FALSE(ds.IsExpanded(1, 2));
  // The state follows the values, not the row numbers.
  ds.SetSort("ano A");
  ds.Sort();
  EXPECT_FALSE(ds.IsExpanded(1, 1));
  EXPECT_TRUE(ds.IsExpanded(2, 1));
  for (auto [row, level] : {std::pair{0, 1}, {5, 1}, {1, 0}, {1, 3}}) {
    EXPECT_EQ(ds.Expand(row, level), -1) << row << " " << level;
    EXPECT_FALSE(ds.IsExpanded(row, level));
  }
  ds.Reset();
  ds.ImportString("2031,1,enero\n");
  EXPECT_FALSE(ds.IsExpanded(1, 1));

  DataStore grid("d_t_names");
  grid.ImportString("a,b,1\n");
  EXPECT_EQ(grid.Expand(1, 1), -1);
}

TEST(Session, SqlArgumentsBindSessionValuesReadAtEachRetrieve) {
  Value usuario("ana");
  dw::register_session_value("GS_usuario_prueba", [&] { return usuario; });
  DataStore ds("d_t_session");
  FakeTransaction tr;
  ds.SetTransObject(&tr);
  EXPECT_EQ(ds.Retrieve("E1"), -1);  // GS_SIN_FUENTE has no source
  EXPECT_NE(ds.last_error().find("gs_sin_fuente"), std::string::npos) << ds.last_error();
  EXPECT_TRUE(tr.calls.empty());
  dw::register_session_value("gs_sin_fuente", [] { return Value::null(ValueType::String); });
  EXPECT_EQ(ds.Retrieve("E1"), 0);
  usuario = Value("luis");
  EXPECT_EQ(ds.Retrieve("E1"), 0);
  ASSERT_EQ(tr.calls.size(), 2u);
  EXPECT_EQ(tr.calls[0].params, (std::vector<Value>{Value("E1"), Value("ana"), Value::null(ValueType::String)}));
  EXPECT_EQ(tr.calls[1].params[1], Value("luis"));
  EXPECT_EQ(tr.calls[1].sql.find("luis"), std::string::npos);  // bound, never pasted
  dw::register_session_value("gs_usuario_prueba", nullptr);  // a source removed
  EXPECT_EQ(ds.Retrieve("E1"), -1);
  dw::register_session_value("gs_sin_fuente", nullptr);
}

// --- properties: every path the windows read or write --------------------------------------------

TEST(Properties, EveryPathTheWindowsUseReadsBackWhatWasSet) {
  DataStore ds("d_t_props");
  struct Case {
    const char* modify;  // "" when the path is only read
    const char* path;
    const char* answer;
  } cases[] = {
      {"datawindow.color='12632256'", "datawindow.color", "12632256"},
      {"texto.initial='Sin nombre'", "texto.initial", "Sin nombre"},
      {"texto.protect=\"1\t if(isrownew(),0,1)\"", "texto.protect", "1\t if(isrownew(),0,1)"},
      {"texto.background.color='1\t if(isrownew(), 16776960,16777215)'", "texto.background.color",
       "1\t if(isrownew(), 16776960,16777215)"},
      {"t_nombre.background.color='255'", "t_nombre.background.color", "255"},
      {"texto.background.mode='0 \t  if(  tipo_fiscal <> \"0\", 0,1)'", "texto.background.mode",
       "0 \t  if(  tipo_fiscal <> \"0\", 0,1)"},
      {"b_relacionados.visible=0", "b_relacionados.visible", "0"},
      {"t_nombre.visible='0\t0'", "t_nombre.visible", "0\t0"},
      {"texto.visible='0'", "texto.visible", "0"},
      {"r_color_del_documento_izq.brush.color='65535'", "r_color_del_documento_izq.brush.color", "65535"},
      {"texto.edit.required='Yes'", "texto.edit.required", "Yes"},
      {"importe.editmask.required='No'", "importe.editmask.required", "No"},
      {"tipo_fiscal.dropdownlistbox.required='Yes'", "tipo_fiscal.dropdownlistbox.required", "Yes"},
      {"importe.editmask.mask='##-###'", "importe.editmask.mask", "##-###"},
      {"", "t_nombre.x", "40"},
      {"t_nombre.x=1234", "t_nombre.x", "1234"},
      {"texto.x=250", "texto.x", "250"},
      {"t_nombre.width=90", "t_nombre.width", "90"},
      {"t_nombre.text='Razón ~'social~''", "t_nombre.text", "Razón 'social'"},
      {"gr_1.GraphType='16'", "gr_1.graphtype", "16"},
      {"", "texto.coltype", "char(40)"},
      {"", "importe.coltype", "decimal(2)"},
      {"", "c_number.coltype", "number"},
      {"", "c_long.coltype", "long"},
      {"", "c_ulong.coltype", "ulong"},
      {"", "c_int.coltype", "int"},
      {"", "c_real.coltype", "real"},
      {"", "c_date.coltype", "date"},
      {"", "c_datetime.coltype", "datetime"},
      {"", "c_time.coltype", "time"},
      {"", "nada.coltype", "!"},
      {"", "datawindow.table.select", "?"},  // external: no select
      {"", "datawindow.table.filter", "?"},
      {"", "importe.protect", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (*c.modify) {
      EXPECT_EQ(ds.Modify(c.modify), "");
    }
    EXPECT_EQ(ds.Describe(c.path), c.answer);
  }
  // A property of another edit style, and an object the definition lacks, are errors.
  for (const char* bad : {"texto.editmask.required='Yes'", "importe.edit.required='Yes'",
                          "texto.dropdownlistbox.required='Yes'", "empresa.initial='1'",
                          "r_color_del_documento_izq.text='x'"})
    EXPECT_NE(ds.Modify(bad), "") << bad;
  EXPECT_EQ(ds.Describe("texto.edit.required"), "Yes");
  // Conditional properties evaluate per row; the button's visible has no expression.
  ds.InsertRow(0);
  ds.SetItem(1, "tipo_fiscal", Value("0"));
  EXPECT_EQ(ds.EvaluateProperty(1, "texto.protect"), "0");
  EXPECT_EQ(ds.EvaluateProperty(1, "texto.background.color"), "16776960");
  EXPECT_EQ(ds.EvaluateProperty(1, "texto.background.mode"), "1");
  ds.SetItem(1, "tipo_fiscal", Value("FA"));
  EXPECT_EQ(ds.EvaluateProperty(1, "texto.background.mode"), "0");
  EXPECT_EQ(ds.EvaluateProperty(1, "b_relacionados.visible"), "0");
  EXPECT_EQ(ds.EvaluateProperty(1, "t_nombre.visible"), "0");
}

TEST_F(Retrieved, TableSelectSortFilterAndTheRowsOnThePage) {
  EXPECT_EQ(ds.Describe("DataWindow.Table.Select"), *dw::DefinitionRegistry::global().find("d_t_lines", nullptr)->sql);
  ds.SetSort("cuenta  D");
  EXPECT_EQ(ds.Describe("datawindow.table.sort"), "cuenta  D");
  ds.SetFilter(" linea not in (2 , 9)");
  EXPECT_EQ(ds.Describe("datawindow.table.filter"), " linea not in (2 , 9)");
  ds.Filter();
  EXPECT_EQ(ds.RowCount(), 2);
  ds.SetFilter("");
  ds.Filter();
  for (int i = 0; i < 9; ++i) ds.InsertRow(0);  // twelve rows
  ds.set_rows_per_page(5);
  struct Step {
    int64_t scroll_to;
    const char* first;
    const char* last;
  } steps[] = {{1, "1", "5"}, {7, "3", "7"}, {12, "8", "12"}, {9, "8", "12"}, {2, "2", "6"}};
  for (const auto& s : steps) {
    ds.ScrollToRow(s.scroll_to);
    EXPECT_EQ(ds.Describe("Datawindow.FirstRowOnPage"), s.first) << s.scroll_to;
    EXPECT_EQ(ds.Describe("Datawindow.LastRowOnPage"), s.last) << s.scroll_to;
    EXPECT_EQ(ds.GetRow(), s.scroll_to);
  }
  ds.Reset();
  EXPECT_EQ(ds.Describe("datawindow.firstrowonpage datawindow.lastrowonpage"), "0\n0");
}

// The script forms whose text may be null.
TEST_F(Retrieved, NullTextsFindNothingAndChangeNothing) {
  Value null_text = Value::null(ValueType::String);
  Value found = ds.Find(Value("cuenta = ") + null_text, 1, 999999);
  EXPECT_TRUE(found.is_null());
  EXPECT_EQ(ds.Find(Value("cuenta = '2-01'"), 1, 999999), Value(int64_t{2}));
  EXPECT_LT(ds.Find(Value("cuenta = '2-01~'"), 1, 999999).as_long(), 0);
  ds.Modify("cuenta.initial='x'");
  EXPECT_EQ(ds.Modify(Value("cuenta.initial='") + null_text + Value("'")), "");
  EXPECT_EQ(ds.Describe("cuenta.initial"), "x");
  EXPECT_EQ(ds.Modify(Value("cuenta.initial='y'")), "");
  EXPECT_EQ(ds.Describe("cuenta.initial"), "y");
  ds.SetSort("linea D");
  EXPECT_EQ(ds.SetSort(null_text), 1);  // nobody is asked; the criteria stay
  EXPECT_EQ(ds.Describe("datawindow.table.sort"), "linea D");
}

// Expressions that do not fit the data answer like invalid ones: never an exception.
TEST_F(Retrieved, ExpressionsThatDoNotFitNeverThrow) {
  for (const char* e : {"cuenta = 1", "debe = 'abc'", "linea + 'x' = 1", "fecha > 3", "isnull()", "nope(1)"}) {
    SCOPED_TRACE(e);
    int64_t r = 0;
    EXPECT_NO_THROW(r = ds.Find(e, 1, 99));
    EXPECT_LE(r, 0);
    EXPECT_NO_THROW(ds.SetFilter(e));
    EXPECT_NO_THROW(ds.Filter());
  }
}

// --- SaveAs through the save dialog -------------------------------------------------------------

TEST(Output, SaveAsWithoutArgumentsWritesTheFilteredRowsInTheChosenFormat) {
  script::reset();
  DataStore ds("d_t_names");
  ds.ImportString("Ana,\"Pérez, Ruiz\",3\nLuis,x,4\nEva,y,5\n");
  ds.SetFilter("n <> 4");
  ds.Filter();
  ds.SetSort("n D");
  ds.Sort();
  auto dir = std::filesystem::temp_directory_path() / "tq5_dw_saveas";
  std::filesystem::create_directories(dir);
  auto read = [](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  struct Case {
    const char* file;
    const char* format;
    int result;
    const char* content;  // nullptr: no file written
  } cases[] = {
      {"lista.txt", "Text!", 1, "c1\tc2\tn\r\nEva\ty\t5\r\nAna\tPérez, Ruiz\t3\r\n"},
      {"lista.csv", "CSV!", 1, "c1,c2,n\r\nEva,y,5\r\nAna,\"Pérez, Ruiz\",3\r\n"},
      {"otra.csv", "", 1, "c1,c2,n\r\nEva,y,5\r\nAna,\"Pérez, Ruiz\",3\r\n"},
      {"otra.dat", "", 1, "c1\tc2\tn\r\nEva\ty\t5\r\nAna\tPérez, Ruiz\t3\r\n"},
      {"lista.xls", "Excel!", -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto path = dir / c.file;
    script::answer_dialog(script::DialogAnswer::choose(path.string(), c.format));
    EXPECT_EQ(ds.SaveAs(), c.result);
    if (c.content) EXPECT_EQ(read(path), c.content);
    else EXPECT_FALSE(std::filesystem::exists(path));
  }
  script::answer_dialog(script::DialogAnswer::cancel());
  EXPECT_EQ(ds.SaveAs(), 0);
  EXPECT_EQ(ds.SaveAs(), 0);  // unscripted: the dialog cancels
  auto shown = script::take_dialogs();
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0].kind, script::DialogKind::SaveAs);
  EXPECT_NE(shown[0].filter.find("*.csv"), std::string::npos);
  EXPECT_NE(shown[0].filter.find("*.txt"), std::string::npos);
  script::reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tq5
