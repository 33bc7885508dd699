// Insides of the spreadsheet reader: one workbook format behind one interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/value.h"

namespace tq5::readers_detail {

enum class CellKind { Empty, String, Number, Date, Boolean, Error };

struct Cell {
  CellKind kind = CellKind::Empty;
  std::string text;               // as SpreadsheetReader::cell_text gives it
  std::optional<Decimal> number;  // Number cells, and String cells that hold a number
};

class Workbook {
 public:
  virtual ~Workbook() = default;
  virtual int sheet_count() const = 0;
  // Sheet, row and column from 1 (checked by the caller); an empty cell beyond the data.
  virtual Cell cell(int sheet, int64_t row, int column) = 0;
};

// Each gives null when the file is not a workbook of its format or cannot be read.
std::unique_ptr<Workbook> open_xls(std::string_view native_path);
// The XLSX open on descriptor `fd`, which it takes (and closes).
std::unique_ptr<Workbook> open_xlsx(int fd);

// Largest part of an XLSX that is read (uncompressed bytes); a workbook with a larger
// one is not opened. The sheets are read as streams: this bounds the time a sheet takes,
// not the memory, which stays flat. The shared strings are kept: they take about as much
// memory as their text.
inline constexpr uint64_t kMaxXlsxPart = 128u << 20;

// A workbook number: its text in plain digits and the decimal it stands for (15
// significant digits, the precision a workbook keeps).
Cell number_cell(double d);
// A text cell, with the decimal its text stands for when it holds a number.
Cell text_cell(std::string text);

}  // namespace tq5::readers_detail
