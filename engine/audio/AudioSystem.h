#pragma once
// Internal: the audio output of the running application. With a real device, effects play
// on SDL2_mixer channels and music on its music stream (Mixer.h). Without one (headless, automation,
// tests, SDL_AUDIODRIVER=dummy) playback is simulated from the clips' lengths in game time.
// Either way every play is recorded for automation and tests.
// One AudioSystem exists while an Application runs; AudioSource reaches it through Current().

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
struct Mixer;

class AudioSystem {
 public:
  // Tries to open a real device only when `useDevice`; a dummy or disk driver counts as none.
  explicit AudioSystem(bool useDevice);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Null when no application runs.
  static AudioSystem* Current();

  bool DeviceOpen() const { return deviceOpen_; }
  // The mixer playing on the open device; null without one.
  const Mixer* DeviceMixer() const { return deviceOpen_ ? mixer_ : nullptr; }
  // Sound waits for two reasons, each set and cleared on its own: the game is away
  // (minimised, hidden, without focus: every sound and the music hold where they are), and
  // a full-screen advert plays (the music holds). The music plays on only when neither
  // holds it; while held it does not count as playing.
  void SetOutputPaused(bool paused);
  void SetMusicPaused(bool paused);
  bool MusicPaused() const { return away_ || musicHeld_; }
  // Distinguishes this system from earlier ones, so a source never touches a channel that
  // belonged to a closed device.
  std::uint64_t Generation() const { return generation_; }

  void RecordPlay(const std::string& clipPath);
  std::vector<std::string> Played() const { return {played_.begin(), played_.end()}; }

  // The one music stream: the source that last played music owns it.
  void SetMusicOwner(const AudioSource* source) { musicOwner_ = source; }
  const AudioSource* MusicOwner() const { return musicOwner_; }

 private:
  bool deviceOpen_ = false;
  const Mixer* mixer_ = nullptr;  // the process's loaded mixer (Mixer.h)
  bool subsystemStarted_ = false;
  bool away_ = false;
  bool musicHeld_ = false;
  bool mixerMusicPaused_ = false;  // what the mixer was last told
  std::uint64_t generation_ = 0;
  std::deque<std::string> played_;
  const AudioSource* musicOwner_ = nullptr;  // non-owning; cleared when the source goes

  void ApplyMusicPause();
};

// Frees every cached clip's mixer objects (before the mixer closes). AudioClip.cpp.
void ReleaseAllClipDeviceData();

}  // namespace engine
