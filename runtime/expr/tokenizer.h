// Tokens of the expression language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq5::expr {

enum class Tok {
  End,
  Number,  // text: the digits as written ("12", "0.5", "1e3")
  String,  // text: the literal with its escapes resolved
  Name,    // text: as written (keywords are names too: and, or, not, in, ...)
  LParen,
  RParen,
  Comma,
  Plus,
  Minus,
  Star,
  Slash,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
};

struct Token {
  Tok kind = Tok::End;
  std::string text;
  size_t pos = 0;  // byte offset in the expression
};

// Splits `text` into tokens, ending with one Tok::End. Text literals take '...' or
// "..."; inside, "~" escapes the next character: ~~ ~' ~" are the character itself,
// ~t ~r ~n are TAB, CR and LF, and any other ~x is x. A "~" right before the closing
// quote escapes it, so the literal does not end. On failure returns false and sets
// `error`.
bool tokenize(std::string_view text, std::vector<Token>& out, std::string& error);

}  // namespace tq5::expr
