/*
 * Starts a sound only when sound is enabled and a source exists.
 */
#include "engine/audio/AudioSource.h"
#include "src/common/CommonLib.h"

bool CommonLib::PlaySoundEffect(engine::AudioSource* source) {
  if (!gSoundEnableFlag || !source) return false;
  source->Play();
  return true;
}
