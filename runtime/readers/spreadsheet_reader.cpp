// The spreadsheet reader: the format is told by the file's first bytes.
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "common/object.h"
#include "common/readers.h"
#include "runtime/readers/workbook.h"
#include "runtime/services/internal.h"

namespace tq5 {

namespace readers_detail {

Cell number_cell(double d) {
  Cell c;
  c.kind = CellKind::Number;
  // The test comes before the conversion, so Decimal::from_double gets only finite values below
  // 1e30 in magnitude; 1e30 itself is refused. An error cell keeps an empty text and no number,
  // which cell_number later hands out as a null decimal.
  if (!std::isfinite(d) || std::fabs(d) >= 1e30) {
    c.kind = CellKind::Error;
    return c;
  }
  c.number = Decimal::from_double(d);
  c.text = c.number->to_string();
  return c;
}

Cell text_cell(std::string text) {
  Cell c;
  c.kind = CellKind::String;
  c.text = std::move(text);
  // The kind stays String even when the text parses. A text cell holding 12 is reported as a
  // string by cell_type, yet cell_number gives 12 for it.
  c.number = Decimal::parse(c.text);
  return c;
}

}  // namespace readers_detail

namespace {

using namespace readers_detail;

enum class Signature { None, Compound, Zip };

// The format by the file's first eight bytes (of a file of at least that size).
Signature signature(int fd, size_t size) {
  unsigned char head[8] = {};
  // pread leaves the descriptor's offset where it was, so open_xlsx receives it unmoved. A file
  // under eight bytes, or a short read, has no signature.
  if (size < sizeof head || ::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
    return Signature::None;
  static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (std::memcmp(head, kCompound, 8) == 0) return Signature::Compound;
  if (head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return Signature::Zip;
  return Signature::None;
}

std::string_view kind_text(CellKind k) {
  switch (k) {
    case CellKind::String: return kCellString;
    case CellKind::Number: return kCellNumber;
    case CellKind::Date: return kCellDate;
    case CellKind::Boolean: return kCellBoolean;
    case CellKind::Error: return kCellError;
    case CellKind::Empty: break;
  }
  return kCellEmpty;
}

}  // namespace

struct SpreadsheetReader::Impl {
  std::unique_ptr<Workbook> book;

  Cell cell(int sheet, int64_t row, int column) {
    if (!book) throw RuntimeError("El lector de hojas de cálculo no tiene un libro abierto");
    // A null book must be ruled out first, because this test already dereferences it. Only lower
    // bounds are checked for row and column: beyond the data the workbook answers with an empty
    // cell.
    if (sheet < 1 || sheet > book->sheet_count())
      throw RuntimeError("El libro no tiene la hoja " + std::to_string(sheet));
    if (row < 1 || column < 1)
      throw RuntimeError("Celda fuera de la hoja: fila " + std::to_string(row) + ", columna " + std::to_string(column));
    return book->cell(sheet, row, column);
  }
};

SpreadsheetReader::SpreadsheetReader() : d_(std::make_unique<Impl>()) {}
SpreadsheetReader::~SpreadsheetReader() = default;

int SpreadsheetReader::open(std::string_view path) {
  // The old book goes before anything can fail, so after an unsuccessful open the cell methods
  // throw rather than answer from the previous file.
  d_->book.reset();
  const std::string native = services_detail::native_path(path);
  // Only a regular file is opened: a named pipe would keep the reader waiting.
  size_t size = 0;
  const int fd = services_detail::open_regular_file(native, size);
  if (fd < 0) return 0;
  switch (signature(fd, size)) {
    case Signature::Compound:
      ::close(fd);
      // The two formats differ in who owns the descriptor: open_xls works from the path, so fd is
      // closed before it, while open_xlsx takes fd over and closes it itself.
      d_->book = open_xls(native);
      break;
    case Signature::Zip: d_->book = open_xlsx(fd); break;
    case Signature::None: ::close(fd); break;
  }
  if (d_->book && d_->book->sheet_count() < 1) d_->book.reset();
  return d_->book ? 1 : 0;
}

Value SpreadsheetReader::cell_type(int sheet, int64_t row, int column) {
  return Value(kind_text(d_->cell(sheet, row, column).kind));
}

Value SpreadsheetReader::cell_text(int sheet, int64_t row, int column) {
  return Value(d_->cell(sheet, row, column).text);
}

Value SpreadsheetReader::cell_number(int sheet, int64_t row, int column) {
  Cell c = d_->cell(sheet, row, column);
  // The presence of a number decides, not the kind, so text cells that hold a number answer too.
  return c.number ? Value(*c.number) : Value::null(ValueType::Decimal);
}

}  // namespace tq5
