// The SQL catalogue: the host's named statements, read from a text file of blocks
//
//   -- statement: NAME
//   SELECT ... WHERE x = ?;
//
// Each block runs from its header line to the next header or the end of the file;
// a trailing ";" and surrounding blank lines are dropped. Names match ignoring case.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tq5::db {

class SqlCatalogue {
 public:
  // Parses the catalogue text. Text before the first header is ignored; a name that
  // appears twice keeps its last SQL.
  static SqlCatalogue parse(std::string_view text);
  // Reads and parses a file. Throws DbError when the file cannot be read.
  static SqlCatalogue load(const std::filesystem::path& file);

  // The SQL of `name`, or null when the catalogue has no such statement. The pointer
  // stays valid while the catalogue lives and is not changed.
  const std::string* find(std::string_view name) const;
  size_t size() const { return statements_.size(); }
  // Adds or replaces one statement.
  void add(std::string_view name, std::string sql);

 private:
  std::map<std::string, std::string, std::less<>> statements_;  // key: lower-case name
};

}  // namespace tq5::db
