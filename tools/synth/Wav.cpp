/*
 * Converts between float stereo buffers and 16-bit PCM WAV bytes, in memory or on disk. Writing
 * goes from samples to PCM, then to a 44-byte header plus data, then to a temporary file that is
 * renamed into place. Reading walks the chunks until it meets the data and expands mono to two
 * equal channels. The byte helpers assemble values by shifting, so the little-endian layout does
 * not depend on the host's byte order.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace synth {
namespace {

void Put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The tag must have at least four characters, since exactly four are copied and no terminator is
// written.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The getters do no bounds check; callers must first make sure that the bytes exist.
std::uint32_t Get16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t Get32(const std::vector<unsigned char>& b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

bool TagIs(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<std::int16_t> ToPcm16(const StereoBuffer& buffer, std::size_t* clipped) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(buffer.Frames() * 2);
  std::size_t over = 0;
  auto convert = [&](float x) {
    // The test is negated because any comparison with NaN is false. Infinities are counted as
    // well, and like NaN they become 0 instead of full scale.
    if (!(std::abs(x) <= 1.0f)) ++over;  // also counts NaN
    double v = std::isfinite(x) ? std::clamp(static_cast<double>(x), -1.0, 1.0) : 0.0;
    // Scaling by 32767 keeps the range symmetric: -1 becomes -32767, and -32768 is not produced.
    // An input of 0.5 gives 16383.5, which rounds to 16384.
    return static_cast<std::int16_t>(std::lround(v * 32767));
  };
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    pcm.push_back(convert(buffer.left[i]));
    // A right channel shorter than the left is filled from the left, so a buffer with only left
    // samples comes out as dual mono.
    pcm.push_back(convert(i < buffer.right.size() ? buffer.right[i] : buffer.left[i]));
  }
  if (clipped) *clipped = over;
  return pcm;
}

std::vector<unsigned char> EncodeWav(const StereoBuffer& buffer) {
  const auto pcm = ToPcm16(buffer);
  const std::uint64_t dataBytes = pcm.size() * 2;
  // The RIFF size field has 32 bits and must hold the data plus 36 header bytes, so the limit is
  // checked before the sum is narrowed.
  if (dataBytes > 0xFFFFFFFFull - 36) throw std::runtime_error("audio too long for a WAV file");
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
  // header. Two stereo frames are 8 bytes of data, giving 44 here and 52 for the file.
  Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 2);  // channels
  Put32(out, static_cast<std::uint32_t>(buffer.sampleRate));
  // Bytes per second: two channels of two bytes each make 4 per frame.
  Put32(out, static_cast<std::uint32_t>(buffer.sampleRate) * 4);
  Put16(out, 4);   // bytes per frame
  Put16(out, 16);  // bits per sample
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(dataBytes));
  for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

void WriteWav(const std::filesystem::path& path, const StereoBuffer& buffer) {
  const auto bytes = EncodeWav(buffer);
  // The temporary file sits beside the target, so a failed write leaves an existing target as it
  // was.
  std::filesystem::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + part.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a failure such as a full disk shows up in the check
    // below. It also releases the file before the rename.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      throw std::runtime_error("cannot write " + part.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    throw std::runtime_error("cannot replace " + path.string());
  }
}

StereoBuffer DecodeWav(const std::vector<unsigned char>& b) {
  if (b.size() < 12 || !TagIs(b, 0, "RIFF") || !TagIs(b, 8, "WAVE")) throw std::runtime_error("not a RIFF/WAVE file");
  std::size_t at = 12;
  std::uint32_t channels = 0, rate = 0, bits = 0, format = 0;
  bool haveFormat = false;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = Get32(b, at + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
    // adding an untrusted size to body might overflow where size_t is 32 bits.
    if (size > b.size() - body) throw std::runtime_error("WAV chunk runs past the end of the file");
    if (TagIs(b, at, "fmt ")) {
      if (size < 16) throw std::runtime_error("WAV format chunk too short");
      format = Get16(b, body);
      channels = Get16(b, body + 2);
      rate = Get32(b, body + 4);
      bits = Get16(b, body + 14);
      haveFormat = true;
    } else if (TagIs(b, at, "data")) {
      if (!haveFormat) throw std::runtime_error("WAV data before its format");
      if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate == 0) {
        throw std::runtime_error("only 16-bit PCM mono or stereo WAV is supported");
      }
      StereoBuffer out;
      out.sampleRate = static_cast<int>(rate);
      // Integer division drops an incomplete last frame: 7 bytes of stereo data yield one frame.
      const std::size_t frames = size / (2 * channels);
      out.left.resize(frames);
      out.right.resize(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        auto sample = [&](std::size_t ch) {
          // The cast to a signed type restores negative samples: 0xFFFF is read as 65535 and
          // becomes -1.
          auto raw = static_cast<std::int16_t>(Get16(b, body + (i * channels + ch) * 2));
          return static_cast<float>(raw / 32767.0);
        };
        out.left[i] = sample(0);
        out.right[i] = channels == 2 ? sample(1) : out.left[i];
      }
      return out;
    }
    // RIFF pads odd-sized chunks to an even length. A 5-byte body starting at 20 puts the next
    // chunk at 26.
    at = body + size + (size & 1);
  }
  throw std::runtime_error("WAV file has no data chunk");
}

StereoBuffer ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // The extra parentheses around the first iterator stop this from being parsed as a function
  // declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeWav(bytes);
}

}  // namespace synth
