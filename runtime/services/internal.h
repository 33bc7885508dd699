// Shared insides of the services: each service keeps its state in its own file and
// offers a reset that script::reset() calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/services.h"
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
// Appends the UTF-8 bytes of code point `cp`.
void append_utf8(std::string& out, uint32_t cp);
// The length of the UTF-8 sequence at `p` (before `end`), with its code point in `cp`;
// 0 when the bytes there are not one (an overlong form, a surrogate, a code point beyond
// U+10FFFF, a cut sequence).
size_t utf8_sequence(const unsigned char* p, const unsigned char* end, uint32_t& cp);
// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or code point
// beyond U+10FFFF).
bool valid_utf8(std::string_view s);
// Opens a regular file for reading, a link followed, without waiting: a named pipe, a
// device or a socket (or a link to one) is not read but refused. The descriptor (the
// caller closes it), with the file's size in `size`; -1 when the path is not a regular
// file or cannot be opened.
int open_regular_file(const std::string& native, size_t& size);
// Reads exactly `size` bytes of the descriptor into `out`; false when fewer come.
bool read_all(int fd, char* out, size_t size);
// Number of UTF-8 characters (continuation bytes not counted).
size_t count_chars(std::string_view s);

// ListFolder's entries, with their sizes and stamps when `details` is true; otherwise
// only names and kinds (size 0, no stamp), the kind as the folder's own listing tells it
// (an entry of a kind it does not tell, or a link, is looked up).
std::vector<FolderEntry> list_folder(std::string_view folder, std::string_view pattern, bool details);

}  // namespace tq5::services_detail
