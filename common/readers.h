// The runtime's readers of outside files: the XML parse check, the reader of DTE
// electronic invoices and their annulments, the folder listing, and the spreadsheet
// reader of XLS and XLSX workbooks.
//
// Paths may use "\" as well as "/" between folders. None of the readers loads a
// document type definition, resolves an entity or follows a link inside a file.
// Every reader object is the caller's (create it, use it, let it go); nothing here is
// thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/value.h"

namespace tq5 {

// --- XML parse check -------------------------------------------------------------

// Result of XMLParseFile for a path that is not a regular file that can be read (a
// folder, a named pipe, a device, a socket, a link to one of them, a missing file).
inline constexpr int kXmlFileUnreadable = -1;
// Result of XMLParseFile for a file that declares a DOCTYPE (refused: no DTD is read
// and no entity is resolved).
inline constexpr int kXmlDoctypeRefused = 100;
// Result of XMLParseFile for a file with a reference that is not one of the five
// predefined entities nor a character reference to an XML character ("&xxe;" without
// a DOCTYPE, a bare "&"): not well-formed.
inline constexpr int kXmlReferenceRefused = 101;
// Result of XMLParseFile for a file whose bytes are not of its encoding (UTF-8 when
// neither its first bytes nor its declaration name another): not well-formed.
inline constexpr int kXmlEncodingRefused = 102;
// The other results of XMLParseFile for what XML does not allow and the parse would let
// through: a character that XML does not allow (a control character other than tab,
// line feed and carriage return, U+FFFE, U+FFFF) written in the file (a reference to
// one is kXmlReferenceRefused) ...
inline constexpr int kXmlCharacterRefused = 103;
// ... an attribute given twice in one element ...
inline constexpr int kXmlDuplicateAttributeRefused = 104;
// ... a "<" in an attribute value ...
inline constexpr int kXmlLessThanInAttributeRefused = 105;
// ... a second root element, or text other than blanks (or a CDATA section) outside
// the root element ...
inline constexpr int kXmlOutsideRootRefused = 106;
// ... and "--" inside a comment.
inline constexpr int kXmlCommentRefused = 107;

// 0 when the file is well-formed XML; otherwise one of the kXml... results above or the
// number (1 to 99) of the parse error, with a description in `errors` ("" after 0).
// `validate` is accepted and ignored: there is no validation against a DTD or a schema.
// A named pipe is refused without waiting for a writer. The parsed document is kept for
// the next DteReader::load of the same path, so a checked file is parsed once.
int XMLParseFile(std::string_view path, bool validate, std::string& errors);

// --- DTE reader -------------------------------------------------------------------

// Namespace of the tax administration's DTE documents. Elements are found by this
// namespace and their local names, whatever prefix a file gives them.
inline constexpr std::string_view kDteNamespace = "http://www.sat.gob.gt/dte/fel/0.2.0";

// Reads one DTE (electronic invoice) or annulment file.
//
// A DTE is a GTDocumento whose SAT/DTE holds the parts the getters read: DatosEmision
// with DatosGenerales, Emisor, Receptor, Items and Totales, and Certificacion with
// NumeroAutorizacion. An annulment is a GTAnulacionDocumento whose SAT/AnulacionDTE
// holds DatosGenerales. The getters answer for the file loaded last (what they return
// changes with the next load); a value the file does not hold is null.
class DteReader {
 public:
  DteReader();
  ~DteReader();
  DteReader(const DteReader&) = delete;
  DteReader& operator=(const DteReader&) = delete;

  // 1 a DTE, 2 an annulment, 0 well-formed XML that is neither (a DTE without one of
  // its parts included), -1 a file that XMLParseFile refuses.
  int load(std::string_view path);

