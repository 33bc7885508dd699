// Line reading of text files, file and folder checks, folder listing.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

namespace fs = std::filesystem;

struct OpenFile {
  std::string data;  // the whole file, read at open (the files read are small)
  // Byte offset of the next read; the file is at its end once this reaches the size of the data.
  size_t pos = 0;
  FileMode mode = FileMode::LineMode;
};

struct FileState {
  std::map<int, OpenFile> open;
  // Numbers only go up until reset_files(), so a closed number is not given to another file in the
  // meantime.
  int next_number = 1;
};

FileState g_files;

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned ones (kept as C1 controls).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every byte has a code point, so this conversion cannot fail. Outside the table the byte value is
// the code point itself: 0xE9 becomes C3 A9, while 0x80 goes through the table to 0x20AC and
// becomes E2 82 AC.
std::string from_cp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    uint32_t cp = c;
    if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
    services_detail::append_utf8(out, cp);
  }
  return out;
}

// A text as read from a file: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
std::string as_utf8(std::string_view raw) {
  return services_detail::valid_utf8(raw) ? std::string(raw) : from_cp1252(raw);
}

}  // namespace

namespace services_detail {

// Picks the shortest form for the value. Surrogates and values above U+10FFFF are not checked
// here, so callers must pass a valid code point.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Needs p < end, as the first byte is read unchecked. On a result of 0, cp may already hold a
// partial value and must not be used.
size_t utf8_sequence(const unsigned char* p, const unsigned char* end, uint32_t& cp) {
  const unsigned c = *p;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t extra;
  // C0 and C1 could only start overlong forms, and bytes from F5 up only code points beyond the
  // range, so they fall through to 0 together with stray continuation bytes.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // The distance to the end includes the lead byte, so it must be greater than the number of
  // continuation bytes.
  if (static_cast<size_t>(end - p) <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 AF decodes to 0x2F, which is below 0x800
  // and therefore overlong.
  if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return extra + 1;
}

bool valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = p + s.size();
  while (p < end) {
    // ASCII 64 bytes at a time, then 8: most of the texts read are ASCII.
    if (end - p >= 64) {
      uint64_t w[8];
      // Copied with memcpy because the text may start at any address, and a direct 64-bit read
      // could be misaligned.
      std::memcpy(w, p, sizeof w);
      // ASCII bytes have a clear top bit, so one set bit in the combined words means the block
      // holds something else. It is then retried in smaller steps.
      if (((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) & 0x8080808080808080ull) == 0) {
        p += 64;
        continue;
      }
    }
    if (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    uint32_t cp;
    const size_t n = utf8_sequence(p, end, cp);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

size_t count_chars(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Matches the whole name, not a part of it. An empty pattern matches only an empty name.
bool wildcard_match(std::string_view p, std::string_view s) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // Length in bytes of the character at i, found by counting the continuation bytes after it.
  auto char_len = [&](size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
  };
  // Iterative matcher with one backtrack point for the last "*".
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '?') {
      ++pi;
      si += char_len(si);
    } else if (pi < p.size() && p[pi] == '*') {
      // Remembers the star and first lets it match nothing. Forgetting an earlier star is fine,
      // since the later one can absorb anything the earlier one could.
      star = pi++;
      mark = si;
    } else if (pi < p.size() && lower(p[pi]) == lower(s[si])) {
      ++pi;
      ++si;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more whole character and matching resumes behind it.
      // With "*.txt" and "a.b.txt" the star grows from nothing to "a", "a." and "a.b", after which
      // the rest fits.
      pi = star + 1;
      mark += char_len(mark);
      si = mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up, so anything but stars left in the pattern means no match: "a?" does not
  // match "a".
  return pi == p.size();
}

void reset_files() { g_files = FileState{}; }

int open_regular_file(const std::string& native, size_t& size) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer.
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  // Checks the opened descriptor and not the path, so the file examined is the one that will be
  // read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return -1;
  }
  size = static_cast<size_t>(st.st_size);
  return fd;
}

// One read may return less than asked, so it loops until all bytes are in. An interrupted call is
// repeated; end of file before size bytes, as when the file shrank, gives false.
bool read_all(int fd, char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string native_path(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

}  // namespace services_detail

// Loads the whole file and closes the descriptor at once, so later changes on disk do not show in
// FileRead(). Access other than Read gives -1, as does any failure to open or read; the lock
// argument is ignored.
int FileOpen(std::string_view path, FileMode mode, FileAccess access, FileLock) {
  if (access != FileAccess::Read) return -1;
  size_t size = 0;
  const int fd = services_detail::open_regular_file(services_detail::native_path(path), size);
  if (fd < 0) return -1;
  OpenFile f;
  f.data.resize(size);
  const bool read = services_detail::read_all(fd, f.data.data(), size);
  ::close(fd);
  if (!read) return -1;
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first line.
  if (f.data.starts_with("\xEF\xBB\xBF")) f.pos = 3;
  f.mode = mode;
  int number = g_files.next_number++;
  g_files.open.emplace(number, std::move(f));
  return number;
}

// Returns the number of characters, so 0 is an empty line and not the end. The end is kFileEnd and
// an unknown number gives -1; the buffer is empty in both cases.
int FileRead(int file, std::string& buffer) {
  buffer.clear();
  auto it = g_files.open.find(file);
  if (it == g_files.open.end()) return -1;
  OpenFile& f = it->second;
  if (f.pos >= f.data.size()) return kFileEnd;
  std::string_view rest = std::string_view(f.data).substr(f.pos);
  std::string_view raw;
  if (f.mode == FileMode::StreamMode) {
    raw = rest;
    f.pos = f.data.size();
  } else {
    size_t nl = rest.find('\n');
    raw = rest.substr(0, nl);
    // Goes past the newline. In "ab\r\ncd" it is found at 3: the line is "ab" once the carriage
    // return is cut, and the next read starts at 4. A newline at the very end does not produce an
    // extra empty line.
    f.pos = nl == std::string_view::npos ? f.data.size() : f.pos + nl + 1;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
  }
  // The encoding is decided for each piece read, so in line mode one file may mix UTF-8 and
  // Windows-1252 lines.
  buffer = as_utf8(raw);
  return static_cast<int>(services_detail::count_chars(buffer));
}

// Closing a number twice, or one never given out, returns -1.
int FileClose(int file) { return g_files.open.erase(file) ? 1 : -1; }

bool FileExists(std::string_view path) {
  std::error_code ec;
  // The error_code overload makes an unreadable or missing path answer false instead of throwing.
  return !path.empty() && fs::is_regular_file(fs::path(services_detail::native_path(path)), ec);
}

bool DirectoryExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(fs::path(services_detail::native_path(path)), ec);
}

std::vector<FolderEntry> ListFolder(std::string_view folder, std::string_view pattern) {
  return services_detail::list_folder(folder, pattern, true);
}

// A folder that cannot be opened gives an empty list, the same as one without matches.
std::vector<FolderEntry> services_detail::list_folder(std::string_view folder, std::string_view pattern,
                                                       bool details) {
  std::vector<FolderEntry> out;
  DIR* dir = ::opendir(native_path(folder).c_str());
  if (!dir) return out;
  while (const dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || !wildcard_match(pattern, name)) continue;
    FolderEntry entry;
    entry.name = std::string(name);
    // Saves a stat per entry. Links and entries of unknown type do not qualify, as their kind has
    // to be looked up.
    if (!details && (e->d_type == DT_REG || e->d_type == DT_DIR)) {
      entry.is_folder = e->d_type == DT_DIR;
    } else {
      // One stat, relative to the open folder, gives the kind, the size and the stamp
      // (links followed).
      struct stat st;
      // When the lookup fails, as for a link to nothing, the entry is still listed, with its other
      // fields at their defaults.
      if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0) {
        entry.is_folder = S_ISDIR(st.st_mode);
        if (details) {
          if (!entry.is_folder) entry.size = static_cast<int64_t>(st.st_size);
          entry.modified = local_datetime_from_unix_ms(static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 +
                                                       st.st_mtim.tv_nsec / 1000000);
        }
      }
    }
    out.push_back(std::move(entry));
  }
  ::closedir(dir);
  // readdir promises no order. Names compare byte by byte, so "B" comes before "a".
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return out;
}

namespace script {
size_t open_file_count() { return g_files.open.size(); }
}  // namespace script
}  // namespace tq5
