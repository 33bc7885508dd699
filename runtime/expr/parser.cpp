/*
 * Builds the evaluation tree of an expression by recursive descent, one method per precedence
 * level from "or" down to single operands, all reading through one shared token cursor. The text
 * is tokenized first; then columns and functions are resolved, operand types checked and constant
 * subtrees folded as each node is made, so children are finished before their parent. A failure
 * travels up as a null node while the first message is kept aside. The slot count and aggregate
 * flag gathered on the way leave with the root.
 */
#include "runtime/expr/parser.h"

#include <charconv>
#include <cstdlib>
#include <exception>

#include "common/builtins.h"
#include "runtime/expr/functions.h"
#include "runtime/value/text_case.h"
#include "runtime/expr/tokenizer.h"

namespace tq5::expr {

namespace {

// Maps only A to Z, whatever the locale; other bytes pass unchanged. Keywords and function names
// are compared in this form.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool is_num(ValueType t) {
  return t == ValueType::Long || t == ValueType::Decimal || t == ValueType::Double;
}
bool is_datelike(ValueType t) { return t == ValueType::Date || t == ValueType::DateTime; }

// The wider type wins: Long with Decimal gives Decimal, Decimal with Double gives Double. Any on
// either side leaves the result Any. Callers must have ruled out non-numbers, which would come out
// as Long.
ValueType num_result(ValueType a, ValueType b) {
  if (a == ValueType::Any || b == ValueType::Any) return ValueType::Any;
  if (a == ValueType::Double || b == ValueType::Double) return ValueType::Double;
  if (a == ValueType::Decimal || b == ValueType::Decimal) return ValueType::Decimal;
  return ValueType::Long;
}

// Any passes here, which leaves the check to evaluation. Long with Double and Date with DateTime
// are accepted; String with Long is not.
bool comparable(ValueType a, ValueType b) {
  if (a == ValueType::Any || b == ValueType::Any) return true;
  if (is_num(a) && is_num(b)) return true;
  if (is_datelike(a) && is_datelike(b)) return true;
  return a == b;
}

// Folds a node that reads nothing but literals into a literal.
NodePtr fold(NodePtr n) {
  if (!n->pure || n->literal()) return n;
  Value v;
  try {
    // Row 0 and null slots are enough because a pure node reads neither.
    v = n->eval(Ctx{no_rows(), 0});
  } catch (const std::exception&) {
    // When evaluation throws, the node stays as it was, so parsing succeeds and the failure is met
    // only if the node is evaluated later.
    return n;
  }
  ValueType t = n->type;
  auto lit = std::make_unique<LiteralNode>(std::move(v));
  // The literal takes its type from the value. When that is Any, the type worked out at parse time
  // is kept, so a comparison still counts as Boolean for the checks above it.
  if (lit->type == ValueType::Any) lit->type = t;
  return lit;
}

const char* op_text(Op op) {
  switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Neg: return "-";
    case Op::Not: return "not";
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    case Op::And: return "and";
    case Op::Or: return "or";
  }
  return "?";
}

// Keeps references to the tokens and the context, so both must outlive it. The token list must not
// be empty, since the cursor relies on a last token.
class Parser {
 public:
  Parser(const std::vector<Token>& tokens, const RowContext& rows) : t_(tokens), rows_(rows) {}

  NodePtr parse_all() {
    NodePtr n = or_expr();
    if (!n) return nullptr;
    // An operand followed by something no level accepts, as in "1 2", ends the climb early;
    // without this check the rest would be silently ignored.
    if (peek().kind != Tok::End) return fail("texto sobrante después de la expresión", peek().pos);
    return n;
  }

  std::string error;
  bool uses_aggregates = false;
  // The index is the slot number and each column appears once.
  std::vector<int> slot_columns;  // column of each slot

 private:
  // Beyond the end it repeats the last token, so looking ahead needs no bounds check.
  const Token& peek(size_t k = 0) const {
    size_t i = i_ + k;
    return i < t_.size() ? t_[i] : t_.back();
  }
  // Stays on the last token instead of passing it. The reference points into the token list and
  // remains valid after later calls.
  const Token& take() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
  // Only names qualify, so a quoted 'and' is never taken for the operator.
  bool is_word(const Token& t, std::string_view w) const { return t.kind == Tok::Name && lower(t.text) == w; }
  bool at_word(std::string_view w, size_t k = 0) const { return is_word(peek(k), w); }

