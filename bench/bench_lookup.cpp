// A lookup's search on 100,000 rows: one keystroke in sle_buscar, whose change event
// runs wf_filtrar (pattern, filter, sort, first-row marking) over two search columns,
// without and with a sort order on the list.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support.h"
#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/registry.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/fake_transaction.h"
#include "tq5ws01/selection/ws_basica.h"

namespace {

using namespace tq5;

const char* kNames[] = {"Ángel", "María", "José", "angelica", "Pedro", "Lucía", "Raúl", "Sofía", "Evangelina"};

std::string text_of(int64_t i, int salt) {
  return std::string(kNames[(i * 7 + salt) % 9]) + " " + std::to_string(i * 31 % 1000);
}

int64_t g_rows = 0;

// A lookup over an external two-column list that it fills itself.
class ws_bench_nombres : public selection::ws_basica {
  TQ5_CLASS(ws_bench_nombres, selection::ws_basica)

 public:
  void create() override {
    Super::create();
    dw_1->DataObject("d_bench_lookup_nombres");
  }
  void dw_1_constructor() override {
    Super::dw_1_constructor();
    wf_agregar_columna_busqueda("c1");
    wf_agregar_columna_busqueda("c2");
  }
  void wf_recuperar(Value parameter) override {
    std::string csv;
    for (int64_t i = 0; i < g_rows; ++i) csv += text_of(i, 0) + "," + (i % 13 == 0 ? "" : text_of(i, 3)) + "\n";
    dw_1->ImportString(csv);
  }
  void wf_cambiar_Retorno(int64_t row) override { is_retorno = dw_1->GetItemString(row, "c1"); }
};
TQ5_HANDLERS(ws_bench_nombres)
TQ5_REGISTER_CLASS(ws_bench_nombres)

// The typed text is "ange"; each iteration types the "l" of "angel". With `sort`, the
// list has that sort order, which every keystroke applies to the rows the filter leaves.
void keystroke(benchmark::State& state, const char* sort) {
  dw::testing::FakeTransaction tx;
  const bench::HostSession host(tx);
  dw::DefinitionRegistry::global().add(
      "d_bench_lookup_nombres",
      R"J({"columns": [{"name": "c1", "type": "char(60)"}, {"name": "c2", "type": "char(60)"}]})J");
  g_rows = state.range(0);
  int64_t kept = 0;
  // The lookup is modal: the measurement runs inside its modal loop.
  user::when_opens("ws_bench_nombres", {[&](Window& w) {
                     auto& lookup = dynamic_cast<ws_bench_nombres&>(w);
                     for (auto _ : state) {
                       state.PauseTiming();
                       lookup.dw_1->SetFilter("");
                       lookup.dw_1->Filter();
                       lookup.sle_buscar->Text("ange");
                       if (*sort) {
                         lookup.dw_1->SetSort(sort);
                         lookup.dw_1->Sort();
                       }
                       state.ResumeTiming();
                       user::type_text(*lookup.sle_buscar, "l");
                       benchmark::DoNotOptimize(kept = lookup.dw_1->RowCount());
                     }
                   },
                                         user::close_from_outside()});
  OpenWithParm("ws_bench_nombres", "");
  state.counters["rows_kept"] = static_cast<double>(kept);
}
void BM_WsBasicaKeystroke(benchmark::State& state) { keystroke(state, ""); }
BENCHMARK(BM_WsBasicaKeystroke)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WsBasicaKeystrokeSorted(benchmark::State& state) { keystroke(state, "c1 A, c2 D"); }
BENCHMARK(BM_WsBasicaKeystrokeSorted)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
