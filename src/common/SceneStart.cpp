/*
 * Gives a starting scene its frame rate, its required objects and its clone names. The functions
 * keep no state of their own; they read the engine's current scene and CommonLib's default rate.
 */
#include "src/common/SceneStart.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"

namespace SceneStart {

void RequestFrameRate(int pControllerFrameRate) {
  if (pControllerFrameRate > 0) {
    engine::Application::SetTargetFrameRate(pControllerFrameRate);
  } else if (CommonLib::gTargetFrameRate > 0) {
    engine::Application::SetTargetFrameRate(CommonLib::gTargetFrameRate);
  }
}

// The scene argument only words the error message; the search is made in the current scene.
engine::GameObject& Need(std::string_view scene, std::string_view name) {
  engine::GameObject* object = engine::SceneManager::Current().Find(name);
  if (!object)
    throw std::runtime_error(std::string(scene) + ": scene object '" + std::string(name) + "' is missing");
  return *object;
}

std::string CloneName(std::string_view prefix, int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", index);
  return std::string(prefix) + digits;
}

int CloneIndex(std::string_view name, std::size_t prefixLength) {
  // Without this check a short name would put the start pointer past its end. The prefix's text is
  // not compared, only skipped.
  if (name.size() <= prefixLength) return -1;
  int index = -1;
  const char* first = name.data() + prefixLength;
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, index);
  return error == std::errc{} && end == last ? index : -1;
}

}  // namespace SceneStart
