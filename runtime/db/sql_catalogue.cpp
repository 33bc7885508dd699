/*
 * Splits a text of named SQL blocks into a map and looks statements up by name. Loading reads the
 * whole file and hands it to the parser, which gathers lines under the current header and stores
 * the block when the next header or the end arrives. Names are lowered both when stored and when
 * looked up, which is what makes case irrelevant.
 */
#include "runtime/db/sql_catalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "runtime/db/fb_error.h"

namespace tq5::db {

namespace {

// Folds ASCII letters alone, independent of the locale; accented letters stay as they are and must
// match exactly.
std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// "-- statement: NAME" (any spacing) gives NAME; anything else gives "".
std::string_view header_name(std::string_view line) {
  line = trim(line);
  if (!line.starts_with("--")) return {};
  line = trim(line.substr(2));
  constexpr std::string_view kWord = "statement:";
  if (!line.starts_with(kWord)) return {};
  return trim(line.substr(kWord.size()));
}

}  // namespace

void SqlCatalogue::add(std::string_view name, std::string sql) { statements_[lower(name)] = std::move(sql); }

SqlCatalogue SqlCatalogue::parse(std::string_view text) {
  SqlCatalogue c;
  std::string name;
  std::string body;
  // Stores the block collected so far. An empty name means no header has been seen yet, so there
  // is nothing to store. One final semicolon is removed; those inside the SQL stay.
  auto flush = [&] {
    if (name.empty()) return;
    std::string_view sql = trim(body);
    if (sql.ends_with(';')) sql = trim(sql.substr(0, sql.size() - 1));
    c.add(name, std::string(sql));
  };
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    const std::string_view h = header_name(line);
    // A header line with no name after the colon gives an empty result and is treated as ordinary
    // text.
    if (!h.empty()) {
      flush();
      name = std::string(h);
      body.clear();
    } else if (!name.empty()) {
      body.append(line);
      body.push_back('\n');
    }
    pos = end + 1;
  }
  flush();
  return c;
}

SqlCatalogue SqlCatalogue::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DbError(-1, "cannot read the SQL catalogue " + file.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse(ss.str());
}

const std::string* SqlCatalogue::find(std::string_view name) const {
  // A name already in lower case is searched as a view through the map's transparent comparator,
  // which saves building a string on each lookup.
  const bool lower_case = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const auto it = lower_case ? statements_.find(name) : statements_.find(lower(name));
  return it == statements_.end() ? nullptr : &it->second;
}

}  // namespace tq5::db
