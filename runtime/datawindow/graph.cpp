// Graph objects: what a graph draws, taken from the primary rows.
#include <unordered_map>

#include "runtime/datawindow/engine.h"

namespace tq5 {

namespace {

const std::string& prop(const DWObject& o, const char* name) {
  static const std::string none;
  auto it = o.props.find(name);
  return it == o.props.end() ? none : it->second;
}

int type_code(const std::string& text) {
  size_t b = text.find_first_not_of(" \t'\"");
  if (b == std::string::npos) return 0;
  int n = 0;
  for (size_t i = b; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000; ++i) n = n * 10 + (text[i] - '0');
  return n;
}

// What one of the graph's names reads per row: a column or computed field. `ok` is
// false when the name is neither.
struct Reader {
  int index = -1;
  bool ok = false;

  Reader(const DataWindowEngine::Impl& d, const std::string& name)
      : index(name.empty() ? -1 : d.any_index(name)), ok(index >= 0) {}
  Value read(const DataWindowEngine::Impl& d, int64_t row) const { return d.item(row, index); }
};

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.to_display(); }

}  // namespace

Value GraphData::value(std::string_view serie, std::string_view category) const {
  for (size_t s = 0; s < series.size(); ++s) {
    if (series[s] != serie) continue;
    for (size_t c = 0; c < categories.size(); ++c)
      if (categories[c] == category) return values[s][c];
  }
  return Value::null(ValueType::Decimal);
}

const GraphData* DataWindowEngine::Impl::graph(const DWObject& o) const {
  const std::string& category = prop(o, "category");
  const std::string& serie = prop(o, "series");
  const std::string& value = prop(o, "values");
  GraphCache& cache = graphs[dw::lower(o.name)];
  GraphData& g = cache.data;
  g.object = o.name;
  g.type = type_code(prop(o, "graphtype"));
  g.title = prop(o, "title");
  g.category_column = category;
  const std::string key = category + '\n' + serie + '\n' + value;
  const uint64_t version = store ? store->version() : 0;
  if (cache.version == version && cache.key == key) return &g;
  cache.version = version;
  cache.key = key;
  g.categories.clear();
  g.series.clear();
  g.values.clear();
  if (!store) return &g;

  auto saved = ctx_rows;
  ctx_rows = &store->primary();
  const Reader cat(*this, category), ser(*this, serie), val(*this, value);
  if (cat.ok && val.ok && (serie.empty() || ser.ok)) {
    std::unordered_map<std::string, size_t> cat_index, ser_index;
    std::vector<std::vector<std::optional<Decimal>>> sums;
    const int64_t n = nrows();
    for (int64_t r = 1; r <= n; ++r) {
      std::string c = text_of(cat.read(*this, r));
      std::string s = serie.empty() ? value : text_of(ser.read(*this, r));
      auto [ci, new_cat] = cat_index.try_emplace(c, g.categories.size());
      if (new_cat) {
        g.categories.push_back(std::move(c));
        for (auto& row : sums) row.emplace_back();
      }
      auto [si, new_ser] = ser_index.try_emplace(s, g.series.size());
      if (new_ser) {
        g.series.push_back(std::move(s));
        sums.emplace_back(g.categories.size());
      }
      std::optional<Decimal>& sum = sums[si->second][ci->second];
      if (!sum) sum = Decimal(0);
      Value v = val.read(*this, r);
      if (!v.is_null() && v.is_number()) *sum = *sum + v.as_decimal();
    }
    for (auto& row : sums) {
      std::vector<Value> out;
      out.reserve(row.size());
      for (auto& sum : row) out.push_back(sum ? Value(*sum) : Value::null(ValueType::Decimal));
      g.values.push_back(std::move(out));
    }
  }
  ctx_rows = saved;
  return &g;
}

const GraphData* DataWindowEngine::graph_data(std::string_view object) const {
  auto& d = *d_;
  if (!d.loaded()) return nullptr;
  for (const DWObject& o : d.objects) {
    if (o.kind != DWObject::Kind::Display || o.type != "graph") continue;
    if (object.empty() || dw::lower(o.name) == dw::lower(object)) return d.graph(o);
  }
  return nullptr;
}

}  // namespace tq5
