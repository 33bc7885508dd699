// XLSX workbooks: the zip container through libzip, its XML parts through expat, each
// read as a stream of inflated bytes, so that memory stays flat whatever a part holds.
// Only what cell values need is read: xl/workbook.xml (the sheets, in order, and the
// date system), its relationships (where each sheet, the shared strings and the styles
// lie), the shared strings (kept, as compact as their text: cells refer to them by
// number), the styles (which cell formats are dates) and a sheet's cells.
//
// A sheet is read when it is first asked for (at open for the first one): its first
// kHeldBytes of rows are kept, all of it when it is no larger, and a workbook whose
// first sheet does not read that far is not opened. A larger sheet goes on as a stream,
// one row after the other as they are asked for, from its start again when an earlier
// row is asked for; a part of it that does not read then raises a runtime error. Rows
// and the cells of a row must come in ascending order, as the format requires.
// Elements are matched by local name, whatever their prefix.
#include <expat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/object.h"
#include "runtime/readers/workbook.h"
#include "runtime/services/internal.h"

namespace tq5::readers_detail {

namespace {

constexpr size_t kChunk = 64 * 1024;          // inflated bytes handed to expat at a time
constexpr uint64_t kMaxSmallPart = 16u << 20;  // the workbook, its relationships, the styles
constexpr size_t kMaxToken = 4u << 20;         // bytes of one unfinished token expat may hold
constexpr size_t kMaxSheets = 4096;
constexpr int64_t kMaxRows = 1048576;          // the format's limits
constexpr int kMaxColumns = 16384;
constexpr size_t kMaxCellBytes = 128 * 1024;   // more than the 32,767 characters a cell holds
constexpr size_t kMaxRowBytes = 4u << 20;
constexpr size_t kHeldBytes = 8u << 20;        // a sheet whose cells take more is streamed

std::string_view local(const XML_Char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// The attribute `name` (as written) of an element's attributes; nullptr when missing.
const char* att(const XML_Char** atts, std::string_view name) {
  for (; *atts; atts += 2) {
    if (name == atts[0]) return atts[1];
  }
  return nullptr;
}

struct ZipClose {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipClose>;

// What a part's parse is told.
class Events {
 public:
  virtual ~Events() = default;
  virtual void start(std::string_view local, const XML_Char** atts) = 0;
  virtual void end(std::string_view local) = 0;
  virtual void text(std::string_view) {}
  // Set by a handler to refuse the part; the parse stops.
  std::string refusal;
};

// One part of the zip inflated into expat a chunk at a time. No DTD is read: a DOCTYPE
// is refused, and expat refuses an undeclared entity and bytes foreign to the document's
// encoding.
class PartStream {
 public:
  enum class Step { More, End, Failed };

  explicit PartStream(Events& events) : events_(events) {}
  ~PartStream() {
    if (parser_) XML_ParserFree(parser_);
    if (file_) zip_fclose(file_);
  }
  PartStream(const PartStream&) = delete;
  PartStream& operator=(const PartStream&) = delete;

  // False, with `error` set, when the part is missing or says it is larger than `cap`.
  bool open(zip_t* z, const std::string& name, uint64_t cap) {
    cap_ = cap;
    const zip_int64_t index = zip_name_locate(z, name.c_str(), 0);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &st) != 0) return fail("missing");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > cap) return fail("larger than the reader accepts");
    file_ = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
    parser_ = XML_ParserCreate(nullptr);
    if (!file_ || !parser_) return fail("cannot be read");
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, on_start, on_end);
    XML_SetCharacterDataHandler(parser_, on_text);
    XML_SetCommentHandler(parser_, on_comment);
    XML_SetProcessingInstructionHandler(parser_, on_instruction);
    XML_SetStartDoctypeDeclHandler(parser_, on_doctype);
    return true;
  }

