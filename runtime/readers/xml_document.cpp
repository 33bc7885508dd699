#include "runtime/readers/xml_document.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/readers.h"
#include "runtime/services/internal.h"

namespace tq5::readers_detail {

namespace {

// Element content as written (no whitespace nodes), references left as written, the
// DOCTYPE kept to refuse it. An element's first text is kept in the element itself
// (a node less for every element that holds a value).
constexpr unsigned kParseFlags =
    (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_doctype | pugi::parse_embed_pcdata;

bool is_xml_char(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The reference that starts at `p` (an "&"): its length, with the character it stands
// for in `cp`; 0 when it is not a predefined entity or a character reference to an XML
// character (an undeclared entity, a bare "&").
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

// The first reference of a raw value that is not accepted; nullptr when all are.
const char* bad_reference(const char* raw) {
  uint32_t cp;
  for (const char* p = std::strchr(raw, '&'); p; p = std::strchr(p + 1, '&')) {
    if (reference(p, cp) == 0) return p;
  }
  return nullptr;
}

// The first bad reference in the attribute values and texts of the tree (comments,
// CDATA sections and processing instructions may hold any "&"); nullptr when there is
// none.
const char* bad_reference(const pugi::xml_document& doc) {
  pugi::xml_node n = doc.first_child();
  while (n) {
    if (n.type() == pugi::node_element) {
      if (const char* bad = bad_reference(n.value())) return bad;  // its first text
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        if (const char* bad = bad_reference(a.value())) return bad;
      }
    } else if (n.type() == pugi::node_pcdata) {
      if (const char* bad = bad_reference(n.value())) return bad;
    }
    // The next node in document order.
    if (pugi::xml_node c = n.first_child()) {
      n = c;
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (n == doc) return nullptr;
    }
    if (n) n = n.next_sibling();
  }
  return nullptr;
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

struct Checked {
  std::string path;
  std::unique_ptr<pugi::xml_document> doc;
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
  char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size + 1));
  const bool read = buffer && services_detail::read_all(fd, buffer, size);
  ::close(fd);
  if (!read) {
    if (buffer) pugi::get_memory_deallocation_function()(buffer);
    return refused(kXmlFileUnreadable, "the file cannot be read");
  }
  buffer[size] = '\0';
  const pugi::xml_encoding encoding = encoding_of(reinterpret_cast<const unsigned char*>(buffer), size);
  if (encoding == pugi::encoding_utf8 && !services_detail::valid_utf8(std::string_view(buffer, size))) {
    pugi::get_memory_deallocation_function()(buffer);
    return refused(kXmlEncodingRefused, "bytes that are not UTF-8");
  }
  // The tree's texts and values are pieces of a UTF-8 buffer: when every "&" of the
  // file starts a good reference, so does every one of theirs, and the tree need not be
  // looked through.
  const bool references_checked = encoding == pugi::encoding_utf8 && !bad_reference(buffer);
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result r = doc->load_buffer_inplace_own(buffer, size, kParseFlags, encoding);
  if (!r) return refused(static_cast<int>(r.status), "at byte " + std::to_string(r.offset) + ": " + r.description());
  for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_doctype) return refused(kXmlDoctypeRefused, "a DOCTYPE is not accepted");
  }
  if (const char* bad = references_checked ? nullptr : bad_reference(*doc)) {
    const std::string_view shown(bad, std::min<size_t>(std::strlen(bad), 24));
    return refused(kXmlReferenceRefused, "a reference that no declaration allows: " + std::string(shown));
  }
  ParsedXml out;
  out.doc = std::move(doc);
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

std::unique_ptr<pugi::xml_document> take_checked(std::string_view path) {
  Checked& c = checked();
  if (!c.doc || c.path != path) return nullptr;
  c.path.clear();
  return std::move(c.doc);
}

void keep_checked(std::string_view path, std::unique_ptr<pugi::xml_document> doc) {
  Checked& c = checked();
  c.path.assign(path);
  c.doc = std::move(doc);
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

bool in_namespace(const pugi::xml_node& c, std::string_view parent_prefix, std::string_view ns) {
  // A child with its parent's prefix is in the parent's namespace, which the caller
  // knows, unless it declares that prefix again; any other child is resolved in full.
  const std::string_view prefix = prefix_of(c.name());
  if (prefix != parent_prefix) return namespace_uri(c) == ns;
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

pugi::xml_node child_in(const pugi::xml_node& parent, std::string_view ns, std::string_view local) {
  if (!parent) return {};
  const std::string_view parent_prefix = prefix_of(parent.name());
  // Only elements have names: texts and CDATA sections give "" (no other nodes are kept).
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (has_local_name(c.name(), local) && in_namespace(c, parent_prefix, ns)) return c;
  }
  return {};
}

const char* attribute(const pugi::xml_node& n, const char* name) {
  pugi::xml_attribute a = n.attribute(name);
  return a ? a.value() : nullptr;
}

}  // namespace tq5::readers_detail
