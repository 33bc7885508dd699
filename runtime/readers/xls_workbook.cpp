// XLS workbooks (the compound-file BIFF formats) through FreeXL.
#include <freexl.h>

#include <climits>
#include <string>

#include "runtime/readers/workbook.h"

namespace tq5::readers_detail {

namespace {

// Reads cells of an XLS file through a FreeXL handle, which open_xls opens and this object then
// owns and closes. Callers count sheets, rows and columns from 1 and FreeXL from 0, so cell()
// shifts each down by one, selecting the sheet before it reads.
class XlsWorkbook : public Workbook {
 public:
  explicit XlsWorkbook(const void* handle) : handle_(handle) {}
  ~XlsWorkbook() override { freexl_close(handle_); }
  // A copy would close the same handle twice.
  XlsWorkbook(const XlsWorkbook&) = delete;
  XlsWorkbook& operator=(const XlsWorkbook&) = delete;

  int sheet_count() const override {
    unsigned int n = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &n) != FREEXL_OK) return 0;
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
  }

  Cell cell(int sheet, int64_t row, int column) override {
    Cell out;
    if (sheet != active_) {
      if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheet - 1)) != FREEXL_OK) return out;
      active_ = sheet;
    }
    // Must precede the casts below, which would wrap: column 65537 would become index 0 and give
    // the first column's value.
    if (row > UINT_MAX || column > USHRT_MAX) return out;
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle_, static_cast<unsigned int>(row - 1), static_cast<unsigned short>(column - 1),
                              &v) != FREEXL_OK)
      return out;  // beyond the sheet's dimensions
    switch (v.type) {
      case FREEXL_CELL_INT: return number_cell(v.value.int_value);
      case FREEXL_CELL_DOUBLE: return number_cell(v.value.double_value);
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
        return text_cell(v.value.text_value ? v.value.text_value : "");
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME:
        out.kind = CellKind::Date;
        out.text = v.value.text_value ? v.value.text_value : "";
        return out;
      default: return out;
    }
  }

 private:
  const void* handle_;
  // Sheet now selected in FreeXL; 0 matches no sheet, so the first cell() call selects one.
  int active_ = 0;
};

}  // namespace

std::unique_ptr<Workbook> open_xls(std::string_view native_path) {
  const void* handle = nullptr;
  // A string_view need not end in a null byte, hence the copy.
  int r = freexl_open(std::string(native_path).c_str(), &handle);
  if (r != FREEXL_OK) {
    // No XlsWorkbook owns the handle yet.
    if (handle) freexl_close(handle);
    return nullptr;
  }
  return std::make_unique<XlsWorkbook>(handle);
}

}  // namespace tq5::readers_detail
