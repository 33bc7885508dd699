#include "host/tq5/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/services.h"
#include "host/tq5/structures.h"

namespace tq5::cmd {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

[[noreturn]] void fail(int line, const std::string& what) { throw ScriptError(line, what); }

// Checks that the command has between `min` and `max` arguments.
void arity(const Command& c, size_t min, size_t max, std::string_view usage) {
  if (c.args.size() < min || c.args.size() > max)
    fail(c.line, "wrong arguments: " + std::string(usage));
}

int64_t number_arg(const Command& c, size_t i, std::string_view what, int64_t min) {
  std::optional<int64_t> n = parse_int(c.args[i].text);
  if (!n || *n < min) fail(c.line, std::string(what) + " must be a whole number, not \"" + c.args[i].text + "\"");
  return *n;
}

KeySpec key_arg(const Command& c, const Arg& a) {
  std::optional<KeySpec> k = parse_key(a.text);
  if (!k) fail(c.line, "unknown key \"" + a.text + "\"");
  return *k;
}

void parse_when(Command& c) {
  if (c.args.size() < 2) fail(c.line, "wrong arguments: when CLASS ACTION...");
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string word = c.args[i].quoted ? "" : c.args[i].text;
    auto operand = [&](std::string_view action) -> const Arg& {
      if (i + 1 >= c.args.size()) fail(c.line, "when: " + std::string(action) + " needs an argument");
      return c.args[++i];
    };
    WhenAction a{WhenAction::Kind::Accept, "", 0, {}};
    if (word == "pick") {
      a.kind = WhenAction::Kind::Pick;
      operand("pick");
      a.row = number_arg(c, i, "pick's row", 1);
    } else if (word == "type") {
      a.kind = WhenAction::Kind::Type;
      a.text = operand("type").text;
    } else if (word == "key") {
      a.kind = WhenAction::Kind::Key;
      a.text = operand("key").text;
      a.key = key_arg(c, c.args[i]);
    } else if (word == "accept") {
      a.kind = WhenAction::Kind::Accept;
    } else if (word == "cancel") {
      a.kind = WhenAction::Kind::Cancel;
    } else if (word == "close") {
      a.kind = WhenAction::Kind::Close;
    } else if (word == "return") {
      a.kind = WhenAction::Kind::Return;
      a.text = operand("return").text;
    } else if (word == "return-null") {
      a.kind = WhenAction::Kind::ReturnNull;
    } else {
      fail(c.line, "when: unknown action \"" + c.args[i].text + "\"");
    }
    c.actions.push_back(std::move(a));
  }
}

// open CLASS struct TYPE FIELD VALUE...: the fields are checked by building the
// structure once, so that a wrong field stops the script before anything runs.
void parse_struct(Command& c) {
  constexpr std::string_view usage = "open CLASS struct TYPE [FIELD VALUE]...";
  if (c.args.size() < 3 || c.args.size() % 2 == 0) fail(c.line, "wrong arguments: " + std::string(usage));
  c.struct_type = c.args[2].text;
  for (size_t i = 3; i + 1 < c.args.size(); i += 2) c.struct_fields.emplace_back(c.args[i].text, c.args[i + 1].text);
  try {
    build_structure(c.struct_type, c.struct_fields);
  } catch (const StructError& e) {
    fail(c.line, std::string("open: ") + e.what());
  }
}

// Moves the second word of show/expect into `what`.
void take_what(Command& c, std::initializer_list<std::string_view> known) {
  if (c.args.empty() || c.args[0].quoted ||
      std::find(known.begin(), known.end(), c.args[0].text) == known.end()) {
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : "|") + std::string(k);
    fail(c.line, c.verb + " needs one of " + list);
  }
  c.what = c.args[0].text;
  c.args.erase(c.args.begin());
}