  // Inflates and parses the next chunk.
  Step step() {
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(kChunk));
    if (!buffer) return failed("out of memory");
    const zip_int64_t n = zip_fread(file_, buffer, kChunk);
    if (n < 0) return failed("cannot be inflated");
    fed_ += static_cast<uint64_t>(n);
    // The directory's size is not trusted: the bytes are counted.
    if (fed_ > cap_) return failed("larger than the reader accepts");
    if (XML_ParseBuffer(parser_, static_cast<int>(n), n == 0) != XML_STATUS_OK) {
      return failed(events_.refusal.empty() ? XML_ErrorString(XML_GetErrorCode(parser_)) : events_.refusal);
    }
    if (n == 0) return Step::End;
    if (fed_ - last_event_ > kMaxToken) return failed("a token longer than the reader accepts");
    return Step::More;
  }

  // Parses the rest of the part; false when it fails.
  bool run() {
    for (;;) {
      switch (step()) {
        case Step::More: continue;
        case Step::End: return true;
        case Step::Failed: return false;
      }
    }
  }

  std::string error;

 private:
  bool fail(const std::string& why) {
    error = why;
    return false;
  }
  Step failed(const std::string& why) {
    error = why;
    return Step::Failed;
  }
  void event() { last_event_ = static_cast<uint64_t>(XML_GetCurrentByteIndex(parser_)); }
  void check() {
    if (!events_.refusal.empty()) XML_StopParser(parser_, XML_FALSE);
  }

  static void XMLCALL on_start(void* self, const XML_Char* name, const XML_Char** atts) {
    auto* s = static_cast<PartStream*>(self);
    s->event();
    s->events_.start(local(name), atts);
    s->check();
  }
  static void XMLCALL on_end(void* self, const XML_Char* name) {
    auto* s = static_cast<PartStream*>(self);
    s->event();
    s->events_.end(local(name));
    s->check();
  }
  static void XMLCALL on_text(void* self, const XML_Char* text, int len) {
    auto* s = static_cast<PartStream*>(self);
    s->event();
    s->events_.text(std::string_view(text, static_cast<size_t>(len)));
    s->check();
  }
  static void XMLCALL on_comment(void* self, const XML_Char*) { static_cast<PartStream*>(self)->event(); }
  static void XMLCALL on_instruction(void* self, const XML_Char*, const XML_Char*) {
    static_cast<PartStream*>(self)->event();
  }
  static void XMLCALL on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* s = static_cast<PartStream*>(self);
    s->events_.refusal = "a DOCTYPE is not accepted";
    s->check();
  }

  Events& events_;
  zip_file_t* file_ = nullptr;
  XML_Parser parser_ = nullptr;
  uint64_t cap_ = 0;
  uint64_t fed_ = 0;
  uint64_t last_event_ = 0;
};

bool parse_part(zip_t* z, const std::string& name, uint64_t cap, Events& events) {
  PartStream stream(events);
  return stream.open(z, name, cap) && stream.run();
}

// "worksheets/sheet1.xml" beside xl/workbook.xml, or "/xl/worksheets/sheet1.xml".
std::string part_name(const std::string& target) {
  if (!target.empty() && target.front() == '/') return target.substr(1);
  std::string out = "xl/" + target;
  // "xl/../x" → "x"
  for (size_t p; (p = out.find("/../")) != std::string::npos;) {
    size_t start = out.rfind('/', p == 0 ? 0 : p - 1);
    start = start == std::string::npos ? 0 : start + 1;
    out.erase(start, p + 4 - start);
  }
  return out;
}

// --- the workbook, its relationships, the styles and the shared strings ---------------

struct WorkbookEvents : Events {
  std::vector<std::string> sheet_ids;
  bool date1904 = false;
  void start(std::string_view name, const XML_Char** atts) override {
    if (name == "workbookPr") {
      const char* d = att(atts, "date1904");
      date1904 = d && (std::string_view(d) == "1" || std::string_view(d) == "true");
    } else if (name == "sheet") {
      if (sheet_ids.size() == kMaxSheets) {
        refusal = "more sheets than the reader accepts";
        return;
      }
      // The relationship id is the one attribute in the relationships namespace,
      // whatever its prefix ("r:id").
      std::string id;
      for (const XML_Char** a = atts; *a; a += 2) {
        if (std::string_view(a[0]).ends_with(":id")) id = a[1];
      }
      sheet_ids.push_back(std::move(id));
    }
  }
  void end(std::string_view) override {}
};

struct RelationshipEvents : Events {
  std::set<std::string, std::less<>> wanted;
  std::map<std::string, std::string, std::less<>> targets;  // of the wanted ids
  std::string strings_part, styles_part;
  void start(std::string_view name, const XML_Char** atts) override {
    if (name != "Relationship") return;
    const char* id = att(atts, "Id");
    const char* target = att(atts, "Target");
    const char* type = att(atts, "Type");
    if (!id || !target) return;
    if (wanted.contains(std::string_view(id))) targets.emplace(id, part_name(target));
    const std::string_view t = type ? type : "";
    if (t.ends_with("/sharedStrings") && strings_part.empty()) strings_part = part_name(target);
    if (t.ends_with("/styles") && styles_part.empty()) styles_part = part_name(target);
  }
  void end(std::string_view) override {}
};

