/*
 * Turns property strings into lower-cased object and property pairs, with values when they are
 * assigned. parse_modify scans left to right, one assignment per pass, and reports a failure
 * through its error text rather than an exception. parse_describe uses the same path splitting but
 * has no error case. Stored values that may carry an expression are divided separately, by
 * split_conditional. None of these functions keeps state between calls.
 */
#include "runtime/datawindow/properties.h"

#include "runtime/datawindow/definition.h"

namespace tq5::dw {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool path_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '#' || c == '$';
}

// Positions count from 0 in the code and from 1 in the message; the line is always given as 1,
// even when the text has line breaks.
std::string column_error(size_t pos, const std::string& what) {
  return "Line 1 Column " + std::to_string(pos + 1) + ": " + what;
}

// Does the text at `pos` start "path =" (another assignment)?
bool starts_assignment(std::string_view s, size_t pos) {
  size_t i = pos;
  while (i < s.size() && path_char(s[i])) ++i;
  if (i == pos) return false;
  while (i < s.size() && blank(s[i])) ++i;
  return i < s.size() && s[i] == '=';
}

// Only the first dot divides, so "A.Font.Height" gives object "a" and property "font.height".
void split_path(std::string_view path, std::string& object, std::string& property) {
  std::string p = lower(path);
  auto dot = p.find('.');
  object = p.substr(0, dot);
  property = dot == std::string::npos ? "" : p.substr(dot + 1);
}

}  // namespace

ModifyParse parse_modify(std::string_view s) {
  ModifyParse out;
  size_t i = 0;
  while (true) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i >= s.size()) break;
    size_t start = i;
    while (i < s.size() && path_char(s[i])) ++i;
    if (i == start) {
      out.error = column_error(i, "incorrect syntax");
      return out;
    }
    Assignment a;
    split_path(s.substr(start, i - start), a.object, a.property);
    while (i < s.size() && blank(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') {
      out.error = column_error(i, "'=' expected");
      return out;
    }
    ++i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
      char q = s[i++];
      bool closed = false;
      while (i < s.size()) {
        char c = s[i++];
        // An escaped quote is consumed here, before the test for the closing quote, so it cannot
        // end the string.
        if (c == '~' && i < s.size()) {
          char e = s[i++];
          a.value += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else if (c == q) {
          closed = true;
          break;
        } else {
          a.value += c;
        }
      }
      if (!closed) {
        out.error = column_error(s.size(), "unterminated string");
        return out;
      }
      out.assignments.push_back(std::move(a));
      size_t j = i;
      while (j < s.size() && blank(s[j])) ++j;
      // No blank is needed between a closing quote and the next path: a.x='1'b.y=2 gives two
      // assignments.
      if (j < s.size() && !starts_assignment(s, j)) break;  // trailing text after the quote is ignored
      i = j;
    } else {
      size_t vstart = i;
      while (i < s.size() && !blank(s[i])) ++i;
      a.value = std::string(s.substr(vstart, i - vstart));
      // Reached when the text ends, or a line break follows, right after the "=" and its blanks.
      if (a.value.empty()) {
        out.error = column_error(i, "value expected");
        return out;
      }
      // Only the unquoted word sets the flag; 'empty' in quotes is an ordinary value.
      if (lower(a.value) == "empty") a.empty_keyword = true;
      out.assignments.push_back(std::move(a));
      size_t j = i;
      while (j < s.size() && blank(s[j])) ++j;
      // A bare value cannot contain blanks. In "a.x=1 foo" the word foo starts no assignment, so
      // the error names column 7 and the assignment already read is dropped.
      if (j < s.size() && !starts_assignment(s, j)) {
        out.error = column_error(j, "incorrect syntax");
        out.assignments.clear();
        return out;
      }
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parse_describe(std::string_view s) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && blank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !blank(s[i])) ++i;
    if (i > start) {
      std::pair<std::string, std::string> p;
      split_path(s.substr(start, i - start), p.first, p.second);
      out.push_back(std::move(p));
    }
  }
  return out;
}

Conditional split_conditional(std::string_view v) {
  auto trim = [](std::string_view t) {
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return std::string(t);
  };
  Conditional c;
  // Only the first tab divides; later ones stay in the expression. A tab with nothing after it
  // still sets the expression, to an empty string.
  auto tab = v.find('\t');
  if (tab == std::string_view::npos) {
    c.default_value = trim(v);
    return c;
  }
  c.default_value = trim(v.substr(0, tab));
  c.expression = trim(v.substr(tab + 1));
  return c;
}

// The comparison is exact, so the name must already be lower-case, as split_path leaves it.
bool conditional_property(std::string_view p) {
  static const char* names[] = {"protect", "visible", "color", "background.color", "background.mode",
                                "brush.color", "brush.hatch", "pen.color", "x", "y", "width", "height",
                                "pointer", "border"};
  for (const char* n : names)
    if (p == n) return true;
  return p.substr(0, 5) == "font.";
}

}  // namespace tq5::dw
