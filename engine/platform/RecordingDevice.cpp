/*
 * Starts the fake's clock at LocalDateTime's defaults and reads it by game time.
 */
#include "engine/platform/RecordingDevice.h"

#include "engine/core/Time.h"

namespace engine {

RecordingDevice::RecordingDevice() : clock(LocalDateTime{}, Time::Now()) {}

LocalDateTime RecordingDevice::LocalNow() const { return clock.Now(Time::Now()); }

}  // namespace engine
