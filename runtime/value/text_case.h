// Upper and Lower for the evaluator: append the mapped text to a buffer without a
// temporary. Text in ASCII and Latin-1 (the data's letters: á é í ó ú ñ ü ª º) is
// mapped here by table; any other character sends the whole text to ICU.
#pragma once

#include <string>
#include <string_view>

namespace tq5 {

void append_upper(std::string_view s, std::string& out);
void append_lower(std::string_view s, std::string& out);

// The same, as plain functions.
std::string upper_text(std::string_view s);
std::string lower_text(std::string_view s);

// The general mapping through ICU (every Unicode character).
std::string icu_upper(std::string_view s);
std::string icu_lower(std::string_view s);

}  // namespace tq5
