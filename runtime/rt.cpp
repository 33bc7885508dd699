// The runtime shared library is assembled from the static parts of runtime/; this
// translation unit only gives the library a source of its own.
namespace tq5 { int runtime_library_anchor = 0; }
