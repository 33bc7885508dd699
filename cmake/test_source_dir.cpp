// Linked into every test program: the tests read the project's files (host/sql,
// host/definitions) from $TQ5_SOURCE_DIR; when it is not set, it is the source tree
// the program was built from, so that the program runs from any folder.
#include <cstdlib>

namespace {

const int source_dir_set = setenv("TQ5_SOURCE_DIR", TQ5_BUILT_SOURCE_DIR, 0);

}  // namespace
