#pragma once
// What a loaded audio clip holds. The clip's length comes from its WAV header, so it is
// known without an audio device (simulated playback needs it). The mixer's own objects are
// created on first play while a device is open, and released before the device closes.
//
// Resources::LoadAudio and AudioClip::LengthSeconds live in engine/audio/AudioClip.cpp.

#include "engine/audio/Mixer.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct WavInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
  double LengthSeconds() const;
};

// Reads the RIFF/WAVE header (fmt and data chunks; other chunks are skipped). Empty when
// the stream is no WAV file this engine can play.
std::optional<WavInfo> ParseWavInfo(std::istream& in);

struct MixChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { LoadedMixer()->FreeChunk(chunk); }
};
struct MixMusicDeleter {
  void operator()(Mix_Music* music) const { LoadedMixer()->FreeMusic(music); }
};

struct AudioClipData {
  std::string file;  // absolute path of the WAV file
  WavInfo info;
  std::unique_ptr<Mix_Chunk, MixChunkDeleter> chunk;  // effects; device open only
  std::unique_ptr<Mix_Music, MixMusicDeleter> music;  // music stream; device open only

  void ReleaseDeviceData() {
    chunk.reset();
    music.reset();
  }
};

}  // namespace engine
