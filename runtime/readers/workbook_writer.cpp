/*
 * Writes workbooks to disk in both spreadsheet formats, from rows of cells or from ready-made
 * parts. For XLS, the rows become one BIFF8 stream held in memory, which is then wrapped in a
 * compound file whose sector tables are computed around it. For XLSX, the rows become a sheet XML
 * and a table of shared strings, which join the fixed parts of a one-sheet workbook in a zip made
 * by libzip. A very large sheet can instead be generated piece by piece while libzip compresses
 * it, so it never exists whole in memory.
 */
#include "runtime/readers/workbook_writer.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "runtime/value/xml_escape.h"

namespace tq5::testing {

namespace {

// --- little-endian bytes --------------------------------------------------------------

void put16(std::string& out, uint32_t v) {
  // Low byte first whatever the host's byte order: 0x1234 goes out as 34 12. Bits above the
  // sixteenth are dropped, which put32 relies on only after masking or shifting.
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_double(std::string& out, double d) {
  uint64_t bits;
  // Copying the bytes gives the bit pattern of the double without breaking the aliasing rules; the
  // low half is then written first.
  std::memcpy(&bits, &d, sizeof bits);
  put32(out, static_cast<uint32_t>(bits));
  put32(out, static_cast<uint32_t>(bits >> 32));
}
void set32(std::string& out, size_t at, uint32_t v) {
  // Overwrites four bytes that must already exist: the string is not extended, so at + 4 may not
  // exceed its size.
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// UTF-8 to UTF-16LE code units.
std::u16string utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t n = 1;
    // The lead byte gives the sequence length and the first payload bits. For the bytes E2 82 AC,
    // cp starts as 2, becomes 0x82 and then 0x20AC.
    if (c >= 0xF0) cp = c & 0x07, n = 4;
    else if (c >= 0xE0) cp = c & 0x0F, n = 3;
    else if (c >= 0xC0) cp = c & 0x1F, n = 2;
    // A sequence cut off by the end of the string stops here early; i then moves past the end and
    // the outer loop finishes.
    for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      // Code points above 0xFFFF need a surrogate pair. U+1F600 leaves 0xF600 after the
      // subtraction, whose upper bits give D83D and whose lower ten give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// --- BIFF8 ---------------------------------------------------------------------------

constexpr size_t kMaxRecord = 8224;

struct Biff {
  std::string out;
  // The length field counts the data alone, not the four bytes of type and length before it.
  // Nothing is split here, so data longer than kMaxRecord must be divided by the caller, as
  // write_sst does.
  void record(uint16_t type, const std::string& data) {
    put16(out, type);
    put16(out, static_cast<uint32_t>(data.size()));
    out += data;
  }
};

std::string bof(uint16_t kind) {
  std::string d;
  put16(d, 0x0600);  // BIFF8
  put16(d, kind);    // 0x0005 workbook globals, 0x0010 worksheet
  put16(d, 0x0DBB);
  put16(d, 0x07CC);
  put32(d, 0);
  put32(d, 0x06);
  return d;
}

// The shared string table: SST, then CONTINUE records; a string cut by a record
// boundary goes on after a new option byte.
void write_sst(Biff& b, const std::vector<std::string>& strings, uint32_t total) {
  std::vector<std::string> records(1);
  // The table opens with two counts: all uses of strings in cells, then the distinct strings that
  // follow.
  put32(records[0], total);
  put32(records[0], static_cast<uint32_t>(strings.size()));
  for (const std::string& s : strings) {
    std::u16string u = utf16(s);
    const bool wide = std::any_of(u.begin(), u.end(), [](char16_t c) { return c > 0xFF; });
    const size_t width = wide ? 2 : 1;
    // The three bytes of length and option must stay together in one record, so a new one is begun
    // when they would not fit. Only the characters may run over a boundary.
    if (records.back().size() + 3 > kMaxRecord) records.emplace_back();
    put16(records.back(), static_cast<uint32_t>(u.size()));
    records.back() += wide ? '\x01' : '\x00';  // 16-bit characters, or 8-bit ones
    size_t done = 0;
    while (done < u.size()) {
      // Room is counted in whole characters, so a 16-bit one is never cut in half. With 8223 bytes
      // used, a wide string has 1 / 2 = 0 room and moves on; the next record spends one byte on
      // the option and takes up to 4111 wide characters.
      size_t room = (kMaxRecord - records.back().size()) / width;
      if (room == 0) {
        records.emplace_back();
        records.back() += wide ? '\x01' : '\x00';
        continue;
      }
      size_t n = std::min(room, u.size() - done);
      for (size_t k = 0; k < n; ++k) {
        if (wide) put16(records.back(), u[done + k]);
        else records.back() += static_cast<char>(u[done + k]);
      }
      done += n;
    }
  }
  for (size_t i = 0; i < records.size(); ++i) b.record(i == 0 ? 0x00FC : 0x003C, records[i]);
}

std::string workbook_stream(const SheetRows& all) {
  // A BIFF8 sheet has at most 65536 rows and 256 columns. Extra rows are dropped here, and extra
  // columns are skipped when the cells are written.
  SheetRows rows(all.begin(), all.begin() + static_cast<ptrdiff_t>(std::min<size_t>(all.size(), 65536)));
  std::vector<std::string> strings;
  std::map<std::string, uint32_t> index;
  uint32_t total = 0;
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      if (const auto* s = std::get_if<std::string>(&cell)) {
        ++total;
        // The size is read before the push, so it is the position the new string will get. For the
        // cells a, b, a the total is 3, the strings are a and b, and the indexes are 0 and 1.
        if (index.emplace(*s, static_cast<uint32_t>(strings.size())).second) strings.push_back(*s);
      }
    }
  }

  Biff g;
  g.record(0x0809, bof(0x0005));
  std::string cp;
  put16(cp, 1200);  // UTF-16
  g.record(0x0042, cp);
  std::string datemode;
  put16(datemode, 0);
  g.record(0x0022, datemode);
  std::string font;
  put16(font, 200);
  put16(font, 0);
  put16(font, 0x7FFF);
  put16(font, 400);
  put16(font, 0);
  font += std::string("\0\0\0\0", 4);
  font += '\x05';
  font += '\x00';
  font += "Arial";
  g.record(0x0031, font);
  // Fifteen style formats and the cell format 15, all "General"; the cell format 16 of
  // dates, with the built-in format 22 ("m/d/yy h:mm").
  for (int i = 0; i < 17; ++i) {
    std::string xf;
    put16(xf, 0);
    put16(xf, i == 16 ? 22 : 0);
    put16(xf, i < 15 ? 0xFFF5 : 0x0001);
    xf += std::string(14, '\0');
    g.record(0x00E0, xf);
  }
  std::string sheet;
  put32(sheet, 0);  // the sheet's offset, set below
  sheet += '\0';
  sheet += '\0';
  sheet += '\x05';
  sheet += '\0';
  sheet += "Hoja1";
  // Must be taken before the record is appended: it points past the four header bytes to the
  // offset field, which cannot be filled until the globals are complete.
  const size_t sheet_at = g.out.size() + 4;
  g.record(0x0085, sheet);
  write_sst(g, strings, total);
  g.record(0x000A, "");

  Biff s;
  s.record(0x0809, bof(0x0010));
  size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, std::min<size_t>(row.size(), 256));
  std::string dim;
  put32(dim, 0);
  // The row and column limits in this record are one past the last used, counted from 0, so the
  // sizes serve as they are.
  put32(dim, static_cast<uint32_t>(rows.size()));
  put16(dim, 0);
  put16(dim, static_cast<uint32_t>(columns));
  put16(dim, 0);
  s.record(0x0200, dim);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < std::min<size_t>(rows[r].size(), 256); ++c) {
      const SheetCell& cell = rows[r][c];
      std::string d;
      put16(d, static_cast<uint32_t>(r));
      put16(d, static_cast<uint32_t>(c));
      // The number is the position of a cell format among the 17 written above. A date is stored
      // as a plain number, and only format 16 marks it as a date.
      put16(d, std::holds_alternative<SheetDate>(cell) ? 16 : 15);
      if (const auto* t = std::get_if<std::string>(&cell)) {
        // The lookup always finds its string, since the first pass went through every cell of
        // these same rows. A cell holding none of the three types below gets no record at all.
        put32(d, index[*t]);
        s.record(0x00FD, d);
      } else if (const auto* n = std::get_if<double>(&cell)) {
        put_double(d, *n);
        s.record(0x0203, d);
      } else if (const auto* day = std::get_if<SheetDate>(&cell)) {
        put_double(d, day->serial);
        s.record(0x0203, d);
      }
    }
  }
  s.record(0x000A, "");

  // The sheet's records are joined directly after the globals, so the length of the globals is the
  // offset where the sheet begins.
  set32(g.out, sheet_at, static_cast<uint32_t>(g.out.size()));
  return g.out + s.out;
}

