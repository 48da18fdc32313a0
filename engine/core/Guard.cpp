/*
 * Turns an exception caught at the boundary into one error line in the log and adds it to a
 * process-wide count.
 */
#include "engine/core/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t gUncaught = 0;

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}
}  // namespace

std::uint64_t UncaughtExceptionCount() { return gUncaught; }

void LogException(std::string_view where, const std::exception_ptr& error) {
  if (!error) return;
  ++gUncaught;
  std::string line = std::string(where) + ": ";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    line += Demangle(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    // A thrown value outside std::exception has no what(), so only its type is logged: `throw 5`
    // gives "where: int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    line += type ? Demangle(type->name()) : std::string("unknown exception");
  }
  Log::Error(line);
}

}  // namespace engine
