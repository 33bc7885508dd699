/*
 * Computes a compiled expression tree for one row. Nodes offer up to three ways to their result:
 * eval returns a value, ref lends a pointer to a stored one to spare a copy, and append_text adds
 * text to a buffer so that a join builds no intermediate strings. The column slots in Ctx are
 * shared by the whole tree and belong to a single row. Operators and functions that throw on their
 * data give a null, which then spreads by three-valued logic. Match conditions have a shorter way,
 * over a flat list of text pieces.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "runtime/expr/nodes.h"

namespace tq5::expr {

namespace {

Value null_bool() { return Value::null(ValueType::Boolean); }

// -1 for a non-null false, 1 for a non-null true, 0 for null or not a boolean.
int truth(const Value& v) {
  if (v.is_null() || v.type() != ValueType::Boolean) return 0;
  return v.as_bool() ? 1 : -1;
}

}  // namespace

// A stack of reusable strings: the first depth entries are in use, the others wait with their
// capacity kept.
struct ScratchPool {
  std::vector<std::unique_ptr<std::string>> buffers;  // each stays put as the pool grows
  size_t depth = 0;
};

namespace {

// The pool of the calling thread. The pointer needs no construction, so reaching it
// costs no check of a guard; the pool itself is made on the first call of a thread.
ScratchPool& this_thread_pool() {
  constinit thread_local ScratchPool* pool = nullptr;
  if (!pool) {
    thread_local ScratchPool owned;  // freed when the thread ends
    pool = &owned;
  }
  return *pool;
}

}  // namespace

// Nested uses get different strings: while MatchNode::eval holds entry 0, an Upper inside its
// subject may take entry 1. An entry is added only when all are in use.
Scratch::Scratch() : pool_(&this_thread_pool()) {
  if (pool_->depth == pool_->buffers.size()) pool_->buffers.push_back(std::make_unique<std::string>());
  s_ = pool_->buffers[pool_->depth++].get();
  s_->clear();
}

// Gives back the top entry without freeing it. This is right only if Scratch objects end in the
// reverse order of their making, as local variables do.
Scratch::~Scratch() { --pool_->depth; }

bool Node::append_text(const Ctx& c, std::string& out) const {
  Value v = eval(c);
  if (v.is_null() || v.type() != ValueType::String) return false;
  out += v.as_string();
  return true;
}

bool LiteralNode::append_text(const Ctx&, std::string& out) const {
  if (value.is_null() || value.type() != ValueType::String) return false;
  out += value.as_string();
  return true;
}

// With slots the result is never null: the first read of a column fills its slot, from the stored
// item or else from a copy kept in the slot, and later reads in the same evaluation reuse it.
// Without slots it is null when the context lends no item, and the caller must fetch a value.
const Value* ColumnNode::ref(const Ctx& c) const {
  if (!c.slots) return c.rows.item_ptr(c.row, column);
  Slot& s = c.slots[slot];
  if (!s.p) {
    s.p = c.rows.item_ptr(c.row, column);
    if (!s.p) s.p = &s.copy.emplace(c.rows.item(c.row, column));
  }
  return s.p;
}

Value ColumnNode::eval(const Ctx& c) const {
  const Value* p = ref(c);
  return p ? *p : c.rows.item(c.row, column);
}

bool ColumnNode::append_text(const Ctx& c, std::string& out) const {
  // Declared out here because p may point to it until the text has been appended.
  Value v;
  const Value* p = ref(c);
  if (!p) {
    v = c.rows.item(c.row, column);
    p = &v;
  }
  if (p->is_null() || p->type() != ValueType::String) return false;
  out += p->as_string();
  return true;
}

Value UnaryNode::eval(const Ctx& c) const {
  Value v = arg->eval(c);
  if (op == Op::Not) {
    int t = truth(v);
    // "not false" has t = -1 and gives true; a null or a value that is not a boolean has t = 0 and
    // gives null.
    return t == 0 ? null_bool() : Value(t < 0);
  }
  try {
    return -v;
  } catch (const std::exception&) {
    return Value::null(type);
  }
}

Value BinaryNode::eval(const Ctx& c) const {
  switch (op) {
    case Op::And: {
      int l = truth(left->eval(c));
      // A false left side settles the result without evaluating the right. A null one does not,
      // since "null and false" is false while "null and true" is null.
      if (l < 0) return Value(false);
      int r = truth(right->eval(c));
      if (r < 0) return Value(false);
      return l > 0 && r > 0 ? Value(true) : null_bool();
    }
    case Op::Or: {
      int l = truth(left->eval(c));
      // Mirror of And: true settles it at once, and after a null left side only a true right side
      // gives more than null.
      if (l > 0) return Value(true);
      int r = truth(right->eval(c));
      if (r > 0) return Value(true);
      return l < 0 && r < 0 ? Value(false) : null_bool();
    }
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: {
      // These hold operands that have to be computed; stored ones are compared in place through
      // the pointers. They must outlive the compare below.
      Value lv, rv;
      const Value* lp = left->ref(c);
      const Value* rp = right->ref(c);
      if (!lp) {
        lv = left->eval(c);
        lp = &lv;
      }
      if (!rp) {
        rv = right->eval(c);
        rp = &rv;
      }
      std::optional<int> r;
      try {
        r = compare(*lp, *rp);
      } catch (const std::exception&) {
        return null_bool();
      }
      if (!r) return null_bool();
      switch (op) {
        case Op::Eq: return Value(*r == 0);
        case Op::Ne: return Value(*r != 0);
        case Op::Lt: return Value(*r < 0);
        case Op::Le: return Value(*r <= 0);
        case Op::Gt: return Value(*r > 0);
        default: return Value(*r >= 0);
      }
    }
    default:
      break;
  }
  Value l = left->eval(c);
  Value r = right->eval(c);
  // An operator that throws, as on a division by zero, falls through to the null of the node's
  // static type below.
  try {
    switch (op) {
      case Op::Add: return l + r;
      case Op::Sub: return l - r;
      case Op::Mul: return l * r;
      case Op::Div: return l / r;
      default: break;
    }
  } catch (const std::exception&) {
  }
  return Value::null(type);
}

// Appends both sides of a text join straight to out, so a + b + c grows one buffer. When the right
// side fails, the left side's text is already in out: after a false, the caller must discard what
// was added.
bool BinaryNode::append_text(const Ctx& c, std::string& out) const {
  if (op != Op::Add || type != ValueType::String) return Node::append_text(c, out);
  return left->append_text(c, out) && right->append_text(c, out);
}

Value InNode::eval(const Ctx& c) const {
  Value own;
  const Value* vp = subject->ref(c);
  if (!vp) {
    own = subject->eval(c);
    vp = &own;
  }
  const Value& v = *vp;
  if (v.is_null()) return null_bool();
  bool saw_null = false;
  for (const auto& item : list) {
    Value iv;
    const Value* p = item->ref(c);
    if (!p) {
      iv = item->eval(c);
      p = &iv;
    }
    std::optional<int> r;
    try {
      r = compare(v, *p);
    } catch (const std::exception&) {
      // Values that do not compare are not equal.
      continue;
    }
    if (!r) {
      // Only remembered, because a later item may still match: 5 in (null, 5) is true, while 3 in
      // (null, 5) and 3 not in (null, 5) are both null.
      saw_null = true;
    } else if (*r == 0) {
      return Value(!negated);
    }
  }
  if (saw_null) return null_bool();
  return Value(negated);
}

// Only the chosen branch is evaluated, and a null condition chooses else.
Value IfNode::eval(const Ctx& c) const {
  return is_true(cond->eval(c)) ? then_->eval(c) : else_->eval(c);
}

bool IfNode::append_text(const Ctx& c, std::string& out) const {
  return is_true(cond->eval(c)) ? then_->append_text(c, out) : else_->append_text(c, out);
}

namespace {

// A text column, Upper/Lower of one, or IF(IsNull(col), 'literal', either over col).
std::optional<TextPiece> column_piece(const Node& n) {
  TextPiece piece;
  const Node* inner = &n;
  if (auto* f = dynamic_cast<const IfNode*>(&n)) {
    auto* test = dynamic_cast<const IsNullNode*>(f->cond.get());
    const Value* lit = f->then_->literal();
    if (!test || !lit || lit->is_null() || lit->type() != ValueType::String) return std::nullopt;
    std::optional<TextPiece> rest = column_piece(*f->else_);
    auto* tested = dynamic_cast<const ColumnNode*>(test->arg.get());
    // A piece tests the column it reads, so the column under IsNull must be that same one:
    // IF(IsNull(a), 'x', b) does not fit. An else branch that is itself such an IF is refused too,
    // as a piece has room for one substitute text.
    if (!rest || rest->null_gives_text || !tested || tested->column != rest->column->column) return std::nullopt;
    rest->null_gives_text = true;
    rest->text = lit->as_string();
    return rest;
  }
  if (auto* m = dynamic_cast<const TextMapNode*>(&n)) {
    piece.map = m->fn;
    piece.same_length = m->same_length;
    inner = m->arg.get();
  }
  auto* col = dynamic_cast<const ColumnNode*>(inner);
  if (!col || col->type != ValueType::String) return std::nullopt;
  piece.column = col;
  return piece;
}

// Flattens a join from left to right: a + '|' + Upper(b) becomes three pieces, of which the
// literal has no column. On false, out may hold some pieces already; text_pieces then drops them
// all.
bool collect_pieces(const Node& n, std::vector<TextPiece>& out) {
  if (auto* b = dynamic_cast<const BinaryNode*>(&n)) {
    // The same condition as BinaryNode::append_text for joining in place.
    if (b->op != Op::Add || b->type != ValueType::String) return false;
    return collect_pieces(*b->left, out) && collect_pieces(*b->right, out);
  }
  if (const Value* lit = n.literal()) {
    if (lit->is_null() || lit->type() != ValueType::String) return false;
    TextPiece piece;
    piece.text = lit->as_string();
    out.push_back(std::move(piece));
    return true;
  }
  std::optional<TextPiece> piece = column_piece(n);
  if (!piece) return false;
  out.push_back(std::move(*piece));
  return true;
}

}  // namespace

std::optional<std::vector<TextPiece>> text_pieces(const Node& n) {
  std::vector<TextPiece> out;
  if (!collect_pieces(n, out)) return std::nullopt;
  return out;
}

// Requires c.slots, since ColumnNode::ref may give null without them.
bool append_pieces(const std::vector<TextPiece>& pieces, const Ctx& c, std::string& out) {
  auto item = [&c](const ColumnNode& column) -> const Value& {
    return *column.ref(c);  // never null with slots
  };
  return join_pieces(pieces, item, out);
}

Value MatchNode::eval(const Ctx& c) const {
  // A null constant pattern makes the result null whatever the subject. An invalid one is judged
  // only after the join below, because a null subject still has to give null and not false.
  if (fixed_state == Fixed::Null) return null_bool();
  Scratch text;
  bool joined = subject_pieces && c.slots ? append_pieces(*subject_pieces, c, text.str())
                                          : subject->append_text(c, text.str());
  if (!joined) return null_bool();
  switch (fixed_state) {
    case Fixed::Valid: return Value(fixed->search(text.str()));
    case Fixed::Invalid: return Value(false);
    default: break;
  }
  // The pattern is not constant here, so it is worked out for each row; Match recompiles it only
  // when its text changes.
  Value p = pattern->eval(c);
  if (p.is_null() || p.type() != ValueType::String) return null_bool();
  return Value(Match(text.str(), p.as_string()).value_or(false));
}

// The match must have its subject_pieces, and passes() also needs a valid fixed pattern;
// CompiledProgram checks both before making one. With literals alone last_column_ stays -1.
TextSearch::TextSearch(const MatchNode& match) : match_(&match) {
  for (const TextPiece& piece : *match.subject_pieces)
    if (piece.column) last_column_ = std::max(last_column_, piece.column->column);
}

bool TextSearch::passes(const Value* items, std::string& buffer) const {
  buffer.clear();
  auto item = [items](const ColumnNode& column) -> const Value& { return items[column.column]; };
  try {
    // A join that meets a null fails, and a null condition counts as false, so the pattern is not
    // tried.
    return join_pieces(*match_->subject_pieces, item, buffer) && match_->fixed->search(buffer);
  } catch (const std::exception&) {
    return false;  // as evaluate's null
  }
}

Value TextMapNode::eval(const Ctx& c) const {
  Scratch text;
  if (!arg->append_text(c, text.str())) return Value::null(ValueType::String);
  std::string out;
  out.reserve(text.str().size());
  fn(text.str(), out);
  return Value(std::move(out));
}

bool TextMapNode::append_text(const Ctx& c, std::string& out) const {
  // fn has to append and not overwrite: within a join, out already holds the text to the left.
  if (const Value* p = arg->ref(c)) {
    if (p->is_null() || p->type() != ValueType::String) return false;
    fn(p->as_string(), out);
    return true;
  }
  // The argument is gathered apart from out, so that fn maps only this part and not the text
  // already joined.
  Scratch text;
  if (!arg->append_text(c, text.str())) return false;
  fn(text.str(), out);
  return true;
}

Value CallNode::eval(const Ctx& c) const {
  // The array has a fixed size, so a node must not carry more than kMaxArgs arguments. All of them
  // are evaluated before the call, which is why IF has a node of its own.
  Value vals[kMaxArgs];
  size_t n = args.size();
  for (size_t i = 0; i < n; ++i) vals[i] = args[i]->eval(c);
  try {
    return fn(vals, n);
  } catch (const std::exception&) {
    return Value::null(type);
  }
}

Value RowFnNode::eval(const Ctx& c) const {
  switch (fn) {
    case RowFn::GetRow: return Value(static_cast<int64_t>(c.row));
    case RowFn::CurrentRow: return Value(static_cast<int64_t>(c.rows.current_row()));
    case RowFn::RowCount: return Value(static_cast<int64_t>(c.rows.row_count()));
    case RowFn::IsRowNew:
    case RowFn::IsRowModified: {
      // A row outside the buffer, such as 0, is neither new nor modified, and the context is not
      // asked about it.
      if (c.row < 1 || c.row > c.rows.row_count()) return Value(false);
      return Value(fn == RowFn::IsRowNew ? c.rows.is_row_new(c.row) : c.rows.is_row_modified(c.row));
    }
  }
  return Value::null(type);
}

Value AggregateNode::eval(const Ctx& c) const {
  const int64_t n = c.rows.row_count();
  Value acc = Value::null(type);
  int64_t count = 0;
  try {
    for (int64_t r = 1; r <= n; ++r) {
      // No slots are passed: those of c hold the items of the row under evaluation, and sharing
      // them would give that row's values for every r.
      Value v = arg->eval(Ctx{c.rows, r, nullptr});
      if (v.is_null()) continue;
      ++count;
      switch (kind) {
        case Agg::Count:
          break;
        case Agg::Sum:
        case Agg::Avg:
          // The first value is taken as it is, because acc starts as null and adding to a null
          // gives null. For 2, null, 3 acc goes 2, then 5, and count ends at 2, so avg divides 5
          // by 2.
          acc = count == 1 ? std::move(v) : acc + v;
          break;
        case Agg::Max:
        case Agg::Min: {
          if (count == 1) {
            acc = std::move(v);
            break;
          }
          std::optional<int> cmp = compare(v, acc);
          // A value that does not compare with acc leaves acc as it was.
          if (cmp && (kind == Agg::Max ? *cmp > 0 : *cmp < 0)) acc = std::move(v);
          break;
        }
      }
    }
    switch (kind) {
      case Agg::Count: return Value(count);
      case Agg::Sum:
        if (count > 0) return acc;
        // Nothing to add up gives zero, so a difference of two sums is never null.
        switch (type) {
          case ValueType::Decimal: return Value(Decimal(0));
          case ValueType::Double: return Value(0.0);
          default: return Value(int64_t{0});
        }
      case Agg::Avg:
        if (count == 0) return Value::null(type);
        return acc / Value(count);
      default:
        return acc;
    }
  } catch (const std::exception&) {
    return Value::null(type);
  }
}

}  // namespace tq5::expr
