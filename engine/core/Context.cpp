#include "engine/core/Context.h"

#include <utility>

namespace engine {
namespace {
Context* gInstalled = nullptr;  // non-owning: the application's
}  // namespace

Context::~Context() {
  // Newest first, so a state made from another's contents goes before what it came from.
  while (!slots_.empty()) slots_.pop_back();
  if (gInstalled == this) gInstalled = nullptr;
}

Context& Context::Current() {
  if (gInstalled) return *gInstalled;
  static Context fallback;
  return fallback;
}

Context* Context::Install(Context* context) { return std::exchange(gInstalled, context); }

}  // namespace engine
