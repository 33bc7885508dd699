// The runtime's one message object, which carries window parameters and results.
//
// Its content persists from one exchange to the next. The opening and closing calls
// (common/window.h) set it as follows:
//   OpenWithParm(text), OpenSheetWithParm   StringParm := text
//   OpenWithParm(object)                     PowerObjectParm := object (a structure copied)
//   Open                                     nothing
//   CloseWithReturn(text)                    StringParm := text, null included
//   CloseWithReturn(structure)               PowerObjectParm := copy
//   Close, close from outside                StringParm := "", PowerObjectParm := null
#pragma once

#include "common/object.h"
#include "common/value.h"

namespace tq5 {

struct MessageObject {
  Value StringParm = Value("");  // nullable text
  ObjectParm PowerObjectParm;    // nullable object or structure
};

// The one message object.
MessageObject& Message();

}  // namespace tq5
