// XLSX workbooks: the zip container through libzip, its XML parts through pugixml.
// Only what cell values need is read: xl/workbook.xml (the sheets, in order), its
// relationships (where each sheet and the shared strings lie), the shared strings and
// a sheet's cells, the sheet when it is first asked for. Elements are matched by local
// name. Cell styles are not read, so a date typed as a date is a number here.
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runtime/readers/workbook.h"
#include "runtime/readers/xml_document.h"

namespace tq5::readers_detail {

namespace {

struct ZipClose {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipClose>;

// The uncompressed part, or nullopt when it is missing, too large or unreadable.
std::optional<std::string> read_part(zip_t* z, const std::string& name) {
  zip_int64_t index = zip_name_locate(z, name.c_str(), 0);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      st.size > kMaxXlsxPart)
    return std::nullopt;
  zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
  if (!f) return std::nullopt;
  std::string out(static_cast<size_t>(st.size), '\0');
  zip_int64_t n = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  // One byte more than the directory says must not come: a part that lies about its
  // size is refused.
  char extra;
  zip_int64_t more = zip_fread(f, &extra, 1);
  zip_fclose(f);
  if (n != static_cast<zip_int64_t>(out.size()) || more != 0) return std::nullopt;
  return out;
}

std::optional<pugi::xml_node> parse_part(zip_t* z, const std::string& name, std::vector<ParsedXml>& keep) {
  auto bytes = read_part(z, name);
  if (!bytes) return std::nullopt;
  ParsedXml p = parse_xml(std::move(*bytes));
  if (p.status != 0) return std::nullopt;
  keep.push_back(std::move(p));
  return keep.back().doc->document_element();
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

// The text of a string item: its t, or the t of each of its runs (phonetic runs left out).
std::string item_text(const pugi::xml_node& si) {
  if (pugi::xml_node t = child_local(si, "t")) return t.text().get();
  std::string out;
  for (pugi::xml_node r = si.first_child(); r; r = r.next_sibling()) {
    if (local_name(r) == "r") out += child_local(r, "t").text().get();
  }
  return out;
}

// "BC12" → column 55, row 12; false when it is not a cell reference.
bool cell_reference(std::string_view ref, int& column, int64_t& row) {
  size_t i = 0;
  int64_t c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    c = c * 26 + (ref[i] - 'A' + 1);
    if (c > 16384) return false;
    ++i;
  }
  if (i == 0 || i == ref.size()) return false;
  auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), row);
  if (ec != std::errc() || end != ref.data() + ref.size() || row < 1) return false;
  column = static_cast<int>(c);
  return true;
}

struct RawCell {
  int column;
  char kind;  // 's' shared, 'i' inline or formula text, 'b', 'e', 'd', 'n'
  std::string value;
};

struct Sheet {
  bool loaded = false;
  bool readable = false;
  std::string part;
  std::vector<std::pair<int64_t, std::vector<RawCell>>> rows;  // by row number
};

class XlsxWorkbook : public Workbook {
 public:
  XlsxWorkbook(Zip zip, std::vector<std::string> sheet_parts, std::vector<std::string> strings)
      : zip_(std::move(zip)), strings_(std::move(strings)) {
    for (auto& p : sheet_parts) sheets_.push_back(Sheet{false, false, std::move(p), {}});
  }

  int sheet_count() const override { return static_cast<int>(sheets_.size()); }

  // The sheet the imports read, loaded at open so that a broken one is not opened.
  bool first_sheet_readable() {
    load(sheets_.front());
    return sheets_.front().readable;
  }

  Cell cell(int sheet, int64_t row, int column) override {
    Sheet& s = sheets_[static_cast<size_t>(sheet - 1)];
    if (!s.loaded) load(s);
    Cell out;
    auto r = std::lower_bound(s.rows.begin(), s.rows.end(), row,
                              [](const auto& x, int64_t n) { return x.first < n; });
    if (r == s.rows.end() || r->first != row) return out;
    auto c = std::lower_bound(r->second.begin(), r->second.end(), column,
                              [](const RawCell& x, int n) { return x.column < n; });
    if (c == r->second.end() || c->column != column) return out;
    switch (c->kind) {
      case 's': {
        size_t k = 0;
        auto [end, ec] = std::from_chars(c->value.data(), c->value.data() + c->value.size(), k);
        if (ec != std::errc() || k >= strings_.size()) {
          out.kind = CellKind::Error;
          return out;
        }
        return text_cell(strings_[k]);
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
        double d = std::strtod(c->value.c_str(), &end);
        if (end == c->value.c_str() || *end != '\0') {
          out.kind = CellKind::Error;
          return out;
        }
        return number_cell(d);
      }
    }
  }

