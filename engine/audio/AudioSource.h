#pragma once
// Plays an AudioClip. Effects play on a mixer channel each; a source with `music` set
// plays through the one music stream (the music object that survives scene loads).
// Without an audio device (headless, CI) playback is simulated: the same calls succeed,
// IsPlaying follows the clip's length in game time, and every play is recorded
// (Audio::PlayedClips) for tests.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  AudioClip clip;
  bool loop = false;
  bool music = false;
  float volume = 1;
  bool playOnAwake = false;

  AudioSource() = default;
  AudioSource(const AudioSource&) = default;
  ~AudioSource() override;

  void Play();
  void Stop();
  bool IsPlaying() const;
  void Start() override;
  void OnDestroy() override;

 private:
  // Playing state belongs to this source: a clone starts silent.
  struct Playback {
    int channel = -1;             // mixer channel of the last effect play
    double startedAt = -1;        // game time of the last play; -1 when stopped
    std::uint64_t generation = 0; // the audio system it was started on
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
  };
  Playback playback_;
};

namespace Audio {
// Clip paths played so far in this run, oldest first (bounded to the last 200).
std::vector<std::string> PlayedClips();
// The clip the music stream plays, or empty; and whether it is playing.
std::string MusicClip();
bool MusicPlaying();
bool DeviceOpen();
}  // namespace Audio

}  // namespace engine
