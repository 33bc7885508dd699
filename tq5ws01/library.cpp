// The library's list of window classes, read by the runtime when it loads the library.
#include "common/registry.h"

TQ5_LIBRARY_CLASSES()
