// The compiled form of an expression: a small tree of nodes with column indexes and
// constant patterns resolved at compile time. Evaluation reads items through the
// RowContext and does no name lookup or parsing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/value.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/pattern.h"

namespace tq5::expr {

// One column's item, read at most once per evaluation of a row.
struct Slot {
  const Value* p = nullptr;   // null until read
  std::optional<Value> copy;  // holds the item when the context cannot share it
};

struct Ctx {
  const RowContext& rows;
  int64_t row;
  Slot* slots = nullptr;  // one per column slot of the program; null inside aggregates
};

class Node {
 public:
  virtual ~Node() = default;
  virtual Value eval(const Ctx& c) const = 0;
  // Appends the node's text to `out`. False when the value is null or not a text (the
  // caller then treats the whole text as null and ignores what was appended).
  virtual bool append_text(const Ctx& c, std::string& out) const;
  // The value of a literal, without copying it; null for any other node.
  virtual const Value* literal() const { return nullptr; }
  // The value without copying it when it already lives somewhere for the whole
  // evaluation (a literal, an item); null otherwise (then use eval).
  virtual const Value* ref(const Ctx&) const { return nullptr; }

  ValueType type = ValueType::Any;
  bool pure = true;  // reads no row, column or context: can be folded to a literal
};

using NodePtr = std::unique_ptr<Node>;

class LiteralNode final : public Node {
 public:
  explicit LiteralNode(Value v) : value(std::move(v)) { type = value.type(); }
  Value eval(const Ctx&) const override { return value; }
  bool append_text(const Ctx& c, std::string& out) const override;
  const Value* literal() const override { return &value; }
  const Value* ref(const Ctx&) const override { return &value; }
  Value value;
};

class ColumnNode final : public Node {
 public:
  ColumnNode(int col, int slot_index, ValueType t) : column(col), slot(slot_index) {
    type = t;
    pure = false;
  }
  Value eval(const Ctx& c) const override;
  bool append_text(const Ctx& c, std::string& out) const override;
  const Value* ref(const Ctx& c) const override;
  int column;
  int slot;  // index in Ctx::slots, shared by every node of the same column
};

enum class Op { Add, Sub, Mul, Div, Neg, Not, Eq, Ne, Lt, Le, Gt, Ge, And, Or };

class UnaryNode final : public Node {
 public:
  UnaryNode(Op o, NodePtr a) : op(o), arg(std::move(a)) { pure = arg->pure; }
  Value eval(const Ctx& c) const override;
  Op op;
  NodePtr arg;
};

class BinaryNode final : public Node {
 public:
  BinaryNode(Op o, NodePtr l, NodePtr r) : op(o), left(std::move(l)), right(std::move(r)) {
    pure = left->pure && right->pure;
  }
  Value eval(const Ctx& c) const override;
  bool append_text(const Ctx& c, std::string& out) const override;
  Op op;
  NodePtr left, right;
};

class InNode final : public Node {
 public:
  Value eval(const Ctx& c) const override;
  NodePtr subject;
  std::vector<NodePtr> list;
  bool negated = false;
};

class IfNode final : public Node {
 public:
  Value eval(const Ctx& c) const override;
  bool append_text(const Ctx& c, std::string& out) const override;
  NodePtr cond, then_, else_;
};

class IsNullNode final : public Node {
 public:
  explicit IsNullNode(NodePtr a) : arg(std::move(a)) {
    type = ValueType::Boolean;
    pure = arg->pure;
  }
  Value eval(const Ctx& c) const override {
    const Value* p = arg->ref(c);
    return Value(p ? p->is_null() : arg->eval(c).is_null());
  }
  NodePtr arg;
};

class ColumnNode;

// One part of a text joined with "+", in the shapes a search filter is made of: a text
// literal, a text column, Upper/Lower of one, and IF(IsNull(col), 'literal', any of
// those over col). A joined text read through pieces gives exactly what the tree's
// append_text gives, without a call per node.
struct TextPiece {
  const ColumnNode* column = nullptr;  // null: the piece is `text` alone
  void (*map)(std::string_view, std::string& out) = nullptr;  // appends the mapped item; null: as it is
  bool (*same_length)(std::string_view, char* out) = nullptr;  // map's table part (see TextMapNode)
  bool null_gives_text = false;  // a null item gives `text` (else the whole join is null)
  std::string text;
};

// The pieces of `n` when it is a join of those shapes (a single one included), read
// from its nodes, which must outlive them; nullopt otherwise.
std::optional<std::vector<TextPiece>> text_pieces(const Node& n);

// Appends the joined text of `pieces` to `out`, each column's item being
// item_of(column node), a reference that stays valid while the join is made. False
// when it is null (or a piece is not a text), like Node::append_text.
template <class ItemOf>
bool join_pieces(const std::vector<TextPiece>& pieces, ItemOf&& item_of, std::string& out) {
  for (const TextPiece& piece : pieces) {
    std::string_view part = piece.text;
    if (piece.column) {
      const Value& item = item_of(*piece.column);
      if (item.is_null()) {
        if (!piece.null_gives_text) return false;
      } else if (item.type() != ValueType::String) {
        return false;
      } else if (piece.map) {
        // The table writes the mapping straight into the room made for it; a text it
        // cannot map takes the general mapping.
        const std::string& s = item.as_string();
        const size_t at = out.size();
        out.resize(at + s.size());
        if (!piece.same_length || !piece.same_length(s, out.data() + at)) {
          out.resize(at);
          piece.map(s, out);
        }
        continue;
      } else {
        part = item.as_string();
      }
    }
    out += part;
  }
  return true;
}

// join_pieces over the items of the row of `c`. Needs c.slots (where every item read
// stays for the evaluation).
bool append_pieces(const std::vector<TextPiece>& pieces, const Ctx& c, std::string& out);

class MatchNode final : public Node {
 public:
  Value eval(const Ctx& c) const override;
  NodePtr subject, pattern;
  // The subject as pieces, when it has that shape: then eval reads it through them
  // (outside aggregates; inside them it walks the tree).
  std::optional<std::vector<TextPiece>> subject_pieces;
  // A constant pattern, compiled once: `fixed` holds it when valid; `fixed_state`
  // tells a constant null (always null) or an invalid one (never matches).
  enum class Fixed { No, Valid, Null, Invalid } fixed_state = Fixed::No;
  std::optional<Pattern> fixed;
};

// Upper, Lower and the like: a text-to-text mapping that can append in place.
class TextMapNode final : public Node {
 public:
  using Fn = void (*)(std::string_view, std::string& out);  // appends the mapped text
  // Writes the mapping of a text that keeps its length, false when it may not (then
  // Fn maps it); see upper_latin1. May be null: then Fn maps every text.
  using SameLengthFn = bool (*)(std::string_view, char* out);
  TextMapNode(Fn f, SameLengthFn same, NodePtr a) : fn(f), same_length(same), arg(std::move(a)) {
    type = ValueType::String;
    pure = arg->pure;
  }
  Value eval(const Ctx& c) const override;
  bool append_text(const Ctx& c, std::string& out) const override;
  Fn fn;
  SameLengthFn same_length;
  NodePtr arg;
};

// Any other function of plain values.
class CallNode final : public Node {
 public:
  static constexpr size_t kMaxArgs = 4;
  using Fn = Value (*)(const Value* args, size_t n);
  Value eval(const Ctx& c) const override;
  Fn fn = nullptr;
  std::vector<NodePtr> args;
};

enum class RowFn { GetRow, CurrentRow, RowCount, IsRowNew, IsRowModified };

class RowFnNode final : public Node {
 public:
  explicit RowFnNode(RowFn f) : fn(f) {
    pure = false;
    type = (f == RowFn::IsRowNew || f == RowFn::IsRowModified) ? ValueType::Boolean : ValueType::Long;
  }
  Value eval(const Ctx& c) const override;
  RowFn fn;
};

enum class Agg { Sum, Count, Max, Min, Avg };

// An aggregate over every row 1..row_count() of the context, recomputed per call.
class AggregateNode final : public Node {
 public:
  AggregateNode(Agg k, NodePtr a) : kind(k), arg(std::move(a)) { pure = false; }
  Value eval(const Ctx& c) const override;
  Agg kind;
  NodePtr arg;
};

// Reusable text buffers for one evaluation, taken and given back in stack order so
// that nested uses (and a RowContext that evaluates another Program) never share one.
struct ScratchPool;

class Scratch {
 public:
  Scratch();  // str() starts empty
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string& str() { return *s_; }

 private:
  ScratchPool* pool_;  // this thread's, looked up once
  std::string* s_;
};

}  // namespace tq5::expr
