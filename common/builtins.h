// Built-in functions of the script language over Value: text, conversions, numbers,
// dates. Every function gives null when an argument is null, unless its comment says
// otherwise. Texts are UTF-8; positions and lengths count characters.
#pragma once

#include <string>
#include <string_view>

#include "common/value.h"

namespace tq5 {

// --- text -----------------------------------------------------------------------
Value Len(const Value& s);
Value Left(const Value& s, const Value& n);   // n <= 0 gives ""
Value Right(const Value& s, const Value& n);  // n <= 0 gives ""
Value Mid(const Value& s, const Value& start);  // to the end; start < 1 or beyond the end gives ""
Value Mid(const Value& s, const Value& start, const Value& len);
Value Pos(const Value& s, const Value& sub);  // 0 when absent; Pos(s, "") is 0
Value Pos(const Value& s, const Value& sub, const Value& start);  // start < 1 counts as 1
Value Trim(const Value& s);   // leading and trailing blanks (space, TAB, CR, LF)
Value LeftTrim(const Value& s);
Value RightTrim(const Value& s);
Value Upper(const Value& s);  // Unicode case mapping (á ⇄ Á, ñ ⇄ Ñ); ª º unchanged
Value Lower(const Value& s);
// Replaces n characters from start (1-based) by with; a start past the end appends.
Value Replace(const Value& s, const Value& start, const Value& n, const Value& with);
Value Fill(const Value& chars, const Value& n);  // repeats chars up to n characters
Value Space(const Value& n);
// Never null: null and "" give false. A number is what Decimal::parse reads: blanks
// around, a sign and one decimal point allowed; no grouping, no exponent.
Value IsNumber(const Value& s);
Value IsDate(const Value& s);    // never null: true when Date(s) reads a real date
bool IsNull(const Value& v);

// Match(s, pattern): true when some part of s matches the pattern, in the dialect of
// the expression language's Match (unanchored, case-sensitive, by character; "\c" is
// c itself). Never null: a null text or pattern, a non-text and an invalid pattern
// give false.
Value Match(const Value& s, const Value& pattern);

// Plain std::string forms used by the runtime itself (no null handling).
size_t utf8_length(std::string_view s);
std::string utf8_upper(std::string_view s);
std::string utf8_lower(std::string_view s);

// --- conversions ------------------------------------------------------------------
// String(x): the default text of a value (numbers: plain digits, "." for a fraction,
// no trailing fractional zeros; dates: "dd/mm/yyyy"; date-times "dd/mm/yyyy hh:mm:ss";
// times "hh:mm:ss"). A null gives null.
Value String(const Value& x);
// String(x, format): a null x or format gives null; "" gives String(x).
// - Numbers, when the format holds "0": a number format ("0.00", "###,###,##0.00"):
//   "0" a required digit, "#" an optional one, "," groups the whole part by three,
//   "." the decimal point; rounded half away from zero; other text before and after
//   is kept; "pos;neg" shows negatives with the second part and no sign.
// - Numbers, when it holds "#" but no "0": a digit mask ("##-###"): the digits of the
//   whole number (rounded) fill the "#" places from the right, every other character
//   is literal; when the digits run out the mask to their left is dropped (101 gives
//   "101"), digits beyond the mask go before its first place.
// - Texts (and numbers with no "#"/"0"), with "@": each "@" takes one character;
//   other characters are kept while text remains or when no "@" follows; characters
//   left over are appended ("@@-@@@": "11101" -> "11-101", "111" -> "11-1").
//   A text with a format without "@" is returned as it is.
// - Dates, date-times and times: runs of d, m, y, h, s, f are fields (dd/d day, mm/m
//   month, yyyy/yy year, hh/h hour 00-23, mm/m minute after an hour or before a
//   second field, ss/s second, f.. the first digits of the fraction of the second);
//   everything else is literal ("hhmmssf.fff" -> "1430251.123"). Names of months
//   and days and quoted literals are not offered: a longer run ("mmm", "dddd") gives
//   the two-digit number, and quote characters are literal like any other.
Value String(const Value& x, const Value& format);
// Date(text): "dd/mm/yyyy", "yyyy-mm-dd", "yyyy/mm/dd" (day and month of one or two
// digits), each optionally followed by a blank or "T" and a time, so what
// String(date) and String(datetime) produce reads back; blanks around are ignored.
// The time may carry a fraction and a zone ("2026-07-31T20:20:23.120-06:00"): the
// date is the one written, the zone is not applied.
// Any other text, or one that is not a real date, gives 1900-01-01. A Date or
// DateTime argument gives its date.
Value Date(const Value& text);
Value Date(const Value& y, const Value& m, const Value& d);  // an invalid date gives null
Value DateTime(const Value& d, const Value& t);
Value Time(const Value& text);  // "hh:mm[:ss[.ffffff]]"; any other text gives 00:00:00
Value Year(const Value& d);
Value Month(const Value& d);
Value Day(const Value& d);
// Text to number: a text that is not a number (see IsNumber) gives 0; so does a
// value outside the type's range. Integer/Long/LongLong truncate toward zero.
Value Dec(const Value& text);       // a text that is not a number gives 0
Value Integer(const Value& text);   // 16-bit; not a number gives 0
Value Long(const Value& text);      // 32-bit; not a number gives 0
Value Long(const Value& low, const Value& high);  // low + 65536 * high
Value LongLong(const Value& text);  // 64-bit; not a number gives 0
Value Double(const Value& text);  // not a number gives 0
// Truncate and Round keep the number's type (a Double goes through the decimal it
// stands for); places may be negative.
Value Truncate(const Value& x, const Value& places);

// --- numbers --------------------------------------------------------------------
Value Round(const Value& x, const Value& places);  // half away from zero
Value Abs(const Value& x);
Value RGB(const Value& r, const Value& g, const Value& b);  // r + 256*g + 65536*b

// lit(t): the text that, placed between quotes in a Filter, Find or Modify text, reads
// back as exactly t. Replaces, in this order, "~" -> "~~", "'" -> "~'", '"' -> '~"',
// TAB -> "~t", CR -> "~r", LF -> "~n". A null text gives "".
std::string lit(const Value& t);
std::string lit(std::string_view t);
inline std::string lit(const char* t) { return lit(std::string_view(t)); }
inline std::string lit(const std::string& t) { return lit(std::string_view(t)); }

}  // namespace tq5
