#include "runtime/readers/xml_document.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/readers.h"
#include "runtime/readers/xml_bytes.h"
#include "runtime/services/internal.h"

namespace tq5::readers_detail {

namespace {

// Element content as written (no whitespace nodes), references left as written. An
// element's first text is kept in the element itself (a node less for every element
// that holds a value). The text reaches the parse in UTF-8, checked. Read as a fragment,
// so that what stands beside the root element is kept to be refused (see outside_root).
constexpr unsigned kParseFlags =
    (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_embed_pcdata | pugi::parse_fragment;

// What the document holds beside its root element, with the status that refuses it: a
// second element, a text (blanks are not kept) or CDATA section, or no element at all.
// 0 when there is one element alone.
int outside_root(const pugi::xml_document& doc, std::string& what) {
  int elements = 0;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) {
      if (++elements > 1) {
        what = "a second root element";
        return kXmlOutsideRootRefused;
      }
    } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      what = "text outside the root element";
      return kXmlOutsideRootRefused;
    }
  }
  if (elements == 1) return 0;
  what = "no root element";
  return pugi::status_no_document_element;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

// The encoding of the document as its first bytes and its declaration tell (the rule
// pugixml follows): UTF-16 or UTF-32 by byte-order mark or by the form of the first
// "<", Latin-1 when the declaration names it, otherwise UTF-8.
pugi::xml_encoding encoding_of(const unsigned char* d, size_t n) {
  if (n >= 4) {
    if (d[0] == 0 && d[1] == 0 && d[2] == 0xFE && d[3] == 0xFF) return pugi::encoding_utf32_be;
    if (d[0] == 0xFF && d[1] == 0xFE && d[2] == 0 && d[3] == 0) return pugi::encoding_utf32_le;
    if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == '<') return pugi::encoding_utf32_be;
    if (d[0] == '<' && d[1] == 0 && d[2] == 0 && d[3] == 0) return pugi::encoding_utf32_le;
  }
  if (n >= 2) {
    if ((d[0] == 0xFE && d[1] == 0xFF) || (d[0] == 0 && d[1] == '<')) return pugi::encoding_utf16_be;
    if ((d[0] == 0xFF && d[1] == 0xFE) || (d[0] == '<' && d[1] == 0)) return pugi::encoding_utf16_le;
  }
  const std::string_view text(reinterpret_cast<const char*>(d), n);
  if (!text.starts_with("<?xml")) return pugi::encoding_utf8;
  const std::string_view declaration = text.substr(0, text.find("?>"));
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return pugi::encoding_utf8;
  size_t i = at + 8;
  while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t' ||
                                    declaration[i] == '\r' || declaration[i] == '\n'))
    ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return pugi::encoding_utf8;
  const size_t close = declaration.find(declaration[i], i + 1);
  if (close == std::string_view::npos) return pugi::encoding_utf8;
  const std::string_view name = declaration.substr(i + 1, close - i - 1);
  return ascii_iequals(name, "iso-8859-1") || ascii_iequals(name, "latin1") ? pugi::encoding_latin1
                                                                             : pugi::encoding_utf8;
}

ParsedXml refused(int status, std::string errors) {
  ParsedXml out;
  out.status = status;
  out.errors = std::move(errors);
  return out;
}

// The code points of a Latin-1, UTF-16 or UTF-32 text in UTF-8, in a buffer of pugixml's
// allocator with a NUL after them (`size` its length); null when the bytes are not of
// that encoding (a cut unit, a lone surrogate, a code point beyond U+10FFFF).
char* utf8_copy(const unsigned char* d, size_t n, pugi::xml_encoding encoding, size_t& size) {
  const size_t unit = encoding == pugi::encoding_latin1                                          ? 1
                      : encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be ? 2
                                                                                                   : 4;
  const bool big = encoding == pugi::encoding_utf16_be || encoding == pugi::encoding_utf32_be;
  if (n % unit != 0) return nullptr;
  // Each unit gives at most two bytes a byte of it (a Latin-1 byte two, a UTF-16 unit
  // three, a pair four, a UTF-32 unit four).
  char* out = static_cast<char*>(pugi::get_memory_allocation_function()(2 * n + 1));
  if (!out) return nullptr;
  std::string text;
  auto unit_at = [&](size_t i) {
    uint32_t v = 0;
    for (size_t k = 0; k < unit; ++k) v |= uint32_t{d[i + k]} << (8 * (big ? unit - 1 - k : k));
    return v;
  };
  size_t o = 0;
  for (size_t i = 0; i < n; i += unit) {
    uint32_t cp = unit_at(i);
    if (unit == 2 && cp >= 0xD800 && cp <= 0xDBFF && i + 2 < n) {
      const uint32_t low = unit_at(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      pugi::get_memory_deallocation_function()(out);
      return nullptr;
    }
    text.clear();
    services_detail::append_utf8(text, cp);
    std::memcpy(out + o, text.data(), text.size());
    o += text.size();
  }
  out[o] = '\0';
  size = o;
  return out;
}

struct Checked {
  std::string path;
  ParsedXml parsed;
};

Checked& checked() {
  static Checked c;
  return c;
}

}  // namespace

