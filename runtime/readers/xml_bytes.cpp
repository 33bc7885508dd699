#include "runtime/readers/xml_bytes.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/readers.h"
#include "runtime/services/internal.h"

namespace tq5::readers_detail {

namespace {

using Byte = unsigned char;

bool is_xml_char(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool is_blank(Byte c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Of sixteen bytes that are each 0 or all ones, the position of the first that is not 0;
// 16 when none. Without a branch on where it lies, which no prediction knows.
template <class V>
size_t first_mark(const V& marks) {
  uint64_t half[2];
  std::memcpy(half, &marks, sizeof half);
  const size_t low = static_cast<size_t>(std::countr_zero(half[0])) >> 3;
  const size_t high = 8 + (static_cast<size_t>(std::countr_zero(half[1])) >> 3);
  return half[0] ? low : high;
}

template <class V>
bool any(const V& v) {
  return first_mark(v) < 16;
}

// The first byte from `p` on that is below `low`, not ASCII, or one of a, b, c; `end`
// when there is none. Sixteen bytes at a time where the machine allows: texts, values
// and names are mostly ASCII.
template <Byte low>
const Byte* next_special(const Byte* p, const Byte* end, Byte a, Byte b, Byte c) {
  if constexpr (std::endian::native == std::endian::little) {
    using Bytes = Byte __attribute__((vector_size(16)));
    for (; end - p >= 16; p += 16) {
      Bytes v;
      std::memcpy(&v, p, sizeof v);
      const auto marks = (v < low) | (v >= 0x80) | (v == a) | (v == b) | (v == c);
      if (const size_t at = first_mark(marks); at < 16) return p + at;
    }
  }
  while (p < end && *p >= low && *p < 0x80 && *p != a && *p != b && *p != c) ++p;
  return p;
}

// The first byte from `p` on that is "&", not ASCII, a control character other than
// tab, line feed and carriage return, or a "<" that does not start an end tag; `end`
// when there is none. As next_special; an end tag's bytes are only characters to it.
// Reads one byte past `end` (the NUL after the text). `returns` becomes true when a
// carriage return is passed.
const Byte* next_in_text(const Byte* p, const Byte* end, bool& returns) {
  if constexpr (std::endian::native == std::endian::little) {
    using Bytes = signed char __attribute__((vector_size(16)));
    Bytes cr{};
    for (; end - p >= 16; p += 16) {
      Bytes v, next;
      std::memcpy(&v, p, sizeof v);
      std::memcpy(&next, p + 1, sizeof next);
      cr |= v == '\r';
      // Below 0x20 as signed bytes: the controls and every byte that is not ASCII.
      const auto marks = ((v < 0x20) & (v != '\t') & (v != '\n') & (v != '\r')) | (v == '&') |
                         ((v == '<') & (next != '/'));
      if (const size_t at = first_mark(marks); at < 16) {
        returns = returns || any(cr);
        return p + at;
      }
    }
    returns = returns || any(cr);
  }
  for (; p < end && ((*p >= 0x20 && *p < 0x80 && *p != '<' && *p != '&') || is_blank(*p)); ++p) {
    returns = returns || *p == '\r';
  }
  return p;
}

// One pass over the text, markup by markup. Each step returns false once it has noted
// what it found; `p` is the byte it reads.
class Scanner {
 public:
  Scanner(const char* data, size_t size)
      : begin_(reinterpret_cast<const Byte*>(data)), end_(begin_ + size) {}

  ByteCheck run() {
    const Byte* p = begin_;
    if (end_ - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;
    for (;;) {
      p = next_in_text(p, end_, out_.carriage_returns);
      if (p == end_) break;
      if (!(*p == '<' ? markup(p) : *p == '&' ? reference_at(p) : character(p))) break;
    }
    return out_;
  }

 private:
  bool fail(int status, const Byte* at, const char* what) {
    out_.status = status;
    out_.offset = static_cast<size_t>(at - begin_);
    out_.what = what;
    return false;
  }
  bool unread(int pugixml_status, const Byte* at, const char* what) {
    out_.unread = true;
    return fail(pugixml_status, at, what);
  }

  // The markup at `p` (a "<"). An end tag is left to the walk over the text, which checks
  // its characters; the parse matches it with its start.
  bool markup(const Byte*& p) {
    switch (p[1]) {
      case '/':
        p += 2;
        return true;
      case '?':
        return until(p, 2, '?', "?>", pugi::status_bad_pi);
      case '!':
        if (p[2] == '-' && p[3] == '-') return comment(p);
        if (starts(p, "<![CDATA[")) return until(p, 9, ']', "]]>", pugi::status_bad_cdata);
        if (starts(p, "<!DOCTYPE")) return fail(kXmlDoctypeRefused, p, "a DOCTYPE is not accepted");
        return unread(pugi::status_unrecognized_tag, p, "markup that is not XML");
      default:
        return start_tag(p);
    }
  }

  bool starts(const Byte* p, const char* s) const {
    return std::strncmp(reinterpret_cast<const char*>(p), s, std::strlen(s)) == 0;
  }

  // A control or non-ASCII byte at `p`, stepped over when it starts an XML character.
  bool character(const Byte*& p) {
    const unsigned c = *p;
    if (c < 0x80) {
      if (c != '\t' && c != '\n' && c != '\r') return fail(kXmlCharacterRefused, p, "a control character");
      out_.carriage_returns = out_.carriage_returns || c == '\r';
      ++blanks_;
      ++p;
      return true;
    }
    uint32_t cp;
    const size_t n = services_detail::utf8_sequence(p, end_, cp);
    if (n == 0) return fail(kXmlEncodingRefused, p, "bytes that are not UTF-8");
    if (cp == 0xFFFE || cp == 0xFFFF) return fail(kXmlCharacterRefused, p, "a character XML does not allow");
    p += n;
    return true;
  }

  // The characters from `p` on, up to the first a, b or c (where `p` is left; at the
  // end when there is none).
  bool chars(const Byte*& p, Byte a, Byte b, Byte c) {
    for (;;) {
      p = next_special<0x20>(p, end_, a, b, c);
      if (p == end_ || *p == a || *p == b || *p == c) return true;
      if (!character(p)) return false;
    }
  }

  bool reference_at(const Byte*& p) {
    uint32_t cp;
    const size_t n = reference(reinterpret_cast<const char*>(p), cp);
    if (n == 0) return fail(kXmlReferenceRefused, p, "a reference that no declaration allows");
    p += n;
    return true;
  }

  // A name, from `p` to the first blank, "/", ">" or "=" (a name's other characters are
  // the parse's to judge); false when it is empty.
  bool name(const Byte*& p) {
    const Byte* const start = p;
    for (;;) {
      p = next_special<0x21>(p, end_, '/', '>', '=');
      if (p == end_ || *p < 0x80) break;
      if (!character(p)) return false;
    }
    return p != start || unread(pugi::status_unrecognized_tag, p, "markup without a name");
  }

  bool start_tag(const Byte*& p) {
    ++p;
    if (!name(p)) return false;
    attributes_ = 0;
    for (;;) {
      const Byte* const after = p;
      while (p < end_ && is_blank(*p)) ++p;
      if (p == end_) return unread(pugi::status_bad_start_element, p, "a start tag that is not closed");
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (p[1] != '>') return unread(pugi::status_bad_start_element, p, "a start tag that is not closed");
        p += 2;
        break;
      }
      if (p == after) return unread(pugi::status_bad_attribute, p, "an attribute without a blank before it");
      if (!attribute(p)) return false;
    }
    in_root_ = true;  // the first element is the root (the parse makes sure there is one)
    if (attributes_ > kFew) {
      std::sort(many_.begin(), many_.end());
      auto twice = std::adjacent_find(many_.begin(), many_.end());
      if (twice != many_.end())
        return fail(kXmlDuplicateAttributeRefused, std::max(reinterpret_cast<const Byte*>(twice->data()),
                                                            reinterpret_cast<const Byte*>(twice[1].data())),
                    "an attribute given twice");
    }
    return true;
  }

  bool attribute(const Byte*& p) {
    const Byte* const start = p;
    if (!name(p)) return false;
    const std::string_view n(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
    if (!add_name(n)) return fail(kXmlDuplicateAttributeRefused, start, "an attribute given twice");
    if (in_root_ && n.starts_with("xmlns")) out_.declarations_below_root = true;
    while (p < end_ && is_blank(*p)) ++p;
    if (p == end_ || *p != '=') return unread(pugi::status_bad_attribute, p, "an attribute without a value");
    ++p;
    while (p < end_ && is_blank(*p)) ++p;
    if (p == end_ || (*p != '"' && *p != '\'')) return unread(pugi::status_bad_attribute, p, "a value without quotes");
    const Byte quote = *p++;
    const size_t blanks = blanks_;
    for (;;) {
      if (!chars(p, quote, '<', '&')) return false;
      if (p == end_) return unread(pugi::status_bad_attribute, p, "a value that is not closed");
      if (*p == quote) break;
      if (*p == '<') return fail(kXmlLessThanInAttributeRefused, p, "a \"<\" in an attribute value");
      if (!reference_at(p)) return false;
    }
    if (blanks_ != blanks) out_.blanks_in_values = true;
    ++p;
    return true;
  }

  // Notes an attribute name of the element; false when it has it already. A few names
  // are compared as they come; beyond them, all are sorted once at the tag's end.
  bool add_name(std::string_view n) {
    if (attributes_ < kFew) {
      for (size_t i = 0; i < attributes_; ++i) {
        if (few_[i] == n) return false;
      }
      few_[attributes_++] = n;
      return true;
    }
    if (attributes_++ == kFew) many_.assign(few_, few_ + kFew);
    many_.push_back(n);
    return true;
  }

  bool comment(const Byte*& p) {
    p += 4;
    for (;;) {
      if (!chars(p, '-', '-', '-')) return false;
      if (p == end_) return unread(pugi::status_bad_comment, p, "a comment that is not closed");
      if (p[1] == '-') {
        if (p[2] != '>') return fail(kXmlCommentRefused, p, "\"--\" inside a comment");
        p += 3;
        return true;
      }
      ++p;
    }
  }

  // A processing instruction or CDATA section: its characters, from `skip` bytes on, up
  // to `close` (which starts with `first`).
  bool until(const Byte*& p, size_t skip, Byte first, const char* close, int status) {
    p += skip;
    for (;;) {
      if (!chars(p, first, first, first)) return false;
      if (p == end_) return unread(status, p, "markup that is not closed");
      if (starts(p, close)) {
        p += std::strlen(close);
        return true;
      }
      ++p;
    }
  }

  static constexpr size_t kFew = 16;

  const Byte* const begin_;
  const Byte* const end_;
  ByteCheck out_;
  bool in_root_ = false;  // past the first start tag
  size_t blanks_ = 0;      // tabs, line feeds and carriage returns that character() passed
  size_t attributes_ = 0;  // of the start tag being read
  std::string_view few_[kFew];
  std::vector<std::string_view> many_;
};

}  // namespace

ByteCheck check_xml_bytes(const char* data, size_t size) { return Scanner(data, size).run(); }

size_t reference(const char* p, uint32_t& cp) {
  if (p[1] == '#') {
    const char* q = p + 2;
    const bool hex = *q == 'x';
    if (hex) ++q;
    const char* const digits = q;
    uint32_t v = 0;
    for (;; ++q) {
      unsigned d;
      if (*q >= '0' && *q <= '9') d = static_cast<unsigned>(*q - '0');
      else if (hex && *q >= 'a' && *q <= 'f') d = static_cast<unsigned>(*q - 'a' + 10);
      else if (hex && *q >= 'A' && *q <= 'F') d = static_cast<unsigned>(*q - 'A' + 10);
      else break;
      v = v > 0x10FFFF ? v : v * (hex ? 16 : 10) + d;
    }
    if (q == digits || *q != ';' || !is_xml_char(v)) return 0;
    cp = v;
    return static_cast<size_t>(q + 1 - p);
  }
  static constexpr struct {
    std::string_view name;
    char c;
  } kPredefined[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
  for (const auto& e : kPredefined) {
    if (std::strncmp(p + 1, e.name.data(), e.name.size()) == 0) {
      cp = static_cast<unsigned char>(e.c);
      return e.name.size() + 1;
    }
  }
  return 0;
}

}  // namespace tq5::readers_detail
