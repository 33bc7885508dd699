/*
 * Runs SQL scripts over a session: the text is split into statements, placeholders are filled in,
 * and each statement is prepared and run in order. The splitter removes comments and obeys SET
 * TERM, so procedure bodies with inner semicolons stay whole. One transaction is opened when first
 * needed and kept until a COMMIT, a DDL statement or the end of the script. Work committed before
 * a failing statement therefore stays in the database.
 */
#include "runtime/db/sql_script.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "runtime/db/fb_error.h"
#include "runtime/db/session.h"
#include "runtime/db/statement.h"

namespace tq5::db {

namespace {

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// "SET TERM x" (the old terminator already removed) gives x; otherwise "".
std::string set_term(std::string_view sql) {
  sql = trim(sql);
  if (sql.size() < 9 || !iequals(sql.substr(0, 3), "SET")) return {};
  std::string_view rest = trim(sql.substr(3));
  if (rest.size() < 5 || !iequals(rest.substr(0, 4), "TERM")) return {};
  rest = trim(rest.substr(4));
  if (rest.empty() || rest.find_first_of(" \t\r\n") != std::string_view::npos) return {};
  return std::string(rest);
}

}  // namespace

// Scans line by line, while the open quote, the open block comment and the terminator carry over
// from one line to the next. Each result keeps the line where its text began, for error messages.
std::vector<ScriptStatement> split_script(std::string_view text) {
  std::vector<ScriptStatement> out;
  std::string term = ";";
  std::string current;
  int start_line = 0;
  char quote = 0;         // ' or " while inside a literal or quoted name
  bool in_block = false;  // inside /* */
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    ++line_no;
    pos = end + 1;
    std::string kept;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (in_block) {
        if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
          in_block = false;
          ++i;
        }
        continue;
      }
      if (quote) {
        kept.push_back(c);
        if (c == quote) quote = 0;  // a doubled quote closes and reopens: same result
        continue;
      }
      // Dropping the rest of the line lets a terminator be found before a trailing comment, as in
      // "COMMIT; -- done".
      if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') break;
      if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
        in_block = true;
        ++i;
        continue;
      }
      if (c == '\'' || c == '"') quote = c;
      kept.push_back(c);
    }
    std::string_view k = kept;
    while (!k.empty() && (k.back() == ' ' || k.back() == '\t' || k.back() == '\r')) k.remove_suffix(1);
    // A terminator counts only at the end of a line and outside quotes and comments. Two
    // statements written on one line therefore stay together as one.
    const bool ends = !quote && !in_block && k.ends_with(term);
    if (ends) k.remove_suffix(term.size());
    // Blank or comment-only lines before a statement are skipped, so that start_line points at
    // real text. A lone terminator goes on and yields no statement.
    if (current.empty() && trim(k).empty() && !quote) {
      if (!ends) continue;
    }
    if (current.empty()) start_line = line_no;
    if (!current.empty()) current.push_back('\n');
    current.append(k);
    if (ends) {
      // SET TERM is a script command rather than server SQL, so it changes the splitter and is not
      // returned. With ";" in force, "SET TERM ^ ;" makes "^" the terminator from the next line
      // on.
      const std::string new_term = set_term(current);
      if (!new_term.empty()) {
        term = new_term;
      } else if (!trim(current).empty()) {
        out.push_back({std::string(trim(current)), start_line});
      }
      current.clear();
    }
  }
  // The last statement may lack its terminator.
  if (!trim(current).empty()) out.push_back({std::string(trim(current)), start_line});
  return out;
}

// Goes through the text once, so a "${" inside an inserted value is not expanded again. An opening
// without a closing brace is copied unchanged, while an unknown name throws.
std::string substitute(std::string_view sql, const Substitutions& subs) {
  std::string out;
  out.reserve(sql.size());
  size_t pos = 0;
  for (;;) {
    const size_t open = sql.find("${", pos);
    if (open == std::string_view::npos) break;
    const size_t close = sql.find('}', open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view name = sql.substr(open + 2, close - open - 2);
    const auto it = subs.find(name);
    if (it == subs.end()) throw DbError(-1, "no value for the placeholder ${" + std::string(name) + "}");
    out.append(sql.substr(pos, open - pos));
    out.append(it->second);
    pos = close + 1;
  }
  out.append(sql.substr(pos));
  return out;
}

void run_script(Session& session, std::string_view text, const Substitutions& subs) {
  Firebird::IAttachment* att = session.attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = nullptr;
  // Always throws, so callers need no return after it. The rollback uses its own status, and its
  // outcome does not replace the error being reported.
  auto fail = [&](int line, const SqlError& e) {
    if (tra) {
      LocalStatus st2;
      tra->rollback(&st2);
    }
    throw DbError(e.code, "script line " + std::to_string(line) + ": " + e.text);
  };
  auto begin = [&](int line) {
    if (tra) return;
    tra = att->startTransaction(&st, 0, nullptr);
    // A failed start leaves no transaction, so the pointer is cleared before fail() would try to
    // roll it back.
    if (failed(st)) {
      tra = nullptr;
      fail(line, translate(st));
    }
  };
  auto commit = [&](int line) {
    if (!tra) return;
    // A successful commit frees the handle, hence the reset to null, which makes the next
    // statement start a new transaction. After a failed commit the pointer is still set, so fail()
    // rolls back.
    tra->commit(&st);
    if (failed(st)) fail(line, translate(st));
    tra = nullptr;
  };
  for (const ScriptStatement& s : split_script(text)) {
    // Filling in values after the split means that a terminator or a quote inside a value cannot
    // change where statements end.
    const std::string sql = substitute(s.sql, subs);
    // The transaction belongs to this function's handle, so COMMIT goes through it and not to the
    // server as SQL.
    if (iequals(sql, "COMMIT") || iequals(sql, "COMMIT WORK")) {
      commit(s.line);
      continue;
    }
    begin(s.line);
    SqlError error;
    std::unique_ptr<Statement> stmt = Statement::prepare(att, tra, sql, error);
    if (!stmt) fail(s.line, error);
    int64_t rows = 0;
    if (stmt->run(att, tra, {}, RowSink(), rows, error) < 0) fail(s.line, error);
    // DDL is committed at once so that the following statements can use the new objects. The type
    // is read before the statement is freed, and the statement is freed before the commit.
    const bool ddl = stmt->type() == isc_info_sql_stmt_ddl;
    stmt.reset();
    if (ddl) commit(s.line);
  }
  commit(0);
}

std::string read_text_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DbError(-1, "cannot read " + file.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void run_script_file(Session& session, const std::filesystem::path& file, const Substitutions& subs) {
  run_script(session, read_text_file(file), subs);
}

// Refreshes the selectivity figures the optimizer uses to choose indexes, for user indexes only.
// The block contains semicolons, hence the SET TERM pair around it. Quotes in an index name are
// doubled so that it stays one quoted identifier.
void recompute_index_statistics(Session& session) {
  run_script(session, R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE name VARCHAR(63);
BEGIN
  FOR SELECT TRIM(rdb$index_name) FROM rdb$indices WHERE COALESCE(rdb$system_flag, 0) = 0 INTO :name DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(name, '"', '""') || '"';
END^
SET TERM ; ^
)sql");
}

}  // namespace tq5::db
