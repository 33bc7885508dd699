/*
 * Checks the language's built-in functions on Value: text handling, formatting, conversions and
 * rounding. Most tests are tables of calls or inputs with their expected results, walked by one
 * loop. Three rules recur: positions and lengths count characters and not bytes, a null argument
 * gives a null result except in functions that test for null or validity or that return plain
 * text, and text that cannot be converted gives a fallback value instead of null or an error. D,
 * day and text are shorthands that keep the rows readable.
 */
#include <gtest/gtest.h>


#include "common/builtins.h"

namespace tq5 {
namespace {

// Decimals are built from text because a value such as 0.005 has no exact double, and the rounding
// rows depend on the exact half.
Decimal D(std::string_view s) { return Decimal::parse(s).value(); }
Value day(int y, int m, int d) { return Value(DateValue::make(y, m, d).value()); }
// A null still carries a type, and some results are checked for keeping it.
const Value kNullText = Value::null(ValueType::String);
const Value kNullLong = Value::null(ValueType::Long);

// EXPECT_FALSE records the failure but does not stop the function, so the null case is tested
// again to avoid reading text from a null.
std::string text(const Value& v) {
  EXPECT_FALSE(v.is_null());
  return v.is_null() ? "<null>" : v.as_string();
}

TEST(Text, CountsCharacters) {
  struct Case {
    // The calls run while the table is being built, before the loop starts. Positions start at 1
    // and ranges are clipped: a count past the end takes what there is, while a count of 0 or
    // less, or a Mid start outside the text, gives an empty result. Replace at position 4 of "abc"
    // with length 0 appends. Fill cuts its pattern to fit, so "ñ-" at length 5 ends on "ñ".
    Value got;
    const char* want;
  } cases[] = {
      {Left("año", 2), "añ"},
      {Left("año", 9), "año"},
      {Left("año", 0), ""},
      {Left("año", -1), ""},
      {Right("ñandú", 2), "dú"},
      {Right("ñandú", 9), "ñandú"},
      {Right("ñandú", -1), ""},
      {Mid("ñandú", 2), "andú"},
      {Mid("ñandú", 5), "ú"},
      {Mid("ñandú", 6), ""},
      {Mid("ñandú", 2, 3), "and"},
      {Mid("ñandú", 4, 255), "dú"},
      {Mid("ñandú", 9, 2), ""},
      {Mid("abc", 0), ""},
      {Trim("  a b \t"), "a b"},
      {LeftTrim("  a "), "a "},
      {RightTrim("  a "), "  a"},
      {Trim("   "), ""},
      {Upper("ñandú"), "ÑANDÚ"},
      {Upper("áéíóúüñ ªº abc"), "ÁÉÍÓÚÜÑ ªº ABC"},
      {Lower("ÁÉÍÓÚÜÑ ªº ABC"), "áéíóúüñ ªº abc"},
      {Upper("plain ascii 123"), "PLAIN ASCII 123"},
      {Replace("ñandú", 2, 3, "XY"), "ñXYú"},
      {Replace("abc", 4, 0, "d"), "abcd"},
      {Replace("abc", 2, 99, ""), "a"},
      {Fill("ñ-", 5), "ñ-ñ-ñ"},
      {Fill("*", 0), ""},
      {Space(3), "   "},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.got), c.want);

