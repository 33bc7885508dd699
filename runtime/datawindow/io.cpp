// Outputs and inputs: SaveAs, ImportString/ImportFile, Print.
#include <fstream>
#include <sstream>

#include "common/services.h"
#include "runtime/datawindow/convert.h"
#include "runtime/datawindow/engine.h"

namespace tq5 {

namespace {

// A field without a comma, quote or line break is written bare. Otherwise it is wrapped in quotes
// and each inner quote is doubled, so a"b becomes "a""b", which read_record turns back into a"b.
std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Splits one line into fields; a field in double quotes may hold the separator and
// "" for a quote. `pos` advances past the line end (CR LF, LF or CR); quoted fields may
// span lines.
std::vector<std::string> read_record(std::string_view text, size_t& pos, char sep) {
  // Starting with one empty field means an empty line still returns one empty field, which
  // ImportString tests for, and "a," returns two fields, "a" and "".
  std::vector<std::string> fields(1);
  bool quoted = false;
  while (pos < text.size()) {
    char c = text[pos++];
    if (quoted) {
      if (c == '"') {
        // Two quotes in a row inside a quoted field stand for one quote. A single one ends
        // quoting, and what follows up to the separator is still added to the same field.
        if (pos < text.size() && text[pos] == '"') fields.back() += '"', ++pos;
        else quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"' && fields.back().empty()) {
      quoted = true;
    } else if (c == sep) {
      fields.emplace_back();
    } else if (c == '\r' || c == '\n') {
      // CR LF is taken as one line end, otherwise the LF would be read next as an empty line of
      // its own.
      if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
      break;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

// Writes the column names first, then the primary buffer's rows, and ends every line with CR LF,
// including the last. Print relies on that ending to cut the text into lines.
std::string DataWindowEngine::SaveAsString(SaveAsType type) const {
  auto& d = *d_;
  if (!d.loaded()) return "";
  char sep = type == SaveAsType::CSV ? ',' : '\t';
  auto field = [&](const std::string& s) { return type == SaveAsType::CSV ? csv_field(s) : s; };
  std::string out;
  for (int c = 0; c < d.ncols(); ++c) {
    if (c) out += sep;
    out += field(d.def->columns[static_cast<size_t>(c)].name);
  }
  out += "\r\n";
  for (const auto& r : d.primary()) {
    for (int c = 0; c < d.ncols(); ++c) {
      if (c) out += sep;
      out += field(dw::display_text(r.items[static_cast<size_t>(c)]));
    }
    out += "\r\n";
  }
  return out;
}

int DataWindowEngine::SaveAs(const std::string& file, SaveAsType type) const {
  if (!d_->loaded()) return -1;
  // Binary mode keeps the CR LF pairs as they are; text mode on Windows would expand each LF
  // again.
  std::ofstream out(file, std::ios::binary);
  if (!out) return -1;
  out << SaveAsString(type);
  return out ? 1 : -1;
}

// The format decides when it is given, in any case and with an optional final "!", so "CSV!" gives
// CSV. An empty format falls back to the file's extension, and an unknown one gives nullopt.
std::optional<SaveAsType> DataWindowEngine::save_as_type(std::string_view format, std::string_view file) {
  std::string f = dw::lower(format);
  if (!f.empty() && f.back() == '!') f.pop_back();
  if (f.empty()) {
    std::string name = dw::lower(file);
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".csv") == 0 ? SaveAsType::CSV : SaveAsType::Text;
  }
  if (f == "text" || f == "txt") return SaveAsType::Text;
  if (f == "csv") return SaveAsType::CSV;
  return std::nullopt;
}

int DataWindowEngine::SaveAs() const {
  if (!d_->loaded()) return -1;
  auto choice = SaveAsDialog("Guardar como", "Texto separado por tabuladores (*.txt),*.txt,CSV (*.csv),*.csv");
  // No choice from the dialog returns 0, which callers can tell from the -1 of a failure.
  if (!choice) return 0;
  auto type = save_as_type(choice->format, choice->path);
  if (!type || choice->path.empty()) return -1;
  return SaveAs(choice->path, *type);
}

// Works in two passes: every line is converted into a pending row first, and only then are the
// rows inserted. A value that does not convert therefore returns -2 with the store's rows
// untouched.
int64_t DataWindowEngine::ImportString(std::string_view text, SaveAsType type) {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  char sep = type == SaveAsType::CSV ? ',' : '\t';
  std::vector<dw::Row> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    auto fields = read_record(text, pos, sep);
    if (fields.size() == 1 && fields[0].empty()) continue;  // an empty line gives no row
    dw::Row r = d.store->blank_row();
    // Fields beyond the last column are ignored, and columns without a field keep what blank_row
    // gave them.
    size_t n = std::min(fields.size(), static_cast<size_t>(d.ncols()));
    for (size_t c = 0; c < n; ++c) {
      auto v = dw::parse_text(fields[c], d.store->types()[c]);
      if (!v) {
        d.error = "line " + std::to_string(rows.size() + 1) + ", column " + d.def->columns[c].name +
                  ": '" + fields[c] + "' does not convert";
        return -2;
      }
      r.items[c] = std::move(*v);
    }
    r.status = DWItemStatus::NewModified;
    r.make_modified(true);
    rows.push_back(std::move(r));
  }
  // The sharers are taken before the rows go in, because follow_sharers needs the state from
  // before the insertion.
  auto sharers = d.sharers_current();
  bool was_empty = d.nrows() == 0;
  for (auto& r : rows) {
    r.ord = d.store->next_ord();
    d.store->insert(DWBuffer::Primary, 0, std::move(r));
  }
  // Row 1 becomes current only when the import filled an empty buffer; otherwise this method
  // leaves the current row alone.
  if (was_empty && d.nrows() > 0) d.change_row(1, false);
  Impl::follow_sharers(sharers);
  return static_cast<int64_t>(rows.size());
}

int64_t DataWindowEngine::ImportFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return -1;
  std::stringstream ss;
  ss << in.rdbuf();
  bool csv = file.size() >= 4 && dw::lower(file.substr(file.size() - 4)) == ".csv";
  return ImportString(ss.str(), csv ? SaveAsType::CSV : SaveAsType::Text);
}

// Keeps the tab-separated text as a PrintRecord instead of sending it to a printer. The first line
// holds the column names.
int DataWindowEngine::Print() {
  auto& d = *d_;
  if (!d.loaded()) return -1;
  PrintRecord p{d.dataobject, {}};
  std::string text = SaveAsString(SaveAsType::Text);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t e = text.find("\r\n", pos);
    p.lines.push_back(text.substr(pos, e - pos));
    pos = e + 2;
  }
  d.prints.push_back(std::move(p));
  return 1;
}

const std::vector<PrintRecord>& DataWindowEngine::print_records() const { return d_->prints; }
const std::vector<std::string>& DataWindowEngine::default_messages() const { return d_->messages; }

}  // namespace tq5
