// Recording and forcing of host function calls (see common/host/functions.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/host/functions.h"

namespace tq5::host_detail {

// Records the call, then returns the forced result when a test set one, otherwise
// `impl(args)`. `args` are the function's arguments in order; by-reference ones are
// copied back by the caller.
template <class Impl>
Value dispatch(std::string_view function, std::vector<Value>& args, Impl&& impl);

void record(std::string_view function, const std::vector<Value>& args);
// The next number of HostCall::order.
uint64_t next_call_order();
const HostOverride* find_override(std::string_view function);
// Whether a call of `function` is recorded or forced now.
bool observed(std::string_view function);

// dispatch() for a function of by-value arguments, asked often: the arguments are
// gathered for the record and a forced result only while a call of `function` is
// recorded or forced; otherwise `impl(args...)` runs straight away.
template <class Impl, class... Args>
Value dispatch_values(std::string_view function, Impl&& impl, const Args&... args) {
  if (!observed(function)) return impl(args...);
  std::vector<Value> gathered{Value(args)...};
  return dispatch(function, gathered, [&](std::vector<Value>& a) {
    return [&]<size_t... I>(std::index_sequence<I...>) { return impl(a[I]...); }(std::index_sequence_for<Args...>{});
  });
}

template <class Impl>
Value dispatch(std::string_view function, std::vector<Value>& args, Impl&& impl) {
  record(function, args);
  if (const HostOverride* forced = find_override(function)) return (*forced)(args);
  return std::forward<Impl>(impl)(args);
}

// Forgets what the key generator issued.
void reset_key_generator();

// The one form in which NITs are compared: upper case, without blanks, hyphens or any
// character of `extra` ("100008-k" and " 100008 K" both give "100008K").
std::string clean_nit(std::string_view nit, std::string_view extra);

}  // namespace tq5::host_detail