// --- compound file (version 3, 512-byte sectors) -----------------------------------------

constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD, kDifSector = 0xFFFFFFFC;
constexpr size_t kSector = 512, kMini = 64, kMiniCutoff = 4096;

// Rounds up to whole units: 513 bytes take 2 sectors of 512, and 0 bytes take none.
size_t sectors_for(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit; }

// One 128-byte directory entry; an empty name makes an unused one. The name field has 64 bytes
// including a terminator, so a name may have at most 31 UTF-16 units.
std::string directory_entry(const std::string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
  std::string e(128, '\0');
  std::u16string u = utf16(name);
  for (size_t i = 0; i < u.size(); ++i) {
    e[2 * i] = static_cast<char>(u[i] & 0xFF);
    e[2 * i + 1] = static_cast<char>(u[i] >> 8);
  }
  if (!name.empty()) {
    // The length is in bytes and counts the terminating zero: Workbook, with 8 units, gives 18.
    e[64] = static_cast<char>((u.size() + 1) * 2);
    e[66] = static_cast<char>(type);
    e[67] = 1;  // black
  }
  set32(e, 68, kFree);  // left sibling
  set32(e, 72, kFree);  // right sibling
  set32(e, 76, name.empty() ? kFree : child);
  set32(e, 116, name.empty() ? 0 : start);
  set32(e, 120, name.empty() ? 0 : size);
  return e;
}

