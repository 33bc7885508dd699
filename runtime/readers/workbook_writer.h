// Writes small one-sheet workbooks for tests and benchmarks: XLS (BIFF8 in a compound
// file, the format of the tax administration's download) and XLSX. Only what the
// readers are tested with: text, number and date cells, no formulas. XLS texts are kept
// in 8 bits when all their characters are Latin-1 (as spreadsheet programs do), in
// UTF-16 otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tq5::testing {

// A date cell: the workbook's serial number of a date and time (days since 1899-12-30),
// written with a date format.
struct SheetDate {
  double serial;
};
// A cell: empty, a text, a number or a date.
using SheetCell = std::variant<std::monostate, std::string, double, SheetDate>;
// Rows from row 1, each row's cells from column 1.
using SheetRows = std::vector<std::vector<SheetCell>>;

// Both return false when the file cannot be written. XLS holds at most 65,536 rows and
// 256 columns; a longer row or sheet is cut.
bool write_xls(const std::string& path, const SheetRows& rows);
bool write_xlsx(const std::string& path, const SheetRows& rows);

// A worksheet's XML given in pieces, `head`, `repeat` times `row`, then `tail`: made
// while it is compressed, so that a sheet far larger than memory takes little of it.
struct GeneratedSheet {
  std::string head, row;
  int64_t repeat = 0;
  std::string tail;
};
// An XLSX with that first sheet and those shared strings (in order).
bool write_xlsx(const std::string& path, const GeneratedSheet& sheet, const std::vector<std::string>& strings = {});
// A zip of the parts (name, content) as they are given: a workbook written part by part.
bool write_zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts);
// A zip of every file under `folder`, each named by its path below it ("xl/workbook.xml"):
// a workbook kept unpacked beside the tests.
bool write_zip_of_folder(const std::string& path, const std::string& folder);

}  // namespace tq5::testing
