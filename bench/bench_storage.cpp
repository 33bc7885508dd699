// Storage benchmarks of the accounting document's lists over an embedded database made
// from the host schema: retrieving the journal lines of a large document into a
// DataStore, and saving a new document (the Updates and the COMMIT), each beside the
// same work done plainly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support.h"
#include "common/datawindow.h"

namespace {

using namespace tq5;
using namespace tq5::db;

// A company, a period, a type, three accounts and one document "DOC-BIG" with 100,000
// journal lines.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-B', 'Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-B', 'EMP-B', 2031);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('PM-B', 'EMP-B', 'PA-B', 1, '2031-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('TD-B', 'EMP-B', 'Partida');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta) VALUES ('CC-0', 'EMP-B', '1101001');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta) VALUES ('CC-1', 'EMP-B', '1102001');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta) VALUES ('CC-2', 'EMP-B', '4101001');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion)
  VALUES ('DOC-BIG', 'TD-B', 'PM-B', '2031-01-15', 'Partida grande');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE m NUMERIC(18,4);
BEGIN
  WHILE (i < 100000) DO
  BEGIN
    m = MOD(:i * 37, 100000) / 100.0000;
    INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable,
        descripcion, debe, haber, cantidad, marca_de_tiempo)
      VALUES ('L' || LPAD(:i, 10, '0'), 'DOC-BIG', IIF(MOD(:i, 3) = 0, '1101001', IIF(MOD(:i, 3) = 1, '1102001', '4101001')),
        'CC-' || MOD(:i, 3), 'Pago de factura ' || :i || ' según contrato',
        IIF(MOD(:i, 2) = 0, :m, NULL), IIF(MOD(:i, 2) = 1, :m, NULL), IIF(MOD(:i, 2) = 0, :m, -:m),
        '3101151430251.123');
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

const FreshDatabase& ledger() {
  static const FreshDatabase db = bench::database_with({kFixture});
  return db;
}

