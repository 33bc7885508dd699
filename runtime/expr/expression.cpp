/*
 * Turns expression text into a Program and offers what is built upon it: sort keys and the Match
 * function. compile hands the text to the parser and wraps the resulting tree; each evaluate then
 * gives that tree a fresh set of column slots for its row. compile_sort cuts the criteria into
 * keys, compiles each one, and leaves it to the caller to order rows with sort_compare.
 */
#include "runtime/expr/expression.h"

#include <exception>
#include <new>

#include "runtime/expr/nodes.h"
#include "runtime/expr/parser.h"
#include "runtime/expr/pattern.h"

namespace tq5::expr {

namespace {

class CompiledProgram final : public Program {
 public:
  CompiledProgram(NodePtr root, bool aggregates, int slots)
      : root_(std::move(root)), aggregates_(aggregates), slots_(static_cast<size_t>(slots)) {
    auto* match = dynamic_cast<const MatchNode*>(root_.get());
    // Only a Match at the root qualifies, not one below an "and". search_ keeps a pointer to that
    // node, which root_ owns, so the two have to live and end together.
    if (match && match->subject_pieces && match->fixed_state == MatchNode::Fixed::Valid) search_.emplace(*match);
  }

  Value evaluate(const RowContext& rows, int64_t row) const override {
    try {
      if (slots_ <= kInlineSlots) {
        // Only the slots in use are constructed: this runs once per row. "new Slot"
        // without "()" sets the two members that say "empty" and leaves the room of
        // the copy alone (value-initialising would zero all of it).
        alignas(Slot) unsigned char raw[sizeof(Slot) * kInlineSlots];
        Slot* slots = reinterpret_cast<Slot*>(raw);
        for (size_t i = 0; i < slots_; ++i) new (&slots[i]) Slot;
        // Destroys the slots made above when the evaluation ends, by an exception too; raw storage
        // would not do it by itself.
        struct Release {
          Slot* s;
          size_t n;
          ~Release() {
            for (size_t i = 0; i < n; ++i) s[i].~Slot();
          }
        } release{slots, slots_};
        return root_->eval(Ctx{rows, row, slots});
      }
      // With more than kInlineSlots slots, each evaluation allocates.
      std::vector<Slot> slots(slots_);
      return root_->eval(Ctx{rows, row, slots.data()});
    } catch (const std::exception&) {
      return Value::null(root_->type);
    }
  }
  bool uses_aggregates() const override { return aggregates_; }
  ValueType result_type() const override { return root_->type; }
  const TextSearch* text_search() const override { return search_ ? &*search_ : nullptr; }
  const Node& root() const { return *root_; }

 private:
  static constexpr size_t kInlineSlots = 6;
  NodePtr root_;
  bool aggregates_;
  size_t slots_;
  std::optional<TextSearch> search_;
};

// Answers -1 to every column name, so an expression that names a column fails to compile against
// it.
class NoRows final : public RowContext {
 public:
  int column_index(std::string_view) const override { return -1; }
  ValueType column_type(int) const override { return ValueType::Any; }
  Value item(int64_t, int) const override { return Value(); }
  int64_t row_count() const override { return 0; }
  int64_t current_row() const override { return 0; }
  bool is_row_new(int64_t) const override { return false; }
  bool is_row_modified(int64_t) const override { return false; }
};

std::string_view trim_blanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits sort criteria at the commas that stand outside quotes and parentheses.
std::vector<std::string_view> split_keys(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      // "~" escapes the next character, so the quote in "~'" does not end the text.
      if (c == '~')
        ++i;
      else if (c == quote)
        quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest after the last comma is added even when empty, so "a," yields an empty key, which
  // compile_sort rejects. "left(a, 2) D, b" gives "left(a, 2) D" and " b".
  out.push_back(s.substr(start));
  return out;
}

}  // namespace

CompileResult compile(std::string_view text, const RowContext& rows) {
  CompileResult out;
  ParseResult p = parse(text, rows);
  if (!p.root) {
    out.error = std::move(p.error);
    return out;
  }
  out.program = std::make_unique<CompiledProgram>(std::move(p.root), p.uses_aggregates, p.slots);
  return out;
}

const RowContext& no_rows() {
  static const NoRows none;
  return none;
}

std::optional<bool> Match(std::string_view text, std::string_view pattern) {
  // Scripts call Match in loops with one pattern: keep the last one compiled.
  thread_local std::string last_text;
  thread_local std::optional<Pattern> last;
  thread_local bool last_set = false;
  // last_set tells "nothing compiled yet" from an empty pattern, which equals the initial
  // last_text. An invalid pattern is remembered as well, as an empty last, and is not compiled
  // again.
  if (!last_set || last_text != pattern) {
    last = Pattern::compile(pattern);
    last_text.assign(pattern);
    last_set = true;
  }
  if (!last) return std::nullopt;
  return last->search(text);
}

SortCompileResult compile_sort(std::string_view criteria, const RowContext& rows) {
  SortCompileResult out;
  if (trim_blanks(criteria).empty()) return out;
  // Gathered apart from out and moved there at the end, so an error halfway returns no keys.
  std::vector<SortKey> keys;
  for (std::string_view part : split_keys(criteria)) {
    std::string_view key = trim_blanks(part);
    bool descending = false;
    // A last word "A" or "D" after a blank is the direction.
    if (key.size() >= 3) {
      char d = key.back();
      char before = key[key.size() - 2];
      if ((d == 'A' || d == 'a' || d == 'D' || d == 'd') && (before == ' ' || before == '\t')) {
        descending = d == 'D' || d == 'd';
        key = trim_blanks(key.substr(0, key.size() - 1));
      }
    }
    if (key.empty()) {
      out.error = "criterio de orden vacío";
      return out;
    }
    CompileResult c = compile(key, rows);
    if (!c.program) {
      out.error = std::move(c.error);
      return out;
    }
    SortKey k;
    // The cast holds because compile makes no other kind of Program.
    const auto& prog = static_cast<const CompiledProgram&>(*c.program);
    if (auto* col = dynamic_cast<const ColumnNode*>(&prog.root())) k.column = col->column;
    k.program = std::move(c.program);
    k.descending = descending;
    keys.push_back(std::move(k));
  }
  out.keys = std::move(keys);
  return out;
}

int sort_compare(const Value& a, const Value& b) {
  // With only a null this is 0 - 1 = -1, with only b null 1, and with both 0.
  if (a.is_null() || b.is_null()) return (a.is_null() ? 0 : 1) - (b.is_null() ? 0 : 1);
  try {
    if (std::optional<int> c = compare(a, b)) return *c < 0 ? -1 : (*c > 0 ? 1 : 0);
  } catch (const std::exception&) {
  }
  // Reached when compare throws or gives no answer; ordering by type still gives such pairs a
  // fixed order.
  int ta = static_cast<int>(a.type()), tb = static_cast<int>(b.type());
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

}  // namespace tq5::expr