// What a number format shows of a date serial: a date, a time of day, both, or neither
// (a plain number).
enum DateForm : uint8_t { kNoDate = 0, kShowsDate = 1, kShowsTime = 2 };

uint8_t builtin_date_form(long id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return kShowsDate;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return kShowsTime;
  return id == 22 ? kShowsDate | kShowsTime : kNoDate;
}

// The same of a format code, by its letters outside quoted texts, escaped characters
// and brackets (save elapsed times such as "[h]"), in its first section: d and y show a
// date, h and s a time, and m a month unless a time is shown.
uint8_t date_form_code(std::string_view code) {
  bool date = false, time = false, month = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ';') break;
    if (c == '"') {
      i = code.find('"', i + 1);
      if (i == std::string_view::npos) break;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const size_t close = code.find(']', i);
      if (close == std::string_view::npos) break;
      const std::string_view inner = code.substr(i + 1, close - i - 1);
      if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos) time = true;
      i = close;
    } else if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') {
      date = true;
    } else if (c == 'h' || c == 'H' || c == 's' || c == 'S') {
      time = true;
    } else if (c == 'm' || c == 'M') {
      month = true;
    }
  }
  return (date || (month && !time) ? kShowsDate : kNoDate) | (time ? kShowsTime : kNoDate);
}

struct StyleEvents : Events {
  std::vector<uint8_t> custom_date = std::vector<uint8_t>(65536, kNoDate);  // DateForm by numFmtId
  std::vector<uint8_t> xf_date;                                             // DateForm by cell format
  bool in_cell_xfs = false;
  void start(std::string_view name, const XML_Char** atts) override {
    if (name == "numFmt") {
      const char* id = att(atts, "numFmtId");
      const char* code = att(atts, "formatCode");
      const long n = id ? std::strtol(id, nullptr, 10) : -1;
      if (n >= 0 && n < 65536 && code) custom_date[static_cast<size_t>(n)] = date_form_code(code);
    } else if (name == "cellXfs") {
      in_cell_xfs = true;
    } else if (name == "xf" && in_cell_xfs) {
      const char* id = att(atts, "numFmtId");
      const long n = id ? std::strtol(id, nullptr, 10) : 0;
      xf_date.push_back(n >= 0 && n < 65536 && custom_date[static_cast<size_t>(n)] ? custom_date[static_cast<size_t>(n)]
                                                                                 : builtin_date_form(n));
    }
  }
  void end(std::string_view name) override {
    if (name == "cellXfs") in_cell_xfs = false;
  }
};

// The shared strings, one text after the other in one buffer.
class SharedStrings : public Events {
 public:

  void start(std::string_view name, const XML_Char**) override {
    if (depth == 0) {
      if (name == "si") {
        starts.push_back(static_cast<uint32_t>(chars.size()));
        depth = 1;
      }
      return;
    }
    ++depth;
    if (name == "t" && (depth == 2 || (depth == 3 && in_run))) in_run_text = true;
    if (name == "r" && depth == 2) in_run = true;
  }
  void end(std::string_view name) override {
    if (depth == 0) return;
    if (name == "t") in_run_text = false;
    if (name == "r" && depth == 2) in_run = false;
    --depth;
  }
  void text(std::string_view s) override {
    if (in_run_text) chars.append(s);
  }

  size_t size() const { return starts.size(); }
  std::string item(size_t k) const {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : chars.size();
    return chars.substr(starts[k], end - starts[k]);
  }

 private:
  std::string chars;             // the items' texts one after the other
  std::vector<uint32_t> starts;  // where each item starts in `chars`
  int depth = 0;                 // inside si: 1, its r or t: 2, ...
  bool in_run = false;           // in si/r
  bool in_run_text = false;      // in si/t or si/r/t (phonetic runs left out)
};

// --- a sheet ---------------------------------------------------------------------------

struct RawCell {
  int column = 0;
  char kind = 'n';  // 's' shared, 'i' inline or formula text, 'b', 'e', 'd', 'n'
  uint8_t date_form = kNoDate;  // DateForm of the cell's format
  std::string value;
};

struct SheetRow {
  int64_t number = 0;
  std::vector<RawCell> cells;  // by column
};

