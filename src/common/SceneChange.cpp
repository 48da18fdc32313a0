/*
 * Loads a scene after a delay, turns a template clone's index into its name and back, and applies
 * the frame rate a scene asks for.
 */
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/common/SceneObjects.h"

#include <charconv>
#include <cstdio>

#include "engine/app/Application.h"

// Parameters are taken by value: the coroutine frame keeps its own copies while it waits.
engine::Sequence CommonLib::LoadSceneAsync(std::string pSceneName, float pDelayTime) {
  co_await engine::WaitSeconds(pDelayTime);
  engine::SceneManager::LoadScene(pSceneName);
}

// Runs the coroutine on the host's sequence, so this call returns without waiting for the delay.
void CommonLib::LoadSceneAsync(engine::Component& host, std::string pSceneName, float pDelayTime) {
  host.StartSequence(LoadSceneAsync(std::move(pSceneName), pDelayTime));
}

std::string CloneName(const std::string& prefix, int index) {
  char digits[16];
  // Three digits is a minimum width: 7 gives "007", 1000 gives "1000".
  std::snprintf(digits, sizeof digits, "%03d", index);
  return prefix + digits;
}

int CloneIndex(std::string_view name, std::size_t prefixLength) {
  if (name.size() <= prefixLength) return -1;
  int index = -1;
  const char* first = name.data() + prefixLength;
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, index);
  // The number must reach the end of the name: "007" gives 7, while "007x" stops at the x and
  // gives -1.
  return error == std::errc{} && end == last ? index : -1;
}

void CommonLib::RequestSceneFrameRate(int pSceneFrameRate) {
  if (pSceneFrameRate > 0) {
    engine::Application::SetTargetFrameRate(pSceneFrameRate);
  } else if (gTargetFrameRate > 0) {
    engine::Application::SetTargetFrameRate(gTargetFrameRate);
  }
}
