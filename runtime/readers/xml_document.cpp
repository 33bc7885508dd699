#include "runtime/readers/xml_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  const int fd = ::open(services_detail::native_path(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return unreadable;
  }
  // The buffer goes to the document, which parses it in place and frees it.
  const size_t size = static_cast<size_t>(st.st_size);
  char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size + 1));
  if (!buffer) {
    ::close(fd);
    return unreadable;
  }
  size_t read = 0;
  while (read < size) {
    const ssize_t n = ::read(fd, buffer + read, size - read);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    read += static_cast<size_t>(n);
  }
  ::close(fd);
  if (read != size) {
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
  c.path.assign(path);
  c.doc = std::move(doc);
}

std::string_view prefix_of(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? std::string_view(name, static_cast<size_t>(colon - name)) : std::string_view();
}

bool has_local_name(const char* name, std::string_view local) {
  const char* colon = std::strchr(name, ':');
  const char* l = colon ? colon + 1 : name;
  return std::strncmp(l, local.data(), local.size()) == 0 && l[local.size()] == '\0';
}

namespace {

// The namespace the element's own attributes declare for `prefix` (the attribute
// "xmlns:prefix", or "xmlns" for no prefix); null when none.
const char* declared(const pugi::xml_node& e, std::string_view prefix) {
  for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
    const char* n = a.name();
    if (n[0] != 'x' || std::strncmp(n, "xmlns", 5) != 0) continue;
    if (prefix.empty() ? n[5] == '\0'
                       : (n[5] == ':' && std::strncmp(n + 6, prefix.data(), prefix.size()) == 0 &&
                          n[6 + prefix.size()] == '\0'))
      return a.value();
  }
  return nullptr;
}

}  // namespace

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
  const char* colon = std::strchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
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
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && has_local_name(c.name(), local) && in_namespace(c, parent_prefix, ns))
      return c;
  }
  return {};
}

pugi::xml_node child_local(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && has_local_name(c.name(), local)) return c;
  }
  return {};
}

const char* attribute(const pugi::xml_node& n, const char* name) {
  pugi::xml_attribute a = n.attribute(name);
  return a ? a.value() : nullptr;
}

}  // namespace tq5::readers_detail
