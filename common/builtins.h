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
Value Mid(const Value& s, const Value& start);  // to the end; start beyond the end gives ""
Value Mid(const Value& s, const Value& start, const Value& len);
Value Pos(const Value& s, const Value& sub);  // 0 when absent; Pos(s, "") is 0
Value Pos(const Value& s, const Value& sub, const Value& start);
Value Trim(const Value& s);   // leading and trailing blanks
Value LeftTrim(const Value& s);
Value RightTrim(const Value& s);
Value Upper(const Value& s);  // Unicode case mapping (á ⇄ Á, ñ ⇄ Ñ); ª º unchanged
Value Lower(const Value& s);
Value Replace(const Value& s, const Value& start, const Value& n, const Value& with);
Value Fill(const Value& chars, const Value& n);  // repeats chars up to n characters
Value Space(const Value& n);
Value IsNumber(const Value& s);  // never null: null and "" give false
Value IsDate(const Value& s);    // never null
bool IsNull(const Value& v);

// Plain std::string forms used by the runtime itself (no null handling).
size_t utf8_length(std::string_view s);
std::string utf8_upper(std::string_view s);
std::string utf8_lower(std::string_view s);

// --- conversions ------------------------------------------------------------------
// String(x): the default text of a value (numbers: plain digits, "." for a fraction,
// no trailing fractional zeros; dates: "dd/mm/yyyy"; date-times "dd/mm/yyyy hh:mm:ss";
// times "hh:mm:ss"). A null gives null.
Value String(const Value& x);
// String(x, format): number formats ("0.00", "###,###,##0.00", "#" masks with literal
// separators), date/time formats ("dd/mm/yyyy", "mm/yyyy", "yymmdd", "hhmmssf.fff", ...)
// and text formats with "@" placeholders. A null gives null.
Value String(const Value& x, const Value& format);
// Date(text): "dd/mm/yyyy", "yyyy-mm-dd", "yyyy/mm/dd", and what String(date) and
// String(datetime) produce; any other text gives 1900-01-01.
Value Date(const Value& text);
Value Date(const Value& y, const Value& m, const Value& d);  // an invalid date gives null
Value DateTime(const Value& d, const Value& t);
Value Time(const Value& text);  // "hh:mm[:ss[.ffffff]]"; any other text gives 00:00:00
Value Year(const Value& d);
Value Month(const Value& d);
Value Day(const Value& d);
Value Dec(const Value& text);       // a text that is not a number gives 0
Value Integer(const Value& text);   // 16-bit; not a number gives 0
Value Long(const Value& text);      // 32-bit; not a number gives 0
Value Long(const Value& low, const Value& high);  // low + 65536 * high
Value LongLong(const Value& text);  // 64-bit; not a number gives 0
Value Double(const Value& text);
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

}  // namespace tq5
