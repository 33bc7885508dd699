// ProfileString: INI lookups, the file read afresh on every call.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

// The result is a view into s, valid only as long as that text; a blank input gives an empty view.
std::string_view trim_blanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string ProfileString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view default_value) {
  // Binary mode leaves line ends as stored; the loop below handles both forms.
  std::ifstream in{std::filesystem::path(file), std::ios::binary};
  if (!in) return std::string(default_value);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string text = std::move(all).str();
  std::string_view rest(text);
  // A byte order mark would hide the opening bracket of a header on the first line.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

  // Keys ahead of the first header are never matched.
  bool in_section = false;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) continue;  // not a section header; ignored
      // The name between the brackets is compared untrimmed. A section that appears twice is
      // searched in both places.
      in_section = services_detail::iequals_ascii(line.substr(1, close - 1), section);
      continue;
    }
    if (!in_section) continue;
    // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (services_detail::iequals_ascii(trim_blanks(line.substr(0, eq)), key)) {
      // The first match wins. A key with nothing after the sign returns an empty string, not the
      // default, and a semicolon within the value is kept.
      return std::string(trim_blanks(line.substr(eq + 1)));
    }
  }
  return std::string(default_value);
}

}  // namespace tq5
