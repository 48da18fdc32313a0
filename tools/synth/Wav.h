#pragma once
// 16-bit PCM WAV files (standard RIFF layout: "fmt " chunk of 16 bytes, then "data").

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/Buffer.h"

namespace synth {

// Interleaved 16-bit samples; values outside -1..1 are clamped and counted in `clipped`.
std::vector<std::int16_t> ToPcm16(const StereoBuffer& buffer, std::size_t* clipped = nullptr);

// Whole file in memory, for writing or checking.
std::vector<unsigned char> EncodeWav(const StereoBuffer& buffer);

// Writes next to the target and renames, so a failed write never leaves a half file that
// the build takes for finished. Throws std::runtime_error.
void WriteWav(const std::filesystem::path& path, const StereoBuffer& buffer);

// Reads 16-bit PCM, mono or stereo (mono fills both channels). Throws std::runtime_error
// on anything else or on a damaged file.
StereoBuffer DecodeWav(const std::vector<unsigned char>& bytes);
StereoBuffer ReadWav(const std::filesystem::path& path);

}  // namespace synth
