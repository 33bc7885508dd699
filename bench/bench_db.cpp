// Database benchmarks: reading a journal-like table of 100,000 rows from an embedded
// database, straight through Firebird's client API and through the transaction.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <optional>

#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"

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
  const auto session = Session::attach(journal().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  Firebird::IStatement* stmt = att->prepare(&st, tra, 0, kSelect, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  Firebird::IMessageMetadata* in = stmt->getInputMetadata(&st);
  Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&st);
  throw_if_failed(st, "bench set-up");
  std::vector<unsigned char> in_buf(in->getMessageLength(&st));
  std::vector<unsigned char> out_buf(out->getMessageLength(&st));
  const int64_t n = state.range(0);
  std::memcpy(in_buf.data() + in->getOffset(&st, 0), &n, sizeof n);  // ROWS ? is a BIGINT
  const int16_t not_null = 0;
  std::memcpy(in_buf.data() + in->getNullOffset(&st, 0), &not_null, sizeof not_null);
  unsigned off[6], null_off[6];
  for (unsigned i = 0; i < 6; ++i) {
    off[i] = out->getOffset(&st, i);
    null_off[i] = out->getNullOffset(&st, i);
  }
  for (auto _ : state) {
    Firebird::IResultSet* rs = stmt->openCursor(&st, tra, in, in_buf.data(), out, 0);
    int64_t rows = 0, cents = 0;
    size_t text = 0;
    while (rs->fetchNext(&st, out_buf.data()) == Firebird::IStatus::RESULT_OK) {
      ++rows;
      const unsigned char* b = out_buf.data();
      for (unsigned i : {0u, 1u, 2u, 5u}) {
        uint16_t len;
        std::memcpy(&len, b + off[i], 2);
        text += len;
      }
      for (unsigned i : {3u, 4u}) {
        int16_t null;
        std::memcpy(&null, b + null_off[i], 2);
        if (null) continue;
        int64_t v;
        std::memcpy(&v, b + off[i], 8);
        cents += v;
      }
    }
    rs->close(&st);
    throw_if_failed(st, "bench fetch");
    if (rows != n) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(cents);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * n);
  in->release();
  out->release();
  stmt->free(&st);
  tra->commit(&st);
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
