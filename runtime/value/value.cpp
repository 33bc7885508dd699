/*
 * Holds one item of data as a type tag, a null flag and a union, and gives it checked reads,
 * display text, equality, ordering and arithmetic. Constructors set the tag and the matching union
 * member together; readers test the flag and the tag before they touch the union. Arithmetic
 * settles the result type from the two tags, then answers null for a null operand, and only then
 * converts both sides through the as_ readers. Equality is strict about type, while compare()
 * works by value across the number types and between dates and datetimes.
 */
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "common/value.h"

namespace tq5 {

namespace {

// Being noreturn, it lets the readers and switches below end in a call to it without a return. It
// throws std::logic_error, which a handler for the std::overflow_error thrown on range failures
// does not catch.
[[noreturn]] void mismatch(const char* what) { throw std::logic_error(what); }

std::string two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

// --- dates and times ------------------------------------------------------------------

bool Date::is_valid(int y, int m, int d) {
  // The month must be checked before it indexes kDays below; the upper limit of the day waits
  // until the length of the month is known.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when 400 divides them: 1900 has 28 days in February, 2000 has 29.
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
  return d <= last;
}

// The check happens only here: building Date{y, m, d} directly, as the last line does, accepts any
// numbers.
std::optional<Date> Date::make(int y, int m, int d) {
  if (!is_valid(y, m, d)) return std::nullopt;
  return Date{y, m, d};
}

// Seconds stop at 59, so a leap second written as 60 is refused; microseconds run from 0 to
// 999999.
bool Time::is_valid(int h, int m, int s, int us) {
  return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60 && us >= 0 && us < 1000000;
}

std::optional<Time> Time::make(int h, int m, int s, int us) {
  if (!is_valid(h, m, s, us)) return std::nullopt;
  return Time{h, m, s, us};
}

// The names are not always those of the enumerators: Double is "number" and String is "char". The
// switch has no default, so a compiler can warn when a new type is not handled.
std::string_view type_name(ValueType t) {
  switch (t) {
    case ValueType::Any: return "any";
    case ValueType::Boolean: return "boolean";
    case ValueType::Long: return "long";
    case ValueType::Decimal: return "decimal";
    case ValueType::Double: return "number";
    case ValueType::String: return "char";
    case ValueType::Date: return "date";
    case ValueType::Time: return "time";
    case ValueType::DateTime: return "datetime";
  }
  return "any";
}

// --- Value ------------------------------------------------------------------------------

static_assert(sizeof(Value) == 40, "a Value is a column's item in every row: keep it small");
// Every member but the text is copied as bytes.
static_assert(std::is_trivially_copyable_v<Decimal> && std::is_trivially_copyable_v<Date> &&
              std::is_trivially_copyable_v<Time> && std::is_trivially_copyable_v<DateTime>);

// Relies on a default Value being null already and changes only the tag. No payload is built here,
// not even for String, so null_ has to be tested before u_ is read.
Value Value::null(ValueType t) {
  Value v;
  v.type_ = t;
  return v;
}

Value::Value(bool b) : type_(ValueType::Boolean), null_(false) { u_.b = b; }
Value::Value(int v) : Value(static_cast<int64_t>(v)) {}
Value::Value(int64_t v) : type_(ValueType::Long), null_(false) { u_.l = v; }
// Class-type members are built in place with placement new, because no object lives in that part
// of the union yet; assigning to the text member would use a string that was never constructed.
Value::Value(const Decimal& d) : type_(ValueType::Decimal), null_(false) { new (&u_.d) Decimal(d); }
Value::Value(double d) : type_(ValueType::Double), null_(false) { u_.f = d; }
Value::Value(std::string s) : type_(ValueType::String), null_(false) { new (&u_.s) std::string(std::move(s)); }
Value::Value(std::string_view s) : type_(ValueType::String), null_(false) { new (&u_.s) std::string(s); }
// Without this overload a literal such as "x" would become a Boolean, since pointer to bool is a
// standard conversion and wins over building a string. The pointer must not be null.
Value::Value(const char* s) : type_(ValueType::String), null_(false) { new (&u_.s) std::string(s); }
Value::Value(const Date& d) : type_(ValueType::Date), null_(false) { new (&u_.date) Date(d); }
Value::Value(const Time& t) : type_(ValueType::Time), null_(false) { new (&u_.time) Time(t); }
Value::Value(const DateTime& dt) : type_(ValueType::DateTime), null_(false) { new (&u_.stamp) DateTime(dt); }

bool Value::as_bool() const {
  if (null_ || type_ != ValueType::Boolean) mismatch("not a boolean");
  return u_.b;
}

// Fractions are cut toward zero, so the decimal -7.9 reads as -7.
int64_t Value::as_long() const {
  if (null_) mismatch("null value");
  switch (type_) {
    case ValueType::Long: return u_.l;
    case ValueType::Decimal: return u_.d.to_int64();
    case ValueType::Double: {
      double d = std::trunc(u_.f);
      // The limits are -2^63, which fits, and 2^63, which does not. Writing the test as a negated
      // range also rejects NaN, for which both comparisons are false; the cast below would be
      // undefined for such values.
      if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        throw std::overflow_error("number out of range");
      return static_cast<int64_t>(d);
    }
    default: mismatch("not a number");
  }
}

Decimal Value::as_decimal() const {
  if (null_) mismatch("null value");
  switch (type_) {
    case ValueType::Long: return Decimal(u_.l);
    case ValueType::Decimal: return u_.d;
    case ValueType::Double: return Decimal::from_double(u_.f);
    default: mismatch("not a number");
  }
}

// A Long beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
double Value::as_double() const {
  if (null_) mismatch("null value");
  switch (type_) {
    case ValueType::Long: return static_cast<double>(u_.l);
    case ValueType::Decimal: return u_.d.to_double();
    case ValueType::Double: return u_.f;
    default: mismatch("not a number");
  }
}

// Returns a reference into this Value, so it must not be used after the Value is destroyed or
// changed.
const std::string& Value::as_string() const {
  if (null_ || type_ != ValueType::String) mismatch("not a text");
  return u_.s;
}

// A DateTime is accepted too and gives its date part, dropping the time.
Date Value::as_date() const {
  if (null_) mismatch("null value");
  if (type_ == ValueType::Date) return u_.date;
  if (type_ == ValueType::DateTime) return u_.stamp.date;
  mismatch("not a date");
}

Time Value::as_time() const {
  if (null_) mismatch("null value");
  if (type_ == ValueType::Time) return u_.time;
  if (type_ == ValueType::DateTime) return u_.stamp.time;
  mismatch("not a time");
}

// A Date is widened with a default Time, but a Time alone is refused because it has no date to go
// with.
DateTime Value::as_datetime() const {
  if (null_) mismatch("null value");
  if (type_ == ValueType::DateTime) return u_.stamp;
  if (type_ == ValueType::Date) return DateTime{u_.date, Time{}};
  mismatch("not a datetime");
}

namespace {

// Day first: 5 March 2024 gives "05/03/2024".
std::string date_text(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  return buf;
}

// Microseconds are left out, so two times that differ only there display alike though they compare
// as different.
std::string time_text(const Time& t) { return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second); }

// Going through Decimal hides binary noise: 0.1 + 0.2 shows as "0.3" and 1234.0 as "1234".
// Infinities, NaN and magnitudes from 1e19 up keep to printf, so 1e30 gives "1e+30".
std::string double_text(double d) {
  if (std::isfinite(d) && std::fabs(d) < 1e19) return Decimal::from_double(d).to_string();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

}  // namespace

// A null displays as "", exactly like an empty text, so the result cannot tell the two apart.
std::string Value::to_display() const {
  if (null_) return "";
  switch (type_) {
    case ValueType::Any: return "";
    case ValueType::Boolean: return u_.b ? "true" : "false";
    case ValueType::Long: return std::to_string(u_.l);
    case ValueType::Decimal: return u_.d.to_string();
    case ValueType::Double: return double_text(u_.f);
    case ValueType::String: return u_.s;
    case ValueType::Date: return date_text(u_.date);
    case ValueType::Time: return time_text(u_.time);
    case ValueType::DateTime: {
      const auto& dt = u_.stamp;
      return date_text(dt.date) + " " + time_text(dt.time);
    }
  }
  return "";
}

// Types must match before the union is read, since only the member named by the tag is live. Two
// nulls of the same type are equal here, whereas compare() gives no answer for them.
bool operator==(const Value& a, const Value& b) {
  if (a.type_ != b.type_ || a.null_ != b.null_) return false;
  if (a.null_) return true;
  switch (a.type_) {
    case ValueType::Any: return true;
    case ValueType::Boolean: return a.u_.b == b.u_.b;
    case ValueType::Long: return a.u_.l == b.u_.l;
    case ValueType::Decimal: return a.u_.d == b.u_.d;
    case ValueType::Double: return a.u_.f == b.u_.f;
    case ValueType::String: return a.u_.s == b.u_.s;
    case ValueType::Date: return a.u_.date == b.u_.date;
    case ValueType::Time: return a.u_.time == b.u_.time;
    case ValueType::DateTime: return a.u_.stamp == b.u_.stamp;
  }
  return true;
}

// --- operators --------------------------------------------------------------------------

namespace {

enum class Op { Add, Sub, Mul, Div };

bool numeric(ValueType t) {
  return t == ValueType::Long || t == ValueType::Decimal || t == ValueType::Double;
}

// Type of a binary result, or throws on a mismatch. An untyped null takes the other
// side's type.
ValueType result_type(Op op, ValueType a, ValueType b) {
  // After these two lines either both sides have a type or both are Any. An untyped null therefore
  // follows the same rules as its partner, and still throws next to a Boolean.
  if (a == ValueType::Any) a = b;
  if (b == ValueType::Any) b = a;
  if (a == ValueType::Any) return ValueType::Any;
  if (a == ValueType::String && b == ValueType::String) {
    if (op == Op::Add) return ValueType::String;
    mismatch("text operand of an arithmetic operator");
  }
  if (!numeric(a) || !numeric(b)) mismatch("operands of incompatible types");
  if (a == ValueType::Double || b == ValueType::Double) return ValueType::Double;
  // Division of two Longs is done in Decimal, so 7 / 2 gives 3.5 and not 3.
  if (a == ValueType::Decimal || b == ValueType::Decimal || op == Op::Div) return ValueType::Decimal;
  return ValueType::Long;
}

Value arith(Op op, const Value& a, const Value& b) {
  // Typing comes before the null test, so a text plus a null Long throws instead of giving null,
  // and a null result still carries the right type.
  ValueType t = result_type(op, a.type(), b.type());
  if (a.is_null() || b.is_null()) return Value::null(t);
  switch (t) {
    case ValueType::String: return Value(a.as_string() + b.as_string());
    case ValueType::Long: {
      int64_t x = a.as_long(), y = b.as_long(), r = 0;
      // The last branch can only be Mul, because result_type never gives Long for Div.
      bool over = op == Op::Add   ? __builtin_add_overflow(x, y, &r)
                  : op == Op::Sub ? __builtin_sub_overflow(x, y, &r)
                                  : __builtin_mul_overflow(x, y, &r);
      if (over) throw std::overflow_error("whole-number overflow");
      return Value(r);
    }
    case ValueType::Decimal: {
      Decimal x = a.as_decimal(), y = b.as_decimal();
      switch (op) {
        case Op::Add: return Value(x + y);
        case Op::Sub: return Value(x - y);
        case Op::Mul: return Value(x * y);
        // Division by zero gives a null of the result type instead of throwing; the Double case
        // below does the same.
        case Op::Div: return y.is_zero() ? Value::null(t) : Value(x / y);
      }
      break;
    }
    case ValueType::Double: {
      double x = a.as_double(), y = b.as_double();
      switch (op) {
        case Op::Add: return Value(x + y);
        case Op::Sub: return Value(x - y);
        case Op::Mul: return Value(x * y);
        case Op::Div: return y == 0 ? Value::null(t) : Value(x / y);
      }
      break;
    }
    default: break;
  }
  mismatch("operands of incompatible types");
}

// Needs only operator< and treats two items as equal when neither is less than the other.
template <class T>
int cmp3(const T& x, const T& y) {
  return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

Value operator+(const Value& a, const Value& b) { return arith(Op::Add, a, b); }
Value operator-(const Value& a, const Value& b) { return arith(Op::Sub, a, b); }
Value operator*(const Value& a, const Value& b) { return arith(Op::Mul, a, b); }
Value operator/(const Value& a, const Value& b) { return arith(Op::Div, a, b); }

Value operator-(const Value& a) {
  if (a.type() != ValueType::Any && !a.is_number()) mismatch("minus of a value that is not a number");
  if (a.is_null()) return a;
  switch (a.type()) {
    case ValueType::Long: {
      int64_t r;
      // Negating the smallest int64_t does not fit in 64 bits, so the subtraction from zero is
      // checked.
      if (__builtin_sub_overflow(int64_t{0}, a.as_long(), &r))
        throw std::overflow_error("whole-number overflow");
      return Value(r);
    }
    case ValueType::Decimal: return Value(-a.as_decimal());
    default: return Value(-a.as_double());
  }
}

// Nulls are dealt with before the types, so a null beside any type gives nullopt where arithmetic
// could throw. Otherwise the result is -1, 0 or 1.
std::optional<int> compare(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return std::nullopt;
  ValueType ta = a.type(), tb = b.type();
  if (numeric(ta) && numeric(tb)) {
    // Two Longs are compared as integers, with no conversion that could lose digits.
    if (ta == ValueType::Long && tb == ValueType::Long) return cmp3(a.as_long(), b.as_long());
    if (ta == ValueType::Double || tb == ValueType::Double) {
      // A double compares as the decimal it stands for, so 0.1 read from a column
      // equals the decimal 0.1; beyond the decimal range compare as doubles.
      double x = a.as_double(), y = b.as_double();
      if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) >= 1e19 || std::fabs(y) >= 1e19)
        return cmp3(x, y);
    }
    // Two doubles also come through here, so compare() can give 0 for a pair whose bits differ and
    // which operator== calls unequal.
    auto o = a.as_decimal() <=> b.as_decimal();
    return o < 0 ? -1 : (o > 0 ? 1 : 0);
  }
  if (ta == ValueType::String && tb == ValueType::String) {
    // char_traits compares chars as unsigned, so "é", whose first byte is 0xC3, sorts after "z".
    int c = a.as_string().compare(b.as_string());  // bytewise UTF-8 is code point order
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (ta == ValueType::Boolean && tb == ValueType::Boolean) return cmp3(a.as_bool(), b.as_bool());
  auto is_date = [](ValueType t) { return t == ValueType::Date || t == ValueType::DateTime; };
  if (is_date(ta) && is_date(tb)) {
    if (ta == ValueType::DateTime && tb == ValueType::DateTime) return cmp3(a.as_datetime(), b.as_datetime());
    // With one plain Date the time is ignored: 6 March equals 6 March 10:00 and also 6 March
    // 09:00, though those two differ from each other.
    return cmp3(a.as_date(), b.as_date());
  }
  if (ta == ValueType::Time && tb == ValueType::Time) return cmp3(a.as_time(), b.as_time());
  mismatch("comparison of incompatible types");
}

}  // namespace tq5