  // Keeps the first message, since callers that fail in turn would hide the cause. Positions count
  // from 0 inside and from 1 in the message. The null result lets callers return it directly.
  NodePtr fail(const std::string& why, size_t pos) {
    if (error.empty()) error = why + " (posición " + std::to_string(pos + 1) + ")";
    return nullptr;
  }
  NodePtr type_error(Op op, size_t pos) {
    return fail(std::string("tipos incompatibles en '") + op_text(op) + "'", pos);
  }
  bool expect(Tok kind, const char* what) {
    if (peek().kind == kind) {
      take();
      return true;
    }
    fail(std::string("se esperaba ") + what, peek().pos);
    return false;
  }

  NodePtr binary(Op op, NodePtr l, NodePtr r, size_t pos) {
    ValueType a = l->type, b = r->type;
    ValueType result = ValueType::Any;
    switch (op) {
      case Op::Add:
        if (a == ValueType::String && b == ValueType::String) {
          result = ValueType::String;
        } else if ((is_num(a) || a == ValueType::Any) && (is_num(b) || b == ValueType::Any)) {
          // Two operands of type Any also arrive here and give Any.
          result = num_result(a, b);
        } else if (a != ValueType::Any && b != ValueType::Any) {
          // Reached only when both types are known and do not add up, such as String and Long.
          // String with Any passes with result Any and is settled at evaluation.
          return type_error(op, pos);
        }
        break;
      case Op::Sub:
      case Op::Mul:
      case Op::Div:
        if (!fits(Want::Number, a) || !fits(Want::Number, b)) return type_error(op, pos);
        // Two Longs divide into a Decimal, so 7 / 2 is not typed as a Long.
        result = op == Op::Div ? (a == ValueType::Any || b == ValueType::Any ? ValueType::Any : ValueType::Decimal)
                               : num_result(a, b);
        break;
      case Op::And:
      case Op::Or:
        if ((a != ValueType::Any && a != ValueType::Boolean) || (b != ValueType::Any && b != ValueType::Boolean))
          return type_error(op, pos);
        result = ValueType::Boolean;
        break;
      default:  // comparisons
        if (!comparable(a, b)) return type_error(op, pos);
        result = ValueType::Boolean;
        break;
    }
    auto n = std::make_unique<BinaryNode>(op, std::move(l), std::move(r));
    n->type = result;
    return fold(std::move(n));
  }

  // The loop makes the operator left associative: "a or b or c" becomes (a or b) or c. A null left
  // side skips the loop and is returned as the failure.
  NodePtr or_expr() {
    NodePtr l = and_expr();
    while (l && at_word("or")) {
      size_t pos = take().pos;
      NodePtr r = and_expr();
      if (!r) return nullptr;
      l = binary(Op::Or, std::move(l), std::move(r), pos);
    }
    return l;
  }

  NodePtr and_expr() {
    NodePtr l = not_expr();
    while (l && at_word("and")) {
      size_t pos = take().pos;
      NodePtr r = not_expr();
      if (!r) return nullptr;
      l = binary(Op::And, std::move(l), std::move(r), pos);
    }
    return l;
  }

  // Sits above the comparisons, so "not a = b" negates the whole comparison. It calls itself to
  // accept repeated "not".
  NodePtr not_expr() {
    if (at_word("not")) {
      size_t pos = take().pos;
      NodePtr a = not_expr();
      if (!a) return nullptr;
      if (a->type != ValueType::Any && a->type != ValueType::Boolean) return type_error(Op::Not, pos);
      auto n = std::make_unique<UnaryNode>(Op::Not, std::move(a));
      n->type = ValueType::Boolean;
      return fold(std::move(n));
    }
    return cmp_expr();
  }

  // Takes at most one comparison. In "a = b = c" the second "=" stays unread and the caller
  // reports it.
  NodePtr cmp_expr() {
    NodePtr l = add_expr();
    if (!l) return nullptr;
    Op op;
    switch (peek().kind) {
      case Tok::Eq: op = Op::Eq; break;
      case Tok::Ne: op = Op::Ne; break;
      case Tok::Lt: op = Op::Lt; break;
      case Tok::Le: op = Op::Le; break;
      case Tok::Gt: op = Op::Gt; break;
      case Tok::Ge: op = Op::Ge; break;
      default:
        // "not" after an operand belongs here only if "in" follows, hence the look one token
        // further before anything is taken.
        if (at_word("in") || (at_word("not") && at_word("in", 1))) return in_list(std::move(l));
        return l;
    }
    size_t pos = take().pos;
    NodePtr r = add_expr();
    if (!r) return nullptr;
    return binary(op, std::move(l), std::move(r), pos);
  }

