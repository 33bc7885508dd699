/*
 * Turns the text of a script into checked commands without running any of them. parse_script cuts
 * the text into lines, parse_line splits each one with tokenize, takes off the prefixes and looks
 * the name up in the table of commands, whose entry then checks the arguments. A bad line throws
 * ScriptError with its number, so one mistake keeps the whole script from being returned. The
 * value parsers (keys, numbers, seconds, dates) return nullopt instead and leave the wording of
 * the error to their caller. No state is kept between lines.
 */
#include "host/tq5/script.h"

#include <cctype>
#include <charconv>

#include "common/services.h"

namespace tq5::cmd {
namespace {

// The carriage return counts as a blank, so lines ending in CR LF parse like the others.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

[[noreturn]] void fail(int line, const std::string& what) { throw ScriptError(line, what); }

// Where the line stops being UTF-8 text (a NUL byte, a malformed or overlong
// sequence, a surrogate, a code point beyond U+10FFFF); npos when it is text.
size_t not_text_at(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0) return i;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // n counts the bytes that follow the lead byte, and cp gathers the code point: "ñ" is C3 B1,
    // so n is 1, cp starts at 3 and ends as 0xF1. The lead bytes C0 and C1 are refused outright,
    // as they could only begin overlong forms.
    size_t n;
    uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      n = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3, cp = b & 0x07;
    } else {
      return i;
    }
    for (size_t k = 1; k <= n; ++k) {
      // A sequence cut off by the end of the line is reported at its first byte, like every other
      // malformed one.
      if (i + k >= s.size()) return i;
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Catches what the lead byte alone cannot show. E0 80 80, for instance, has a valid shape but
    // decodes to 0, below the 0x800 where three-byte forms begin.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<Arg> tokenize(std::string_view line, int line_number) {
  // The whole line is checked first, comments included. The column is counted in bytes from 1, so
  // an accented letter before the fault moves it by two.
  if (size_t bad = not_text_at(line); bad != std::string_view::npos)
    fail(line_number, line[bad] == '\0' ? "a NUL byte in the line (column " + std::to_string(bad + 1) + ")"
                                        : "the line is not UTF-8 text (column " + std::to_string(bad + 1) + ")");
  std::vector<Arg> out;
  size_t i = 0;
  while (i < line.size()) {
    if (is_blank(line[i])) {
      ++i;
      continue;
    }
    // Reached only at the start of an argument: in `a#b` the # is part of the word, while `a #b`
    // leaves just `a`.
    if (line[i] == '#') break;
    Arg a;
    if (line[i] == '"') {
      // Kept even when the text turns out empty, so "" is still an argument and differs from none
      // at all.
      a.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          a.text += c;
          continue;
        }
        // A backslash at the very end has nothing to escape; leaving the loop with `closed` false
        // reports it as an unterminated text.
        if (i >= line.size()) break;
        char e = line[i++];
        if (e == '"' || e == '\\')
          a.text += e;
        else if (e == 'n')
          a.text += '\n';
        else
          fail(line_number, std::string("unknown escape \\") + e);
      }
      if (!closed) fail(line_number, "unterminated text");
      if (i < line.size() && !is_blank(line[i]) && line[i] != '#')
        fail(line_number, "a blank must follow a quoted text");
    } else {
      while (i < line.size() && !is_blank(line[i])) {
        if (line[i] == '"') fail(line_number, "a quote inside a word");
        a.text += line[i++];
      }
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::optional<KeySpec> parse_key(std::string_view name) {
  KeySpec k;
  for (;;) {
    size_t plus = name.find('+');
    // A plus sign at the very end is no separator, so the rest goes to the lookup below as it
    // stands and "Shift+" is found to be no key.
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    std::string mod = lower(name.substr(0, plus));
    if (mod == "shift")
      k.flags |= keyflags::Shift;
    else if (mod == "ctrl")
      k.flags |= keyflags::Control;
    else if (mod == "alt")
      k.alt = true;
    else
      return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  static const std::pair<std::string_view, int> named[] = {
      {"enter", vk::Enter},       {"tab", vk::Tab},
      {"esc", vk::Escape},        {"up", vk::UpArrow},
      {"down", vk::DownArrow},    {"left", vk::LeftArrow},
      {"right", vk::RightArrow},  {"pageup", vk::PageUp},
      {"pagedown", vk::PageDown}, {"home", vk::Home},
      {"end", vk::End},           {"insert", vk::Insert},
      {"delete", vk::Delete},     {"backspace", vk::Backspace},
      {"space", vk::Space},       {"add", vk::Add},
      {"subtract", vk::Subtract}, {"multiply", vk::Multiply},
      {"divide", vk::Divide},     {"decimal", vk::Decimal},
      {"shift", vk::Shift},       {"ctrl", vk::Control},
      {"alt", vk::Alt},
  };
  // The last piece is the key itself, even when it is a modifier's name: "Shift" alone gives the
  // shift key with no flag, and "Ctrl+Shift" the shift key with the Control flag.
  std::string n = lower(name);
  for (const auto& [text, code] : named) {
    if (n == text) {
      k.code = code;
      return k;
    }
  }
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
    k.code = vk::A + (n[0] - 'a');
    return k;
  }
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
    k.code = vk::Digit0 + (n[0] - '0');
    return k;
  }
  if (n.size() == 7 && n.starts_with("numpad") && n[6] >= '0' && n[6] <= '9') {
    k.code = vk::Numpad0 + (n[6] - '0');
    return k;
  }
  // The letter F was already returned above, so a number must follow. parse_int would take a sign,
  // hence the test of n[1], without which "F+5" would pass as F5.
  if (n.size() >= 2 && n[0] == 'f') {
    std::optional<int64_t> f = parse_int(n.substr(1));
    if (f && *f >= 1 && *f <= 12 && n[1] != '+' && n[1] != '-') {
      k.code = vk::F1 + static_cast<int>(*f) - 1;
      return k;
    }
  }
  return std::nullopt;
}

std::optional<int64_t> parse_int(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  int64_t v = 0;
  // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  auto [p, ec] = std::from_chars(first, text.data() + text.size(), v);
  // A number too large for 64 bits ends here: the digits are fine, but from_chars reports it as
  // out of range.
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<int64_t> parse_seconds(std::string_view text) {
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  // Both sides of the point need digits, so "2." and ".5" are refused.
  if (whole.empty() || (point != std::string_view::npos && (fraction.empty() || fraction.size() > 3)))
    return std::nullopt;
  // Refuses signs as well, which parse_int would let through.
  for (char c : std::string(whole) + std::string(fraction))
    if (c < '0' || c > '9') return std::nullopt;
  std::optional<int64_t> s = parse_int(whole);
  // The limit keeps the multiplication by 1000 far from overflow.
  if (!s || *s > 100'000'000) return std::nullopt;
  int64_t ms = *s * 1000;
  std::string f(fraction);
  // Padding on the right turns the decimals into milliseconds: "25" becomes "250", so 0.25 gives
  // 250, and a missing fraction becomes "000".
  f.resize(3, '0');
  return ms + *parse_int(f);
}

std::optional<DateTimeValue> parse_date(std::string_view date, std::string_view time) {
  // Fixed-width pieces separated by `sep`: "dd/mm/yyyy" or "hh:mm:ss".
  auto pieces = [](std::string_view s, char sep,
                   std::initializer_list<size_t> widths) -> std::optional<std::vector<int>> {
    std::vector<int> out;
    size_t pos = 0;
    for (size_t w : widths) {
      if (!out.empty()) {
        if (pos >= s.size() || s[pos] != sep) return std::nullopt;
        ++pos;
      }
      std::string_view part = s.substr(pos, w);
      // substr returns fewer characters near the end of the text, so this refuses "5/3/2030" and
      // the like, where a piece is too short.
      if (part.size() != w) return std::nullopt;
      std::optional<int64_t> n = parse_int(part);
      if (!n || part[0] == '-' || part[0] == '+') return std::nullopt;
      out.push_back(static_cast<int>(*n));
      pos += w;
    }
    if (pos != s.size()) return std::nullopt;
    return out;
  };
  auto d = pieces(date, '/', {2, 2, 4});
  // The pieces come as day, month, year, and DateValue takes them in the reverse order.
  if (!d || !DateValue::is_valid((*d)[2], (*d)[1], (*d)[0])) return std::nullopt;
  DateTimeValue out{DateValue{(*d)[2], (*d)[1], (*d)[0]}, TimeValue{}};
  if (!time.empty()) {
    int ms = 0;
    if (size_t point = time.find('.'); point != std::string_view::npos) {
      std::string_view millis = time.substr(point + 1);
      std::optional<int64_t> n = parse_int(millis);
      if (millis.size() != 3 || !n || millis[0] == '-' || millis[0] == '+') return std::nullopt;
      ms = static_cast<int>(*n);
      // The milliseconds are cut off first, because `pieces` refuses anything left after the
      // seconds.
      time = time.substr(0, point);
    }
    auto t = pieces(time, ':', {2, 2, 2});
    if (!t || !TimeValue::is_valid((*t)[0], (*t)[1], (*t)[2])) return std::nullopt;
    // The last part is in microseconds: ".250" gives 250000.
    out.time = TimeValue{(*t)[0], (*t)[1], (*t)[2], ms * 1000};
  }
  return out;
}

void wrong_arguments(const Command& c) { fail(c.line, "wrong arguments: " + std::string(c.spec->usage)); }

std::optional<Command> parse_line(std::string_view line, int line_number) {
  std::vector<Arg> args = tokenize(line, line_number);
  if (args.empty()) return std::nullopt;
  Command c;
  c.line = line_number;
  size_t i = 0;
  auto word = [&](std::string_view what) -> std::string {
    if (i >= args.size()) fail(line_number, std::string(what));
    if (args[i].quoted) fail(line_number, "a command must start with its name");
    return args[i++].text;
  };
  std::string verb = word("");
  if (verb == "nowait") {
    c.nowait = true;
    verb = word("nowait needs a command");
  }
  // "Shift+click": the modifiers held during a click.
  if (size_t plus = verb.rfind('+'); plus != std::string::npos && plus + 1 < verb.size()) {
    std::string base = verb.substr(plus + 1);
    std::optional<KeySpec> mods = parse_key(verb.substr(0, plus + 1) + "A");
    if (base != "click" && base != "doubleclick" && base != "rclick")
      fail(line_number, "only click, doubleclick and rclick take modifiers: \"" + verb + "\"");
    if (!mods) fail(line_number, "unknown modifier in \"" + verb + "\"");
    c.modifiers = KeySpec{0, mods->flags, mods->alt};
    verb = base;
  }
  c.verb = verb;
  std::string name = verb;
  if (verb == "expect" && i < args.size() && !args[i].quoted && args[i].text == "not") {
    c.negated = true;
    ++i;
  }
  if (verb == "show" || verb == "expect") {
    std::string list;
    for (std::string_view f : command_forms(verb)) list += (list.empty() ? "" : "|") + std::string(f);
    // show and expect have no entry of their own, so the second word must complete one, as in
    // "show rows". A quoted word is never taken as a form.
    if (i >= args.size() || args[i].quoted || !find_command(verb + " " + args[i].text))
      fail(line_number, verb + " needs one of " + list);
    c.what = args[i++].text;
    name += " " + c.what;
  }
  c.spec = find_command(name);
  if (!c.spec) fail(line_number, "unknown command \"" + verb + "\"");
  if (c.nowait && !c.spec->action) fail(line_number, "nowait: " + name + " is not a user action");
  c.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  // The count is checked before the entry's own check runs, which may therefore index the
  // arguments up to min_args. That check takes the command by reference, so it can also fill in
  // the parsed forms.
  if (c.args.size() < c.spec->min_args || c.args.size() > c.spec->max_args) wrong_arguments(c);
  if (c.spec->check) c.spec->check(c);
  return c;
}

std::vector<Command> parse_script(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  std::vector<Command> out;
  int line = 0;
  size_t pos = 0;
  // The comparison includes the end of the text, so a script ending in a newline has one more,
  // empty line, which yields no command. Blank and comment lines are counted too, which keeps the
  // numbers in errors equal to those of the script.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    if (auto c = parse_line(text.substr(pos, end - pos), line)) out.push_back(std::move(*c));
    pos = end + 1;
  }
  return out;
}

// Escapes exactly what tokenize unescapes, so a quoted text reads back as the same argument.
std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace tq5::cmd
