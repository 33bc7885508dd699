/*
 * Compiles expression texts against small in-memory tables, evaluates them at a given row and
 * compares the results with expected values. Most tests go through check_cases, which calls eval
 * for each text and same to judge the result; tests that look at program flags, or that run one
 * program over changing rows, call compile themselves. Rows are numbered from 1, and row 0 goes
 * with row sets that have no rows. The last test covers sort criteria, from the parsed keys to the
 * order of two values.
 */
#include "runtime/expr/expression.h"

#include <gtest/gtest.h>

#include "common/builtins.h"
#include "runtime/expr/testing_rows.h"

namespace tq5::expr {
namespace {

using testing::TableRows;

// Nulls carry a type, and these two serve both as row items and as expected results.
const Value kNullText = Value::null(ValueType::String);
const Value kNullLong = Value::null(ValueType::Long);

// Numbers compare by value across types; everything else by type and value.
bool same(const Value& a, const Value& b) {
  // Two nulls are the same whatever their types, so a case that expects null checks only that the
  // result is null, not which type of null it is.
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  // A Long 3 and a Decimal 3 count as the same here, so the tables below can't detect a wrong
  // number type. Tests that care about the type must look at type() themselves, as Literals does.
  if (a.is_number() && b.is_number()) return compare(a, b) == 0;
  return a == b;
}

// Puts the type name before the value, so that a failure between two values that print alike still
// shows what differs.
std::string show(const Value& v) {
  return v.is_null() ? "null" : std::string(type_name(v.type())) + " " + v.to_display();
}

// Compiles the text anew on each call. A compile failure is recorded with EXPECT rather than
// ASSERT, so the other cases of the table still run. The null returned then could equal an
// expected null, but the test has failed by that point.
Value eval(const std::string& text, const RowContext& rows, int64_t row = 1) {
  CompileResult c = compile(text, rows);
  EXPECT_TRUE(c.program) << text << ": " << c.error;
  if (!c.program) return Value::null(ValueType::Any);
  return c.program->evaluate(rows, row);
}

struct Case {
  const char* text;
  Value expected;
};

// Evaluates all the cases at the same row. Tests whose results depend on the row loop over the
// rows or call eval with a row number.
void check_cases(const std::vector<Case>& cases, const RowContext& rows, int64_t row = 1) {
  for (const auto& c : cases) {
    Value got = eval(c.text, rows, row);
    EXPECT_TRUE(same(got, c.expected)) << c.text << " gave " << show(got) << ", want " << show(c.expected);
  }
}

// The live search filter of the lookups: two nullable texts joined and upper-cased.
const char* kSearchFilter =
    "Match(IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(c2),'',Upper(c2)),'.*[AÁ]NGEL')";

// Row 1 becomes "ÁNGELªºª" and matches. Row 3 has two nulls, which the IsNull branches turn into
// '', leaving only the separator, so it is false. Row 6 becomes "ANªºªGEL", where the separator
// breaks up the word. Without the IsNull branches one null column would make the whole joined text
// null, and row 4 could not match on c2.
TEST(Expression, SearchFilterKeepsAccentsAndCaseAndDropsNullRows) {
  TableRows rows({{"c1", ValueType::String}, {"c2", ValueType::String}},
                 {{"Ángel", kNullText},
                  {"angelica", "x"},
                  {kNullText, kNullText},
                  {kNullText, "San Ángel"},
                  {"Bob", "Marta"},
                  {"AN", "GEL"}});  // the separator keeps columns apart
  const bool expected[] = {true, true, false, true, false, false};
  CompileResult c = compile(kSearchFilter, rows);
  ASSERT_TRUE(c.program) << c.error;
  EXPECT_FALSE(c.program->uses_aggregates());
  EXPECT_EQ(c.program->result_type(), ValueType::Boolean);
  // The same compiled program runs under both settings of share, and the results must not depend
  // on it.
  for (bool share : {false, true}) {
    rows.share = share;
    // Rows count from 1 and the expected array from 0, hence r - 1.
    for (int64_t r = 1; r <= rows.row_count(); ++r)
      EXPECT_EQ(is_true(c.program->evaluate(rows, r)), expected[r - 1]) << "row " << r << " share " << share;
  }
}

// Checks that lit() escapes a text so that the compiler reads back exactly the same text. The
// samples mix quotes, tildes, control characters and accents, and some end in a tilde, which would
// otherwise escape the closing quote.
TEST(Expression, LitReadsBackExactly) {
  TableRows rows({{"texto", ValueType::String}});
  const std::string texts[] = {"",          "O'Brien",   "say \"hi\"", "a~",         "~'",       "~~\"",
                               "tab\there", "cr\rlf\n",  "ñÁ ªº",      "back\\slash", "~t~n~r",   "'\"~\t\r\n"};
  for (const std::string& t : texts) {
    // The same lit() output has to work between either kind of quote, so both quotes must be
    // escaped whichever one encloses the text.
    for (const char* quote : {"'", "\""}) {
      std::string expr = std::string(quote) + lit(std::string_view(t)) + quote;
      Value v = eval(expr, rows);
      EXPECT_TRUE(same(v, Value(t))) << expr << " gave " << show(v);
    }
    // The text is also stored as a row item and compared with its own literal. The row must be
    // added before the call, because row_count() then names the new last row.
    rows.add({Value(t)});
    EXPECT_TRUE(is_true(eval("texto = '" + lit(std::string_view(t)) + "'", rows, rows.row_count()))) << t;
  }
}

// Decimal::from_parts takes the digits and the number of decimals, so from_parts(5, 1) is 0.5 and
// equals the literal 0.50.
TEST(Expression, Literals) {
  check_cases(
      {
          {"'a\"b'", Value("a\"b")},
          {"\"a'b\"", Value("a'b")},
          {"'~x~\\'", Value("x\\")},  // another ~c is c; a backslash is ordinary
          {"''", Value("")},
          {"'ªºª'", Value("ªºª")},
          {"2021", Value(2021)},
          {"16776960", Value(16776960)},
          {"0.50", Value(Decimal::from_parts(5, 1))},
          {".5", Value(Decimal::from_parts(5, 1))},
          {"1e3", Value(1000.0)},
          {"-7", Value(-7)},
          {"TRUE", Value(true)},
      },
      no_rows(), 0);
  // These checks settle the number types, which same() ignores: an exponent makes a Double, a
  // decimal point alone a Decimal, and plain digits a Long.
  EXPECT_EQ(eval("1e3", no_rows(), 0).type(), ValueType::Double);
  EXPECT_EQ(eval("0.50", no_rows(), 0).type(), ValueType::Decimal);
  EXPECT_EQ(eval("7", no_rows(), 0).type(), ValueType::Long);
}

// Column types are known when compiling, so type errors such as "texto = 1" or "not n" must be
// reported there and not at evaluation. The list also has broken syntax, unknown names, wrong
// argument counts, an aggregate inside an aggregate and a number too large to hold.
TEST(Expression, BadExpressionsAreCompileErrors) {
  TableRows rows({{"texto", ValueType::String}, {"n", ValueType::Long}, {"fecha", ValueType::Date}});
  const char* bad[] = {
      "",
      "   ",
      "texto='abc~'",  // the tilde escapes the closing quote
      "'abc",
      "(",
      "(n + 1",
      "n +",
      "n 1",
      "nocol = 1",
      "foo(1)",
      "if(n = 1, 2)",
      "isnull()",
      "isrownew(1)",
      "match(texto)",
      "texto = 1",
      "n + 'a'",
      "texto - 'a'",
      "fecha = 1",
      "not n",
      "n and true",
      "if(n, 1, 2)",
      "upper(n)",
      "sum(texto)",
      "sum(sum(n))",
      "n in (1,",
      "n in ('a')",
      "and",
      "n = = 1",
      "n # 1",
      "1.2.3",
      "12abc",
      "99999999999999999999999999999999999999999",
      "n ! 1",
  };
  // A rejected text must give both signs of failure: no program and a message that isn't empty.
  for (const char* text : bad) {
    CompileResult c = compile(text, rows);
    EXPECT_FALSE(c.program) << "'" << text << "' compiled";
    EXPECT_FALSE(c.error.empty()) << text;
  }
}

// Null spreads through arithmetic, joining and comparison, but "and" and "or" give a definite
// answer when the other side decides it: "n = 1 and false" is false, while "n = 1 and true" stays
// null. IF takes its else branch on a null condition, so "if(n = 1, 'a', 'b')" gives 'b'. An empty
// text is not null.
TEST(Expression, NullPropagation) {
  TableRows rows({{"n", ValueType::Long}, {"s", ValueType::String}}, {{kNullLong, kNullText}});
  const Value null_bool = Value::null(ValueType::Boolean);
  check_cases(
      {
          {"n + 1", kNullLong},
          {"n * 2 - 1", kNullLong},
          {"-n", kNullLong},
          {"s + 'x'", kNullText},
          {"'x' + s", kNullText},
          {"n = 1", null_bool},
          {"n <> 1", null_bool},
          {"'' = s", null_bool},
          {"not (n = 1)", null_bool},
          {"not isnull(n)", Value(false)},
          {"isnull(n)", Value(true)},
          {"isnull(s + 'x')", Value(true)},
          {"isnull('')", Value(false)},
          {"if(n = 1, 'a', 'b')", Value("b")},
          {"if(isnull(n), 'a', 'b')", Value("a")},
          {"n = 1 and false", Value(false)},
          {"false and n = 1", Value(false)},
          {"n = 1 and true", null_bool},
          {"n = 1 or true", Value(true)},
          {"n = 1 or false", null_bool},
          {"upper(s)", kNullText},
          {"match(s, 'a')", null_bool},
          {"match('a', s)", null_bool},
          {"string(n)", kNullText},
          {"len(s)", kNullLong},
          {"n in (1, 2)", null_bool},
          {"n not in (1, 2)", null_bool},
      },
      rows);
}

// A listed null makes a failed search uncertain, not false. On row 1, 2019 is not 2021 and n is
// null, so the result is null; on row 3, 2021 is found and the result is true.
TEST(Expression, InLists) {
  TableRows rows({{"ano_fiscal", ValueType::Long}, {"n", ValueType::Long}},
                 {{2019, kNullLong}, {2020, kNullLong}, {2021, 5}});
  const char* in = "ano_fiscal in (2019, 2021)";
  const char* not_in = " ano_fiscal not in (2019 , 2021)";  // leading blank, as the callers write it
  const Value null_bool = Value::null(ValueType::Boolean);
  struct Row {
    int64_t row;
    Value in, not_in, with_null;
  };
  // with_null: "ano_fiscal in (2021, n)": true when found, null when not found but a null is listed.
  const Row table[] = {{1, true, false, null_bool}, {2, false, true, null_bool}, {3, true, false, true}};
  for (const auto& r : table) {
    EXPECT_TRUE(same(eval(in, rows, r.row), r.in)) << r.row;
    EXPECT_TRUE(same(eval(not_in, rows, r.row), r.not_in)) << r.row;
    EXPECT_TRUE(same(eval("ano_fiscal in (2021, n)", rows, r.row), r.with_null)) << r.row;
  }
  EXPECT_TRUE(same(eval("'b' in ('a', 'b')", rows), Value(true)));
  // List items may be expressions, and numbers are compared by value: 2019.5 + 0.5 is a decimal
  // that equals the whole number 2020.
  EXPECT_TRUE(same(eval("2020 in (2019.5 + 0.5)", rows), Value(true)));
}

// Here d is 12.50, so n + d is 19.50. "10 - 2 - 3" is 5 only when subtraction groups from the
// left; the other grouping gives 11. "10 / 4" keeps its fraction, and division by zero gives null
// instead of an error. In "not s = 'abc'" the comparison binds tighter than "not"; otherwise "not"
// would apply to a text.
TEST(Expression, OperatorsAndPrecedence) {
  TableRows rows({{"n", ValueType::Long}, {"d", ValueType::Decimal}, {"s", ValueType::String}},
                 {{7, Value(Decimal::from_parts(1250, 2)), "abc"}});
  check_cases(
      {
          {"2 + 3 * 4", Value(14)},
          {"(2 + 3) * 4", Value(20)},
          {"-2 * 3", Value(-6)},
          {"10 - 2 - 3", Value(5)},
          {"10 / 4", Value(Decimal::from_parts(25, 1))},
          {"1 / 0", Value::null(ValueType::Decimal)},
          {"n + d", Value(Decimal::from_parts(1950, 2))},
          {"1.5 + 1", Value(Decimal::from_parts(25, 1))},
          {"'a' + 'b' + s", Value("ababc")},
          {"'/' + string(n)", Value("/7")},
          {"n = 7 and s = 'abc'", Value(true)},
          {"n = 7 and not s = 'abc'", Value(false)},
          {"n > 7 or n >= 7", Value(true)},
          {"n < 7 or n <= 6", Value(false)},
          {"s < 'abd'", Value(true)},
          {"n != 7", Value(false)},
          {"d = 12.5", Value(true)},
          {"true", Value(true)},
          {"not false and false", Value(false)},  // not binds tighter than and
          {"true or false and false", Value(true)},  // and binds tighter than or
      },
      rows);
}

TEST(Expression, Functions) {
  TableRows rows({{"Texto", ValueType::String},
                  {"valor", ValueType::Decimal},
                  {"fecha", ValueType::Date},
                  {"exportaciones", ValueType::Long}},
                 {{"  ángel ", Value(Decimal::from_parts(12345, 1)), Value(*tq5::Date::make(2024, 3, 5)), 0},
                  {"x", kNullLong, kNullLong, 1}});
  // Only row 1 is new, so "if(isrownew(),0,1)" gives 0 in the table below and 1 when evaluated at
  // row 2.
  rows.new_rows = {1};
  // The current row differs from the evaluated row 1, so a mix-up of currentrow() and getrow()
  // would show.
  rows.current = 2;
  check_cases(
      {
          // Names of functions and columns without regard to case, blanks before "(".
          {"IF( IsNull(texto),'',Upper(TEXTO))", Value("  ÁNGEL ")},
          {"if (isnull(texto),'',upper(texto))", Value("  ÁNGEL ")},
          {"lower('ÁÉÑ ªº')", Value("áéñ ªº")},
          {"trim(texto)", Value("ángel")},
          {"len(trim(texto))", Value(5)},
          {"left('ángel', 2)", Value("án")},
          {"right('ángel', 3)", Value("gel")},
          {"mid('ángel', 2, 3)", Value("nge")},
          {"mid('ángel', 3)", Value("gel")},
          {"pos('ángel', 'g')", Value(3)},
          {"string(valor,'0.00')", Value("1234.50")},
          {"string(valor,'###,###,##0.00')", Value("1,234.50")},
          {"string(fecha,\"dd/mm/yyyy\")", Value("05/03/2024")},
          {"string(2021)", Value("2021")},
          {"year(fecha)", Value(2024)},
          {"date(2099, 12, 31)", Value(*tq5::Date::make(2099, 12, 31))},
          {"date('05/03/2024')", Value(*tq5::Date::make(2024, 3, 5))},
          {"number('12')", Value(12)},
          {"dec('1.5') * 2", Value(Decimal(3))},
          {"long('42')", Value(42)},
          {"rgb(255,255,0)", Value(65535)},
          {"if( exportaciones = 0, 16777215, rgb(255,255,0))", Value(16777215)},
          {"if(  texto <> \"0\", 0,1)", Value(0)},
          {"abs(-3)", Value(3)},
          {"round(0.005, 2)", Value(Decimal::from_parts(1, 2))},
          {"round(-0.005, 2)", Value(Decimal::from_parts(-1, 2))},
          {"max(3, 5)", Value(5)},
          {"isnumber('12')", Value(true)},
          {"if(isrownew(),0,1)", Value(0)},
          {"isrowmodified()", Value(false)},
          {"getrow()", Value(1)},
          {"currentrow()", Value(2)},
          {"rowcount()", Value(2)},
      },
      rows);
  EXPECT_TRUE(same(eval("if(isrownew(),0,1)", rows, 2), Value(1)));
  EXPECT_TRUE(same(eval("getrow()", rows, 2), Value(2)));
}

// The pattern comes from the row, so each row can bring a different one, valid or not. A null
// pattern gives null, while an invalid one gives false.
TEST(Expression, MatchWithPatternFromAColumn) {
  TableRows rows({{"code", ValueType::String}}, {{"2"}, {"9"}, {kNullText}, {"["}});
  const char* text = "Match(\"0123\", code)";
  Value want[] = {true, false, Value::null(ValueType::Boolean), false};  // "[" is not a valid pattern
  for (int64_t r = 1; r <= 4; ++r) EXPECT_TRUE(same(eval(text, rows, r), want[r - 1])) << r;
}

TEST(Expression, AggregatesReadEveryRowAtEachEvaluation) {
  TableRows rows({{"debe", ValueType::Decimal}, {"haber", ValueType::Decimal}, {"n", ValueType::Long}},
                 {{Value(Decimal(100)), Value::null(ValueType::Decimal), 2},
                  {Value::null(ValueType::Decimal), Value(Decimal(40)), 4},
                  {Value(Decimal(5)), Value(Decimal(5)), kNullLong}});
  // Nulls are skipped: debe adds up to 100 + 5 = 105 and haber to 40 + 5 = 45, so the difference
  // is 60 whichever row is evaluated.
  CompileResult diff = compile("sum(debe for all) - sum(haber for all)", rows);
  ASSERT_TRUE(diff.program) << diff.error;
  EXPECT_TRUE(diff.program->uses_aggregates());
  for (int64_t r = 1; r <= 3; ++r) EXPECT_TRUE(same(diff.program->evaluate(rows, r), Value(Decimal(60)))) << r;
  // Columns count from 0 here, so this sets haber in row 2. Its sum becomes 100 + 5 = 105 and the
  // difference 0.
  rows.set(2, 1, Value(Decimal(100)));  // nothing is cached: the sum follows the new item
  EXPECT_TRUE(same(diff.program->evaluate(rows, 1), Value(Decimal(0))));
  // The same change is made again in the other direction with share on, which also puts back the
  // 40 that the table started with.
  rows.share = true;
  rows.set(2, 1, Value(Decimal(40)));
  EXPECT_TRUE(same(diff.program->evaluate(rows, 3), Value(Decimal(60))));
  rows.share = false;

  // Evaluated at row 1. The average is 6 / 2 = 3, as the null row isn't counted. Inside an
  // aggregate getrow() follows the row being read, so sum(n * getrow()) is 2 * 1 + 4 * 2 = 10.
  // Outside it n belongs to the evaluated row, so sum(n) + n is 6 + 2 = 8.
  check_cases(
      {
          {"sum(n)", Value(6)},
          {"count(n)", Value(2)},
          {"count(debe)", Value(2)},
          {"avg(n)", Value(3)},
          {"max(n)", Value(4)},
          {"min(haber)", Value(Decimal(5))},
          {"sum(if(isnull(n), 0, 1))", Value(2)},
          {"sum(n * getrow())", Value(10)},
          {"sum(n) + n", Value(8)},
      },
      rows);

  // With no rows, sum and count give 0, while max and avg have nothing to work on and give null.
  TableRows empty({{"n", ValueType::Long}});
  check_cases({{"sum(n)", Value(0)}, {"count(n)", Value(0)}, {"max(n)", kNullLong}, {"avg(n)", Value::null(ValueType::Decimal)}},
              empty, 0);
}

TEST(Expression, ConstantsNeedNoRows) {
  check_cases({{"1 + 2", Value(3)}, {"'a' + 'b'", Value("ab")}, {"Match('ABC', '^A.C$')", Value(true)}}, no_rows(), 0);
}

// The first criterion has extra blanks, the second no direction, which means ascending, and the
// third has commas inside its parentheses, which must not split it into more keys.
TEST(Sort, CriteriaAndOrder) {
  TableRows rows({{"cuenta", ValueType::String}, {"n", ValueType::Long}});
  SortCompileResult s = compile_sort("cuenta  D, n,if(n > 1, 1, 0) a", rows);
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.keys.size(), 3u);
  EXPECT_EQ(s.keys[0].column, 0);
  EXPECT_TRUE(s.keys[0].descending);
  EXPECT_EQ(s.keys[1].column, 1);
  EXPECT_FALSE(s.keys[1].descending);
  // A computed criterion has column -1; plain columns give their index from 0.
  EXPECT_EQ(s.keys[2].column, -1);
  EXPECT_FALSE(s.keys[2].descending);

  // A blank text means no sorting and is not an error, but an empty criterion after a comma is
  // one.
  EXPECT_TRUE(compile_sort("", rows).keys.empty());
  EXPECT_TRUE(compile_sort("  ", rows).error.empty());
  EXPECT_FALSE(compile_sort("nocol A", rows).error.empty());
  EXPECT_FALSE(compile_sort("cuenta,", rows).error.empty());

  // Nulls sort before all other values, even the empty text, and two nulls tie whatever their
  // types. Texts differ by case, with "A" before "a", and numbers compare by value across types.
  EXPECT_LT(sort_compare(kNullText, Value("")), 0);
  EXPECT_LT(sort_compare(Value(""), Value(" ")), 0);
  EXPECT_LT(sort_compare(Value("A"), Value("a")), 0);
  EXPECT_EQ(sort_compare(Value(1), Value(Decimal(1))), 0);
  EXPECT_GT(sort_compare(Value(2), kNullLong), 0);
  EXPECT_EQ(sort_compare(kNullText, kNullLong), 0);
}

}  // namespace
}  // namespace tq5::expr
