/*
 * Turns the text into tokens in one left-to-right pass, with the first byte of each token deciding
 * how the rest is read. Blanks separate tokens and yield none. Each branch moves the index past
 * what it took before the token is pushed, and any failure leaves at once through one helper that
 * writes the error. A final End token lets a reader stop without checking the size.
 */
#include "runtime/expr/tokenizer.h"

namespace tq5::expr {

namespace {

bool is_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_name_char(unsigned char c) {
  // These three may continue a name but not start one: "a#1" is one name, "#1" an error.
  return is_name_start(c) || is_digit(c) || c == '$' || c == '#' || c == '%';
}
bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool tokenize(std::string_view text, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0, n = text.size();
  // Offsets count bytes from 0 and the message counts from 1, so an error at the first byte reads
  // "posición 1". The false it returns is passed straight on by the callers.
  auto fail = [&](const std::string& why, size_t at) {
    error = why + " (posición " + std::to_string(at + 1) + ")";
    return false;
  };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_blank(c)) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    if (c == '\'' || c == '"') {
      t.kind = Tok::String;
      char quote = static_cast<char>(c);
      ++i;
      bool closed = false;
      while (i < n) {
        char ch = text[i];
        if (ch == quote) {
          closed = true;
          ++i;
          break;
        }
        if (ch == '~') {
          // A "~" as the last byte has nothing to escape. Leaving the loop with closed still false
          // reports the literal as unclosed.
          if (i + 1 >= n) break;
          char e = text[i + 1];
          i += 2;
          switch (e) {
            case 't': t.text += '\t'; break;
            case 'r': t.text += '\r'; break;
            case 'n': t.text += '\n'; break;
            default: t.text += e; break;
          }
          continue;
        }
        t.text += ch;
        ++i;
      }
      if (!closed) return fail("texto sin cerrar", t.pos);
    } else if (is_digit(c) || (c == '.' && i + 1 < n && is_digit(static_cast<unsigned char>(text[i + 1])))) {
      // Digits are optional on one side of the point: ".5" and "5." are both numbers, while a lone
      // "." falls through to the unexpected character error.
      t.kind = Tok::Number;
      size_t s = i;
      while (i < n && is_digit(static_cast<unsigned char>(text[i]))) ++i;
      if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(static_cast<unsigned char>(text[i]))) ++i;
      }
      if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only when a digit follows. In "1e+" the index stays on the "e",
        // which the name check below then rejects.
        size_t e = i + 1;
        if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < n && is_digit(static_cast<unsigned char>(text[e]))) {
          i = e;
          while (i < n && is_digit(static_cast<unsigned char>(text[i]))) ++i;
        }
      }
      // Without this, "12abc" would split into a number and a name.
      if (i < n && is_name_char(static_cast<unsigned char>(text[i]))) return fail("número mal escrito", s);
      t.text.assign(text.substr(s, i - s));
    } else if (is_name_start(c)) {
      t.kind = Tok::Name;
      size_t s = i;
      while (i < n && is_name_char(static_cast<unsigned char>(text[i]))) ++i;
      t.text.assign(text.substr(s, i - s));
    } else {
      ++i;
      switch (c) {
        case '(': t.kind = Tok::LParen; break;
        case ')': t.kind = Tok::RParen; break;
        case ',': t.kind = Tok::Comma; break;
        case '+': t.kind = Tok::Plus; break;
        case '-': t.kind = Tok::Minus; break;
        case '*': t.kind = Tok::Star; break;
        case '/': t.kind = Tok::Slash; break;
        case '=':
          t.kind = Tok::Eq;
          // "==" gives the same token as "=".
          if (i < n && text[i] == '=') ++i;
          break;
        case '!':
          if (i < n && text[i] == '=') {
            ++i;
            t.kind = Tok::Ne;
            break;
          }
          return fail("carácter inesperado '!'", t.pos);
        case '<':
          t.kind = Tok::Lt;
          if (i < n && text[i] == '>') {
            t.kind = Tok::Ne;
            ++i;
          } else if (i < n && text[i] == '=') {
            t.kind = Tok::Le;
            ++i;
          }
          break;
        case '>':
          t.kind = Tok::Gt;
          if (i < n && text[i] == '=') {
            t.kind = Tok::Ge;
            ++i;
          }
          break;
        default: {
          // Report the whole character, not one byte of it.
          size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
          // Near the end of the text substr cuts the length short, so a truncated character cannot
          // read past it.
          return fail("carácter inesperado '" + std::string(text.substr(t.pos, len)) + "'", t.pos);
        }
      }
    }
    out.push_back(std::move(t));
  }
  Token end;
  end.pos = n;
  out.push_back(std::move(end));
  return true;
}

}  // namespace tq5::expr
