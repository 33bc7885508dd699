// Class registration: how the runtime creates objects by class name.
//
// Every class that can be opened or created by name registers one descriptor. In a
// deliverable (a shared library) the one-line TQ5_REGISTER_CLASS in the class's
// .cpp exports an `extern "C"` entry named after the class (`tq5_class_ws_basica`)
// and adds the class to the library's list; one TQ5_LIBRARY_CLASSES() per library
// exports that list as `tq5_library_classes`. The runtime loads the library with
// load_class_library() and never includes a deliverable's header. Classes linked
// into the program (host and test classes) register the same way: their registrar
// also enters them into the runtime's registry at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/object.h"

namespace tq5 {

struct ClassDescriptor {
  const char* name;             // the class name, as opened
  PowerObject* (*create)();     // a new instance; the caller owns it
  const ClassInfo* (*info)();   // the class's handler table
};

using ClassEntryFn = const ClassDescriptor* (*)();
// Null-terminated array of the library's descriptors.
using LibraryClassesFn = const ClassDescriptor* const* (*)();

// Enters a descriptor into the runtime's registry; a later one of the same name
// (any case) replaces it. The descriptor must outlive the registry entry.
void register_class(const ClassDescriptor* d);
void unregister_class(std::string_view name);

// The descriptor for `name` (any case): the registry first, then the entry
// `tq5_class_<name>` of every loaded library. nullptr when unknown.
const ClassDescriptor* find_class(std::string_view name);

// Creates an instance of `name` with its class name set; throws RuntimeError when the
// class is unknown. The caller owns the result.
std::unique_ptr<PowerObject> create_object(std::string_view name);

// Loads a class library (dlopen) and registers every class of its list. Returns the
// number of classes, or -1 (with `error` filled) when it cannot be loaded or has no
// list.
int load_class_library(const std::string& path, std::string* error = nullptr);
// Registers the classes of a null-terminated descriptor list; returns their count.
int register_library(LibraryClassesFn list);

namespace detail {
// The classes of the shared object this is compiled into (hidden: one per library).
[[gnu::visibility("hidden")]] inline std::vector<const ClassDescriptor*>& library_class_list() {
  static std::vector<const ClassDescriptor*> list;
  return list;
}
// Hidden like the list it fills: a registrar of another shared object (the program's,
// or the host's) would otherwise stand in for this one and fill that object's list.
struct [[gnu::visibility("hidden")]] ClassRegistrar {
  explicit ClassRegistrar(const ClassDescriptor* d) {
    auto& l = library_class_list();
    if (l.empty() || l.back() != nullptr) l.push_back(nullptr);
    l.back() = d;
    l.push_back(nullptr);
    register_class(d);
  }
};
template <class T>
PowerObject* make_instance() {
  return new T();
}
}  // namespace detail

#define TQ5_EXPORT __attribute__((visibility("default")))

// Registers class `cls` under its own name. One line in the class's .cpp.
#define TQ5_REGISTER_CLASS(cls)                                                            \
  extern "C" TQ5_EXPORT const ::tq5::ClassDescriptor* tq5_class_##cls() {                 \
    static const ::tq5::ClassDescriptor d{#cls, &::tq5::detail::make_instance<cls>,       \
                                          [] { return &cls::static_class_info(); }};      \
    return &d;                                                                             \
  }                                                                                        \
  static const ::tq5::detail::ClassRegistrar tq5_registrar_##cls(tq5_class_##cls());

// Exports the library-level list of classes; once per shared library.
#define TQ5_LIBRARY_CLASSES()                                                              \
  extern "C" TQ5_EXPORT const ::tq5::ClassDescriptor* const* tq5_library_classes() {      \
    return ::tq5::detail::library_class_list().data();                                     \
  }

}  // namespace tq5
