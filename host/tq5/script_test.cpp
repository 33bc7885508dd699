// The session script's parser: tokens, keys, dates, and every command's checks.
#include <gtest/gtest.h>

#include "common/services.h"
#include "common/structures/str_opciones.h"
#include "host/tq5/script.h"
#include "host/tq5/structures.h"

namespace tq5::cmd {
namespace {

// Runs the parser on short texts and compares the results, starting with the small readers
// (tokens, keys, dates, seconds), then whole command lines through parse_line, then scripts and
// the structures they build. Most tests loop over a table and print the case's text on failure, so
// a new rule usually needs just one more row. Bad input to tokenize, parse_line and parse_script
// must throw ScriptError, while the key, date and seconds readers return an empty result instead.
// No test opens a window or runs a command, and the tests share no state, so their order does not
// matter.
TEST(ScriptTokens, QuotesEscapesAndComments) {
  struct Case {
    const char* line;
    // Each Arg pairs a token's text with whether it was written in quotes. The flag has to survive
    // tokenizing because commands depend on it: `answer close` is accepted below while `answer
    // "close"` is refused.
    std::vector<Arg> want;
  };
  // Blanks and tabs separate tokens, and a trailing carriage return is dropped, so a file with
  // CRLF line ends reads the same. An empty pair of quotes still yields a token, which lets a
  // script type or expect an empty text. A # starts a comment outside quotes but is plain text
  // inside them.
  const Case cases[] = {
      {"", {}},
      {"   # only a comment", {}},
      {"open  w_x\t\"a b\"", {{"open", false}, {"w_x", false}, {"a b", true}}},
      {R"(type "say \"hi\" \\ now")", {{"type", false}, {R"(say "hi" \ now)", true}}},
      {R"(type "two\nlines")", {{"type", false}, {"two\nlines", true}}},
      {"type \"\"", {{"type", false}, {"", true}}},
      {"type \"# kept\" # dropped", {{"type", false}, {"# kept", true}}},
      {"expect result null", {{"expect", false}, {"result", false}, {"null", false}}},
      {"key Enter\r", {{"key", false}, {"Enter", false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenize(c.line), c.want) << c.line;
}

// The cases are a quote left open, an unknown escape, text touching a closing quote, a quote in
// the middle of a bare word, and a line that ends right after a backslash inside quotes.
TEST(ScriptTokens, MalformedQuotesAreErrors) {
  for (const char* line : {"type \"open", "type \"bad \\q escape\"", "type \"a\"b", "type a\"b\"", "type \"ends\\"})
    EXPECT_THROW(tokenize(line, 3), ScriptError) << line;
}

// A line must be UTF-8 text: a NUL, a stray or truncated sequence, an overlong form or a
// surrogate is an error even inside a comment; accented text passes.
TEST(ScriptTokens, OnlyUtf8TextIsALine) {
  // The emoji sits in the comment: it must pass the UTF-8 check and then be dropped, which leaves
  // two tokens, the command and its text.
  EXPECT_EQ(tokenize("type \"año ñandú €\" # 😀").size(), 2u);
  // The first entry passes its length, 10, because a string built from a plain literal would stop
  // at the NUL. The others are a lone Latin-1 byte, a lead byte with nothing after it, an overlong
  // "/" (C0 AF), the surrogate U+D800 (ED A0 80), a value just past the Unicode limit (F4 90 80 80
  // would be U+110000) and a continuation byte with no lead.
  const std::string bad[] = {
      std::string("type \"a\0b\"", 10), "type \"caf\xE9\"", "type \xC3", "# \xC0\xAF", "type \xED\xA0\x80",
      "type \xF4\x90\x80\x80", "type \x80",
  };
  for (const std::string& line : bad) {
    try {
      tokenize(line, 4);
      // Reached only when tokenize returns normally; without it a line wrongly accepted would pass
      // the test in silence.
      ADD_FAILURE() << "accepted: " << line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 4);
      const std::string what = e.what();
      // A NUL may be reported in its own words, so either wording counts.
      EXPECT_TRUE(what.find("NUL") != std::string::npos || what.find("not UTF-8") != std::string::npos) << what;
    }
  }
}

TEST(ScriptKeys, NamesAndModifiers) {
  struct Case {
    const char* name;
    int code;
    int flags;
    // Alt is reported apart from the flags, which carry only Shift and Control here.
    // `Alt+Shift+F4` therefore gives flags of Shift alone with alt set.
    bool alt = false;
  };
  // Names are matched without regard to case, as `tab` and `ctrl+numpad9` show. Letters and digits
  // are checked as offsets from the first of their run, so `z` is A + 25 and `7` is Digit0 + 7.
  // `Shift` by itself is a key, but before a plus sign it is a modifier.
  const Case cases[] = {
      {"Backspace", vk::Backspace, 0},
      {"Delete", vk::Delete, 0},
      {"Insert", vk::Insert, 0},
      {"Home", vk::Home, 0},
      {"End", vk::End, 0},
      {"Left", vk::LeftArrow, 0},
      {"Right", vk::RightArrow, 0},
      {"Space", vk::Space, 0},
      {"Add", vk::Add, 0},
      {"Ctrl+Subtract", vk::Subtract, keyflags::Control},
      {"Shift+Multiply", vk::Multiply, keyflags::Shift},
      {"Alt+Divide", vk::Divide, 0, true},
      {"Decimal", vk::Decimal, 0},
      {"Numpad0", vk::Numpad0, 0},
      {"ctrl+numpad9", vk::Numpad0 + 9, keyflags::Control},
      {"Alt+Shift+F4", vk::F4, keyflags::Shift, true},
      {"Shift", vk::Shift, 0},
      {"Enter", vk::Enter, 0},
      {"tab", vk::Tab, 0},
      {"Shift+Tab", vk::Tab, keyflags::Shift},
      {"Ctrl+Shift+F5", vk::F5, keyflags::Shift | keyflags::Control},
      {"Esc", vk::Escape, 0},
      {"Up", vk::UpArrow, 0},
      {"PageDown", vk::PageDown, 0},
      {"F1", vk::F1, 0},
      {"F12", vk::F12, 0},
      {"Ctrl+A", vk::A, keyflags::Control},
      {"z", vk::A + 25, 0},
      {"7", vk::Digit0 + 7, 0},
  };
  for (const Case& c : cases) {
    auto k = parse_key(c.name);
    // ASSERT rather than EXPECT, because the next lines dereference the result; a name that fails
    // here also ends the test before the remaining cases.
    ASSERT_TRUE(k) << c.name;
    EXPECT_EQ(k->code, c.code) << c.name;
    EXPECT_EQ(k->flags, c.flags) << c.name;
    EXPECT_EQ(k->alt, c.alt) << c.name;
  }
  // The edges of the accepted names: function keys run from F1 to F12, the numpad takes a single
  // digit, a modifier needs a key after it, and `Return` is not another name for `Enter`.
  for (const char* bad : {"", "F0", "F13", "F+1", "Meta+A", "Shift+", "AB", "Return", "+", "Numpad", "Numpad10"})
    EXPECT_FALSE(parse_key(bad)) << bad;
}

TEST(ScriptDates, DayMonthYearAndTime) {
  auto d = parse_date("29/02/2028", "23:59:58");
  ASSERT_TRUE(d);
  // 2028 is a leap year, so 29 February exists; the same day in 2027 is among the refused dates
  // below.
  EXPECT_EQ(d->date, (DateValue{2028, 2, 29}));
  EXPECT_EQ(d->time, (TimeValue{23, 59, 58, 0}));
  EXPECT_EQ(parse_date("01/12/2030")->time, TimeValue{});
  // The last member of TimeValue counts microseconds, so the fraction .250 becomes 250000. With no
  // time given, as in the line before, the time is that of a default TimeValue.
  EXPECT_EQ(parse_date("01/12/2030", "08:00:01.250")->time, (TimeValue{8, 0, 1, 250000}));
  // Day and month need two digits, the day must exist in its month, and the time needs its seconds
  // and stays below 24:00:00. Signs are refused inside a number, as in `+030` and `.-12`. A
  // fraction of one digit is refused too, although .250 passes.
  for (auto [date, time] : std::vector<std::pair<const char*, const char*>>{
           {"29/02/2027", ""}, {"1/2/2030", ""}, {"31/04/2030", ""}, {"2030-01-01", ""},
           {"01/01/2030", "24:00:00"}, {"01/01/2030", "10:00"}, {"01/01/+030", ""},
           {"01/01/2030", "10:00:00.5"}, {"01/01/2030", "10:00:00."}, {"01/01/2030", "10:00:00.-12"}})
    EXPECT_FALSE(parse_date(date, time)) << date << " " << time;
}

TEST(ScriptSeconds, WholeOrUpToThreeDecimals) {
  EXPECT_EQ(parse_seconds("2"), 2000);
  EXPECT_EQ(parse_seconds("0.25"), 250);
  // The result is in milliseconds, and the zeros after the point count: 005 is 5 ms, not 500.
  // Multiplying the double 1.005 by 1000 and truncating would give 1004, so this case also guards
  // against reading the text through floating point.
  EXPECT_EQ(parse_seconds("1.005"), 1005);
  // A point needs digits on both sides, and a fourth decimal is refused since it would be finer
  // than a millisecond.
  for (const char* bad : {"", "-1", "1.", ".5", "0.0001", "1e3", "x"}) EXPECT_FALSE(parse_seconds(bad)) << bad;
}

TEST(ScriptCommands, GoodLines) {
  struct Case {
    const char* line;
    const char* verb;
    // The second word of `show` and `expect`, which selects what is shown or checked; empty for
    // the other verbs.
    const char* what;
    // The number of arguments left once the verb and the `what` word are taken off.
    size_t args;
  };
  // Prefixes do not count as arguments: `nowait Shift+click dw_1 2 nombre` is a click with three,
  // and `expect not rows dw_1 2` has two. `during` is different, for it keeps its action among its
  // own arguments: `during dw_consultas 2 Shift+click pb_stop` has four, with `Shift+click` still
  // one token. For `open ... struct` the count covers the class, the word struct, the type and
  // each field name and value, which makes nine in the last case.
  const Case cases[] = {
      {"user admin", "user", "", 1},
      {"company EMP-DEMO", "company", "", 1},
      {"date 15/03/2030 10:30:00", "date", "", 2},
      {"seed 42", "seed", "", 1},
      {"answer 2", "answer", "", 1},
      {"answer \"Pregunta\" 1", "answer", "", 2},
      {"open wr_documento_contable \"DOC-1\"", "open", "", 2},
      {"open w_marco", "open", "", 1},
      {"focus dw_1 2 cuenta", "focus", "", 3},
      {"focus sle_buscar", "focus", "", 1},
      {"type \"ana\"", "type", "", 1},
      {"key Shift+Tab", "key", "", 1},
      {"click dw_1 0 t_nombre", "click", "", 3},
      {"doubleclick cb_aceptar", "doubleclick", "", 1},
      {"toolbar 3", "toolbar", "", 1},
      {"event ue_guardar", "event", "", 1},
      {"keep doc idw_encabezado 1 id_documento_contable", "keep", "", 4},
      {"close", "close", "", 0},
      {"show rows dw_1", "show", "rows", 1},
      {"show windows", "show", "windows", 0},
      {"show messages", "show", "messages", 0},
      {"show value dw_1 1 nombre", "show", "value", 3},
      {"show text sle_buscar", "show", "text", 1},
      {"expect message \"Aviso\" \"Listo\"", "expect", "message", 2},
      {"expect message \"Listo\"", "expect", "message", 1},
      {"expect value dw_1 1 nombre null", "expect", "value", 4},
      {"expect rows dw_1 0", "expect", "rows", 2},
      {"expect result \"3\"", "expect", "result", 1},
      {"expect window ws_x closed", "expect", "window", 2},
      {"expect text sle_1 \"\"", "expect", "text", 2},
      {"expect title \"Elija\"", "expect", "title", 1},
      {"open ws_x struct str_opciones", "open", "", 3},
      {"date 15/03/2030 10:30:00.125", "date", "", 2},
      {"setting usuarios_administradores \"admin\"", "setting", "", 2},
      {"clipboard \"copiado\"", "clipboard", "", 1},
      {"choose \"/datos/a.csv\"", "choose", "", 1},
      {"choose cancel", "choose", "", 1},
      {"event dw_1 ue_recalcular", "event", "", 2},
      {"resize 800 600", "resize", "", 2},
      {"tab tab_1 2", "tab", "", 2},
      {"scroll dw_1 40", "scroll", "", 2},
      {"clear", "clear", "", 0},
      {"hold Shift", "hold", "", 1},
      {"release F7", "release", "", 1},
      {"wait 1.5", "wait", "", 1},
      {"click", "click", "", 0},
      {"rclick dw_1 2 nombre", "rclick", "", 3},
      {"Shift+click tab_1.tabpage_1.dw_x 3 codigo", "click", "", 3},
      {"Ctrl+Shift+doubleclick dw_1 1 nombre", "doubleclick", "", 3},
      {"show clipboard", "show", "clipboard", 0},
      {"expect clipboard \"x\"", "expect", "clipboard", 1},
      {"expect message 2 \"Aviso\" \"Listo\"", "expect", "message", 3},
      {"fail commit", "fail", "", 1},
      {"fail d_detalles_de_diario 2 -803", "fail", "", 3},
      {"datastore ds d_cuentas", "datastore", "", 2},
      {"row ds cuenta \"1101\" nivel 2", "row", "", 5},
      {"open ws_x object ds", "open", "", 3},
      {"open ws_x object frame", "open", "", 3},
      {"idle", "idle", "", 0},
      {"nowait key F4", "key", "", 1},
      {"nowait Shift+click dw_1 2 nombre", "click", "", 3},
      {"expect message -1 \"Listo\"", "expect", "message", 2},
      {"expect messages 2", "expect", "messages", 1},
      {"expect no message", "expect", "no", 1},
      {"show property dw_1 2 cuenta.protect", "show", "property", 3},
      {"expect property uo_1 1.picture \"Save.png\"", "expect", "property", 3},
      {"show opened ws_x", "show", "opened", 1},
      {"answer Pregunta close", "answer", "", 2},
      {"answer close", "answer", "", 1},
      {"context gl_color_campo null", "context", "", 2},
      {"host gf_info_conexion -1 \"WI-V3.0\"", "host", "", 3},
      {"fail retrieve d_x 2 -1", "fail", "", 4},
      {"during dw_consultas 2 Shift+click pb_stop", "during", "", 4},
      {"show calls", "show", "calls", 0},
      {"expect call gnv_ventanas.of_abrir_ventana \"w_x\" null", "expect", "call", 3},
      {"expect not rows dw_1 2", "expect", "rows", 2},
      {"expect opened ws_x elegido true", "expect", "opened", 3},
      {"expect result elegido \"true\"", "expect", "result", 2},
      {"expect focus dw_1 cuenta", "expect", "focus", 2},
      {"expect row dw_1 0", "expect", "row", 2},
      {"expect selected dw_1", "expect", "selected", 1},
      {"expect status dw_1 1 cuenta New!", "expect", "status", 4},
      {"show window", "show", "window", 0},
      {"expect window \"Aceptar\"", "expect", "window", 1},
      {"show sql \"SELECT a FROM t WHERE b = ?\" \"x\"", "show", "sql", 2},
      {"open ws_x struct str_opciones titulo \"T\" opciones \"a;b\" fila_inicial 2", "open", "", 9},
  };
  for (const Case& c : cases) {
    auto cmd = parse_line(c.line, 7);
    // Must hold before cmd is dereferenced below. The line number 7 is arbitrary; it only has to
    // come back unchanged in the command.
    ASSERT_TRUE(cmd) << c.line;
    EXPECT_EQ(cmd->line, 7);
    EXPECT_EQ(cmd->verb, c.verb) << c.line;
    EXPECT_EQ(cmd->what, c.what) << c.line;
    EXPECT_EQ(cmd->args.size(), c.args) << c.line;
  }
}

// One `when` line holds a whole chain of actions. Some take the next token as their argument and
// others stand alone, so a wrong split would shift every kind after it.
TEST(ScriptCommands, WhenActionsInOrder) {
  // `stay` comes last because the parser refuses any action after it, as the `stay accept` case
  // further down shows.
  auto c = parse_line(
      "when ws_x type \"ana lu\" key Down pick 3 accept cancel close return \"7\" return-null click cb_1 stay", 1);
  ASSERT_TRUE(c);
  using K = WhenAction::Kind;
  std::vector<K> kinds;
  for (const auto& a : c->actions) kinds.push_back(a.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Type, K::Key, K::Pick, K::Accept, K::Cancel, K::Close, K::Return, K::ReturnNull,
                                   K::Click, K::Stay}));
  // An action's argument lands in the member that fits its kind: text for type, return and click,
  // key for a key name, row for pick. The indexes follow the order of the line, counted from 0, so
  // the click is number 8.
  EXPECT_EQ(c->actions[8].text, "cb_1");
  EXPECT_EQ(c->actions[0].text, "ana lu");
  EXPECT_EQ(c->actions[1].key.code, vk::DownArrow);
  EXPECT_EQ(c->actions[2].row, 3);
  EXPECT_EQ(c->actions[6].text, "7");
}

TEST(ScriptCommands, BadLinesNameTheProblem) {
  struct Case {
    const char* line;
    const char* message;  // a part of the error text
  };
  // A wrong number of arguments is answered with the command's usage line, a wrong value with a
  // message that names the value. Quotes matter here as well: `expect "rows"` is not the word
  // rows, and a quoted "1" is not a message position. The last three cases carry the wording of
  // StructError from structures.cpp but must arrive as ScriptError, so that a bad structure is
  // reported with its line like any other mistake.
  const Case cases[] = {
      {"launch w_x", "unknown command \"launch\""},
      {"keep doc dw_1 x id", "the row"},
      {"keep doc dw_1 1", "keep NAME CONTROL ROW COLUMN"},
      {"\"open\" w_x", "must start with its name"},
      {"user", "user ID"},
      {"user a b", "user ID"},
      {"date 31/02/2030", "not a date"},
      {"date 01/01/2030 25:00:00", "not a date"},
      {"seed x", "the seed must be a whole number"},
      {"answer 0", "the button must be a whole number"},
      {"answer Aviso yes", "the button"},
      {"answer a b c", "answer [TITLE] BUTTON"},
      {"when ws_x", "when CLASS ACTION"},
      {"when ws_x pick", "pick needs an argument"},
      {"when ws_x pick 0", "pick's row"},
      {"when ws_x jump", "unknown action \"jump\""},
      {"when ws_x key Hyper", "unknown key"},
      {"open", "open CLASS [TEXT]"},
      {"focus dw_1 2", "focus CONTROL [ROW COLUMN]"},
      {"focus dw_1 x cuenta", "the row"},
      {"type", "type TEXT"},
      {"key", "key [Shift+]"},
      {"key Meta+A", "unknown key"},
      {"click dw_1 1", "click [CONTROL [ROW OBJECT]]"},
      {"Shift+type \"a\"", "only click, doubleclick and rclick take modifiers"},
      {"Hyper+click dw_1", "unknown modifier"},
      {"nowait", "nowait needs a command"},
      {"nowait user admin", "nowait: user is not a user action"},
      {"nowait show rows dw_1", "nowait: show rows is not a user action"},
      {"wait", "wait SECONDS"},
      {"wait -1", "wait: seconds"},
      {"resize 800", "resize WIDTH HEIGHT"},
      {"resize wide 600", "the width"},
      {"tab tab_1 0", "must be a whole number from 1"},
      {"scroll dw_1", "scroll CONTROL ROW"},
      {"hold Hyper", "unknown key"},
      {"setting a", "setting NAME VALUE"},
      {"choose", "choose PATH|cancel"},
      {"event", "event [CONTROL] NAME"},
      {"event dw_1 a b", "event [CONTROL] NAME"},
      {"when ws_x stay accept", "stay must be the last action"},
      {"when ws_x click", "click needs an argument"},
      {"show clipboard x", "show clipboard"},
      {"expect message 0 \"x\"", "the position is a whole number"},
      {"fail", "fail STATEMENT|DEFINITION|commit|retrieve DEFINITION [N] [SQLCODE]"},
      {"fail commit 0", "the run must be a whole number from 1"},
      {"fail retrieve d_x 0", "the run must be a whole number from 1"},
      {"answer \"close\"", "the button must be a whole number"},
      {"context gl_color_campo", "context NAME VALUE"},
      {"host gf_x", "host FUNCTION RESULT [VALUE]..."},
      {"during dw_1 1", "during CONTROL ROW ACTION..."},
      {"during dw_1 1 nowait close", "during: the action takes no nowait"},
      {"during dw_1 1 during dw_1 2 close", "during: during is not a user action"},
      {"expect not", "expect needs one of"},
      {"expect not fly", "expect needs one of"},
      {"fail commit 1 803", "the SQLCODE is a negative number"},
      {"fail commit 1 -1 x", "fail STATEMENT"},
      {"open ws_x object", "open CLASS object NAME|frame"},
      {"open ws_x object a b", "open CLASS object NAME|frame"},
      {"row ds cuenta", "row NAME COLUMN VALUE"},
      {"row ds cuenta 1 nivel", "row NAME COLUMN VALUE"},
      {"idle now", "idle"},
      {"datastore ds", "datastore NAME DEFINITION"},
      {"expect message \"1\" \"A\" \"x\"", "the position is a whole number"},
      {"expect messages", "expect messages N"},
      {"expect no messages", "expect no message"},
      {"expect status dw_1 1 Changed", "NotModified, DataModified, New or NewModified"},
      {"expect status dw_1 x New", "the row"},
      {"show property dw_1", "show property CONTROL [ROW] PROPERTY"},
      {"show property dw_1 x nombre.protect", "the row"},
      {"expect selected dw_1 1 x", "the row"},
      {"expect sql nombre \"1\"", "the query is a quoted text"},
      {"expect sql \"SELECT 1 FROM rdb$database\"", "expect sql \"SELECT ...\" [VALUE]... TEXT"},
      {"expect window a b c", "expect window CLASS open|closed"},
      {"toolbar", "toolbar N"},
      {"close now", "close"},
      {"show", "show needs one of"},
      {"show columns dw_1", "show needs one of"},
      {"show rows", "show rows CONTROL"},
      {"show windows dw_1", "show windows"},
      {"expect value dw_1 1 nombre", "expect value CONTROL ROW COLUMN TEXT"},
      {"expect rows dw_1 many", "the number of rows"},
      {"expect window ws_x shut", "\"open\" or \"closed\""},
      {"expect \"rows\" dw_1 1", "expect needs one of"},
      {"expect title", "expect title TEXT"},
      {"open ws_x struct", "open CLASS struct TYPE"},
      {"open ws_x struct str_opciones titulo", "open CLASS struct TYPE"},
      {"open ws_x struct str_nada", "no structure type str_nada"},
      {"open ws_x struct str_opciones color \"rojo\"", "str_opciones has no field color"},
      {"open ws_x struct str_opciones fila_inicial \"dos\"", "fila_inicial must be a whole number"},
  };
  for (const Case& c : cases) {
    try {
      parse_line(c.line, 12);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 12);
      // Only a part of the text is compared, so a message can gain detail without breaking the
      // case; the full text is printed on failure.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << " -> " << e.what();
    }
  }
}

TEST(ScriptCommands, ScriptReportsTheFirstBadLine) {
  // Four lines give two commands: the comment and the blank line produce none.
  EXPECT_EQ(parse_script("# a session\nuser admin\n\nopen w_x\n").size(), 2u);
  try {
    parse_script("user admin\nopen w_x\nfly away\nbogus\n");
    ADD_FAILURE();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 3);
  }
}

