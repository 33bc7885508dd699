// Database benchmarks: reading a journal-like table of 100,000 rows from an embedded
// database, straight through Firebird's client API and through the transaction.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support.h"

namespace {

using namespace tq5;
using namespace tq5::db;

const char* const kJournalSchema = R"sql(
CREATE TABLE lineas (
  id            VARCHAR(20) NOT NULL PRIMARY KEY,
  id_documento  VARCHAR(20) NOT NULL,
  cuenta        VARCHAR(30) NOT NULL,
  debe          NUMERIC(18,2),
  haber         NUMERIC(18,2),
  descripcion   VARCHAR(240)
);
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 100000) DO
  BEGIN
    INSERT INTO lineas VALUES ('L' || :i, 'D' || (:i / 10), '1.01.' || MOD(:i, 97),
      IIF(MOD(:i, 2) = 0, MOD(:i * 37, 100000) / 100.00, NULL),
      IIF(MOD(:i, 2) = 1, MOD(:i * 37, 100000) / 100.00, NULL),
      'Pago de factura ' || :i || ' según contrato');
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

const char* const kSelect = "SELECT id, id_documento, cuenta, debe, haber, descripcion FROM lineas ROWS ?";

const FreshDatabase& journal() {
  static const FreshDatabase db = fresh_database_from_text({kJournalSchema});
  return db;
}

// Plain loop over Firebird's API: one output buffer, columns read in place.
void BM_FetchNarrowTable(benchmark::State& state) {
  const bench::PlainConnection c(journal());
  bench::PlainSelect select(c, kSelect);
  const int64_t n = state.range(0);
  select.set_bigint(0, n);  // ROWS ? is a BIGINT
  bench::read_all(state, select, n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FetchNarrowTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same select through the transaction, every column converted to a Value.
void BM_TransactionExecute(benchmark::State& state) {
  const auto tr = journal().connect();
  const std::vector<Value> params = {state.range(0)};
  for (auto _ : state) {
    Decimal total;
    int64_t rows = 0;
    tr->execute(kSelect, params, [&](SqlRow r) {
      ++rows;
      if (!r[3].is_null()) total = total + r[3].as_decimal();
      return true;
    });
    if (tr->SQLCode != 0 || rows != state.range(0)) state.SkipWithError("select failed");
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tr->COMMIT();
}
BENCHMARK(BM_TransactionExecute)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
