/*
 * Checks date and time validation, then the tagged value: its types and nulls, arithmetic,
 * ordering and display text. Most of the value tests run a local table of cases through one loop
 * and print the operands or expected text when a case fails. Expected decimals are parsed from
 * text, so they carry no binary rounding of their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/value.h"

namespace tq5 {
namespace {

// value() throws on text that does not parse, so a mistyped literal fails the test instead of
// passing as some other number.
Decimal D(std::string_view s) { return Decimal::parse(s).value(); }

// Covers the three leap-year rules (2024 by 4, 1900 not by 100, 2000 by 400) and the first values
// past the ends of the month, hour and minute ranges.
TEST(Calendar, Validity) {
  EXPECT_TRUE(Date::is_valid(2024, 2, 29));
  EXPECT_FALSE(Date::is_valid(2023, 2, 29));
  EXPECT_FALSE(Date::is_valid(1900, 2, 29));
  EXPECT_TRUE(Date::is_valid(2000, 2, 29));
  EXPECT_FALSE(Date::is_valid(2024, 4, 31));
  EXPECT_FALSE(Date::is_valid(2024, 13, 1));
  EXPECT_FALSE(Date::is_valid(2024, 0, 1));
  EXPECT_FALSE(Date::make(2024, 2, 31).has_value());
  EXPECT_TRUE(Time::is_valid(23, 59, 59, 999999));
  EXPECT_FALSE(Time::is_valid(24, 0, 0));
  EXPECT_FALSE(Time::make(12, 60, 0).has_value());
}

// Pins how constructors choose a tag, and that a null keeps the type it was made with.
TEST(Value, TypesAndNull) {
  EXPECT_TRUE(Value().is_null());
  EXPECT_EQ(Value().type(), ValueType::Any);
  EXPECT_EQ(Value::null(ValueType::Decimal).type(), ValueType::Decimal);
  EXPECT_EQ(Value(5).type(), ValueType::Long);
  EXPECT_EQ(Value(5LL).type(), ValueType::Long);
  // An unsigned size_t must also end up as Long rather than be ambiguous between the constructors.
  EXPECT_EQ(Value(size_t{5}).type(), ValueType::Long);
  EXPECT_EQ(Value("x").type(), ValueType::String);
  EXPECT_EQ(Value(true).type(), ValueType::Boolean);
  EXPECT_NE(Value(1), Value(D("1")));  // == is by type; compare() is by value
  EXPECT_EQ(compare(Value(1), Value(D("1"))), 0);
  EXPECT_EQ(Value::null(ValueType::String), Value::null(ValueType::String));
  // A null text and an empty text are different values even though both display as "".
  EXPECT_NE(Value::null(ValueType::String), Value(""));
  EXPECT_THROW(Value::null(ValueType::Long).as_long(), std::logic_error);
  EXPECT_THROW(Value("1").as_long(), std::logic_error);
  // Cut toward zero; rounding down would give -8.
  EXPECT_EQ(Value(D("-7.9")).as_long(), -7);
  EXPECT_EQ(Value(0.1).as_decimal(), D("0.1"));
  EXPECT_EQ(type_name(ValueType::String), "char");
  EXPECT_EQ(type_name(ValueType::Double), "number");
}

// Each row checks the result type as well as the text, since 2 as a Long and 2 as a Double display
// alike. In 900 / 1.12 the quotient repeats 571428 and is rounded at 18 decimals, hence the final
// 9.
TEST(Value, ArithmeticTypes) {
  struct Case {
    Value r;
    ValueType type;
    std::string text;
  } cases[] = {
      {Value(2) + Value(3), ValueType::Long, "5"},
      {Value(2) * Value(-3), ValueType::Long, "-6"},
      {Value(7) / Value(2), ValueType::Decimal, "3.5"},
      {Value(2) + Value(D("0.5")), ValueType::Decimal, "2.5"},
      {Value(D("0.1")) + Value(D("0.2")), ValueType::Decimal, "0.3"},
      {Value(D("900")) / Value(D("1.12")), ValueType::Decimal, "803.571428571428571429"},
      {Value(D("1")) - Value(0.25), ValueType::Double, "0.75"},
      {Value(0.5) * Value(4), ValueType::Double, "2"},
      {Value("ab") + Value("ñ"), ValueType::String, "abñ"},
      {-Value(D("1.5")), ValueType::Decimal, "-1.5"},
      {-Value(4), ValueType::Long, "-4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.r.type(), c.type) << c.text;
    EXPECT_FALSE(c.r.is_null()) << c.text;
    EXPECT_EQ(c.r.to_display(), c.text);
  }
}

// A null operand gives a null that still has the type the operation would have had; operands that
// do not go together throw even when one is null.
TEST(Value, NullPropagatesAndMismatchThrows) {
  Value null_text = Value::null(ValueType::String);
  Value r = Value("a") + null_text;
  EXPECT_TRUE(r.is_null());
  EXPECT_EQ(r.type(), ValueType::String);
  EXPECT_TRUE((null_text + Value("a")).is_null());
  EXPECT_TRUE((Value() + Value("a")).is_null());
  EXPECT_EQ((Value() + Value("a")).type(), ValueType::String);
  // Decimal with Long gives Decimal, and the null result must say so although the null itself was
  // a Long.
  Value n = Value(D("2")) * Value::null(ValueType::Long);
  EXPECT_TRUE(n.is_null());
  EXPECT_EQ(n.type(), ValueType::Decimal);
  EXPECT_TRUE((Value(1) / Value(0)).is_null());
  EXPECT_TRUE((Value(1.0) / Value(0.0)).is_null());
  EXPECT_TRUE((-Value::null(ValueType::Long)).is_null());
  EXPECT_THROW(Value("a") + Value(1), std::logic_error);
  EXPECT_THROW(Value("a") - Value("b"), std::logic_error);
  EXPECT_THROW(Value(true) + Value(1), std::logic_error);
  // The null does not hide the mismatch, because types are settled first.
  EXPECT_THROW(Value("a") + Value::null(ValueType::Long), std::logic_error);
  EXPECT_THROW(Value(INT64_MAX) + Value(1), std::overflow_error);
}

// Expected results are the sign of the order, or nullopt as soon as one side is null, including
// two untyped nulls.
TEST(Value, Compare) {
  Date d1 = Date::make(2024, 3, 5).value(), d2 = Date::make(2024, 3, 6).value();
  struct Case {
    Value a, b;
    std::optional<int> r;
  } cases[] = {
      {Value(1), Value(2), -1},
      {Value(D("1.50")), Value(D("1.5")), 0},
      {Value(2), Value(D("1.99")), 1},
      {Value(0.1), Value(D("0.1")), 0},  // a double compares as the decimal it stands for
      {Value(0.1 + 0.2), Value(D("0.3")), 0},
      {Value(1e30), Value(D("5")), 1},
      {Value("a"), Value("b"), -1},
      {Value("Z"), Value("a"), -1},  // by code point
      {Value("é"), Value("z"), 1},
      {Value(""), Value(""), 0},
      {Value(d1), Value(d2), -1},
      {Value(d2), Value(DateTime{d2, Time{10, 0, 0, 0}}), 0},  // a Date and a DateTime meet on the date
      {Value(DateTime{d2, Time{9, 0, 0, 0}}), Value(DateTime{d2, Time{10, 0, 0, 0}}), -1},
      {Value(Time{1, 2, 3, 0}), Value(Time{1, 2, 3, 1}), -1},
      {Value(false), Value(true), -1},
      {Value::null(ValueType::Long), Value(1), std::nullopt},
      {Value("a"), Value::null(ValueType::String), std::nullopt},
      {Value(), Value(), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compare(c.a, c.b), c.r) << c.a.to_display() << " vs " << c.b.to_display();
  // No text is parsed as a number to make a comparison work: "1" against 1 throws.
  EXPECT_THROW(compare(Value("1"), Value(1)), std::logic_error);
  EXPECT_THROW(compare(Value(d1), Value(Time{})), std::logic_error);
}

// The datetime row carries 120000 microseconds to show that they are dropped from the text.
TEST(Value, Display) {
  Date d = Date::make(2024, 3, 5).value();
  EXPECT_EQ(Value(d).to_display(), "05/03/2024");
  EXPECT_EQ(Value(DateTime{d, Time{14, 3, 9, 120000}}).to_display(), "05/03/2024 14:03:09");
  EXPECT_EQ(Value(Time{7, 8, 9, 0}).to_display(), "07:08:09");
  EXPECT_EQ(Value(int64_t{16776960}).to_display(), "16776960");
  // Trailing zeros of a decimal are not displayed, and the next row shows that a negative zero
  // loses its sign.
  EXPECT_EQ(Value(D("12.50")).to_display(), "12.5");
  EXPECT_EQ(Value(D("-0.00")).to_display(), "0");
  EXPECT_EQ(Value(0.1 + 0.2).to_display(), "0.3");
  EXPECT_EQ(Value(1234.0).to_display(), "1234");
  EXPECT_EQ(Value(true).to_display(), "true");
  EXPECT_EQ(Value::null(ValueType::Long).to_display(), "");
}

}  // namespace
}  // namespace tq5
