/*
 * Looks up the audio source on each request, then stops it or gives it a clip and starts it.
 */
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
  if (pMusicType == 0) {
    player->Stop();
    return;
  }
  const auto& names = CommonLib::gMusicTypeString;
  const auto type = static_cast<std::size_t>(pMusicType);
  // A negative type becomes a huge index and so also falls back to name 1; at throws if the list
  // has no such entry.
  player->clip = engine::Resources::LoadAudio(ResourceNames::Music(type < names.size() ? names[type] : names.at(1)));
  player->Play();
}

}  // namespace BackgroundMusic