  NodePtr in_list(NodePtr subject) {
    auto n = std::make_unique<InNode>();
    n->type = ValueType::Boolean;
    if (at_word("not")) {
      take();
      n->negated = true;
    }
    size_t pos = take().pos;  // "in"
    if (!expect(Tok::LParen, "'(' después de 'in'")) return nullptr;
    bool pure = subject->pure;
    do {
      // Runs at least once, so an empty list "in ()" fails on the ")". Items are full expressions,
      // not just literals.
      NodePtr item = or_expr();
      if (!item) return nullptr;
      if (!comparable(subject->type, item->type)) return fail("tipos incompatibles en 'in'", pos);
      pure = pure && item->pure;
      n->list.push_back(std::move(item));
    } while (peek().kind == Tok::Comma && (take(), true));
    if (!expect(Tok::RParen, "')'")) return nullptr;
    n->subject = std::move(subject);
    // InNode starts out pure, so this must be set before folding; otherwise a list or subject with
    // a column would be evaluated without a row.
    n->pure = pure;
    return fold(std::move(n));
  }

  // Left associativity matters for the value: "10 - 4 - 3" is built as (10 - 4) - 3 and gives 3.
  NodePtr add_expr() {
    NodePtr l = mul_expr();
    while (l && (peek().kind == Tok::Plus || peek().kind == Tok::Minus)) {
      const Token& t = take();
      Op op = t.kind == Tok::Plus ? Op::Add : Op::Sub;
      NodePtr r = mul_expr();
      if (!r) return nullptr;
      l = binary(op, std::move(l), std::move(r), t.pos);
    }
    return l;
  }

  NodePtr mul_expr() {
    NodePtr l = unary();
    while (l && (peek().kind == Tok::Star || peek().kind == Tok::Slash)) {
      const Token& t = take();
      Op op = t.kind == Tok::Star ? Op::Mul : Op::Div;
      NodePtr r = unary();
      if (!r) return nullptr;
      l = binary(op, std::move(l), std::move(r), t.pos);
    }
    return l;
  }

  // A sign binds tighter than "*" and "/", and may repeat: in "2 - -3" the first minus is the
  // subtraction and the second is read here.
  NodePtr unary() {
    if (peek().kind == Tok::Minus || peek().kind == Tok::Plus) {
      const Token& t = take();
      bool neg = t.kind == Tok::Minus;
      NodePtr a = unary();
      if (!a) return nullptr;
      if (!fits(Want::Number, a->type)) return type_error(Op::Neg, t.pos);
      // A plus adds no node, but its operand has still had to pass the number check.
      if (!neg) return a;
      auto n = std::make_unique<UnaryNode>(Op::Neg, std::move(a));
      n->type = n->arg->type;
      return fold(std::move(n));
    }
    return primary();
  }

  NodePtr number(const Token& t) {
    const std::string& s = t.text;
    bool has_point = s.find('.') != std::string::npos;
    bool has_exp = s.find_first_of("eE") != std::string::npos;
    // An exponent makes the literal a Double even without a point: 1e3 is the Double 1000.
    if (has_exp) return std::make_unique<LiteralNode>(Value(std::strtod(s.c_str(), nullptr)));
    if (!has_point) {
      int64_t v = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      // 42 becomes a Long. A whole number too big for 64 bits, such as 9223372036854775808, fails
      // here and goes on to Decimal.
      if (ec == std::errc() && p == s.data() + s.size()) return std::make_unique<LiteralNode>(Value(v));
    }
    std::optional<Decimal> d;
    try {
      d = Decimal::parse(s);
    } catch (const std::exception&) {
    }
    // Covers both a parse that threw and one that left no value.
    if (!d) return fail("número fuera de rango '" + s + "'", t.pos);
    return std::make_unique<LiteralNode>(Value(*d));
  }

