// Structures that a session script can hand to a window as its object parameter:
// `open CLASS struct TYPE FIELD VALUE ...`. One table (structures.cpp) lists every
// structure type with its fields; a field's text is read by the field's kind (text,
// number, decimal, date, yes/no, list, object), and the same table describes a
// structure a window received, for the transcript.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/object.h"
#include "common/value.h"

namespace tq5::cmd {

// One field as written: its name and its text.
using StructField = std::pair<std::string, std::string>;

// A structure type or field the table does not know, or a field text that does not
// fit; the message names it.
class StructError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds the object an object field names (a DataStore of the script, a control, the
// frame); nullptr when there is none.
using ObjectResolver = std::function<PowerObject*(const std::string& name)>;

// A structure of `type` with the fields given; fields not given keep the type's start
// values. Object fields are looked up through `resolve`; without one (when a script is
// only checked) they are left as they start. Throws StructError.
std::unique_ptr<Structure> build_structure(std::string_view type, const std::vector<StructField>& fields,
                                           const ObjectResolver& resolve = {});

// `str_x{field "text" list "a;b" ...}` for a type of the table, its class name alone for
// another.
std::string describe_structure(const Structure& s);

// A field of a structure of the table as a value: a text, number, decimal or date as
// itself, a yes/no as "true"/"false", a list as its items joined by ";", an object as
// its class or path and a DataStore as its definition, null where it is null. Throws
// StructError for a type or field the table does not know.
Value structure_field(const Structure& s, std::string_view field);

// The structure types of the table, in alphabetical order.
std::vector<std::string> structure_types();

}  // namespace tq5::cmd
