#include "engine/platform/Device.h"

#include <stdexcept>

#include "engine/platform/AdService.h"

namespace engine {
namespace {
Device* gDevice = nullptr;        // non-owning
AdService* gAdService = nullptr;  // non-owning
}  // namespace

Device& Device::Get() {
  if (!gDevice) throw std::logic_error("no device installed (Device::Set)");
  return *gDevice;
}

Device* Device::GetOrNull() { return gDevice; }

void Device::Set(Device* device) { gDevice = device; }

AdService& AdService::Get() {
  if (!gAdService) throw std::logic_error("no advertising service installed (AdService::Set)");
  return *gAdService;
}

void AdService::Set(AdService* service) { gAdService = service; }

}  // namespace engine
