/*
 * Keeps the current device and advertising service as two raw pointers reached through the current
 * Context. Set takes no ownership, so an installed object must be replaced or set to null before
 * it is destroyed. Get throws std::logic_error when nothing is installed, while GetOrNull leaves
 * that case to the caller.
 */
#include "engine/platform/Device.h"

#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/platform/AdService.h"

namespace engine {
namespace {
// The run's services, installed by the application (tests: a recording device). Non-owning.
struct InstalledServices {
  Device* device = nullptr;
  AdService* ads = nullptr;
};
InstalledServices& Installed() { return Context::Current().Get<InstalledServices>(); }
}  // namespace

Device& Device::Get() {
  Device* device = Installed().device;
  if (!device) throw std::logic_error("no device installed (Device::Set)");
  return *device;
}

Device* Device::GetOrNull() { return Installed().device; }

void Device::Set(Device* device) { Installed().device = device; }

AdService& AdService::Get() {
  AdService* ads = Installed().ads;
  if (!ads) throw std::logic_error("no advertising service installed (AdService::Set)");
  return *ads;
}

AdService* AdService::GetOrNull() { return Installed().ads; }

void AdService::Set(AdService* service) { Installed().ads = service; }

}  // namespace engine
