#pragma once
// The engine's exception boundary: every hook, handler, delayed call, sequence step and
// GUI pass runs inside Guarded. An exception is written to the log as one line (where,
// its type and message) and ends only that call.

#include <exception>
#include <string_view>

namespace engine {

void LogException(std::string_view where, const std::exception_ptr& error);

template <class F>
bool Guarded(std::string_view where, F&& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    LogException(where, std::current_exception());
    return false;
  }
}

}  // namespace engine
