// The property-string grammar of Describe and Modify.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq5::dw {

struct Assignment {
  std::string object;    // lower-cased
  std::string property;  // lower-cased dotted path after the object
  std::string value;     // unescaped, without its quotes
  bool empty_keyword = false;  // the bare keyword EMPTY
};

struct ModifyParse {
  std::vector<Assignment> assignments;
  std::string error;  // "" when the text parsed
};

// "obj.prop=value obj2.prop2='value' ..." Values: bare (up to the next blank), 'single'
// or "double" quoted with the escapes ~' ~" ~~ ~t ~r ~n (any other ~c is c), or EMPTY.
// Text after a closing quote that does not start another assignment is ignored.
ModifyParse parse_modify(std::string_view text);

// "obj.prop obj2.prop2" -> each path lower-cased, split at the first "." into object
// and property (property "" when the path has no ".").
std::vector<std::pair<std::string, std::string>> parse_describe(std::string_view text);

// A stored property value "default<TAB>expression": the default with blanks trimmed,
// and the expression when there is a TAB.
struct Conditional {
  std::string default_value;
  std::optional<std::string> expression;
};
Conditional split_conditional(std::string_view value);

// Properties whose value may be "default<TAB>expression" (protect, visible, colours,
// positions, fonts). Others (initial, text, masks) keep a TAB as an ordinary character.
bool conditional_property(std::string_view property);

}  // namespace tq5::dw
