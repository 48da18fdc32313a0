#include "src/common/BackgroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "src/common/CommonLib.h"
#include "src/common/ResourceNames.h"

namespace BackgroundMusic {

engine::AudioSource* Player() {
  return CommonLib::gMusicObj ? CommonLib::gMusicObj->GetComponent<engine::AudioSource>() : nullptr;
}

void PlayType(int pMusicType) {
  engine::AudioSource* player = Player();
  if (!player) return;
  const auto& names = CommonLib::gMusicTypeString;
  if (pMusicType <= 0 || pMusicType >= static_cast<int>(names.size())) {
    player->Stop();
    return;
  }
  player->clip = engine::Resources::LoadAudio(ResourceNames::Music(names[static_cast<std::size_t>(pMusicType)]));
  player->Play();
}

}  // namespace BackgroundMusic
