#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"

// Parameters are taken by value: the coroutine frame keeps its own copies while it waits.
engine::Sequence CommonLib::LoadSceneAsync(std::string pSceneName, float pDelayTime) {
  co_await engine::WaitSeconds(pDelayTime);
  engine::SceneManager::LoadScene(pSceneName);
}

void CommonLib::LoadSceneAsync(engine::Component& host, std::string pSceneName, float pDelayTime) {
  host.StartSequence(LoadSceneAsync(std::move(pSceneName), pDelayTime));
}
