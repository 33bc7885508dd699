// Script values: every scalar the window classes handle, with its type and null.
//
// Amounts are exact decimals (base ten over a 128-bit integer); rounding is half
// away from zero. Text is UTF-8 and every text operation counts characters.
#pragma once

#include <compare>
#include <concepts>
#include <cstring>
#include <new>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tq5 {

// 128-bit integers (a compiler extension; __extension__ keeps -Wpedantic quiet).
__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

// Exact decimal: mantissa * 10^-scale, scale in [0, kMaxScale].
// Results of + - * keep every digit up to kMaxScale fractional digits; a quotient
// is kept to kMaxScale fractional digits (rounded half away from zero). A product or
// quotient whose whole part needs the room keeps as many fractional digits as fit
// (about 38 significant digits in all). A whole part beyond the 128-bit mantissa
// saturates nothing: it throws std::overflow_error; division by zero throws
// std::domain_error.
class Decimal {
 public:
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  Decimal(int64_t whole);  // NOLINT: whole numbers convert implicitly
  Decimal(int whole) : Decimal(static_cast<int64_t>(whole)) {}  // NOLINT
  static Decimal from_parts(int128 mantissa, int scale);

  // Parses "-123", "12.50", "+0.005", ".5", " 7 " (blanks around are ignored; more
  // than kMaxScale fractional digits are rounded). A text that is not a plain decimal
  // number (letters, two points, an exponent, grouping commas, empty) or whose whole
  // part does not fit gives nullopt.
  static std::optional<Decimal> parse(std::string_view text);
  // Nearest decimal with at most 15 significant digits (the way a double "held as a
  // decimal" converts without binary noise).
  // Throws std::domain_error for NaN and infinities, std::overflow_error beyond range.
  static Decimal from_double(double d);

  int128 mantissa() const { return mantissa_; }
  int scale() const { return scale_; }

  // Plain digits, "-" for negatives, "." before the fraction; trailing fractional
  // zeros are dropped ("12.5", "100", "0.01"; never "-0").
  std::string to_string() const;
  double to_double() const;
  int64_t to_int64() const;  // truncates toward zero; beyond 64 bits: std::overflow_error

  Decimal round(int places) const;     // half away from zero; places may be negative
  Decimal truncate(int places) const;  // toward zero
  Decimal abs() const;
  bool is_zero() const { return mantissa_ == 0; }
  int sign() const { return mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0); }

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal operator-() const;
  friend bool operator==(const Decimal& a, const Decimal& b);  // by value: 1.50 == 1.5
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  // Held eight-byte aligned, so that a Value (a column's item in every row) takes 40
  // bytes rather than 64.
  typedef int128 eight_aligned_int128 __attribute__((aligned(8)));
  eight_aligned_int128 mantissa_ = 0;
  int scale_ = 0;
};

// A calendar date (proleptic Gregorian). Only valid dates are constructed by make().
struct Date {
  int year = 1900;
  int month = 1;
  int day = 1;
  static std::optional<Date> make(int y, int m, int d);  // nullopt when not a real date
  static bool is_valid(int y, int m, int d);
  friend auto operator<=>(const Date&, const Date&) = default;
};

struct Time {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
  // nullopt unless 0-23, 0-59, 0-59 and 0-999999.
  static std::optional<Time> make(int h, int m, int s, int us = 0);
  static bool is_valid(int h, int m, int s, int us = 0);
  friend auto operator<=>(const Time&, const Time&) = default;
};

struct DateTime {
  Date date;
  Time time;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// common/builtins.h declares the functions Date, Time and DateTime, which hide these
// types in code that includes it (`Date d;` no longer compiles there, `Date::make`
// still does). These aliases name the types everywhere.
using DateValue = Date;
using TimeValue = Time;
using DateTimeValue = DateTime;

enum class ValueType : uint8_t {
  Any,  // untyped: only a null literal has it
  Boolean,
  Long,  // every whole-number type of the language (16, 32 and 64 bits)
  Decimal,
  Double,
  String,
  Date,
  Time,
  DateTime,
};

// Name of the type as a DataWindow column type word ("char", "long", "decimal", ...).
std::string_view type_name(ValueType t);

// A typed, nullable scalar.
class Value {
 public:
  Value() = default;  // null of type Any
  static Value null(ValueType t);

