#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/common/SceneObjects.h"

#include <cstdio>

#include "engine/app/Application.h"

// Parameters are taken by value: the coroutine frame keeps its own copies while it waits.
engine::Sequence CommonLib::LoadSceneAsync(std::string pSceneName, float pDelayTime) {
  co_await engine::WaitSeconds(pDelayTime);
  engine::SceneManager::LoadScene(pSceneName);
}

void CommonLib::LoadSceneAsync(engine::Component& host, std::string pSceneName, float pDelayTime) {
  host.StartSequence(LoadSceneAsync(std::move(pSceneName), pDelayTime));
}

std::string CloneName(const std::string& prefix, int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", index);
  return prefix + digits;
}

void CommonLib::RequestSceneFrameRate(int pSceneFrameRate) {
  if (pSceneFrameRate > 0) {
    engine::Application::SetTargetFrameRate(pSceneFrameRate);
  } else if (gTargetFrameRate > 0) {
    engine::Application::SetTargetFrameRate(gTargetFrameRate);
  }
}
