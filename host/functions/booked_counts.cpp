// The booked counts of many documents asked at once.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "host/functions/booked_counts.h"
#include "host/functions/recording.h"

namespace tq5 {
namespace {

constexpr size_t kSeriesPerQuery = 64;  // the markers of conteos_de_documentos_por_series
// The columns documentos_contables.serie VARCHAR(40) and numero VARCHAR(30), as
// gf_documentos_operados checks them.
constexpr size_t kLargoSerie = 40;
constexpr size_t kLargoNumero = 30;

// A document's series and number in one text, the series first (a series holds no NUL).
std::string key(std::string_view serie, std::string_view number) {
  std::string k;
  k.reserve(serie.size() + 1 + number.size());
  k.append(serie).push_back('\0');
  k.append(number);
  return k;
}

struct Ahead {
  bool active = false;
  std::string company;
  std::unordered_map<std::string, int64_t> counts;  // by key()
};

Ahead& ahead() {
  static Ahead a;
  return a;
}

bool text(const Value& v) { return !v.is_null() && v.type() == ValueType::String; }

// The number as gf_documentos_operados queries it; "" for one it answers without a query.
std::string queried_number(const Value& numero) {
  if (numero.is_null()) return "";
  std::string n = numero.type() == ValueType::String ? numero.as_string() : numero.to_display();
  if (n.size() > kLargoNumero || n.find_first_not_of("0123456789") != std::string::npos) return "";
  return n;
}

}  // namespace

BookedCountsAhead::BookedCountsAhead(const Value& company, const std::vector<std::pair<Value, Value>>& documents) {
  Ahead& a = ahead();
  a.counts.clear();
  a.company.clear();
  a.active = true;
  if (!text(company) || host_detail::find_override("gf_documentos_operados")) return;
  a.company = company.as_string();
  // The documents asked, by series; each with 0 until its series' query finds it.
  std::vector<std::pair<std::string_view, std::string>> asked;
  asked.reserve(documents.size());
  for (const auto& [serie, numero] : documents) {
    std::string number = queried_number(numero);
    if (!text(serie) || number.empty() || utf8_length(serie.as_string()) > kLargoSerie) continue;
    asked.emplace_back(serie.as_string(), std::move(number));
  }
  std::sort(asked.begin(), asked.end());
  Transaction& t = gnv_transaccion.of_transaccion();
  std::vector<Value> inputs;
  std::unordered_map<std::string, int64_t> found;
  for (size_t next = 0; next < asked.size();) {
    inputs.assign(1, company);
    // Up to 64 series a query; the documents of a series in the same one.
    const size_t first = next;
    for (; next < asked.size(); ++next) {
      if (next > first && asked[next].first == asked[next - 1].first) continue;
      if (inputs.size() == kSeriesPerQuery + 1) break;
      inputs.emplace_back(std::string(asked[next].first));
    }
    // Unused markers repeat a series: it is found once all the same.
    inputs.resize(kSeriesPerQuery + 1, inputs[1]);
    found.clear();
    const int code = t.run_rows("conteos_de_documentos_por_series", inputs, [&](SqlRow row) {
      // A row a document: its series and number.
      if (row.size() == 2 && text(row[0]) && text(row[1])) ++found[key(row[0].as_string(), row[1].as_string())];
      return true;
    });
    if (code < 0) continue;  // these documents are asked one by one
    for (size_t i = first; i < next; ++i) {
      std::string k = key(asked[i].first, asked[i].second);
      auto f = found.find(k);
      a.counts[std::move(k)] = f == found.end() ? 0 : f->second;
    }
  }
}

BookedCountsAhead::~BookedCountsAhead() {
  Ahead& a = ahead();
  a.counts.clear();
  a.company.clear();
  a.active = false;
}

std::optional<int64_t> host_detail::booked_count_ahead(const Value& company, const Value& serie,
                                                       const std::string& number) {
  const Ahead& a = ahead();
  if (!a.active || !text(serie)) return std::nullopt;
  if (a.counts.empty() || !text(company) || company.as_string() != a.company) return std::nullopt;
  auto f = a.counts.find(key(serie.as_string(), number));
  if (f == a.counts.end()) return std::nullopt;
  return f->second;
}

}  // namespace tq5