  EXPECT_EQ(Len("año").as_long(), 3);
  EXPECT_EQ(Len("").as_long(), 0);
  EXPECT_EQ(utf8_length("ÑANDÚ"), 5u);
  struct PosCase {
    Value got;
    // The result is a position starting at 1, or 0 when nothing is found. The optional third
    // argument is where the search starts: in "abab" a start of 3 skips the "b" at 2 and finds the
    // one at 4, and a start of 0 searches from the beginning.
    int64_t want;
  } pos[] = {
      {Pos("ñandú", "dú"), 4}, {Pos("abc", ""), 0},  {Pos("", ""), 0},     {Pos("abc", "x"), 0},
      {Pos("abab", "b", 3), 4}, {Pos("abab", "b", 5), 0}, {Pos("año;x", ";"), 4}, {Pos("abab", "a", 0), 1},
  };
  for (const auto& c : pos) EXPECT_EQ(c.got.as_long(), c.want);
  // A title without ";" is empty: Left(p, Pos(p, ";") - 1).
  EXPECT_EQ(text(Left("Título", Pos("Título", ";").as_long() - 1)), "");
}

TEST(Text, NullGivesNull) {
  // Null counts in any position, not just the first: a null length, search text or replacement
  // makes the whole result null.
  for (const Value& v : {Len(kNullText), Left(kNullText, 1), Left("a", kNullLong), Right(kNullText, 1),
                         Mid(kNullText, 1), Mid("a", 1, kNullLong), Pos(kNullText, "a"), Pos("a", kNullText),
                         Trim(kNullText), Upper(kNullText), Lower(kNullText), Replace("a", 1, 1, kNullText),
                         Fill(kNullText, 2), Space(kNullLong)})
    EXPECT_TRUE(v.is_null());
  EXPECT_TRUE(IsNull(kNullText));
  EXPECT_FALSE(IsNull(Value("")));
}

TEST(Text, Lit) {
  // The tilde is the escape character and has to be doubled itself. "~'" becomes "~~" followed by
  // "~'", four characters in all. Both overloads must agree on each row.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"O'Brien", "O~'Brien"},    {"a~", "a~~"},       {"say \"hi\"", "say ~\"hi~\""},
      {"~'", "~~~'"},             {"a\tb\r\nc", "a~tb~r~nc"}, {"plain ñ", "plain ñ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lit(std::string_view(c.in)), c.out);
    EXPECT_EQ(lit(Value(c.in)), c.out);
  }
  // lit returns plain text, which has no null, so a null turns into an empty string.
  EXPECT_EQ(lit(kNullText), "");
}

TEST(Format, Numbers) {
  // Rounding takes halves away from zero and comes before grouping: 999.995 becomes 1000.00 and
  // only then gets its comma. A "#" after the point shows a digit only when there is one, so 1.5
  // under "0.0#" stays 1.5. A second section after ";" is used for negative numbers and replaces
  // the minus sign, giving "(3.00)".
  struct Case {
    Value x;
    // A mask without "0" is filled from the right: 110101 under "#.#.##.##" splits into 1, 1, 01
    // and 01, with the points taken literally. Surplus digits stay in front, as in "1234-567", and
    // separators to the left of the first digit are dropped, so 101 under "##-###" has no dash.
    const char* fmt;
    const char* want;
  } cases[] = {
      {Value(D("1234.5")), "###,###,##0.00", "1,234.50"},
      {Value(0), "###,###,##0.00", "0.00"},
      {Value(D("-1234567.891")), "###,###,##0.00", "-1,234,567.89"},
      {Value(D("999.995")), "###,###,##0.00", "1,000.00"},
      {Value(D("12.5")), "0.00", "12.50"},
      {Value(D("1234.5")), "0.00", "1234.50"},
      {Value(-5), "0.00", "-5.00"},
      {Value(D("0.005")), "0.00", "0.01"},
      {Value(D("-0.005")), "0.00", "-0.01"},
      {Value(D("-0.004")), "0.00", "0.00"},  // no negative zero
      {Value(12.345), "0.00", "12.35"},      // a double formats as the decimal it stands for
      {Value(7), "0", "7"},
      {Value(D("7.6")), "#,##0", "8"},
      {Value(D("0.5")), "#.00", ".50"},
      {Value(D("1.5")), "0.0#", "1.5"},
      {Value(D("1.555")), "0.0#", "1.56"},
      {Value(D("12")), "Q 0.00", "Q 12.00"},
      {Value(-3), "0.00;(0.00)", "(3.00)"},
      {Value(3), "0.00;(0.00)", "3.00"},
      // "#" masks: digits right-aligned, every other character literal.
      {Value(int64_t{11101}), "##-###", "11-101"},
      {Value(int64_t{1101}), "##-###", "1-101"},
      {Value(int64_t{101}), "##-###", "101"},
      {Value(int64_t{1234567}), "##-###", "1234-567"},
      {Value(int64_t{110101}), "#.#.##.##", "1.1.01.01"},
      {Value(int64_t{5}), "#", "5"},
      {Value(int64_t{0}), "##-###", "0"},
      {Value(int64_t{11101}), "@@-@@@", "11-101"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(String(c.x, c.fmt)), c.want) << c.x.to_display() << " " << c.fmt;
}

TEST(Format, TextsDatesTimes) {
  // The fraction is 123456 microseconds: "fff" shows its first three digits and a lone "f" only
  // the first.
  Value dt(DateTimeValue{DateValue::make(2024, 3, 15).value(), TimeValue{14, 30, 25, 123456}});
  // Each part of the time has one digit, so missing zero padding would show.
  Value early(DateTimeValue{DateValue::make(2024, 3, 5).value(), TimeValue{4, 5, 6, 0}});
  // Text fills an "@" mask from the left, unlike a number: "111" gives "11-1". Output stops when
  // the text runs out, and characters beyond the mask are appended, as in "11-10123".
  struct Case {
    Value x;
    // "mm" stands for the month or the minutes depending on what surrounds it. In "dd/mm/yyyy
    // hh:mm:ss" the same letters give 03 and then 30.
    const char* fmt;
    const char* want;
  } cases[] = {
      {Value("11101"), "@@-@@@", "11-101"},
      {Value("111"), "@@-@@@", "11-1"},
      {Value("11"), "@@-@@@", "11"},
      {Value("1110123"), "@@-@@@", "11-10123"},
      {Value("ñá"), "(@)-(@)", "(ñ)-(á)"},
      {Value("abc"), "dd/mm/yyyy", "abc"},  // a text format needs "@"
      {day(2024, 3, 5), "dd/mm/yyyy", "05/03/2024"},
      {day(2024, 3, 5), "mm/yyyy", "03/2024"},
      {day(2024, 3, 5), "yyyy/mm", "2024/03"},
      {day(2024, 3, 15), "yymmdd", "240315"},
      {day(2024, 3, 5), "d/m/yy", "5/3/24"},
      {day(2024, 3, 5), "dddd mmm", "05 03"},  // no names: longer runs give the number
      {dt, "hhmmssf.fff", "1430251.123"},
      {early, "hhmmssf.fff", "0405060.000"},
      {dt, "dd/mm/yyyy hh:mm:ss", "15/03/2024 14:30:25"},
      {Value(TimeValue{9, 7, 3, 0}), "hh:mm", "09:07"},
      {Value(TimeValue{9, 7, 3, 0}), "mm:ss", "07:03"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(String(c.x, c.fmt)), c.want) << c.x.to_display() << " " << c.fmt;
  EXPECT_EQ(text(String(day(2024, 3, 15), "yymmdd")) + text(String(dt, "hhmmssf.fff")), "2403151430251.123");
  EXPECT_TRUE(String(kNullLong, "0.00").is_null());
  EXPECT_TRUE(String(Value::null(ValueType::Date), "dd/mm/yyyy").is_null());
  EXPECT_TRUE(String(kNullText).is_null());
}

TEST(Format, DefaultText) {
  EXPECT_EQ(text(String(Value(100))), "100");
  EXPECT_EQ(text(String(Value(int64_t{123}))), "123");
  // The default text drops the trailing zero of a decimal, so two places have to be asked for with
  // a format.
  EXPECT_EQ(text(String(Value(D("12.50")))), "12.5");
  EXPECT_EQ(text(String(day(2024, 3, 5))), "05/03/2024");
}

TEST(Convert, DateFromText) {
  struct Case {
    const char* in;
    // 1900-01-01 is the fallback for unreadable text and also serves as the marker for those rows,
    // so a valid date in 1900 cannot be added without changing the IsDate check. The zone rows
    // keep the written day: 23:59:59 at -06:00 is already 1 August in UTC, yet 31 July is
    // expected. A bad time part, such as hour 25, rejects the date before it too.
    int y, m, d;
  } cases[] = {
      {"05/03/2024", 2024, 3, 5},  {"5/3/2024", 2024, 3, 5},   {"2024-03-05", 2024, 3, 5},
      {"2024/03/05", 2024, 3, 5},  {" 29/02/2024 ", 2024, 2, 29}, {"05/03/2024 14:30:25", 2024, 3, 5},
      {"2024-03-05T14:30:25", 2024, 3, 5},
      // the tax administration's date-times: milliseconds and a zone, not applied
      {"2026-07-31T20:20:23", 2026, 7, 31}, {"2026-07-31T23:59:59.120-06:00", 2026, 7, 31},
      {"2026-08-01T00:10:00+01:00", 2026, 8, 1}, {"2026-07-31T20:20:23Z", 2026, 7, 31},
      {"2026-07-31T20:20:23-0600", 1900, 1, 1}, {"2026-07-31T-06:00", 1900, 1, 1},
      {"31/02/2024", 1900, 1, 1},  {"29/02/2023", 1900, 1, 1}, {"", 1900, 1, 1},
      {"hoy", 1900, 1, 1},         {"05/03/24", 1900, 1, 1},   {"2024-13-01", 1900, 1, 1},
      {"05/03/2024x", 1900, 1, 1}, {"05/03/2024 25:00:00", 1900, 1, 1},
  };
  for (const auto& c : cases) {
    Value v = Date(Value(c.in));
    // Stops before as_date if the conversion gave another type.
    ASSERT_EQ(v.type(), ValueType::Date) << c.in;
    EXPECT_EQ(v.as_date(), (DateValue{c.y, c.m, c.d})) << c.in;
    EXPECT_EQ(IsDate(Value(c.in)).as_bool(), c.y != 1900) << c.in;
  }
  // Reads back what String produces.
  Value d = day(2024, 12, 31);
  EXPECT_EQ(Date(String(d)).as_date(), d.as_date());
  Value dt(DateTimeValue{DateValue::make(2024, 1, 2).value(), TimeValue{23, 59, 1, 0}});
  // The default text of a date-time includes the time, which Date must accept and then discard.
  EXPECT_EQ(Date(String(dt)).as_date(), (DateValue{2024, 1, 2}));
  EXPECT_TRUE(Date(kNullText).is_null());
  // The validity test answers false for a null, while the conversion itself passes the null on.
  EXPECT_FALSE(IsDate(kNullText).as_bool());
}

TEST(Convert, DatePartsAndTimes) {
  EXPECT_EQ(Date(Value(2099), Value(12), Value(31)).as_date(), (DateValue{2099, 12, 31}));
  // Built from parts, an impossible date gives null, unlike the 1900-01-01 that unreadable text
  // gives.
  EXPECT_TRUE(Date(Value(2024), Value(2), Value(30)).is_null());
  EXPECT_TRUE(Date(kNullLong, Value(2), Value(1)).is_null());
  Value d = day(2024, 3, 5);
  EXPECT_EQ(Year(d).as_long(), 2024);
  EXPECT_EQ(Month(d).as_long(), 3);
  EXPECT_EQ(Day(d).as_long(), 5);
  EXPECT_TRUE(Year(Value::null(ValueType::Date)).is_null());
  Value t = Time(Value("14:30:25.123"));
  // Three fraction digits are milliseconds, so .123 is stored as 123000 microseconds.
  EXPECT_EQ(t.as_time(), (TimeValue{14, 30, 25, 123000}));
  EXPECT_EQ(Time(Value("9:05")).as_time(), (TimeValue{9, 5, 0, 0}));
  // Unreadable text gives midnight, the time counterpart of the date fallback.
  EXPECT_EQ(Time(Value("nada")).as_time(), TimeValue{});
  Value dt = DateTime(d, t);
  EXPECT_EQ(dt.type(), ValueType::DateTime);
  EXPECT_EQ(dt.as_datetime(), (DateTimeValue{d.as_date(), t.as_time()}));
  EXPECT_EQ(Month(dt).as_long(), 3);
}

TEST(Convert, Numbers) {
  struct Case {
    // Text outside the target's range gives 0 and is not wrapped: 40000 does not fit Integer's 16
    // bits, nor 3000000000 the 32 bits of Long, while LongLong holds it. A fraction is cut toward
    // zero, so "-7.9" gives -7. The two-argument Long joins a low and a high word: 1 + 65536 * 2 =
    // 131073.
    Value got;
    // RGB puts red in the lowest byte: (0, 255, 255) is 255 * 256 + 255 * 65536 = 16776960. A
    // double is rounded as the decimal it prints as, so 2.675 gives 2.68 although its binary value
    // lies slightly below the half. A negative digit count rounds left of the point: 1250 at -2
    // gives 1300.
    Value want;
  } cases[] = {
      {Dec("12.50"), Value(D("12.5"))},        {Dec("abc"), Value(D("0"))},
      {Dec(""), Value(D("0"))},                {Dec(Value(7)), Value(D("7"))},
      {Integer("1"), Value(1)},                {Integer("2"), Value(2)},
      {Integer("x"), Value(0)},                {Integer("40000"), Value(0)},
      {Long("16776960"), Value(16776960)},     {Long("3000000000"), Value(0)},
      {Long(" 42 "), Value(42)},               {Long("-7.9"), Value(-7)},
      {LongLong("000123"), Value(123)},        {LongLong("3000000000"), Value(int64_t{3000000000})},
      {LongLong("99999999999999999999"), Value(0)}, {LongLong("1A"), Value(0)},
      {Long(Value(1), Value(2)), Value(1 + 65536 * 2)},
      {Double("1.5"), Value(1.5)},             {Double("x"), Value(0.0)},
      {Truncate(Value(D("123.9")), Value(0)), Value(D("123"))},
      {Truncate(Value(D("-123.9")), Value(0)), Value(D("-123"))},
      {Truncate(Value(123.99), Value(1)), Value(123.9)},
      {Round(Value(D("0.005")), Value(2)), Value(D("0.01"))},
      {Round(Value(D("-0.005")), Value(2)), Value(D("-0.01"))},
      {Round(Value(D("0.004")), Value(2)), Value(D("0.00"))},
      {Round(Value(2.675), Value(2)), Value(2.68)},  // the decimal a double stands for
      {Round(Value(1250), Value(-2)), Value(1300)},
      {Abs(Value(D("-3.5"))), Value(D("3.5"))},      {Abs(Value(-4)), Value(4)},
      {RGB(255, 0, 0), Value(255)},                  {RGB(255, 255, 255), Value(16777215)},
      {RGB(0, 255, 255), Value(16776960)},           {RGB(210, 210, 210), Value(13816530)},
  };
  for (const auto& c : cases) {
    // The result type is part of what a conversion promises, so it is checked separately from the
    // value.
    EXPECT_EQ(c.got.type(), c.want.type()) << c.want.to_display();
    EXPECT_EQ(compare(c.got, c.want), 0) << c.got.to_display() << " want " << c.want.to_display();
  }
  // The digits argument of Round counts as well: a null there makes the result null even when the
  // number is known.
  for (const Value& v : {Dec(kNullText), Long(kNullText), Integer(kNullText), LongLong(kNullText),
                         Round(Value::null(ValueType::Decimal), Value(2)), Round(Value(D("1")), kNullLong),
                         Truncate(kNullLong, Value(0)), Abs(kNullLong), RGB(kNullLong, 0, 0)})
    EXPECT_TRUE(v.is_null());
  // The null result keeps the type of the number that was to be rounded.
  EXPECT_EQ(Round(Value::null(ValueType::Decimal), Value(2)).type(), ValueType::Decimal);
}

TEST(Convert, IsNumber) {
  struct Case {
    Value in;
    // A sign and surrounding blanks are accepted. Grouping commas, an exponent or a second point
    // are not.
    bool want;
  } cases[] = {
      {Value("0"), true},   {Value("3"), true},    {Value("-12.5"), true}, {Value(" 7 "), true},
      {Value("+1"), true},  {Value("A1"), false},  {Value(""), false},     {Value(" "), false},
      {Value("1.2.3"), false}, {Value("1,000"), false}, {Value("1e3"), false}, {kNullText, false},
      {Value(5), true},
  };
  for (const auto& c : cases) {
    Value r = IsNumber(c.in);
    // The answer is never null, even for a null input, so it can be used directly as a condition.
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(r.as_bool(), c.want) << c.in.to_display();
  }
}

}  // namespace
}  // namespace tq5