void check(Command& c) {
  const std::string& v = c.verb;
  if (v == "user") {
    arity(c, 1, 1, "user ID");
  } else if (v == "company") {
    arity(c, 1, 1, "company ID");
  } else if (v == "date") {
    arity(c, 1, 2, "date dd/mm/yyyy [hh:mm:ss]");
    c.when = parse_date(c.args[0].text, c.args.size() > 1 ? c.args[1].text : "");
    if (!c.when) fail(c.line, "not a date: \"" + c.args[0].text + (c.args.size() > 1 ? " " + c.args[1].text : "") + "\"");
  } else if (v == "seed") {
    arity(c, 1, 1, "seed N");
    number_arg(c, 0, "the seed", 0);
  } else if (v == "answer") {
    arity(c, 1, 2, "answer [TITLE] BUTTON");
    number_arg(c, c.args.size() - 1, "the button", 1);
  } else if (v == "when") {
    parse_when(c);
  } else if (v == "open") {
    if (c.args.size() >= 2 && !c.args[1].quoted && c.args[1].text == "struct") {
      parse_struct(c);
    } else {
      arity(c, 1, 2, "open CLASS [TEXT]");
    }
  } else if (v == "focus") {
    if (c.args.size() != 1 && c.args.size() != 3) fail(c.line, "wrong arguments: focus CONTROL [ROW COLUMN]");
    if (c.args.size() == 3) number_arg(c, 1, "the row", 1);
  } else if (v == "type") {
    arity(c, 1, 1, "type TEXT");
  } else if (v == "key") {
    arity(c, 1, 1, "key [Shift+][Ctrl+]KEYNAME");
    c.key = key_arg(c, c.args[0]);
  } else if (v == "click" || v == "doubleclick") {
    if (c.args.size() != 1 && c.args.size() != 3) fail(c.line, "wrong arguments: " + v + " CONTROL [ROW OBJECT]");
    if (c.args.size() == 3) number_arg(c, 1, "the row", 0);
  } else if (v == "toolbar") {
    arity(c, 1, 1, "toolbar N");
    number_arg(c, 0, "the button", 1);
  } else if (v == "keep") {
    arity(c, 4, 4, "keep NAME CONTROL ROW COLUMN");
    number_arg(c, 2, "the row", 1);
  } else if (v == "event") {
    arity(c, 1, 1, "event NAME");
  } else if (v == "close") {
    arity(c, 0, 0, "close");
  } else if (v == "show") {
    take_what(c, {"rows", "windows", "messages", "value", "text"});
    if (c.what == "rows" || c.what == "text") arity(c, 1, 1, "show " + c.what + " CONTROL");
    if (c.what == "windows" || c.what == "messages") arity(c, 0, 0, "show " + c.what);
    if (c.what == "value") {
      arity(c, 3, 3, "show value CONTROL ROW COLUMN");
      number_arg(c, 1, "the row", 1);
    }
  } else if (v == "expect") {
    take_what(c, {"message", "value", "rows", "result", "window", "text", "title"});
    if (c.what == "title") arity(c, 1, 1, "expect title TEXT");
    if (c.what == "message") arity(c, 1, 2, "expect message [TITLE] TEXT");
    if (c.what == "value") {
      arity(c, 4, 4, "expect value CONTROL ROW COLUMN TEXT");
      number_arg(c, 1, "the row", 1);
    }
    if (c.what == "rows") {
      arity(c, 2, 2, "expect rows CONTROL N");
      number_arg(c, 1, "the number of rows", 0);
    }
    if (c.what == "result") arity(c, 1, 1, "expect result TEXT");
    if (c.what == "text") arity(c, 2, 2, "expect text CONTROL TEXT");
    if (c.what == "window") {
      arity(c, 2, 2, "expect window CLASS open|closed");
      if (c.args[1].text != "open" && c.args[1].text != "closed")
        fail(c.line, "expect window: \"open\" or \"closed\", not \"" + c.args[1].text + "\"");
    }
  } else {
    fail(c.line, "unknown command \"" + v + "\"");
  }
}

}  // namespace

std::vector<Arg> tokenize(std::string_view line, int line_number) {
  std::vector<Arg> out;
  size_t i = 0;
  while (i < line.size()) {
    if (is_blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Arg a;
    if (line[i] == '"') {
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
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    std::string mod = lower(name.substr(0, plus));
    if (mod == "shift")
      k.flags |= keyflags::Shift;
    else if (mod == "ctrl")
      k.flags |= keyflags::Control;
    else
      return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  static const std::pair<std::string_view, int> named[] = {
      {"enter", vk::Enter},   {"tab", vk::Tab},           {"esc", vk::Escape},        {"up", vk::UpArrow},
      {"down", vk::DownArrow}, {"pageup", vk::PageUp},    {"pagedown", vk::PageDown},
  };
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
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  auto [p, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<DateTimeValue> parse_date(std::string_view date, std::string_view time) {
  // Fixed-width pieces separated by `sep`: "dd/mm/yyyy" or "hh:mm:ss".
  auto pieces = [](std::string_view s, char sep, std::initializer_list<size_t> widths) -> std::optional<std::vector<int>> {
    std::vector<int> out;
    size_t pos = 0;
    for (size_t w : widths) {
      if (!out.empty()) {
        if (pos >= s.size() || s[pos] != sep) return std::nullopt;
        ++pos;
      }
      std::string_view part = s.substr(pos, w);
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
  if (!d || !DateValue::is_valid((*d)[2], (*d)[1], (*d)[0])) return std::nullopt;
  DateTimeValue out{DateValue{(*d)[2], (*d)[1], (*d)[0]}, TimeValue{}};
  if (!time.empty()) {
    auto t = pieces(time, ':', {2, 2, 2});
    if (!t || !TimeValue::is_valid((*t)[0], (*t)[1], (*t)[2])) return std::nullopt;
    out.time = TimeValue{(*t)[0], (*t)[1], (*t)[2], 0};
  }
  return out;
}

std::optional<Command> parse_line(std::string_view line, int line_number) {
  std::vector<Arg> args = tokenize(line, line_number);
  if (args.empty()) return std::nullopt;
  Command c;
  c.line = line_number;
  if (args[0].quoted) fail(line_number, "a command must start with its name");
  c.verb = args[0].text;
  c.args.assign(args.begin() + 1, args.end());
  check(c);
  return c;
}

std::vector<Command> parse_script(std::string_view text) {
  std::vector<Command> out;
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    if (auto c = parse_line(text.substr(pos, end - pos), line)) out.push_back(std::move(*c));
    pos = end + 1;
  }
  return out;
}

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
