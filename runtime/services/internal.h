// Shared insides of the services: each service keeps its state in its own file and
// offers a reset that script::reset() calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/value.h"

namespace tq5::services_detail {

void reset_clock();
void reset_random();
void reset_message_boxes();
void reset_dialogs();
void reset_files();
void reset_misc();

// Days since 1970-01-01 of a civil date, and back.
int64_t days_from_civil(int y, int m, int d);
struct Date civil_from_days(int64_t days);
// A moment (milliseconds since the Unix epoch) as a local date-time.
struct DateTime local_datetime_from_unix_ms(int64_t ms);

// ASCII-case-insensitive equality (other bytes compare exactly).
bool iequals_ascii(std::string_view a, std::string_view b);
// Wildcard match: "*" any run, "?" one UTF-8 character, ASCII case ignored.
bool wildcard_match(std::string_view pattern, std::string_view name);
// The path with every "\\" turned into "/": the file services read both as a separator
// (paths built the Windows way, folder + "\\" + name, open here too).
std::string native_path(std::string_view path);
// Number of UTF-8 characters (continuation bytes not counted).
size_t count_chars(std::string_view s);

}  // namespace tq5::services_detail