TEST(ScriptStructures, ListsSplitAtSemicolonsAndUnnamedFieldsKeepTheirStart) {
  // Five items come from `;a;;b;` since each semicolon ends one item and starts another, even at
  // either end of the text.
  auto c = parse_line("open ws_x struct str_opciones opciones \";a;;b;\" fila_inicial null", 1);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->struct_type, "str_opciones");
  auto built = build_structure(c->struct_type, c->struct_fields);
  // The builder returns the base type, so the cast also proves that the type name produced the
  // right class.
  const auto* s = dynamic_cast<const str_opciones*>(built.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->opciones, (std::vector<Value>{Value(""), Value("a"), Value(""), Value("b"), Value("")}));
  EXPECT_TRUE(s->fila_inicial.is_null());
  // The line names neither titulo nor comentarios, so both keep what the constructor gave them.
  EXPECT_EQ(s->titulo, Value(""));
  EXPECT_TRUE(s->comentarios.empty());
  // An empty text means an empty list, not a list with one empty item. This call goes straight to
  // build_structure, without the parser.
  auto empty = build_structure("str_opciones", {{"opciones", ""}, {"fila_inicial", "-3"}});
  EXPECT_TRUE(dynamic_cast<const str_opciones&>(*empty).opciones.empty());
  EXPECT_EQ(dynamic_cast<const str_opciones&>(*empty).fila_inicial, Value(int64_t{-3}));
}

TEST(ScriptQuote, RoundTripsThroughTheTokenizer) {
  // Each text would be damaged if quote missed its case: the empty one would vanish, the one with
  // a hash would become a comment, and the others need their quotes, backslash or line break to
  // come back unchanged.
  for (const char* text : {"", "plain", "a \"b\" c", "back\\slash", "two\nlines", "# hash"}) {
    auto args = tokenize("type " + quote(text));
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1].text, text);
  }
}

}  // namespace
}  // namespace tq5::cmd