ParsedXml parse_xml_file(std::string_view path) {
  size_t size = 0;
  const int fd = services_detail::open_regular_file(services_detail::native_path(path), size);
  if (fd < 0) return refused(kXmlFileUnreadable, "not a regular file that can be read");
  // The buffer goes to the document, which parses it in place and frees it.
  const auto release = pugi::get_memory_deallocation_function();
  char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size + 1));
  const bool read = buffer && services_detail::read_all(fd, buffer, size);
  ::close(fd);
  if (!read) {
    if (buffer) release(buffer);
    return refused(kXmlFileUnreadable, "the file cannot be read");
  }
  buffer[size] = '\0';
  if (const pugi::xml_encoding encoding = encoding_of(reinterpret_cast<const unsigned char*>(buffer), size);
      encoding != pugi::encoding_utf8) {
    char* utf8 = utf8_copy(reinterpret_cast<const unsigned char*>(buffer), size, encoding, size);
    release(buffer);
    if (!utf8) return refused(kXmlEncodingRefused, "bytes that are not of the file's encoding");
    buffer = utf8;
  }
  const ByteCheck check = check_xml_bytes(buffer, size);
  auto refused_by_check = [&] {
    return refused(check.status, "at byte " + std::to_string(check.offset) + ": " + check.what);
  };
  if (check.status != 0 && !check.unread) {
    release(buffer);
    return refused_by_check();
  }
  auto doc = std::make_unique<pugi::xml_document>();
  unsigned flags = kParseFlags;
  if (!check.carriage_returns) flags &= ~pugi::parse_eol;
  if (!check.blanks_in_values) flags &= ~pugi::parse_wconv_attribute;
  const pugi::xml_parse_result r = doc->load_buffer_inplace_own(buffer, size, flags, pugi::encoding_utf8);
  if (!r) return refused(static_cast<int>(r.status), "at byte " + std::to_string(r.offset) + ": " + r.description());
  // Markup that the check could not read is no XML, whatever the parse made of it.
  if (check.status != 0) return refused_by_check();
  std::string what;
  if (const int status = outside_root(*doc, what)) return refused(status, std::move(what));
  ParsedXml out;
  out.doc = std::move(doc);
  out.declarations_below_root = check.declarations_below_root;
  return out;
}

std::string unescaped(const char* raw) {
  const char* amp = std::strchr(raw, '&');
  if (!amp) return raw;
  std::string out(raw, amp);
  for (const char* p = amp; *p;) {
    uint32_t cp;
    const size_t n = *p == '&' ? reference(p, cp) : 0;
    if (n == 0) {
      out += *p++;
    } else {
      services_detail::append_utf8(out, cp);
      p += n;
    }
  }
  return out;
}

std::string element_text(const pugi::xml_node& e) {
  if (const char* first = e.value(); *first) return unescaped(first);
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata) return unescaped(c.value());
    if (c.type() == pugi::node_cdata) return c.value();
  }
  return "";
}

ParsedXml take_checked(std::string_view path) {
  Checked& c = checked();
  if (!c.parsed.doc || c.path != path) return {};
  c.path.clear();
  return std::move(c.parsed);
}

void keep_checked(std::string_view path, ParsedXml parsed) {
  Checked& c = checked();
  c.path.assign(path);
  c.parsed = std::move(parsed);
}

namespace {

// The ":" of an element name, or its end. Names are short: a plain loop beats strchr.
const char* colon_or_end(const char* name) {
  while (*name && *name != ':') ++name;
  return name;
}

// The namespace the element's own attributes declare for `prefix` (the attribute
// "xmlns:prefix", or "xmlns" for no prefix); null when none.
const char* declared(const pugi::xml_node& e, std::string_view prefix) {
  for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
    const char* n = a.name();
    if (n[0] != 'x' || n[1] != 'm' || n[2] != 'l' || n[3] != 'n' || n[4] != 's') continue;
    if (prefix.empty() ? n[5] == '\0' : (n[5] == ':' && std::string_view(n + 6) == prefix)) return a.value();
  }
  return nullptr;
}

}  // namespace

std::string_view prefix_of(const char* name) {
  const char* colon = colon_or_end(name);
  return *colon ? std::string_view(name, static_cast<size_t>(colon - name)) : std::string_view();
}

bool has_local_name(const char* name, std::string_view local) {
  const char* colon = colon_or_end(name);
  const char* l = *colon ? colon + 1 : name;
  for (char c : local) {
    if (*l++ != c) return false;
  }
  return *l == '\0';
}

bool in_namespace(const pugi::xml_node& c, std::string_view parent_prefix, std::string_view ns,
                  bool declarations_below_root) {
  // A child with its parent's prefix is in the parent's namespace, which the caller
  // knows, unless it declares that prefix again; any other child is resolved in full.
  const std::string_view prefix = prefix_of(c.name());
  if (prefix != parent_prefix) return namespace_uri(c) == ns;
  if (!declarations_below_root) return true;
  const char* own = declared(c, prefix);
  return !own || ns == own;
}

std::string_view local_name(const pugi::xml_node& n) {
  const char* name = n.name();
  const char* colon = colon_or_end(name);
  return *colon ? std::string_view(colon + 1) : std::string_view(name);
}

std::string_view namespace_uri(const pugi::xml_node& n) {
  const std::string_view prefix = prefix_of(n.name());
  for (pugi::xml_node e = n; e && e.type() == pugi::node_element; e = e.parent()) {
    if (const char* uri = declared(e, prefix)) return uri;
  }
  return "";
}

pugi::xml_node child_in(const pugi::xml_node& parent, std::string_view ns, std::string_view local,
                        bool declarations_below_root) {
  if (!parent) return {};
  const std::string_view parent_prefix = prefix_of(parent.name());
  // Only elements have names: texts and CDATA sections give "" (no other nodes are kept).
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (has_local_name(c.name(), local) && in_namespace(c, parent_prefix, ns, declarations_below_root)) return c;
  }
  return {};
}

const char* attribute(const pugi::xml_node& n, const char* name) {
  pugi::xml_attribute a = n.attribute(name);
  return a ? a.value() : nullptr;
}

}  // namespace tq5::readers_detail
