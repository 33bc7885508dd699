// Clipboard, key state, environment, printers, web addresses, pointer, and the reset
// of every service.
#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

// The initial values here are also what reset_misc() restores, including the version and the
// single printer.
struct MiscState {
  std::string clipboard;
  std::set<Key> held;
  // This runtime's own version: major, minor, fixes, build.
  Environment version{1, 0, 0, 0};
  std::vector<std::string> printers{"Microsoft Print to PDF"};
  std::vector<std::string> urls;
  Pointer pointer = Pointer::Arrow;
};

MiscState g_misc;

}  // namespace

// Stores the new text and returns the one it replaces; an empty text clears the clipboard.
std::string Clipboard(std::string_view text) {
  std::string previous = std::move(g_misc.clipboard);
  g_misc.clipboard = text;
  return previous;
}

bool KeyDown(Key key) { return g_misc.held.contains(key); }

int GetEnvironment(Environment& env) {
  env = g_misc.version;
  return 1;
}

std::vector<std::string> PrinterNames() { return g_misc.printers; }

// Only notes the address for opened_urls(); nothing is launched. An empty address gives -1 and is
// not noted.
int HyperlinkToURL(std::string_view address) {
  if (address.empty()) return -1;
  g_misc.urls.emplace_back(address);
  return 1;
}

// Returns the previous shape, so a caller can put it back afterwards.
Pointer SetPointer(Pointer shape) {
  Pointer previous = g_misc.pointer;
  g_misc.pointer = shape;
  return previous;
}

void GarbageCollect() {}

namespace services_detail {
void reset_misc() { g_misc = MiscState{}; }
}  // namespace services_detail

namespace script {

void reset() {
  // Returns to real time, but clock_ms() does not drop back: the offset gained from scripted
  // advances is kept.
  services_detail::reset_clock();
  services_detail::reset_random();
  services_detail::reset_message_boxes();
  services_detail::reset_dialogs();
  services_detail::reset_files();
  services_detail::reset_misc();
}

const std::string& clipboard() { return g_misc.clipboard; }

// Replaces the whole set, while press_key() adds to it.
void hold_keys(std::initializer_list<Key> keys) { g_misc.held = keys; }
void press_key(Key key) { g_misc.held.insert(key); }
void release_key(Key key) { g_misc.held.erase(key); }
void release_all_keys() { g_misc.held.clear(); }
const std::set<Key>& held_keys() { return g_misc.held; }

// The member is initialised before the body runs, so it saves the keys held before the
// replacement.
HeldKeys::HeldKeys(std::initializer_list<Key> keys) : previous_(g_misc.held) { g_misc.held = keys; }
// Restores the saved set as a whole, which also undoes any press or release made in between.
// Nested objects must therefore end in reverse order.
HeldKeys::~HeldKeys() { g_misc.held = std::move(previous_); }

void set_printers(std::vector<std::string> names) { g_misc.printers = std::move(names); }

void set_runtime_version(int major, int minor, int fixes, int build) {
  g_misc.version = Environment{major, minor, fixes, build};
}

const std::vector<std::string>& opened_urls() { return g_misc.urls; }

Pointer pointer() { return g_misc.pointer; }

}  // namespace script
}  // namespace tq5