std::string compound_file(const std::string& stream) {
  // Streams below the cutoff must live in the mini stream, in units of 64 bytes. A stream of 1000
  // bytes takes 16 of them, hence one sector of mini FAT and two of content.
  const bool mini = stream.size() < kMiniCutoff;
  // Sectors before the FAT: [mini FAT][mini stream] or [stream], then the directory.
  size_t minifat = 0, content = 0;
  if (mini) {
    minifat = sectors_for(sectors_for(stream.size(), kMini) * 4, kSector);
    content = sectors_for(sectors_for(stream.size(), kMini) * kMini, kSector);
  } else {
    content = sectors_for(stream.size(), kSector);
  }
  const size_t directory = minifat + content;
  const size_t before_fat = directory + 1;
  size_t fat = 0, difat = 0;
  // The FAT also has to describe its own sectors and those of the DIFAT, so the sizes are
  // recomputed until they settle. With 128 sectors before it, the first pass gives 1 FAT sector,
  // the second sees 129 sectors and gives 2, and the third confirms 2.
  for (;;) {
    size_t f = sectors_for(before_fat + fat + difat, kSector / 4);
    // The header lists the first 109 FAT sectors. Each DIFAT sector adds 127, not 128, because its
    // last entry links to the next one.
    size_t d = f > 109 ? sectors_for(f - 109, 127) : 0;
    if (f == fat && d == difat) break;
    fat = f;
    difat = d;
  }
  const size_t total = before_fat + fat + difat;

  std::vector<uint32_t> table(fat * (kSector / 4), kFree);
  auto chain = [&](size_t first, size_t n) {
    // Each sector points to the next and the last one holds the end mark. With n of 0 nothing is
    // written, so a missing mini FAT needs no special case.
    for (size_t i = 0; i < n; ++i) table[first + i] = i + 1 < n ? static_cast<uint32_t>(first + i + 1) : kEnd;
  };
  chain(0, minifat);
  chain(minifat, content);
  chain(directory, 1);
  for (size_t i = 0; i < fat; ++i) table[before_fat + i] = kFatSector;
  for (size_t i = 0; i < difat; ++i) table[before_fat + fat + i] = kDifSector;

  // One more sector than the total, for the header. The zero fill also pads the last sector of the
  // stream.
  std::string out(kSector * (total + 1), '\0');
  const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(out.data(), sig, 8);
  std::string h;
  // Header fields in fixed order: minor version, major version 3, byte order mark, then the sector
  // sizes as powers of two, 9 for 512 and 6 for 64. They must agree with kSector and kMini.
  put16(h, 0x003E);
  put16(h, 0x0003);
  put16(h, 0xFFFE);
  put16(h, 9);
  put16(h, 6);
  out.replace(0x18, h.size(), h);
  set32(out, 0x2C, static_cast<uint32_t>(fat));
  set32(out, 0x30, static_cast<uint32_t>(directory));
  set32(out, 0x38, kMiniCutoff);
  set32(out, 0x3C, minifat ? 0 : kEnd);
  set32(out, 0x40, static_cast<uint32_t>(minifat));
  set32(out, 0x44, difat ? static_cast<uint32_t>(before_fat + fat) : kEnd);
  set32(out, 0x48, static_cast<uint32_t>(difat));
  for (size_t i = 0; i < 109; ++i)
    set32(out, 0x4C + 4 * i, i < fat ? static_cast<uint32_t>(before_fat + i) : kFree);

  // Sector numbers leave out the header, so sector 0 starts at byte 512.
  auto sector = [&](size_t n) { return kSector * (n + 1); };
  if (mini) {
    const size_t minis = sectors_for(stream.size(), kMini);
    // The mini FAT chains the 64-byte units just as the FAT chains sectors; entries left over in
    // its last sector are marked free below.
    for (size_t i = 0; i < minis; ++i) set32(out, sector(0) + 4 * i, i + 1 < minis ? static_cast<uint32_t>(i + 1) : kEnd);
    for (size_t i = minis; i < minifat * kSector / 4; ++i) set32(out, sector(0) + 4 * i, kFree);
    out.replace(sector(minifat), stream.size(), stream);
  } else {
    out.replace(sector(0), stream.size(), stream);
  }
  // The root entry owns the mini stream, so its start is an ordinary sector number and its size a
  // whole number of 64-byte units. Without a mini stream it has neither.
  const uint32_t root_start = mini ? static_cast<uint32_t>(minifat) : kEnd;
  const uint32_t root_size = mini ? static_cast<uint32_t>(sectors_for(stream.size(), kMini) * kMini) : 0;
  // Four entries of 128 bytes fill the directory's single sector exactly. The root's child 1 is
  // the position of Workbook in this list. Its start of 0 holds in both layouts: mini sector 0, or
  // sector 0 when there is no mini FAT in front.
  std::string dir = directory_entry("Root Entry", 5, 1, root_start, root_size) +
                    directory_entry("Workbook", 2, kFree, 0, static_cast<uint32_t>(stream.size())) +
                    directory_entry("", 0, 0, 0, 0) + directory_entry("", 0, 0, 0, 0);
  out.replace(sector(directory), dir.size(), dir);
  // The FAT sectors are consecutive, so the whole table is written as one run.
  for (size_t i = 0; i < table.size(); ++i) set32(out, sector(before_fat) + 4 * i, table[i]);
  for (size_t d = 0; d < difat; ++d) {
    const size_t at = sector(before_fat + fat + d);
    for (size_t k = 0; k < 127; ++k) {
      // DIFAT sector d continues where the header or the sector before it stopped: the first
      // begins with FAT sector 109, the second with 236.
      size_t f = 109 + d * 127 + k;
      set32(out, at + 4 * k, f < fat ? static_cast<uint32_t>(before_fat + f) : kFree);
    }
    set32(out, at + 508, d + 1 < difat ? static_cast<uint32_t>(before_fat + fat + d + 1) : kEnd);
  }
  return out;
}

