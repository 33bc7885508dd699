// Cost of firing a named event on a window: case-insensitive lookup, the handler
// scope and the virtual call.
#include <benchmark/benchmark.h>

#include "common/registry.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"

namespace {

// A window whose handlers do almost nothing, so the benchmarks below time the dispatch itself: by
// event name, by direct virtual call and through the event queue. Each one resets the runtime,
// opens the window by its registered class name and resets again at the end.
class w_bench_core : public tq5::Window {
  TQ5_CLASS(w_bench_core, tq5::Window)

 public:
  int64_t count = 0;
  virtual void ue_seleccionar() { ++count; }
  virtual void ue_cerrar() {}
  virtual void ue_postopen() {}
  virtual void ue_recuperar() {}
};
TQ5_HANDLERS(w_bench_core, TQ5_ON(ue_seleccionar), TQ5_ON(ue_cerrar), TQ5_ON(ue_postopen),
             TQ5_ON(ue_recuperar))
TQ5_REGISTER_CLASS(w_bench_core)

void BM_TriggerEvent(benchmark::State& state) {
  tq5::reset_runtime();
  tq5::set_event_log_enabled(false);
  tq5::Open("w_bench_core");
  auto* w = dynamic_cast<w_bench_core*>(tq5::last_opened_window());
  for (auto _ : state) {
    // The spelling differs in case from the declared ue_seleccionar, so the case-insensitive match
    // is part of what is timed.
    benchmark::DoNotOptimize(w->TriggerEvent("UE_Seleccionar"));
  }
  benchmark::DoNotOptimize(w->count);
  tq5::reset_runtime();
}
BENCHMARK(BM_TriggerEvent);

// The handler called straight through the window, the reference of the two above.
void BM_HandlerCall(benchmark::State& state) {
  tq5::reset_runtime();
  tq5::set_event_log_enabled(false);
  tq5::Open("w_bench_core");
  auto* w = dynamic_cast<w_bench_core*>(tq5::last_opened_window());
  // Makes the pointer opaque to the optimizer, which then cannot resolve the virtual call from the
  // object's known type.
  benchmark::DoNotOptimize(w);
  for (auto _ : state) {
    w->ue_seleccionar();
    // Forces count to be written on each pass; otherwise the increments could be merged into one
    // addition.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(w->count);
  tq5::reset_runtime();
}
BENCHMARK(BM_HandlerCall);

void BM_PostEventAndRun(benchmark::State& state) {
  tq5::reset_runtime();
  tq5::set_event_log_enabled(false);
  tq5::Open("w_bench_core");
  tq5::Window* w = tq5::last_opened_window();
  for (auto _ : state) {
    // Each post is paired with one run_one, so the time covers queueing plus delivery.
    w->PostEvent("ue_seleccionar");
    tq5::run_one();
  }
  tq5::reset_runtime();
}
BENCHMARK(BM_PostEventAndRun);

}  // namespace
