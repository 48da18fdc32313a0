#include "engine/platform/RecordingDevice.h"

#include "engine/core/Time.h"

namespace engine {

LocalDateTime RecordingDevice::LocalNow() const { return clock.Now(Time::Now()); }

}  // namespace engine
