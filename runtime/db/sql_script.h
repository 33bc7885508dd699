// Schema and data scripts: statements separated by ";" at the end of a line (outside
// quotes), "--" and "/* */" comments, `${NAME}` placeholders replaced from a map, and
// isql's "SET TERM x ;" to change the terminator around PSQL bodies.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tq5::db {

class Session;

// Placeholder values: "${YEAR}" is replaced by subs["YEAR"].
using Substitutions = std::map<std::string, std::string, std::less<>>;

struct ScriptStatement {
  std::string sql;  // without comments and without its terminator
  int line = 0;     // 1-based line where it starts
};

// Splits a script into statements (SET TERM lines are obeyed and not returned).
// A statement left without its terminator at the end is returned too.
std::vector<ScriptStatement> split_script(std::string_view text);

// Replaces every ${NAME} of `sql`. Throws DbError naming a placeholder that `subs`
// does not hold.
std::string substitute(std::string_view sql, const Substitutions& subs);

// Runs a script's statements in order on the session: a DDL statement is committed
// at once (so later statements see it), the rest at the end; a "COMMIT" statement
// commits. On the first failure the uncommitted part is rolled back and DbError is
// thrown with the statement's line and Firebird's text.
void run_script(Session& session, std::string_view text, const Substitutions& subs = {});
// The same for a file. Throws DbError when the file cannot be read.
void run_script_file(Session& session, const std::filesystem::path& file, const Substitutions& subs = {});

// Works out again the selectivity of every index of the database's own tables. The
// engine works it out when an index is made, which a schema does over empty tables, and
// plans joins and look-ups by it: run once the data is loaded. Throws DbError when it
// fails.
void recompute_index_statistics(Session& session);

// The whole content of a file. Throws DbError when it cannot be read.
std::string read_text_file(const std::filesystem::path& file);

}  // namespace tq5::db
