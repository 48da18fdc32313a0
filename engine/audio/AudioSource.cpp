#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// Plays on the real device; false when the mixer could not.
bool PlayOnDevice(AudioClipData& data, bool music, bool loop, float volume, int& channel) {
  if (music) {
    if (!data.music) data.music.reset(Mix_LoadMUS(data.file.c_str()));
    if (!data.music || Mix_PlayMusic(data.music.get(), loop ? -1 : 1) != 0) return false;
    Mix_VolumeMusic(MixVolume(volume));
    return true;
  }
  if (!data.chunk) data.chunk.reset(Mix_LoadWAV(data.file.c_str()));
  if (!data.chunk) return false;
  channel = Mix_PlayChannel(-1, data.chunk.get(), loop ? -1 : 0);
  if (channel < 0) return false;
  Mix_Volume(channel, MixVolume(volume));
  return true;
}

}  // namespace

AudioSource::~AudioSource() {
  // A source freed without its teardown hook must not stay the music stream's owner.
  if (AudioSystem* system = AudioSystem::Current(); system && system->MusicOwner() == this) system->SetMusicOwner(nullptr);
}

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Current();
  if (!system || clip.Empty()) return;
  Stop();
  system->RecordPlay(clip.Path());
  playback_.startedAt = Time::Now();
  playback_.generation = system->Generation();
  playback_.channel = -1;
  if (music) system->SetMusicOwner(this);
  if (system->DeviceOpen() && !PlayOnDevice(*clip.Data(), music, loop, volume, playback_.channel))
    Log::Warning("audio: could not play " + clip.Path() + ": " + Mix_GetError());
}

void AudioSource::Stop() {
  AudioSystem* system = AudioSystem::Current();
  bool current = system && playback_.generation == system->Generation();
  if (current && system->DeviceOpen() && playback_.startedAt >= 0) {
    if (music) {
      if (system->MusicOwner() == this) Mix_HaltMusic();
    } else if (playback_.channel >= 0 && clip.Data() && Mix_GetChunk(playback_.channel) == clip.Data()->chunk.get()) {
      Mix_HaltChannel(playback_.channel);
    }
  }
  playback_.startedAt = -1;
  playback_.channel = -1;
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = AudioSystem::Current();
  if (!system || clip.Empty() || playback_.startedAt < 0 || playback_.generation != system->Generation()) return false;
  if (music && system->MusicOwner() != this) return false;
  if (system->DeviceOpen()) {
    if (music) return Mix_PlayingMusic() != 0;
    AudioClipData* data = clip.Data();
    return playback_.channel >= 0 && data->chunk && Mix_Playing(playback_.channel) &&
           Mix_GetChunk(playback_.channel) == data->chunk.get();
  }
  return loop || Time::Now() - playback_.startedAt < clip.LengthSeconds();
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
  Stop();
  if (AudioSystem* system = AudioSystem::Current(); system && system->MusicOwner() == this) system->SetMusicOwner(nullptr);
}

namespace Audio {

std::vector<std::string> PlayedClips() {
  AudioSystem* system = AudioSystem::Current();
  return system ? system->Played() : std::vector<std::string>{};
}

std::string MusicClip() {
  AudioSystem* system = AudioSystem::Current();
  auto* owner = system ? system->MusicOwner() : nullptr;
  return owner ? owner->clip.Path() : std::string();
}

bool MusicPlaying() {
  AudioSystem* system = AudioSystem::Current();
  auto* owner = system ? system->MusicOwner() : nullptr;
  return owner && !system->MusicPaused() && owner->IsPlaying();
}

bool DeviceOpen() {
  AudioSystem* system = AudioSystem::Current();
  return system && system->DeviceOpen();
}

}  // namespace Audio

}  // namespace engine