// Parses a sheet's rows and hands each complete one to `row`.
class SheetEvents : public Events {
 public:
  SheetEvents(const std::vector<uint8_t>& xf_date, std::function<void(SheetRow&&)> row)
      : xf_date_(xf_date), row_(std::move(row)) {}

  void start(std::string_view name, const XML_Char** atts) override {
    if (name == "sheetData") {
      in_data_ = true;
    } else if (in_data_ && name == "row" && !in_row_) {
      int64_t number = last_row_ + 1;
      if (const char* r = att(atts, "r")) {
        const std::string_view t = r;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
        if (ec != std::errc() || end != t.data() + t.size()) number = last_row_ + 1;
      }
      if (number <= last_row_ || number > kMaxRows) {
        refusal = "rows out of order";
        return;
      }
      last_row_ = number;
      in_row_ = true;
      current_ = SheetRow{number, {}};
      row_bytes_ = 0;
      last_column_ = 0;
    } else if (in_row_ && name == "c" && !in_cell_) {
      int column = last_column_ + 1;
      if (const char* ref = att(atts, "r")) {
        if (!reference_column(ref, column)) column = last_column_ + 1;
      }
      if (column <= last_column_ || column > kMaxColumns) {
        refusal = "cells out of order";
        return;
      }
      last_column_ = column;
      const std::string_view t = att(atts, "t") ? att(atts, "t") : "n";
      const char kind = t == "s" ? 's' : t == "inlineStr" || t == "str" ? 'i' : t == "b" ? 'b' : t == "e" ? 'e'
                        : t == "d"                                      ? 'd'
                                                                        : 'n';
      uint8_t date_form = kNoDate;
      if (const char* s = att(atts, "s")) {
        const long k = std::strtol(s, nullptr, 10);
        if (k >= 0 && static_cast<size_t>(k) < xf_date_.size()) date_form = xf_date_[static_cast<size_t>(k)];
      }
      cell_ = RawCell{column, kind, date_form, {}};
      in_cell_ = true;
      inline_string_ = t == "inlineStr";
      depth_ = 0;
    } else if (in_cell_) {
      ++depth_;
      // The value: v, or for an inline string is/t and is/r/t.
      if (!inline_string_ && name == "v" && depth_ == 1) collecting_ = true;
      if (inline_string_ && name == "r" && depth_ == 2) in_run_ = true;
      if (inline_string_ && name == "t" && (depth_ == 2 || (depth_ == 3 && in_run_))) collecting_ = true;
    }
  }

  void end(std::string_view name) override {
    if (in_cell_ && depth_ > 0) {
      if (name == "v" || name == "t") collecting_ = false;
      if (name == "r" && depth_ == 2) in_run_ = false;
      --depth_;
    } else if (in_cell_ && name == "c") {
      in_cell_ = false;
      // A cell with a format and no value holds nothing.
      if (!(cell_.kind == 'n' && cell_.value.empty())) current_.cells.push_back(std::move(cell_));
    } else if (in_row_ && name == "row") {
      in_row_ = false;
      row_(std::move(current_));
    } else if (name == "sheetData") {
      in_data_ = false;
    }
  }

  void text(std::string_view s) override {
    if (!collecting_) return;
    cell_.value.append(s);
    row_bytes_ += s.size();
    if (cell_.value.size() > kMaxCellBytes || row_bytes_ > kMaxRowBytes) refusal = "a cell longer than the reader accepts";
  }

 private:
  // The column of "BC12" (55); false when it is not a cell reference.
  static bool reference_column(std::string_view ref, int& column) {
    size_t i = 0;
    int c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
      c = c * 26 + (ref[i] - 'A' + 1);
      if (c > kMaxColumns) return false;
      ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    for (size_t k = i; k < ref.size(); ++k) {
      if (ref[k] < '0' || ref[k] > '9') return false;
    }
    column = c;
    return true;
  }

  const std::vector<uint8_t>& xf_date_;
  std::function<void(SheetRow&&)> row_;
  bool in_data_ = false, in_row_ = false, in_cell_ = false, inline_string_ = false, in_run_ = false;
  bool collecting_ = false;
  int depth_ = 0;
  int64_t last_row_ = 0;
  int last_column_ = 0;
  size_t row_bytes_ = 0;
  SheetRow current_;
  RawCell cell_;
};