// --- XLSX --------------------------------------------------------------------------------

std::string column_name(size_t c) {
  std::string out;
  // Letters are digits from 1 to 26 with no zero, hence the n - 1 at each step. Column 27 gives n
  // = 28: 27 % 26 is 1, so B, then n = 1 gives A, making AB. Column 25 is Z and 26 is AA.
  for (size_t n = c + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
  return out;
}

}  // namespace

bool write_xls(const std::string& path, const SheetRows& rows) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << compound_file(workbook_stream(rows));
  return static_cast<bool>(out);
}

namespace {

const std::string kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A part made while libzip reads it: the sheet's head, its rows, its tail.
struct Generator {
  // Borrowed, not copied: the sheet must outlive the zip_close that reads it.
  const GeneratedSheet* sheet;
  uint64_t size = 0;
  uint64_t at = 0;

  size_t read(char* out, size_t n) {
    const GeneratedSheet& g = *sheet;
    // The product is made in 64 bits, as the repeated rows may pass 4 GB.
    const uint64_t rows_end = g.head.size() + g.row.size() * static_cast<uint64_t>(g.repeat);
    size_t done = 0;
    // The size must equal head, rows and tail together, as write_parts sets it; a larger one would
    // leave empty pieces and no progress.
    while (done < n && at < size) {
      std::string_view piece;
      if (at < g.head.size()) {
        piece = std::string_view(g.head).substr(at);
      } else if (at < rows_end) {
        // The position within the row comes from the offset alone, so a read may stop and resume
        // anywhere. With a head of 10 and a row of 4, offset 17 is byte 7 % 4 = 3 of a row. An
        // empty row never gets here, since rows_end then equals the head's size.
        piece = std::string_view(g.row).substr((at - g.head.size()) % g.row.size());
      } else {
        piece = std::string_view(g.tail).substr(at - rows_end);
      }
      const size_t k = std::min(piece.size(), n - done);
      std::memcpy(out + done, piece.data(), k);
      done += k;
      at += k;
    }
    return done;
  }

