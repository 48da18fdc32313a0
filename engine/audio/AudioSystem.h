#pragma once
// Internal: the audio output of the running application. With a real device, effects play
// on SDL2_mixer channels and music on its music stream. Without one (headless, automation,
// tests, SDL_AUDIODRIVER=dummy) playback is simulated from the clips' lengths in game time.
// Either way every play is recorded for automation and tests.
// One AudioSystem exists while an Application runs; AudioSource reaches it through Current().

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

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
  // Holds every sound and the music where they are while the game is away (minimised,
  // hidden, without focus); resuming leaves music that was paused before paused.
  void SetOutputPaused(bool paused);
  // Distinguishes this system from earlier ones, so a source never touches a channel that
  // belonged to a closed device.
  std::uint64_t Generation() const { return generation_; }

  void RecordPlay(const std::string& clipPath);
  std::vector<std::string> Played() const { return {played_.begin(), played_.end()}; }

  // The one music stream: the source that last played music owns it.
  void SetMusicOwner(const AudioSource* source) { musicOwner_ = source; }
  const AudioSource* MusicOwner() const { return musicOwner_; }
  // Pauses the music stream where it is (a full-screen advert) and resumes it there. While
  // paused the music does not count as playing.
  void SetMusicPaused(bool paused);
  bool MusicPaused() const { return musicPaused_; }

 private:
  bool deviceOpen_ = false;
  bool subsystemStarted_ = false;
  bool outputPaused_ = false;
  bool musicPausedByUs_ = false;
  std::uint64_t generation_ = 0;
  std::deque<std::string> played_;
  const AudioSource* musicOwner_ = nullptr;  // non-owning; cleared when the source goes
  bool musicPaused_ = false;
};

// Frees every cached clip's mixer objects (before the mixer closes). AudioClip.cpp.
void ReleaseAllClipDeviceData();

}  // namespace engine
