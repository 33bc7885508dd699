// The class registry and the loading of class libraries.
#include <dlfcn.h>

#include <map>

#include "common/registry.h"
#include "runtime/core/internal.h"

namespace tq5 {

namespace {

// Folds only ASCII A to Z, whatever the locale, so "W_Main" and "w_main" share one key while the
// bytes of accented letters pass unchanged.
std::string lower_name(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

// Built on first use, so the map exists even for a registration made during static initialization.
std::map<std::string, const ClassDescriptor*>& registry() {
  static std::map<std::string, const ClassDescriptor*> classes;
  return classes;
}

std::vector<void*>& libraries() {
  static std::vector<void*> handles;
  return handles;
}

}  // namespace

// A later registration under the same folded name replaces the earlier one. Only the pointer is
// kept, so the descriptor must outlive its entry.
void register_class(const ClassDescriptor* d) {
  if (d && d->name) registry()[lower_name(d->name)] = d;
}

void unregister_class(std::string_view name) { registry().erase(lower_name(name)); }

const ClassDescriptor* find_class(std::string_view name) {
  auto it = registry().find(lower_name(name));
  if (it != registry().end()) return it->second;
  for (void* h : libraries()) {
    // The spelling asked for is tried before the lower-case one, since symbol lookup is
    // case-sensitive.
    for (const std::string& symbol : {"tq5_class_" + std::string(name), "tq5_class_" + lower_name(name)}) {
      if (void* entry = dlsym(h, symbol.c_str())) {
        const ClassDescriptor* d = reinterpret_cast<ClassEntryFn>(entry)();
        // Registering the answer lets the next lookup end at the map. A null descriptor is ignored
        // here and returned as not found.
        register_class(d);
        return d;
      }
    }
  }
  return nullptr;
}

std::unique_ptr<PowerObject> create_object(std::string_view name) {
  const ClassDescriptor* d = find_class(name);
  if (!d) throw RuntimeError("No existe la clase " + std::string(name));
  std::unique_ptr<PowerObject> o(d->create());
  o->set_class_name(d->name);
  return o;
}

int register_library(LibraryClassesFn list) {
  if (!list) return 0;
  int n = 0;
  if (const ClassDescriptor* const* p = list()) {
    for (; *p; ++p, ++n) register_class(*p);
  }
  return n;
}

int load_class_library(const std::string& path, std::string* error) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    if (error) *error = dlerror();
    return -1;
  }
  void* list = dlsym(h, "tq5_library_classes");
  if (!list) {
    if (error) *error = "no class list in " + path;
    dlclose(h);
    return -1;
  }
  // The handle stays open because the registered descriptors and their code live in the library,
  // and find_class searches it for further entries.
  libraries().push_back(h);
  return register_library(reinterpret_cast<LibraryClassesFn>(list));
}

}  // namespace tq5