  NodePtr primary() {
    const Token& t = peek();
    switch (t.kind) {
      case Tok::Number:
        take();
        return number(t);
      case Tok::String:
        take();
        return std::make_unique<LiteralNode>(Value(t.text));
      case Tok::LParen: {
        take();
        NodePtr n = or_expr();
        if (!n) return nullptr;
        if (!expect(Tok::RParen, "')'")) return nullptr;
        // Parentheses leave no node; the grouping lives in the shape of the tree.
        return n;
      }
      case Tok::Name:
        break;
      case Tok::End:
        return fail("falta una expresión", t.pos);
      default:
        return fail("se esperaba una expresión", t.pos);
    }
    std::string name = lower(t.text);
    if (name == "and" || name == "or" || name == "not" || name == "in")
      return fail("se esperaba una expresión antes de '" + t.text + "'", t.pos);
    take();
    // The "(" decides first, so a name followed by one is a call even if a column has that name.
    if (peek().kind == Tok::LParen) return call(t, name);
    // Tested before the columns, so a column named true or false cannot be reached by name.
    if (name == "true" || name == "false") return std::make_unique<LiteralNode>(Value(name == "true"));
    // The lookup gets the name as written, not lowercased; matching case is up to the context.
    int col = rows_.column_index(t.text);
    if (col < 0) return fail("nombre desconocido '" + t.text + "'", t.pos);
    // Reuses the slot of a column already seen: columns 7, 3, 7 get slots 0, 1, 0, which lets
    // their nodes share one read per row.
    int slot = 0;
    while (slot < static_cast<int>(slot_columns.size()) && slot_columns[static_cast<size_t>(slot)] != col) ++slot;
    if (slot == static_cast<int>(slot_columns.size())) slot_columns.push_back(col);
    return std::make_unique<ColumnNode>(col, slot, rows_.column_type(col));
  }

  // Arguments after the "(" of a call, up to and including the ")". An aggregate takes
  // one argument and an optional "for all" (or "for page", "for group 1"): every range
  // reads all the rows.
  bool arguments(std::vector<NodePtr>& args, bool aggregate) {
    take();  // "("
    if (peek().kind == Tok::RParen) {
      take();
      return true;
    }
    while (true) {
      // After a comma another argument is required, so "f(a,)" fails here.
      NodePtr a = or_expr();
      if (!a) return false;
      args.push_back(std::move(a));
      if (aggregate && at_word("for")) {
        // Skips every name and number after "for", so "sum(x for group 1)" gives the same node as
        // "sum(x)".
        take();
        while (peek().kind == Tok::Name || peek().kind == Tok::Number) take();
      }
      if (peek().kind == Tok::Comma) {
        take();
        continue;
      }
      return expect(Tok::RParen, "')' o ','");
    }
  }

  NodePtr arity_error(const Token& t) {
    return fail("número de argumentos incorrecto en '" + t.text + "'", t.pos);
  }
  NodePtr arg_error(const Token& t) { return fail("argumento de tipo incorrecto en '" + t.text + "'", t.pos); }