size_t row_size(const SheetRow& r) {
  size_t n = sizeof(SheetRow) + r.cells.capacity() * sizeof(RawCell);
  for (const RawCell& c : r.cells) n += c.value.capacity();
  return n;
}

// One sheet, read as a stream: its rows are kept from where the reading stands while
// they take no more than kHeldBytes, and the stream goes on when a row after them is
// asked for (the earlier ones are then let go); a row before them reads the sheet again
// from its start.
class Sheet {
 public:
  Sheet(zip_t* zip, std::string part, const std::vector<uint8_t>& xf_date)
      : zip_(zip), part_(std::move(part)), xf_date_(xf_date) {}

  // Starts the stream and reads the sheet's first kHeldBytes of rows, all of it when it
  // is no larger; false when that part cannot be read (error() says why).
  bool load() {
    loaded_ = true;
    try {
      restart();
      while (!ended_ && held_ <= kHeldBytes) step();
    } catch (const RuntimeError&) {
      rows_.clear();
      return false;
    }
    readable_ = true;
    return true;
  }

  bool loaded() const { return loaded_; }
  bool readable() const { return readable_; }
  const std::string& error() const { return error_; }

  // The cell at row, column; nullptr when the sheet holds none there. Throws
  // RuntimeError when the rest of the sheet does not read.
  const RawCell* find(int64_t row, int column) {
    const SheetRow* r = row_at(row);
    if (!r) return nullptr;
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                              [](const RawCell& x, int n) { return x.column < n; });
    return c != r->cells.end() && c->column == column ? &*c : nullptr;
  }

 private:
  const SheetRow* row_at(int64_t row) {
    if (row < floor_) restart();
    if (rows_.empty() || row > rows_.back().number) {
      // Beyond the rows kept: those before `row` go, and the stream goes on to it.
      rows_.clear();
      held_ = 0;
      floor_ = row;
      while (rows_.empty() && !ended_) step();
    }
    auto r = std::lower_bound(rows_.begin(), rows_.end(), row,
                              [](const SheetRow& x, int64_t n) { return x.number < n; });
    return r != rows_.end() && r->number == row ? &*r : nullptr;
  }

  void step() {
    switch (stream_->step()) {
      case PartStream::Step::More: return;
      case PartStream::Step::End: ended_ = true; return;
      case PartStream::Step::Failed:
        error_ = stream_->error;
        throw RuntimeError("La hoja del libro no se puede leer: " + error_);
    }
  }

  void restart() {
    stream_.reset();
    rows_.clear();
    held_ = 0;
    floor_ = 1;
    ended_ = false;
    events_ = std::make_unique<SheetEvents>(xf_date_, [this](SheetRow&& r) {
      if (r.number < floor_) return;
      held_ += row_size(r);
      rows_.push_back(std::move(r));
    });
    stream_ = std::make_unique<PartStream>(*events_);
    if (!stream_->open(zip_, part_, kMaxXlsxPart)) {
      error_ = stream_->error;
      throw RuntimeError("La hoja del libro no se puede leer: " + error_);
    }
  }

  zip_t* zip_;
  std::string part_;
  const std::vector<uint8_t>& xf_date_;
  std::string error_;
  bool loaded_ = false, readable_ = false;
  std::deque<SheetRow> rows_;  // the rows kept, from floor_ on, in order
  size_t held_ = 0;            // what they take
  std::unique_ptr<SheetEvents> events_;
  std::unique_ptr<PartStream> stream_;
  int64_t floor_ = 1;  // the rows before it have been let go
  bool ended_ = false;
};

// A date serial number as the XLS reader gives it by the format: "yyyy-mm-dd" for a
// date, "hh:mm:ss" for a time, "yyyy-mm-dd hh:mm:ss" for both; "" when it is no date.
std::string serial_text(double serial, bool date1904, uint8_t form) {
  if (!(serial >= 0) || serial >= 2958466) return "";
  int64_t days = static_cast<int64_t>(std::floor(serial));
  int64_t seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  char buf[32];
  const int h = static_cast<int>(seconds / 3600), m = static_cast<int>(seconds / 60 % 60), s = static_cast<int>(seconds % 60);
  if (!(form & kShowsDate)) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
  }
  // Days since 1970-01-01. The 1900 system counts a 29 February 1900 that was not
  // (serial 60): later serials are a day ahead.
  int64_t unix_days;
  if (date1904) unix_days = days - 24107;
  else if (days >= 61) unix_days = days - 25569;
  else unix_days = days - 25568 - (days == 60 ? 1 : 0);
  const Date d = services_detail::civil_from_days(unix_days);
  if (form & kShowsTime) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, h, m, s);
  else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

