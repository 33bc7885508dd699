#include "runtime/readers/xml_document.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "common/readers.h"
#include "runtime/services/internal.h"

namespace tq5::readers_detail {

namespace {

// Element content as written (no whitespace nodes), the DOCTYPE kept to refuse it.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_doctype;

ParsedXml finish(std::unique_ptr<pugi::xml_document> doc, const pugi::xml_parse_result& r) {
  ParsedXml out;
  if (!r) {
    out.status = static_cast<int>(r.status);
    out.errors = "at byte " + std::to_string(r.offset) + ": " + r.description();
    return out;
  }
  for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_doctype) {
      out.status = kXmlDoctypeRefused;
      out.errors = "a DOCTYPE is not accepted";
      return out;
    }
  }
  out.doc = std::move(doc);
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

ParsedXml parse_xml(std::string bytes) {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_parse_result r = doc->load_buffer(bytes.data(), bytes.size(), kParseFlags);
  return finish(std::move(doc), r);
}

ParsedXml parse_xml_file(std::string_view path) {
  ParsedXml unreadable;
  unreadable.status = kXmlFileUnreadable;
  unreadable.errors = "the file cannot be read";
  std::FILE* f = std::fopen(services_detail::native_path(path).c_str(), "rb");
  if (!f) return unreadable;
  std::optional<long> size;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long n = std::ftell(f);
    if (n >= 0 && std::fseek(f, 0, SEEK_SET) == 0) size = n;
  }
  if (!size) {
    std::fclose(f);
    return unreadable;
  }
  // The buffer goes to the document, which parses it in place and frees it.
  void* buffer = pugi::get_memory_allocation_function()(static_cast<size_t>(*size) + 1);
  if (!buffer) {
    std::fclose(f);
    return unreadable;
  }
  size_t read = std::fread(buffer, 1, static_cast<size_t>(*size), f);
  std::fclose(f);
  if (read != static_cast<size_t>(*size)) {
    pugi::get_memory_deallocation_function()(buffer);
    return unreadable;
  }
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_parse_result r = doc->load_buffer_inplace_own(buffer, read, kParseFlags);
  return finish(std::move(doc), r);
}

std::unique_ptr<pugi::xml_document> take_checked(std::string_view path) {
  Checked& c = checked();
  if (!c.doc || c.path != path) return nullptr;
  c.path.clear();
  return std::move(c.doc);
}

void keep_checked(std::string_view path, std::unique_ptr<pugi::xml_document> doc) {
  Checked& c = checked();
  c.path = std::string(path);
  c.doc = std::move(doc);
}

std::string_view local_name(const pugi::xml_node& n) {
  std::string_view name = n.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view namespace_uri(const pugi::xml_node& n) {
  std::string_view name = n.name();
  size_t colon = name.find(':');
  std::string attr = colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
  for (pugi::xml_node e = n; e && e.type() == pugi::node_element; e = e.parent()) {
    if (pugi::xml_attribute a = e.attribute(attr.c_str())) return a.value();
  }
  return "";
}

pugi::xml_node child(const pugi::xml_node& parent, std::string_view ns, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && local_name(c) == local && namespace_uri(c) == ns) return c;
  }
  return {};
}

pugi::xml_node child_local(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && local_name(c) == local) return c;
  }
  return {};
}

const char* attribute(const pugi::xml_node& n, const char* name) {
  pugi::xml_attribute a = n.attribute(name);
  return a ? a.value() : nullptr;
}

}  // namespace tq5::readers_detail