  Value(bool b);                 // NOLINT
  Value(int v);                  // NOLINT
  Value(int64_t v);              // NOLINT
  // Any other whole-number type (long long, unsigned, size_t, ...) is a Long.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, int64_t>)
  Value(T v) : Value(static_cast<int64_t>(v)) {}  // NOLINT
  Value(const Decimal& d);       // NOLINT
  Value(double d);               // NOLINT
  Value(std::string s);          // NOLINT
  Value(std::string_view s);     // NOLINT
  Value(const char* s);          // NOLINT
  Value(const Date& d);          // NOLINT
  Value(const Time& t);          // NOLINT
  Value(const DateTime& dt);     // NOLINT

  ValueType type() const { return type_; }
  bool is_null() const { return null_; }
  bool is_number() const {
    return type_ == ValueType::Long || type_ == ValueType::Decimal || type_ == ValueType::Double;
  }

  // Accessors. Precondition: not null. Numbers convert among themselves (a Double
  // becomes a Decimal through Decimal::from_double); any other mismatch throws
  // std::logic_error.
  bool as_bool() const;
  int64_t as_long() const;  // a Decimal/Double truncates toward zero
  Decimal as_decimal() const;
  double as_double() const;
  const std::string& as_string() const;
  Date as_date() const;  // a DateTime gives its date
  Time as_time() const;
  DateTime as_datetime() const;  // a Date gives its midnight

  // The text a script would get from String(value) without a format; null gives "".
  // Booleans give "true"/"false"; a Double gives the decimal it stands for.
  std::string to_display() const;

  // Same type, same null, same value (Long 1 != Decimal 1: use compare() for numbers).
  friend bool operator==(const Value& a, const Value& b);

  Value(const Value& o) : type_(o.type_), null_(o.null_) {
    if (o.holds_text()) new (&u_.s) std::string(o.u_.s);
    else copy_plain(o);
  }
  Value(Value&& o) noexcept : type_(o.type_), null_(o.null_) {
    if (o.holds_text()) new (&u_.s) std::string(std::move(o.u_.s));
    else copy_plain(o);
  }
  Value& operator=(const Value& o) {
    if (this == &o) return *this;
    if (holds_text() && o.holds_text()) {
      u_.s = o.u_.s;
      return *this;
    }
    if (o.holds_text()) return *this = Value(o);  // the copy first: it may throw
    destroy();
    type_ = o.type_;
    null_ = o.null_;
    copy_plain(o);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this == &o) return *this;
    if (holds_text() && o.holds_text()) {
      u_.s = std::move(o.u_.s);
      return *this;
    }
    destroy();
    type_ = o.type_;
    null_ = o.null_;
    if (o.holds_text()) new (&u_.s) std::string(std::move(o.u_.s));
    else copy_plain(o);
    return *this;
  }
  ~Value() { destroy(); }

 private:
  // Which member of u_ lives follows from the type and the null: none for a null,
  // else the one of the type. Every member but the text is trivially copyable.
  bool holds_text() const { return type_ == ValueType::String && !null_; }
  void destroy() {
    if (holds_text()) u_.s.~basic_string();
  }
  void copy_plain(const Value& o) {
    if (!o.null_) std::memcpy(static_cast<void*>(&u_), &o.u_, sizeof u_);
  }

  ValueType type_ = ValueType::Any;
  bool null_ = true;
  union Storage {
    Storage() {}
    ~Storage() {}
    bool b;
    int64_t l;
    Decimal d;
    double f;
    std::string s;
    Date date;
    Time time;
    DateTime stamp;
  } u_;
};

// The language's operators with its null rules: a null operand gives a null result.
// "+" on two texts concatenates; on numbers it adds (Long+Long stays Long; with a
// Decimal it is Decimal; with a Double it is Double). A type mismatch throws
// std::logic_error (a runtime error of the script), even when a side is null; an
// untyped null (ValueType::Any) takes the other side's type. Long overflow throws
// std::overflow_error.
Value operator+(const Value& a, const Value& b);
Value operator-(const Value& a, const Value& b);
Value operator*(const Value& a, const Value& b);
// Long/Long and Decimal give a Decimal quotient, a Double side a Double; by zero: null.
Value operator/(const Value& a, const Value& b);
Value operator-(const Value& a);

// Three-way comparison with the language's rules: nullopt when either side is null;
// numbers compare by value across types (a Double as the decimal it stands for, so
// 0.1 equals Decimal 0.1); texts compare by code point; booleans false < true; dates,
// times and date-times among themselves (a Date and a DateTime compare on the date).
// Any other pair throws std::logic_error.
std::optional<int> compare(const Value& a, const Value& b);

}  // namespace tq5