  // --- a DTE (after load() == 1)
  const Value& nit_emisor() const;         // issuer NIT: upper case, no blanks
  const Value& nit_receptor() const;       // receiver id (NIT or "CF"): upper case, no blanks
  const Value& tipo() const;               // SAT document type without "DTE:" ("FACT", "CIVA", ...)
  const Value& establecimiento() const;    // the issuer's establishment code, as written
  const Value& gran_total() const;         // decimal, exact
  const Value& total_iva() const;          // decimal: the IVA total; 0 when the file has none
  const Value& nombre_receptor() const;
  const Value& nombre_emisor() const;
  const Value& fecha_emision() const;      // "yyyy-mm-ddThh:mm:ss[.fff][±hh:mm]", as written
  const Value& serie() const;              // series of the certification
  const Value& numero() const;             // whole number of the certification; null when not one
  const Value& moneda() const;             // currency code
  const Value& texto() const;              // the items' descriptions joined by "; "

  // --- an annulment (after load() == 2)
  const Value& documento_anulado() const;  // authorisation number of the annulled DTE

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// --- folder listing ------------------------------------------------------------------

class FolderListing {
 public:
  // Fills the four lists with the entries of `folder` (files and subfolders, not "."
  // or "..") ordered by name byte by byte, and returns their count; `recursive` must be
  // false (subfolders are listed, never entered). A folder that does not exist gives 0.
  int list(std::string_view folder, bool recursive, std::vector<std::string>& names,
           std::vector<int64_t>& sizes, std::vector<struct DateTime>& stamps, std::vector<bool>& folders);
  // The same for a caller that uses no sizes or stamps: the names and the folder flags
  // only, which the folder's own listing mostly tells without a look at each entry.
  int list(std::string_view folder, bool recursive, std::vector<std::string>& names, std::vector<bool>& folders);
};

// --- spreadsheet reader ----------------------------------------------------------------

// Kind texts of SpreadsheetReader::cell_type.
inline constexpr std::string_view kCellString = "CELLTYPE_STRING";
inline constexpr std::string_view kCellNumber = "CELLTYPE_NUMBER";
inline constexpr std::string_view kCellDate = "CELLTYPE_DATE";  // also date-times and times
inline constexpr std::string_view kCellBoolean = "CELLTYPE_BOOLEAN";
inline constexpr std::string_view kCellError = "CELLTYPE_ERROR";
inline constexpr std::string_view kCellEmpty = "CELLTYPE_EMPTY";

// Reads the cells of a workbook: XLS (BIFF8 and older) or XLSX, told apart by the
// file's first bytes, whatever its name. Only a regular file is opened. An XLSX is read
// as a stream, in little memory whatever its sheets hold: one whose parts are larger
// than the reader accepts, or whose first sheet does not begin as the format requires,
// is not opened. Sheets, rows and columns count from 1.
class SpreadsheetReader {
 public:
  SpreadsheetReader();
  ~SpreadsheetReader();
  SpreadsheetReader(const SpreadsheetReader&) = delete;
  SpreadsheetReader& operator=(const SpreadsheetReader&) = delete;

  // 1 open; 0 when the file is missing, not a workbook or unreadable.
  int open(std::string_view path);
  // The kind of the cell (kCell...): kCellEmpty for a cell that holds nothing or lies
  // beyond the sheet's data.
  Value cell_type(int sheet, int64_t row, int column);
  // The content as text: a number in plain digits ("2984067548", "116.5"), a date
  // "yyyy-mm-dd" (with " hh:mm:ss" when it has a time), a boolean "1"/"0"; "" for
  // an empty cell.
  Value cell_text(int sheet, int64_t row, int column);
  // The content as a decimal: a number cell's value (an XLS number to 15 significant
  // digits), a text cell that holds a number; null otherwise.
  Value cell_number(int sheet, int64_t row, int column);
  // Each cell call throws RuntimeError when no workbook is open, when the sheet does not
  // exist, when the row or column is below 1, or when the part of an XLSX sheet it has
  // to read does not read.

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace tq5
