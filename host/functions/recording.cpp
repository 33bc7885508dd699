/*
 * Holds the state behind dispatch(): one process-wide log of calls and a table of forced results
 * keyed by function name. Each dispatched call is logged first and then looked up in the table, so
 * forced calls appear in the log too. Both persist until cleared, so tests sharing a process reset
 * them in between.
 */
#include "host/functions/recording.h"

#include <map>
#include <string>

namespace tq5 {
namespace {

struct Recorder {
  std::vector<HostCall> calls;
  // The transparent comparator lets find() take a string_view without building a std::string.
  std::map<std::string, HostOverride, std::less<>> overrides;
  bool recording = true;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

}  // namespace

const std::vector<HostCall>& host_calls() { return recorder().calls; }
void clear_host_calls() { recorder().calls.clear(); }
void set_host_call_recording(bool on) { recorder().recording = on; }

void override_host_function(std::string_view function, HostOverride result) {
  recorder().overrides.insert_or_assign(std::string(function), std::move(result));
}

void clear_host_overrides() { recorder().overrides.clear(); }

void clear_host_override(std::string_view function) {
  auto& overrides = recorder().overrides;
  // Erases by iterator, since erase by a string_view key needs C++23.
  if (auto it = overrides.find(function); it != overrides.end()) overrides.erase(it);
}

void reset_host_functions() {
  recorder().calls.clear();
  recorder().overrides.clear();
  recorder().recording = true;
  host_detail::reset_key_generator();
}

namespace host_detail {

void record(std::string_view function, const std::vector<Value>& args) {
  Recorder& r = recorder();
  if (r.recording) r.calls.push_back(HostCall{std::string(function), args, next_call_order()});
}

// Starts at 1 and is not restarted by reset_host_functions(), so order values keep rising across
// resets.
uint64_t next_call_order() {
  static uint64_t next = 0;
  return ++next;
}

bool observed(std::string_view function) { return recorder().recording || find_override(function); }

// The pointer refers into the map and is valid only until that entry is erased.
const HostOverride* find_override(std::string_view function) {
  Recorder& r = recorder();
  if (r.overrides.empty()) return nullptr;
  auto it = r.overrides.find(function);
  return it == r.overrides.end() ? nullptr : &it->second;
}

}  // namespace host_detail
}  // namespace tq5
