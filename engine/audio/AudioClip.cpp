/*
 * Loads audio clips by resource path and gets their length from the WAV header, without reading
 * the samples. LoadAudio looks in a cache held by the current Context; on a miss LoadClipData
 * locates the file, ParseWavInfo reads its format and data size, and the result is stored. One
 * mutex covers both loading and ReleaseAllClipDeviceData, which drops the mixer's objects but
 * keeps the cached entries.
 */
#include <fstream>
#include <map>
#include <mutex>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Little-endian: the loop starts at the last byte, the highest. The bytes 44 AC give 0xAC, then
// 0xAC44, which is 44100. `bytes` may be at most 4.
std::uint32_t ReadLe(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool ReadExactly(std::istream& in, unsigned char* out, std::size_t n) {
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

// Clips by resource path, for the run. A missing clip is cached as null, so its warning
// is written once.
struct ClipCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<AudioClipData>, std::less<>> clips;
};

ClipCache& Cache() { return Context::Current().Get<ClipCache>(); }

std::string FileNameFor(std::string_view path) {
  std::string name(path);
  // The size test guards the subtraction, which would wrap on a shorter name. "click" becomes
  // "click.wav" and "click.wav" stays; the comparison is case-sensitive.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".wav") != 0) name += ".wav";
  return name;
}

std::shared_ptr<AudioClipData> LoadClipData(std::string_view path) {
  std::string file = Resources::Locate(FileNameFor(path));
  if (file.empty()) {
    Log::Warning("resource not found: clip \"" + std::string(path) + "\"");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  auto info = ParseWavInfo(in);
  if (!info) {
    Log::Warning("audio clip is no playable WAV file: " + file);
    return nullptr;
  }
  auto data = std::make_shared<AudioClipData>();
  data->file = std::move(file);
  data->info = *info;
  return data;
}

}  // namespace

double WavInfo::LengthSeconds() const {
  int frameBytes = channels * (bitsPerSample / 8);
  // For 2 channels of 16 bits a frame is 4 bytes, so 176400 data bytes at 44100 Hz are 44100
  // frames, or 1 second. The test below keeps a default WavInfo from dividing by zero.
  if (frameBytes <= 0 || sampleRate <= 0) return 0;
  return static_cast<double>(dataBytes / static_cast<std::uint32_t>(frameBytes)) / sampleRate;
}

std::optional<WavInfo> ParseWavInfo(std::istream& in) {
  unsigned char header[12];
  if (!ReadExactly(in, header, 12)) return std::nullopt;
  if (std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(header + 8), 4) != "WAVE")
    return std::nullopt;
  WavInfo info;
  bool haveFormat = false;
  unsigned char chunk[8];
  while (ReadExactly(in, chunk, 8)) {
    std::string_view id(reinterpret_cast<char*>(chunk), 4);
    std::uint32_t size = ReadLe(chunk + 4, 4);
    if (id == "fmt ") {
      if (size < 16) return std::nullopt;
      unsigned char fmt[16];
      if (!ReadExactly(in, fmt, 16)) return std::nullopt;
      std::uint32_t format = ReadLe(fmt, 2);
      // PCM, IEEE float, or the extensible header that wraps either.
      if (format != 1 && format != 3 && format != 0xFFFE) return std::nullopt;
      info.channels = static_cast<int>(ReadLe(fmt + 2, 2));
      info.sampleRate = static_cast<int>(ReadLe(fmt + 4, 4));
      info.bitsPerSample = static_cast<int>(ReadLe(fmt + 14, 2));
      if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample % 8 != 0 || info.bitsPerSample == 0)
        return std::nullopt;
      haveFormat = true;
      // 16 bytes of the chunk are already read. RIFF pads odd chunks to an even length, so a size
      // of 18 skips 2 more bytes and a size of 17 skips 1 plus the pad byte.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      // The format must come before the data. Parsing ends at this chunk's header, and dataBytes
      // is the size stated there.
      if (!haveFormat) return std::nullopt;
      info.dataBytes = size;
      return info;
    } else {
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
    if (!in) return std::nullopt;
  }
  return std::nullopt;
}

double AudioClip::LengthSeconds() const { return data_ ? data_->info.LengthSeconds() : 0; }

namespace Resources {

AudioClip LoadAudio(std::string_view path) {
  ClipCache& cache = Cache();
  // Held through the load, so two threads asking for the same new path load it once.
  std::lock_guard lock(cache.mutex);
  auto it = cache.clips.find(path);
  // The key is the path as given, without the added ".wav", so "click" and "click.wav" are
  // separate entries.
  if (it == cache.clips.end()) it = cache.clips.emplace(std::string(path), LoadClipData(path)).first;
  return it->second ? AudioClip(it->first, it->second) : AudioClip();
}

}  // namespace Resources

void ReleaseAllClipDeviceData() {
  ClipCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  for (auto& [path, data] : cache.clips)
    if (data) data->ReleaseDeviceData();
}

}  // namespace engine
