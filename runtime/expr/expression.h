// The DataWindow expression language: filter, find, sort, computed-field and
// property expressions. An expression is compiled once against the columns of a
// definition and evaluated per row.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/value.h"

namespace tq5::expr {

// What an expression can see of the rows it runs over. Implemented by the DataWindow
// engine. Rows are 1-based positions in the primary buffer.
class RowContext {
 public:
  virtual ~RowContext() = default;
  // Index of a column or computed field by name, without regard to case; -1 if none.
  virtual int column_index(std::string_view name) const = 0;
  virtual ValueType column_type(int column) const = 0;
  // The item of a row; rows outside 1..row_count() give a null of the column's type.
  virtual Value item(int64_t row, int column) const = 0;
  // Optional, for speed: the stored item itself, valid until the rows change; null
  // when the context does not keep one (then item() is used).
  virtual const Value* item_ptr(int64_t row, int column) const { return nullptr; }
  virtual int64_t row_count() const = 0;
  virtual int64_t current_row() const = 0;
  virtual bool is_row_new(int64_t row) const = 0;
  virtual bool is_row_modified(int64_t row) const = 0;
};

class MatchNode;

// A condition of the shape a lookup's search box filters with: Match over a join of
// text columns (each as it is, Upper or Lower of it, or IF(IsNull(col), 'text', that))
// and text literals, against a constant valid pattern. It judges a row from the row's
// items themselves, without a RowContext between them.
class TextSearch {
 public:
  explicit TextSearch(const MatchNode& match);
  // The highest RowContext index among the columns it reads.
  int last_column() const { return last_column_; }
  // is_true(evaluate()) for the row whose items are `items` (indexed as RowContext
  // columns, every index up to last_column() present). `buffer` is scratch room, kept
  // by the caller so that a pass over many rows allocates nothing.
  bool passes(const Value* items, std::string& buffer) const;

 private:
  const MatchNode* match_;  // owned by the Program
  int last_column_ = -1;
};

// A compiled expression. Immutable and cheap to evaluate many times.
class Program {
 public:
  virtual ~Program() = default;
  // Evaluates for one row. Never throws for data-dependent problems (a type mismatch
  // at run time, a division by zero): those give a null.
  virtual Value evaluate(const RowContext& rows, int64_t row) const = 0;
  // True when the expression reads whole-buffer aggregates (sum, count, ...), so a
  // caller caching per-row results knows they depend on every row.
  virtual bool uses_aggregates() const = 0;
  // The static type of the result, as far as the names and literals tell; Any when it
  // depends on the data (e.g. an IF whose branches differ in type).
  virtual ValueType result_type() const { return ValueType::Any; }
  // Optional, for speed: the program as a TextSearch when it has that shape, valid as
  // long as the program; null otherwise.
  virtual const TextSearch* text_search() const { return nullptr; }
};

struct CompileResult {
  std::unique_ptr<Program> program;  // null on error
  std::string error;                 // why it failed; "" on success
};

// Compiles `text` against the names `rows` knows. Unknown names, bad syntax and
// unknown functions are compile errors (never exceptions). Texts between quotes read
// "~~" "~'" "~\"" "~t" "~r" "~n" as ~ ' " TAB CR LF, so lit(t) between quotes is t.
// `rows` is only consulted for column names and types; the Program keeps no
// reference to it. The Program caches nothing between evaluations: an aggregate
// (sum, count, max, min, avg over all rows) is recomputed by each evaluate().
// A null result of a condition counts as false for Filter and Find (see is_true).
//
// The language: literals (numbers, 'text', "text", true, false), column names, ( ),
// unary - +, * /, + - (+ also joins texts), = <> != < <= > >=, x [not] in (a, b, ...),
// not, and, or (in rising order of binding: or, and, not, comparisons, + -, * /).
// Null rules: an operand null makes arithmetic, joining, comparisons and most
// functions null; and/or are three-valued (false and null = false, true or null =
// true); not null is null; "in" gives null for a null value, and when nothing matches
// but the list holds a null. IF(c, a, b) takes b when c is false or null; IsNull(x)
// is never null. Types known at compile time are checked ("texto = 1" is an error);
// a mismatch only the data reveals gives null.
// Functions (names without regard to case): if, isnull, match, upper, lower, trim,
// lefttrim, righttrim, len, left, right, mid, pos, replace, fill, space, string(x[, fmt]),
// number, dec, double, real, long, integer, date(text | y, m, d), time, datetime, year,
// month, day, isnumber, isdate, abs, round, truncate, rgb, max(a, b), min(a, b),
// getrow() (the row evaluated), currentrow(), rowcount(), isrownew(), isrowmodified(),
// and the aggregates over rows 1..row_count(): sum, count, avg, max, min, each with an
// optional "for all" (any range reads all rows). Aggregates skip nulls; sum of no
// value is 0, avg/max/min of no value null, count counts non-null values.
CompileResult compile(std::string_view text, const RowContext& rows);

// A context with no columns and no rows, for expressions that read no column.
const RowContext& no_rows();

// The filter and find rule: true only for a non-null boolean true.
inline bool is_true(const Value& v) {
  return !v.is_null() && v.type() == ValueType::Boolean && v.as_bool();
}

// Sort criteria: "key [A|D], key [A|D], ..." where a key is a column name or any
// expression and a missing direction means ascending. `column` is the key's column
// index when the key is a plain column name (so a caller may read the item itself),
// otherwise -1.
struct SortKey {
  std::unique_ptr<Program> program;
  int column = -1;
  bool descending = false;
};

struct SortCompileResult {
  std::vector<SortKey> keys;  // empty for empty criteria, and on error
  std::string error;          // "" on success
};

SortCompileResult compile_sort(std::string_view criteria, const RowContext& rows);

// Ascending sort order of two keys: a null before every value, "" before every other
// text, texts by code point, numbers by value across types; values of types that do not
// compare order by type. Negative, 0 or positive.
int sort_compare(const Value& a, const Value& b);

// The Match dialect: does `text` contain a match of `pattern`? Returns nullopt when
// the pattern is not valid. Case-sensitive, by character (UTF-8 code points):
//   c      a character stands for itself;     \c  the character c itself, for any c
//   .      any one character;                 [abc] [a-z] one of; [^abc] none of
//   x* x+ x?  zero or more, one or more, zero or one of the item before
//   ^ at the very start and $ at the very end anchor; elsewhere they are themselves.
// Invalid: an unclosed "[", a trailing "\", a quantifier with nothing before it. An
// empty pattern matches every text. In an expression, an invalid pattern matches
// nothing (false) and a null text or pattern gives null.
std::optional<bool> Match(std::string_view text, std::string_view pattern);

}  // namespace tq5::expr
