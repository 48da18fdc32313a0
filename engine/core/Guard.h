#pragma once
// The engine's exception boundary: every hook, handler, delayed call, sequence step and
// GUI pass runs inside Guarded. An exception is written to the log as one line (where,
// its type and message) and ends only that call.

#include <cstdint>
#include <exception>
#include <string_view>
#include <type_traits>

namespace engine {

void LogException(std::string_view where, const std::exception_ptr& error);
// Exceptions that reached the boundary in this process (none is expected of the game).
std::uint64_t UncaughtExceptionCount();

// Runs fn; an exception is logged and the call returns false. `where` names the call for
// the log: a string, or a callable that builds it, called only when fn throws (hooks run
// for every component every frame and must not build their names each time).
template <class Where, class F>
bool Guarded(Where&& where, F&& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    if constexpr (std::is_invocable_v<Where&>)
      LogException(where(), std::current_exception());
    else
      LogException(where, std::current_exception());
    return false;
  }
}

}  // namespace engine
