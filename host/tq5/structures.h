// Structures that a session script can hand to a window as its object parameter:
// `open CLASS struct TYPE FIELD VALUE ...`. Each structure type the scripts know has
// a builder that fills a fresh value of the type from the written fields.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/object.h"

namespace tq5::cmd {

// One field as written: its name and its text.
using StructField = std::pair<std::string, std::string>;

// A structure type or field the builders do not know, or a field text that does not
// fit; the message names it.
class StructError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A structure of `type` with the fields given; fields not given keep the type's start
// values. Throws StructError.
std::unique_ptr<Structure> build_structure(std::string_view type, const std::vector<StructField>& fields);

// The structure types that have a builder, in alphabetical order.
std::vector<std::string> structure_types();

}  // namespace tq5::cmd
