// The readers' check of an XML text's bytes, made before the parse: what pugixml lets
// through although XML does not allow it is found here in one pass over the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tq5::readers_detail {

// What the check found. `status` 0: nothing against the text, and the parse decides.
// Otherwise one of the kXml... refusals of XMLParseFile, or (`unread` true) the number
// of the pugixml parse error that fits markup the check cannot read; then the parse's
// own result, when it fails, tells the error better.
struct ByteCheck {
  int status = 0;
  bool unread = false;
  size_t offset = 0;   // of the byte where it was found
  const char* what = "";
  // Whether an element below the root declares a namespace ("xmlns" or "xmlns:...").
  bool declarations_below_root = false;
  // Whether the text holds a carriage return, and an attribute value a tab, line feed or
  // carriage return: when not, the parse has no line ends or blanks to convert.
  bool carriage_returns = false;
  bool blanks_in_values = false;
};

// Checks the UTF-8 text `data` of `size` bytes (with a NUL after them): UTF-8 itself, the
// characters XML allows (no control character but tab, line feed and carriage return,
// no U+FFFE or U+FFFF), references (one of the five predefined entities, or a character
// reference to an XML character), no DOCTYPE, attribute names once per element and no
// "<" in their values, and no "--" inside a comment. What stands beside the root element
// is left to the parse's tree, which keeps it.
ByteCheck check_xml_bytes(const char* data, size_t size);

// The reference that starts at `p` (an "&", in a NUL-terminated text): its length, with
// the character it stands for in `cp`; 0 when it is not a predefined entity or a
// character reference to an XML character (an undeclared entity, a bare "&").
size_t reference(const char* p, uint32_t& cp);

}  // namespace tq5::readers_detail
