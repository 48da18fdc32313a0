#include "src/game/SineWave.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Inspect.h"

void SineWave::XAxis(bool value) {
  _XAxis = value;
  if (mat) mat->SetFloat("_XAxis", value ? 1.0f : 0.0f);
}

void SineWave::HorizontalOffset(float value) {
  _HorizontalOffset = value;
  if (mat) mat->SetFloat("_HorizontalOffset", value);
}

void SineWave::VerticalOffset(float value) {
  _VerticalOffset = value;
  if (mat) mat->SetFloat("_VerticalOffset", value);
}

void SineWave::Amplitude(float value) {
  _Amplitude = value;
  if (mat) mat->SetFloat("_Amplitude", value);
}

void SineWave::Frequency(float value) {
  _Frequency = value;
  if (mat) mat->SetFloat("_Frequency", value);
}

void SineWave::Start() {
  mat = std::make_shared<engine::Material>(SineWaveShader);
  XAxis(false);
  HorizontalOffset(0);
  VerticalOffset(0);
  Amplitude(0.1f);
  Frequency(60);
}

void SineWave::Apply(engine::RenderTarget& target, double time) {
  if (mat) mat->Blit(target, time);
}

void SineWave::InspectFields(engine::FieldWriter& out) const {
  out.Field("_XAxis", _XAxis);
  out.Field("_HorizontalOffset", _HorizontalOffset);
  out.Field("_VerticalOffset", _VerticalOffset);
  out.Field("_Amplitude", _Amplitude);
  out.Field("_Frequency", _Frequency);
  out.Field("mat", mat != nullptr);
}

void SineWaveDistortion::Run(engine::RenderTarget& target, const engine::Material& m, double time) const {
  const bool xAxis = m.GetFloat("_XAxis") != 0;
  const float amplitude = m.GetFloat("_Amplitude"), frequency = m.GetFloat("_Frequency");
  const float horizontal = m.GetFloat("_HorizontalOffset"), vertical = m.GetFloat("_VerticalOffset");
  const float phase = static_cast<float>(std::fmod(time * 2.0, 2 * 3.14159265358979));
  const int width = target.Width(), height = target.Height();
  if (width <= 0 || height <= 0) return;
  // Lines move whole: one offset per row (or column); beyond an edge the picture is mirrored.
  auto mirror = [](int i, int n) {
    if (i < 0) i = -i - 1;
    if (i >= n) i = 2 * n - 1 - i;
    return std::clamp(i, 0, n - 1);
  };
  if (!xAxis && target.LeftToSource()) {
    // Every row is written from the picture as drawn, so it need not be copied in first.
    const std::uint32_t* source = target.Source().data();
    std::uint32_t* pixels = target.Overwrite().data();
    for (int y = 0; y < height; ++y) {
      float v = (y + 0.5f) / height + vertical;
      int shift = static_cast<int>(std::lround((amplitude * std::sin(frequency * v + phase) + horizontal) * width));
      const std::uint32_t* from = source + static_cast<std::size_t>(y) * width;
      std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
      const int first = std::clamp(-shift, 0, width), last = std::clamp(width - shift, first, width);
      if (std::abs(shift) >= width) {
        for (int x = 0; x < width; ++x) row[x] = from[mirror(x + shift, width)];
        continue;
      }
      // Moved less than the width, the mirrored ends are the row's own ends, reversed.
      for (int x = 0; x < first; ++x) row[x] = from[first - 1 - x];
      if (last > first) std::memcpy(row + first, from + first + shift, static_cast<std::size_t>(last - first) * 4);
      for (int x = last; x < width; ++x) row[x] = from[2 * width - 1 - shift - x];
    }
    return;
  }
  if (!xAxis) {
    std::vector<std::uint32_t>& line = line_;
    for (int y = 0; y < height; ++y) {
      float v = (y + 0.5f) / height + vertical;
      int shift = static_cast<int>(std::lround((amplitude * std::sin(frequency * v + phase) + horizontal) * width));
      if (shift == 0) continue;
      std::uint32_t* row = target.Row(y);
      // The part that stays inside the row moves as one block, in place; only the few
      // pixels beyond the edge it uncovers are mirrored, from what is kept of them.
      const int from = std::max(0, -shift), to = std::min(width, width - shift);
      if (to <= from) {
        // Moved by the whole width or more: every pixel is a mirrored one.
        line.assign(row, row + width);
        for (int x = 0; x < width; ++x) row[x] = line[static_cast<std::size_t>(mirror(x + shift, width))];
        continue;
      }
      // Mirrored pixels come from the edge the row moves towards: keep them before moving.
      const int edge = std::min(width, std::abs(shift));
      if (shift > 0) line.assign(row + width - edge, row + width);  // the right end
      else line.assign(row, row + edge);                             // the left end
      std::memmove(row + from, row + from + shift, static_cast<std::size_t>(to - from) * 4);
      auto kept = [&](int i) {  // source index i (0 to width - 1), from the kept end
        return line[static_cast<std::size_t>(shift > 0 ? i - (width - edge) : i)];
      };
      for (int x = 0; x < from; ++x) row[x] = kept(mirror(x + shift, width));
      for (int x = to; x < width; ++x) row[x] = kept(mirror(x + shift, width));
    }
    return;
  }
  std::vector<std::uint32_t>& column = line_;
  column.resize(static_cast<std::size_t>(height));
  for (int x = 0; x < width; ++x) {
    float u = (x + 0.5f) / width + horizontal;
    int shift = static_cast<int>(std::lround((amplitude * std::sin(frequency * u + phase) + vertical) * height));
    if (shift == 0) continue;
    for (int y = 0; y < height; ++y) column[static_cast<std::size_t>(y)] = target.Row(y)[x];
    for (int y = 0; y < height; ++y) target.Row(y)[x] = column[static_cast<std::size_t>(mirror(y + shift, height))];
  }
}
