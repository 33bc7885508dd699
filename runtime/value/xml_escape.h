// Text written into XML: element content and attribute values in double or single quotes.
#pragma once

#include <string>
#include <string_view>

namespace tq5 {

// `text` with the five characters XML reserves written as their entities.
inline std::string xml_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace tq5
