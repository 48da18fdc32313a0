/*
 * Plays clips on the mixer when a device is open, and otherwise simulates playback from game time.
 * Play stops the previous play, then stamps playback_ with the start time, the audio system's
 * generation and the channel; Stop and IsPlaying use that stamp to tell whether the sound is still
 * this source's. The owner of the one music stream is kept in the AudioSystem, so the last source
 * to play music takes it over.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Adding 0.5 rounds to the nearest step: with a maximum of 128, a volume of 0.7 gives 89.6, then
// 90.1, and is cut to 90. Values outside 0 to 1 are clamped first.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// Plays on the real device; false when the mixer could not.
bool PlayOnDevice(const Mixer& mixer, AudioClipData& data, bool music, bool loop, float volume, int& channel) {
  if (music) {
    if (!data.music) data.music.reset(mixer.LoadMUS(data.file.c_str()));
    if (!data.music || mixer.PlayMusic(data.music.get(), loop ? -1 : 1) != 0) return false;
    mixer.VolumeMusic(MixVolume(volume));
    return true;
  }
  // The loaded chunk stays in the clip's shared data, so later plays reuse it. The final 1 makes
  // the mixer close the file handle.
  if (!data.chunk) data.chunk.reset(mixer.LoadWAV_RW(SDL_RWFromFile(data.file.c_str(), "rb"), 1));
  if (!data.chunk) return false;
  // The first -1 asks for any free channel, the last sets no time limit. The loop argument counts
  // repeats, so 0 plays once, whereas PlayMusic above is given 1 for a single play.
  channel = mixer.PlayChannelTimed(-1, data.chunk.get(), loop ? -1 : 0, -1);
  if (channel < 0) return false;
  mixer.Volume(channel, MixVolume(volume));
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
  // Must come before the new stamp, because Stop needs the old channel and generation to find what
  // to halt.
  Stop();
  system->RecordPlay(clip.Path());
  playback_.startedAt = Time::Now();
  playback_.generation = system->Generation();
  playback_.channel = -1;
  if (music) system->SetMusicOwner(this);
  if (const Mixer* mixer = system->DeviceMixer();
      mixer && !PlayOnDevice(*mixer, *clip.Data(), music, loop, volume, playback_.channel))
    Log::Warning("audio: could not play " + clip.Path() + ": " + SDL_GetError());
}

void AudioSource::Stop() {
  AudioSystem* system = AudioSystem::Current();
  // A channel number from an earlier audio system means nothing on the present one, so after a
  // generation change only the stamp is cleared.
  bool current = system && playback_.generation == system->Generation();
  const Mixer* mixer = current ? system->DeviceMixer() : nullptr;
  if (mixer && playback_.startedAt >= 0) {
    if (music) {
      // Another source may have taken the stream since; halting it then would cut off that
      // source's music.
      if (system->MusicOwner() == this) mixer->HaltMusic();
    } else if (playback_.channel >= 0 && clip.Data() && mixer->GetChunk(playback_.channel) == clip.Data()->chunk.get()) {
      mixer->HaltChannel(playback_.channel);
    }
  }
  playback_.startedAt = -1;
  playback_.channel = -1;
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = AudioSystem::Current();
  if (!system || clip.Empty() || playback_.startedAt < 0 || playback_.generation != system->Generation()) return false;
  if (music && system->MusicOwner() != this) return false;
  if (const Mixer* mixer = system->DeviceMixer()) {
    if (music) return mixer->PlayingMusic() != 0;
    AudioClipData* data = clip.Data();
    return playback_.channel >= 0 && data->chunk && mixer->Playing(playback_.channel) &&
           mixer->GetChunk(playback_.channel) == data->chunk.get();
  }
  // Without a device the clock decides: a 2 second clip started at game time 10 plays until 12,
  // and a looping one until it is stopped.
  return loop || Time::Now() - playback_.startedAt < clip.LengthSeconds();
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
  // Stop halts the music only while this source is the owner, so ownership is given up after it;
  // the other order would leave the stream running.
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
  // The mixer counts paused music as playing, so the pause has to be tested separately.
  return owner && !system->MusicPaused() && owner->IsPlaying();
}

bool DeviceOpen() {
  AudioSystem* system = AudioSystem::Current();
  return system && system->DeviceOpen();
}

}  // namespace Audio

}  // namespace engine
