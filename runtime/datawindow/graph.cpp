// Graph objects: what a graph draws, taken from the primary rows.
#include "runtime/datawindow/engine.h"

namespace tq5 {

namespace {

// A missing property yields a reference to one shared empty string, so callers can hold the result
// by reference as long as the object's properties are unchanged.
const std::string& prop(const DWObject& o, const char* name) {
  static const std::string none;
  auto it = o.props.find(name);
  return it == o.props.end() ? none : it->second;
}

// Reads the leading digits after blanks and quotes: "'12'" gives 12, and text without a leading
// number gives 0. The n < 1000 test stops after at most four significant digits, so n cannot
// overflow.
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

}  // namespace

Value GraphData::value(std::string_view serie, std::string_view category) const {
  return pivot_cell(series, categories, values, serie, category);
}

// Type and title are refreshed before the cache test, so changing them shows without summing the
// rows again. Only a new row version or a change in the three names rebuilds the sums. A fresh
// cache entry has an empty key, which cannot match since a built key holds two newlines.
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
  // item() reads the buffer ctx_rows points to, so primary is set for the loop and the former
  // buffer put back after it.
  ctx_rows = &store->primary();
  const Reader cat(*this, category), ser(*this, serie), val(*this, value);
  // An empty series name is allowed and puts the rows in one series, named by the values text; a
  // series name that resolves to nothing leaves the graph empty.
  if (cat.ok && val.ok && (serie.empty() || ser.ok)) {
    Pivot p;  // series by categories
    const Value one_series(value);
    const int64_t n = nrows();
    for (int64_t r = 1; r <= n; ++r) {
      if (serie.empty()) p.add(one_series, cat.read(*this, r), val.read(*this, r));
      else p.add(ser.read(*this, r), cat.read(*this, r), val.read(*this, r));
    }
    // The cells are taken while p is still whole; the key texts are moved out of it afterwards.
    g.values = p.cells();
    g.series = std::move(p.lines.texts);
    g.categories = std::move(p.columns.texts);
  }
  ctx_rows = saved;
  return &g;
}

// An empty name picks the first graph among the objects. The result points into the cache, so a
// later call for the same graph may rewrite what it shows.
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
