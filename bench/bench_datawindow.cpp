// The DataWindow engine on 100,000 rows of two text columns: a search keystroke
// (SetFilter + Filter), the same selection as a hand-written loop, Find and Sort.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/datawindow.h"
#include "runtime/datawindow/definition.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/pattern.h"
#include "runtime/value/text_case.h"

namespace {

using namespace tq5;

constexpr const char* kSearch =
    "Match(IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(c2),'',Upper(c2)),'.*[AÁ]NGEL')";

const char* kNames[] = {"Ángel", "María", "José", "angelica", "Pedro", "Lucía", "Raúl", "Sofía", "Evangelina"};

std::string text_of(int64_t i, int salt) {
  return std::string(kNames[(i * 7 + salt) % 9]) + " " + std::to_string(i * 31 % 1000);
}

DataStore& rows(int64_t n) {
  static std::unique_ptr<DataStore> ds;
  static int64_t made = 0;
  if (!ds || made != n) {
    dw::DefinitionRegistry::global().add(
        "d_bench_names", R"J({"columns": [{"name": "c1", "type": "char(60)"}, {"name": "c2", "type": "char(60)"}]})J");
    ds = std::make_unique<DataStore>("d_bench_names");
    std::string csv;
    for (int64_t i = 0; i < n; ++i) csv += text_of(i, 0) + "," + (i % 13 == 0 ? "" : text_of(i, 3)) + "\n";
    ds->ImportString(csv);
    made = n;
  }
  return *ds;
}

void BM_FilterKeystroke(benchmark::State& state) {
  DataStore& ds = rows(state.range(0));
  for (auto _ : state) {
    ds.SetFilter(kSearch);
    ds.Filter();
    benchmark::DoNotOptimize(ds.RowCount());
    state.PauseTiming();
    ds.SetFilter("");
    ds.Filter();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FilterKeystroke)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FilterHandLoop(benchmark::State& state) {
  int64_t n = state.range(0);
  std::vector<std::string> c1, c2;
  for (int64_t i = 0; i < n; ++i) {
    c1.push_back(text_of(i, 0));
    c2.push_back(i % 13 == 0 ? "" : text_of(i, 3));
  }
  // The pattern is compiled once and the joined text reuses one buffer, as a careful
  // hand-written search would.
  const std::optional<expr::Pattern> pattern = expr::Pattern::compile(".*[AÁ]NGEL");
  std::string joined;
  for (auto _ : state) {
    std::vector<int64_t> keep;
    for (int64_t i = 0; i < n; ++i) {
      joined.clear();
      append_upper(c1[static_cast<size_t>(i)], joined);
      joined += "ªºª";
      append_upper(c2[static_cast<size_t>(i)], joined);
      if (pattern->search(joined)) keep.push_back(i);
    }
    benchmark::DoNotOptimize(keep.data());
  }
}
BENCHMARK(BM_FilterHandLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Find(benchmark::State& state) {
  DataStore& ds = rows(state.range(0));
  // No row matches: the search runs over every row.
  for (auto _ : state) benchmark::DoNotOptimize(ds.Find("c1 = 'Nadie' and c2 = 'x'", 1, 999999));
}
BENCHMARK(BM_Find)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  DataStore& ds = rows(state.range(0));
  bool up = true;
  for (auto _ : state) {
    ds.SetSort(up ? "c1 A, c2 D" : "c2 A");
    ds.Sort();
    up = !up;
  }
}
BENCHMARK(BM_Sort)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same two sorts of the same rows by hand: each row's keys read once into an entry,
// std::stable_sort of the entries with the same comparison (nulls and "" first, then
// byte order), and the rows moved into the new order.
void BM_SortHandLoop(benchmark::State& state) {
  struct HandRow {
    std::string c1, c2;
  };
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<HandRow> table;
  table.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const auto r = static_cast<int64_t>(i);
    table.push_back({text_of(r, 0), i % 13 == 0 ? "" : text_of(r, 3)});
  }
  auto cmp = [](const std::string& x, const std::string& y) {
    if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  struct Entry {
    size_t row;
    const std::string* c1;
    const std::string* c2;
  };
  std::vector<Entry> entries(n);
  std::vector<HandRow> sorted(n);
  bool up = true;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) entries[i] = {i, &table[i].c1, &table[i].c2};
    if (up) {
      std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int c = cmp(*a.c1, *b.c1);
        if (c != 0) return c < 0;
        if (a.c2->empty() || b.c2->empty()) return cmp(*a.c2, *b.c2) < 0;  // "" first either way
        return cmp(*b.c2, *a.c2) < 0;
      });
    } else {
      std::stable_sort(entries.begin(), entries.end(),
                       [&](const Entry& a, const Entry& b) { return cmp(*a.c2, *b.c2) < 0; });
    }
    for (size_t i = 0; i < n; ++i) sorted[i] = std::move(table[entries[i].row]);
    table.swap(sorted);
    up = !up;
  }
}
BENCHMARK(BM_SortHandLoop)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