  static zip_int64_t callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* g = static_cast<Generator*>(self);
    switch (cmd) {
      // Opening rewinds, so libzip can read the source more than once.
      case ZIP_SOURCE_OPEN: g->at = 0; return 0;
      case ZIP_SOURCE_READ: return static_cast<zip_int64_t>(g->read(static_cast<char*>(data), static_cast<size_t>(len)));
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = g->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
      // libzip sends this when it is done with the source, which ends the life of the generator
      // allocated in write_parts.
      case ZIP_SOURCE_FREE: delete g; return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default: return -1;
    }
  }
};

// The zip of `parts`, the part named `generated_name` (if any) made by `generated`.
bool write_parts(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts,
                 const std::string& generated_name = {}, const GeneratedSheet* generated = nullptr) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return false;
  // A source belongs to the archive only once zip_file_add succeeds, so on failure it is freed
  // here. The archive is discarded as well, and the caller must return at once without touching z
  // again.
  auto add = [&](const std::string& name, zip_source_t* src) {
    if (src && zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0) return true;
    if (src) zip_source_free(src);
    zip_discard(z);
    return false;
  };
  for (const auto& [name, text] : parts) {
    // The last argument of 0 leaves the buffer with the caller, and libzip reads it only on
    // closing, so parts must stay unchanged until then.
    if (!add(name, zip_source_buffer(z, text.data(), text.size(), 0))) return false;
  }
  if (generated) {
    auto* g = new Generator{generated};
    g->size = generated->head.size() + generated->row.size() * static_cast<uint64_t>(generated->repeat) +
              generated->tail.size();
    zip_source_t* src = zip_source_function(z, Generator::callback, g);
    // Without a source there is no free command to delete the generator, so it is deleted here;
    // add then sees the null source and discards the archive.
    if (!src) delete g;
    if (!add(generated_name, src)) return false;
  }
  // The parts are read, compressed and written only now, so failures of the generator or the disk
  // show up in this result.
  return zip_close(z) == 0;
}

