// Upper and Lower for the evaluator: append the mapped text to a buffer without a
// temporary. Text in ASCII and Latin-1 (the data's letters: á é í ó ú ñ ü ª º) is
// mapped here by table; any other character sends the whole text to ICU.
#pragma once

#include <string>
#include <string_view>

namespace tq5 {

void append_upper(std::string_view s, std::string& out);
void append_lower(std::string_view s, std::string& out);

// The table alone, for a caller that sizes its text first: writes exactly s.size()
// bytes to `out` (which must not overlap s) and returns true when every character of s
// is ASCII or Latin-1 that maps inside Latin-1. False otherwise: `out` then holds
// nothing useful and append_upper / append_lower give the mapping.
bool upper_latin1(std::string_view s, char* out);
bool lower_latin1(std::string_view s, char* out);

// The same, as plain functions.
std::string upper_text(std::string_view s);
std::string lower_text(std::string_view s);

// The general mapping through ICU (every Unicode character).
std::string icu_upper(std::string_view s);
std::string icu_lower(std::string_view s);

// Erases the last character of UTF-8 text (all its bytes), as a backspace does; ""
// stays "".
void erase_last_char(std::string& s);

}  // namespace tq5