// A DataStore Retrieve of every journal line of one document through the lines
// definition (the select, the conversion of each column, the row buffers), into an
// empty DataStore every iteration.
void BM_RetrieveJournalLines(benchmark::State& state) {
  bench::host_startup_once();
  const auto tr = ledger().connect();
  DataStore lines("d_detalles_de_diario");
  if (lines.SetTransObject(tr.get()) != 1 || lines.DataObject().empty()) {
    state.SkipWithError(("no lines definition: " + lines.last_error()).c_str());
    return;
  }
  const int64_t want = state.range(0);
  // The first Retrieve prepares the statement, which the later ones reuse (as the plain
  // loop prepares before its timing): every timed Retrieve does the same work.
  lines.Retrieve("DOC-BIG");
  for (auto _ : state) {
    state.PauseTiming();
    lines.Reset();
    state.ResumeTiming();
    const int64_t rows = lines.Retrieve("DOC-BIG");
    if (rows != want) {
      state.SkipWithError(("retrieved " + std::to_string(rows) + " rows: " + lines.last_error()).c_str());
      break;
    }
    benchmark::DoNotOptimize(lines.GetItem(rows, "cantidad"));
  }
  state.SetItemsProcessed(state.iterations() * want);
  tr->COMMIT();
}
BENCHMARK(BM_RetrieveJournalLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same select as the lines definition's, read by a plain loop over Firebird's API
// (one output buffer, text lengths and amounts read in place): the database's share
// of BM_RetrieveJournalLines.
void BM_RetrievePlainLoop(benchmark::State& state) {
  const auto def = bench::definition(state, "d_detalles_de_diario");
  if (!def) return;
  const bench::PlainConnection c(ledger());
  bench::PlainSelect select(c, *def->sql);
  select.set_text(0, "DOC-BIG");
  bench::read_all(state, select, state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RetrievePlainLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

// The company, period, type and accounts of kFixture, without the big document.
std::vector<std::string> small_ledger_scripts() {
  const std::string fixture(kFixture);
  return bench::schema_and({fixture.substr(0, fixture.find("SET TERM"))});
}

// The four lists of one new document of `lines` journal lines, bound to `tr`.
struct NewDocument {
  DataStore header{"d_documentos_contables_encabezado"}, lines{"d_detalles_de_diario"}, list1{"d_aplicaciones"},
      list2{"d_aplicaciones"};

  NewDocument(Transaction* tr, const std::string& id, int64_t n) {
    for (DataStore* ds : stores()) ds->SetTransObject(tr);
    header.InsertRow(0);
    header.SetItem(1, "id_documento_contable", id);
    header.SetItem(1, "idf_documento", "TD-B");
    header.SetItem(1, "idf_periodo_mensual", "PM-B");
    header.SetItem(1, "descripcion", "Partida de prueba");
    for (int64_t i = 0; i < n; ++i) {
      const int64_t r = lines.InsertRow(0);
      const Value amount(Decimal::from_parts(1000 + i * 37, 2));
      lines.SetItem(r, "id_detalle_de_diario", id + "-" + std::to_string(1000000 + i));
      lines.SetItem(r, "idf_documento_contable", id);
      lines.SetItem(r, "cuenta", i % 2 ? "4101001" : "1101001");
      lines.SetItem(r, "cuenta_contable", i % 2 ? "CC-2" : "CC-0");
      lines.SetItem(r, "descripcion", "Línea de la partida");
      lines.SetItem(r, i % 2 ? "haber" : "debe", amount);
      lines.SetItem(r, "cantidad", i % 2 ? -amount : amount);
      lines.SetItem(r, "marca_de_tiempo", "3101151430251.123");
    }
  }
  std::vector<DataStore*> stores() { return {&header, &lines, &list1, &list2}; }
  // The four Updates and the COMMIT; the error text when one fails.
  std::string save(Transaction& tr) {
    for (DataStore* ds : stores())
      if (ds->Update(false, false) != 1) return "update failed: " + ds->last_error();
    if (tr.COMMIT() != 0) return "commit failed: " + tr.SQLErrText;
    return {};
  }
};

// Saving a new document of N journal lines on the embedded engine: the header, lines
// and both application lists' Updates and the COMMIT. Filling the rows is outside the
// measurement.
void BM_SaveDocument(benchmark::State& state) {
  bench::host_startup_once();
  const auto db = fresh_database_from_text(small_ledger_scripts());
  const auto tr = db.connect();
  const int64_t n = state.range(0);
  int64_t document = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char id[32];
    std::snprintf(id, sizeof id, "DOC-%08lld", static_cast<long long>(++document));
    NewDocument d(tr.get(), id, n);
    state.ResumeTiming();
    const std::string error = d.save(*tr);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["documents"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveDocument)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The statements the save sends (the header's and the lines' INSERTs with their bound
// values, taken from one save) run on the transaction in a plain loop, each document
// under keys of its own, then the COMMIT: the database's share of the figure above.
void BM_SaveDocumentPlainLoop(benchmark::State& state) {
  bench::host_startup_once();
  const auto db = fresh_database_from_text(small_ledger_scripts());
  const auto tr = db.connect();
  const int64_t n = state.range(0);
  const std::string first = "DOC-00000000";
  tr->set_logging(true);
  NewDocument d(tr.get(), first, n);
  if (const std::string error = d.save(*tr); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<LoggedStatement> saved;
  for (const LoggedStatement& s : tr->log())
    if (s.sql != "COMMIT") saved.push_back(s);
  tr->set_logging(false);
  int64_t document = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char id[32];
    std::snprintf(id, sizeof id, "DOC-%08lld", static_cast<long long>(++document));
    // The same values under the document's keys: every text that starts with the first
    // document's id starts with this one's.
    std::vector<std::vector<Value>> params;
    for (const LoggedStatement& s : saved) {
      params.push_back(s.params);
      for (Value& v : params.back())
        if (!v.is_null() && v.type() == ValueType::String && v.as_string().starts_with(first))
          v = Value(id + v.as_string().substr(first.size()));
    }
    state.ResumeTiming();
    for (size_t i = 0; i < saved.size(); ++i) {
      if (tr->execute(saved[i].sql, params[i], nullptr) != 0) {
        state.SkipWithError(tr->SQLErrText.c_str());
        break;
      }
    }
    if (tr->COMMIT() != 0) {
      state.SkipWithError(tr->SQLErrText.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SaveDocumentPlainLoop)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// N users at once through the test server (TQ5_TEST_SERVER, as scripts/test sets it):
// each iteration, N threads with attachments of their own each save a new document of
// 200 lines into the same period. "documents" is documents per second of all of them.
void BM_ConcurrentSaves(benchmark::State& state) {
  const auto server = test_server();
  if (!server) {
    state.SkipWithError("no test server: scripts/firebird-server start, then TQ5_TEST_SERVER, TQ5_TEST_SERVER_DATA, ISC_USER, ISC_PASSWORD");
    return;
  }
  bench::host_startup_once();
  const auto db = fresh_database_on(*server, small_ledger_scripts());
  const int users = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<FbTransaction>> connections;
  for (int u = 0; u < users; ++u) connections.push_back(db.connect());
  int64_t document = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++document;
    std::vector<std::unique_ptr<NewDocument>> documents;
    for (int u = 0; u < users; ++u) {
      char id[48];
      std::snprintf(id, sizeof id, "DOC-%d-%08lld", u, static_cast<long long>(document));
      documents.push_back(std::make_unique<NewDocument>(connections[static_cast<size_t>(u)].get(), id, 200));
    }
    std::vector<std::string> errors(static_cast<size_t>(users));
    state.ResumeTiming();
    std::vector<std::thread> threads;
    for (int u = 0; u < users; ++u)
      threads.emplace_back([&, u] {
        errors[static_cast<size_t>(u)] = documents[static_cast<size_t>(u)]->save(*connections[static_cast<size_t>(u)]);
      });
    for (std::thread& t : threads) t.join();
    state.PauseTiming();
    documents.clear();
    state.ResumeTiming();
    std::string error;
    for (const std::string& e : errors) error = error.empty() ? e : error;
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * users * 200);
  state.counters["documents"] =
      benchmark::Counter(static_cast<double>(state.iterations() * users), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConcurrentSaves)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