// The parts of a one-sheet workbook around its sheet, with these shared strings.
std::vector<std::pair<std::string, std::string>> workbook_parts(const std::vector<std::string>& strings) {
  std::string sst = kHead + "<sst xmlns=\"" + kMain + "\" uniqueCount=\"" + std::to_string(strings.size()) + "\">";
  // Strings keep their order, because cells refer to them by position. The preserve attribute
  // keeps leading and trailing spaces from being dropped by a reader.
  for (const auto& s : strings) sst += "<si><t xml:space=\"preserve\">" + xml_escape(s) + "</t></si>";
  sst += "</sst>";
  // The sheet itself is not among these parts: the caller has to add xl/worksheets/sheet1.xml,
  // which the relationships already name. The styles hold two cell formats, 0 plain and 1 with the
  // built-in date format 22, and write_xlsx gives date cells the second.
  return {
      {"[Content_Types].xml",
       kHead + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
               R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
               R"(<Default Extension="xml" ContentType="application/xml"/>)"
               R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
               R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
               R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
               R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
               R"(</Types>)"},
      {"_rels/.rels", kHead + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                              R"(<Relationship Id="rId1" Type=")" + kRel + R"(/officeDocument" Target="xl/workbook.xml"/>)"
                              R"(</Relationships>)"},
      {"xl/workbook.xml", kHead + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                              "\"><sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       kHead + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="rId1" Type=")" + kRel + R"(/worksheet" Target="worksheets/sheet1.xml"/>)"
               R"(<Relationship Id="rId2" Type=")" + kRel + R"(/sharedStrings" Target="sharedStrings.xml"/>)"
               R"(<Relationship Id="rId3" Type=")" + kRel + R"(/styles" Target="styles.xml"/>)"
               R"(</Relationships>)"},
      {"xl/sharedStrings.xml", std::move(sst)},
      {"xl/styles.xml", kHead + "<styleSheet xmlns=\"" + kMain + "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                                "<xf numFmtId=\"22\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
  };
}

}  // namespace

bool write_xlsx(const std::string& path, const SheetRows& rows) {
  std::vector<std::string> strings;
  std::map<std::string, size_t> index;
  std::string sheet = kHead + "<worksheet xmlns=\"" + kMain + "\"><sheetData>";
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string n = std::to_string(r + 1);
    sheet += "<row r=\"" + n + "\">";
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const SheetCell& cell = rows[r][c];
      std::string ref = column_name(c) + n;
      if (const auto* t = std::get_if<std::string>(&cell)) {
        // For a text already seen, emplace changes nothing and returns the existing entry, so
        // repeated texts share one index.
        auto [it, added] = index.emplace(*t, strings.size());
        if (added) strings.push_back(*t);
        sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(it->second) + "</v></c>";
      } else if (const auto* d = std::get_if<double>(&cell)) {
        char buf[32];
        // Gives the shortest digits that read back as the same double, whatever the locale. No
        // terminating zero is written, so the string is built up to res.ptr.
        auto res = std::to_chars(buf, buf + sizeof buf, *d);
        sheet += "<c r=\"" + ref + "\"><v>" + std::string(buf, res.ptr) + "</v></c>";
      } else if (const auto* day = std::get_if<SheetDate>(&cell)) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, day->serial);
        sheet += "<c r=\"" + ref + "\" s=\"1\"><v>" + std::string(buf, res.ptr) + "</v></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  // Made after the loop, because the shared strings are complete only once every cell has been
  // visited.
  auto parts = workbook_parts(strings);
  parts.emplace_back("xl/worksheets/sheet1.xml", std::move(sheet));
  return write_parts(path, parts);
}

// The generated XML is not examined: any shared string index in it must be a position in strings.
bool write_xlsx(const std::string& path, const GeneratedSheet& sheet, const std::vector<std::string>& strings) {
  return write_parts(path, workbook_parts(strings), "xl/worksheets/sheet1.xml", &sheet);
}

bool write_zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
  return write_parts(path, parts);
}

bool write_zip_of_folder(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> parts;
  std::error_code error;
  // A folder that cannot be opened sets the error and gives an empty loop, so the function returns
  // false below.
  for (const auto& e : fs::recursive_directory_iterator(folder, error)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    // Part names are relative to the folder and use forward slashes, as zip requires: styles.xml
    // inside xl becomes xl/styles.xml. Each file is held whole in memory.
    parts.emplace_back(fs::relative(e.path(), folder).generic_string(),
                       std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // The tests run left to right, so with an error or no files the target path is not touched.
  return !error && !parts.empty() && write_parts(path, parts);
}

}  // namespace tq5::testing