 private:
  void load(Sheet& s) {
    s.loaded = true;
    std::vector<ParsedXml> keep;
    auto root = parse_part(zip_.get(), s.part, keep);
    if (!root) return;
    s.readable = true;
    pugi::xml_node data = child_local(*root, "sheetData");
    int64_t last_row = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
      if (local_name(row) != "row") continue;
      int64_t number = last_row + 1;
      if (const char* r = attribute(row, "r")) {
        int64_t n = 0;
        std::string_view t = r;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (ec == std::errc() && end == t.data() + t.size() && n >= 1) number = n;
      }
      last_row = number;
      std::vector<RawCell> cells;
      int last_column = 0;
      for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (local_name(c) != "c") continue;
        int column = last_column + 1;
        if (const char* ref = attribute(c, "r")) {
          int64_t ref_row = 0;
          if (!cell_reference(ref, column, ref_row)) column = last_column + 1;
        }
        last_column = column;
        std::string_view t = attribute(c, "t") ? attribute(c, "t") : "n";
        RawCell raw{column, 'n', {}};
        if (t == "inlineStr") {
          raw.kind = 'i';
          raw.value = item_text(child_local(c, "is"));
        } else {
          raw.value = child_local(c, "v").text().get();
          raw.kind = t == "s" ? 's' : t == "str" ? 'i' : t == "b" ? 'b' : t == "e" ? 'e' : t == "d" ? 'd' : 'n';
        }
        cells.push_back(std::move(raw));
      }
      std::stable_sort(cells.begin(), cells.end(), [](const RawCell& a, const RawCell& b) { return a.column < b.column; });
      s.rows.emplace_back(number, std::move(cells));
    }
    std::stable_sort(s.rows.begin(), s.rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  Zip zip_;
  std::vector<std::string> strings_;
  std::vector<Sheet> sheets_;
};

}  // namespace

std::unique_ptr<Workbook> open_xlsx(std::string_view native_path) {
  int error = 0;
  Zip zip(zip_open(std::string(native_path).c_str(), ZIP_RDONLY, &error));
  if (!zip) return nullptr;

  std::vector<ParsedXml> keep;
  auto workbook = parse_part(zip.get(), "xl/workbook.xml", keep);
  if (!workbook || local_name(*workbook) != "workbook") return nullptr;
  auto rels = parse_part(zip.get(), "xl/_rels/workbook.xml.rels", keep);
  if (!rels) return nullptr;

  std::map<std::string, std::string, std::less<>> targets;
  std::string strings_part;
  for (pugi::xml_node r = rels->first_child(); r; r = r.next_sibling()) {
    if (local_name(r) != "Relationship") continue;
    const char* id = attribute(r, "Id");
    const char* target = attribute(r, "Target");
    const char* type = attribute(r, "Type");
    if (!id || !target) continue;
    targets[id] = part_name(target);
    if (type && std::string_view(type).ends_with("/sharedStrings")) strings_part = part_name(target);
  }

  std::vector<std::string> sheet_parts;
  for (pugi::xml_node s = child_local(*workbook, "sheets").first_child(); s; s = s.next_sibling()) {
    if (local_name(s) != "sheet") continue;
    // The relationship id is the one attribute in the relationships namespace,
    // whatever its prefix ("r:id").
    std::string id;
    for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
      std::string_view n = a.name();
      if (n.ends_with(":id")) id = a.value();
    }
    auto t = targets.find(id);
    if (t == targets.end()) return nullptr;
    sheet_parts.push_back(t->second);
  }
  if (sheet_parts.empty()) return nullptr;

  std::vector<std::string> strings;
  if (!strings_part.empty()) {
    auto sst = parse_part(zip.get(), strings_part, keep);
    if (!sst) return nullptr;
    for (pugi::xml_node si = sst->first_child(); si; si = si.next_sibling()) {
      if (local_name(si) == "si") strings.push_back(item_text(si));
    }
  }
  auto book = std::make_unique<XlsxWorkbook>(std::move(zip), std::move(sheet_parts), std::move(strings));
  if (!book->first_sheet_readable()) return nullptr;
  return book;
}

}  // namespace tq5::readers_detail
