// The DataWindow engine on rows of two text columns: a search keystroke (SetFilter +
// Filter), the same selection as a hand-written loop, Find, and Sort beside a
// hand-written sort.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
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

// n rows of two text columns, made once per size for the filter and find benchmarks,
// which leave them in their first order; a sort gets rows of its own.
enum class Use { search, sort };
DataStore& rows(int64_t n, Use use = Use::search) {
  static std::map<std::pair<int64_t, Use>, std::unique_ptr<DataStore>> made;
  std::unique_ptr<DataStore>& ds = made[{n, use}];
  if (!ds) {
    dw::DefinitionRegistry::global().add(
        "d_bench_names", R"J({"columns": [{"name": "c1", "type": "char(60)"}, {"name": "c2", "type": "char(60)"}]})J");
    ds = std::make_unique<DataStore>("d_bench_names");
    std::string csv;
    for (int64_t i = 0; i < n; ++i) csv += text_of(i, 0) + "," + (i % 13 == 0 ? "" : text_of(i, 3)) + "\n";
    ds->ImportString(csv);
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

// The same search of the same texts by hand: the first row whose two texts are the
// ones sought.
void BM_FindHandLoop(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<std::string> c1, c2;
  for (int64_t i = 0; i < n; ++i) {
    c1.push_back(text_of(i, 0));
    c2.push_back(i % 13 == 0 ? "" : text_of(i, 3));
  }
  const std::string nadie = "Nadie", x = "x";
  for (auto _ : state) {
    int64_t found = 0;
    for (size_t i = 0; i < c1.size() && !found; ++i)
      if (c1[i] == nadie && c2[i] == x) found = static_cast<int64_t>(i) + 1;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindHandLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each iteration sorts the rows by "c1 A, c2 D", then by "c2 A", and both sorts move
// them. The two sorts run once before the measurement too, so that every iteration (and
// every repetition) starts from the same order: the one the second sort leaves.
void BM_Sort(benchmark::State& state) {
  DataStore& ds = rows(state.range(0), Use::sort);
  auto both = [&ds] {
    ds.SetSort("c1 A, c2 D");
    ds.Sort();
    ds.SetSort("c2 A");
    ds.Sort();
  };
  both();
  for (auto _ : state) both();
}
BENCHMARK(BM_Sort)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same two sorts of the same rows by hand, from the same order: each row's keys
// read once into an entry, std::stable_sort of the entries with the same comparison
// (nulls and "" first, then byte order), and the rows moved into the new order.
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
  auto sort_by = [&](bool first) {
    for (size_t i = 0; i < n; ++i) entries[i] = {i, &table[i].c1, &table[i].c2};
    if (first) {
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
  };
  sort_by(true);
  sort_by(false);
  for (auto _ : state) {
    sort_by(true);
    sort_by(false);
  }
}
BENCHMARK(BM_SortHandLoop)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