  NodePtr call(const Token& t, const std::string& name) {
    bool aggregate = name == "sum" || name == "count" || name == "avg" || name == "max" || name == "min";
    std::vector<NodePtr> args;
    // The depth is raised only while the arguments are read. Once it is lowered, a value above 0
    // means this call itself lies within another aggregate.
    if (aggregate) ++agg_depth_;
    bool ok = arguments(args, aggregate);
    if (aggregate) --agg_depth_;
    if (!ok) return nullptr;
    const size_t n = args.size();

    // With any other number of arguments these names go on to the function table below, so max(a,
    // b) is looked up there as an ordinary function.
    if (aggregate && n == 1) {
      if (agg_depth_ > 0) return fail("un agregado no puede contener otro '" + t.text + "'", t.pos);
      Agg kind = name == "sum" ? Agg::Sum
                 : name == "count" ? Agg::Count
                 : name == "avg" ? Agg::Avg
                 : name == "max" ? Agg::Max
                                 : Agg::Min;
      ValueType at = args[0]->type;
      if ((kind == Agg::Sum || kind == Agg::Avg) && !fits(Want::Number, at)) return arg_error(t);
      auto node = std::make_unique<AggregateNode>(kind, std::move(args[0]));
      // The average of Longs is typed Decimal; Sum, Max and Min keep the type of their argument.
      switch (kind) {
        case Agg::Count: node->type = ValueType::Long; break;
        case Agg::Avg:
          node->type = at == ValueType::Double ? ValueType::Double
                       : at == ValueType::Any  ? ValueType::Any
                                               : ValueType::Decimal;
          break;
        default: node->type = at; break;
      }
      uses_aggregates = true;
      return node;
    }
    if (name == "if") {
      if (n != 3) return arity_error(t);
      if (args[0]->type != ValueType::Any && args[0]->type != ValueType::Boolean) return arg_error(t);
      auto node = std::make_unique<IfNode>();
      ValueType a = args[1]->type, b = args[2]->type;
      // Branches of different numeric types widen, so 1 and 2.5 give Decimal. Other mixes, such as
      // a text and a number, give Any.
      node->type = a == b ? a : (is_num(a) && is_num(b)) ? num_result(a, b) : ValueType::Any;
      node->pure = args[0]->pure && args[1]->pure && args[2]->pure;
      node->cond = std::move(args[0]);
      node->then_ = std::move(args[1]);
      node->else_ = std::move(args[2]);
      return fold(std::move(node));
    }
    if (name == "isnull") {
      if (n != 1) return arity_error(t);
      return fold(std::make_unique<IsNullNode>(std::move(args[0])));
    }
    if (name == "upper" || name == "lower") {
      if (n != 1) return arity_error(t);
      if (!fits(Want::Text, args[0]->type)) return arg_error(t);
      bool up = name == "upper";
      return fold(std::make_unique<TextMapNode>(up ? &append_upper : &append_lower, up ? &upper_latin1 : &lower_latin1,
                                                std::move(args[0])));
    }
    if (name == "match") {
      if (n != 2) return arity_error(t);
      if (!fits(Want::Text, args[0]->type) || !fits(Want::Text, args[1]->type)) return arg_error(t);
      auto node = std::make_unique<MatchNode>();
      node->type = ValueType::Boolean;
      // An argument that folded to a literal counts too, so a pattern joined from constant texts
      // is compiled once here instead of per row.
      if (const Value* p = args[1]->literal()) {
        if (p->is_null() || p->type() != ValueType::String) {
          node->fixed_state = MatchNode::Fixed::Null;
        } else {
          node->fixed = Pattern::compile(p->as_string());
          // A pattern that does not compile is no parse error; the state records it for
          // evaluation.
          node->fixed_state = node->fixed ? MatchNode::Fixed::Valid : MatchNode::Fixed::Invalid;
        }
      }
      node->pure = args[0]->pure && args[1]->pure;
      // Must be read before the argument is moved. The pieces point at its column nodes, which
      // stay at the same address when ownership passes to node->subject.
      node->subject_pieces = text_pieces(*args[0]);
      node->subject = std::move(args[0]);
      node->pattern = std::move(args[1]);
      return fold(std::move(node));
    }
    static const struct {
      const char* name;
      RowFn fn;
    } kRowFns[] = {{"getrow", RowFn::GetRow},
                   {"currentrow", RowFn::CurrentRow},
                   {"rowcount", RowFn::RowCount},
                   {"isrownew", RowFn::IsRowNew},
                   {"isrowmodified", RowFn::IsRowModified}};
    // These depend on the current row or context, so they are returned without folding.
    for (const auto& r : kRowFns) {
      if (name == r.name) {
        if (n != 0) return arity_error(t);
        return std::make_unique<RowFnNode>(r.fn);
      }
    }
    const FunctionSpec* spec = find_function(name);
    if (!spec) return fail("función desconocida '" + t.text + "'", t.pos);
    // Settles the count before the loop below indexes the wanted types by argument position.
    if (n < static_cast<size_t>(spec->min_args) || n > static_cast<size_t>(spec->max_args)) return arity_error(t);
    auto node = std::make_unique<CallNode>();
    node->fn = spec->fn;
    node->type = spec->result_from_arg ? args[0]->type : spec->result;
    // The function receives only argument values, so the call is constant when all its arguments
    // are, and also when it has none.
    bool pure = true;
    for (size_t i = 0; i < n; ++i) {
      if (!fits(spec->want[i], args[i]->type)) return arg_error(t);
      pure = pure && args[i]->pure;
    }
    node->pure = pure;
    node->args = std::move(args);
    return fold(std::move(node));
  }

  const std::vector<Token>& t_;
  const RowContext& rows_;
  size_t i_ = 0;
  // Number of aggregate argument lists being read at this point.
  int agg_depth_ = 0;
};

}  // namespace

// Failures come back in the result's error with a null root, including standard exceptions thrown
// on the way.
ParseResult parse(std::string_view text, const RowContext& rows) {
  ParseResult out;
  try {
    std::vector<Token> tokens;
    if (!tokenize(text, tokens, out.error)) return out;
    // A single token is just the end mark, so there is nothing to parse.
    if (tokens.size() == 1) {
      out.error = "expresión vacía";
      return out;
    }
    Parser p(tokens, rows);
    NodePtr root = p.parse_all();
    if (!root) {
      out.error = p.error.empty() ? "expresión no válida" : p.error;
      return out;
    }
    out.root = std::move(root);
    out.uses_aggregates = p.uses_aggregates;
    // Evaluation needs this many entries in Ctx::slots.
    out.slots = static_cast<int>(p.slot_columns.size());
  } catch (const std::exception& e) {
    // Drops any root already stored, so a result with this error never carries a tree.
    out.root.reset();
    out.error = std::string("expresión no válida: ") + e.what();
  }
  return out;
}

}  // namespace tq5::expr
