// Insides of the readers: loading an outside XML file with pugixml under the readers'
// rules, and finding elements by namespace and local name.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace tq5::readers_detail {

// A parse under the readers' rules. The text's bytes are checked first
// (check_xml_bytes): a DOCTYPE is refused there, so no DTD is read and no entity
// expanded. References are left as written in the tree (pugixml would keep an
// undeclared one as text); the values read are unescaped by unescaped() and
// element_text().
struct ParsedXml {
  std::unique_ptr<pugi::xml_document> doc;
  int status = 0;      // 0, or one of the kXml... results of XMLParseFile
  std::string errors;  // "" when status is 0
  // Whether an element below the root declares a namespace (when not, every element's
  // prefix means what the root declares).
  bool declarations_below_root = true;
};

// Reads the file at `path` ("\\" or "/" between folders) and parses it: status 0 for a
// well-formed document without DOCTYPE, in UTF-8, Latin-1, UTF-16 or UTF-32 as its first
// bytes and declaration tell. Only a regular file (or a link to one) is read.
ParsedXml parse_xml_file(std::string_view path);

// The parse that the parse check kept for `path` (its document and what the check saw),
// handed over once; else one without document.
ParsedXml take_checked(std::string_view path);
void keep_checked(std::string_view path, ParsedXml parsed);

// A raw attribute value or text of the tree with its references replaced (the parse
// has checked them).
std::string unescaped(const char* raw);
// The text of an element: its first text (kept in the element) or its first text or
// CDATA child, texts unescaped; "" when none.
std::string element_text(const pugi::xml_node& e);

// The local name of an element ("dte:Emisor" gives "Emisor").
std::string_view local_name(const pugi::xml_node& n);
// The prefix of an element name ("dte:Emisor" gives "dte", "Emisor" gives "").
std::string_view prefix_of(const char* name);
// Whether an element name's local part is `local`.
bool has_local_name(const char* name, std::string_view local);
// The namespace URI of an element: the xmlns declaration of its prefix (or the default
// one) on the element or its nearest ancestor; "" when none. Compared as written: a URI
// spelt with references is another URI.
std::string_view namespace_uri(const pugi::xml_node& n);
// The first child element with that namespace and local name, of a parent known to be in
// namespace `ns` (found by child_in, or checked): quick, since children are mostly in
// their parent's namespace. `declarations_below_root` false (ParsedXml) spares looking
// for a declaration on each child. An empty node when none.
pugi::xml_node child_in(const pugi::xml_node& parent, std::string_view ns, std::string_view local,
                        bool declarations_below_root = true);
// Whether element `c` of a parent in namespace `ns` is in that namespace too, given the
// parent's prefix (prefix_of its name), for a walk over its children.
bool in_namespace(const pugi::xml_node& c, std::string_view parent_prefix, std::string_view ns,
                  bool declarations_below_root = true);

// The plain attribute `name` (no prefix) of an element as written; nullptr when missing.
const char* attribute(const pugi::xml_node& n, const char* name);

}  // namespace tq5::readers_detail