class XlsxWorkbook : public Workbook {
 public:
  XlsxWorkbook(Zip zip, const std::vector<std::string>& sheet_parts, SharedStrings strings, std::vector<uint8_t> xf_date,
               bool date1904)
      : zip_(std::move(zip)), strings_(std::move(strings)), xf_date_(std::move(xf_date)), date1904_(date1904) {
    for (const std::string& p : sheet_parts) sheets_.push_back(std::make_unique<Sheet>(zip_.get(), p, xf_date_));
  }

  int sheet_count() const override { return static_cast<int>(sheets_.size()); }

  // The sheet the imports read, begun at open so that a broken one is not opened.
  bool first_sheet_readable() { return sheets_.front()->load(); }

  Cell cell(int sheet, int64_t row, int column) override {
    Sheet& s = *sheets_[static_cast<size_t>(sheet - 1)];
    if (!s.loaded()) s.load();
    if (!s.readable())
      throw RuntimeError("La hoja " + std::to_string(sheet) + " del libro no se puede leer: " + s.error());
    Cell out;
    const RawCell* c = s.find(row, column);
    if (!c) return out;
    switch (c->kind) {
      case 's': {
        size_t k = 0;
        auto [end, ec] = std::from_chars(c->value.data(), c->value.data() + c->value.size(), k);
        if (ec != std::errc() || k >= strings_.size()) {
          out.kind = CellKind::Error;
          return out;
        }
        return text_cell(strings_.item(k));
      }
      case 'i':
        return text_cell(c->value);
      case 'b':
        out.kind = CellKind::Boolean;
        out.text = c->value == "1" || c->value == "true" ? "1" : "0";
        return out;
      case 'e':
        out.kind = CellKind::Error;
        out.text = c->value;
        return out;
      case 'd':
        out.kind = CellKind::Date;
        out.text = c->value.substr(0, 10);
        if (c->value.size() >= 19 && c->value[10] == 'T') out.text += " " + c->value.substr(11, 8);
        return out;
      default: {
        if (c->value.empty()) return out;
        char* end = nullptr;
        const double d = std::strtod(c->value.c_str(), &end);
        if (end == c->value.c_str() || *end != '\0') {
          out.kind = CellKind::Error;
          return out;
        }
        if (c->date_form != kNoDate) {
          out.text = serial_text(d, date1904_, c->date_form);
          out.kind = out.text.empty() ? CellKind::Error : CellKind::Date;
          return out;
        }
        return number_cell(d);
      }
    }
  }

 private:
  Zip zip_;
  SharedStrings strings_;
  std::vector<uint8_t> xf_date_;
  bool date1904_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace

std::unique_ptr<Workbook> open_xlsx(int fd) {
  int error = 0;
  Zip zip(zip_fdopen(fd, ZIP_RDONLY, &error));
  if (!zip) {
    ::close(fd);
    return nullptr;
  }

  WorkbookEvents workbook;
  if (!parse_part(zip.get(), "xl/workbook.xml", kMaxSmallPart, workbook) || workbook.sheet_ids.empty())
    return nullptr;
  RelationshipEvents rels;
  rels.wanted.insert(workbook.sheet_ids.begin(), workbook.sheet_ids.end());
  if (!parse_part(zip.get(), "xl/_rels/workbook.xml.rels", kMaxSmallPart, rels)) return nullptr;
  std::vector<std::string> sheet_parts;
  for (const std::string& id : workbook.sheet_ids) {
    auto t = rels.targets.find(id);
    if (t == rels.targets.end()) return nullptr;
    sheet_parts.push_back(t->second);
  }

  SharedStrings strings;
  if (!rels.strings_part.empty() && !parse_part(zip.get(), rels.strings_part, kMaxXlsxPart, strings)) return nullptr;
  StyleEvents styles;
  if (!rels.styles_part.empty() && !parse_part(zip.get(), rels.styles_part, kMaxSmallPart, styles)) return nullptr;

  auto book = std::make_unique<XlsxWorkbook>(std::move(zip), sheet_parts, std::move(strings),
                                             std::move(styles.xf_date), workbook.date1904);
  if (!book->first_sheet_readable()) return nullptr;
  return book;
}

}  // namespace tq5::readers_detail
