/*
 * Measures a rendered buffer in two passes and prints the result as one line. Analyse goes through
 * each channel in the time domain for level, offset, ends, loop seam and harshness, keeping the
 * worse channel where a figure is per channel. BandShares then mixes both channels to mono and
 * uses the FFT to split the energy by frequency.
 */
#include "tools/synth/Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {
namespace {

// Silence gives -200 rather than minus infinity, the same floor the fields of Stats start from.
double ToDb(double v) { return v > 0 ? 20 * std::log10(v) : -200; }

// In-place radix-2 FFT; size a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order, j being i with its bits mirrored: for n = 8, 1 pairs
  // with 4 and 3 with 6. The i < j test swaps a pair once; a second swap would undo it.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Merges neighbouring transforms of len / 2 into one of len, until a single one spans the array.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -kTwoPi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Averages Hann-windowed spectra of the mid channel over the whole file.
void BandShares(const StereoBuffer& b, double* shares) {
  constexpr std::size_t kSize = 4096;
  static constexpr double kEdges[4] = {250, 1000, 4000, 8000};
  double energy[5] = {};
  std::vector<std::complex<double>> frame(kSize);
  // Windows overlap by half. A remainder shorter than a window is not counted, and a buffer under
  // 4096 frames gets all shares 0.
  for (std::size_t start = 0; start + kSize <= b.Frames(); start += kSize / 2) {
    for (std::size_t i = 0; i < kSize; ++i) {
      double w = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kSize);
      frame[i] = w * 0.5 * (b.left[start + i] + b.right[start + i]);
    }
    Fft(frame);
    // Bin 0 is left out so a DC offset does not count as bass. At 44100 Hz bin 100 is about 1077
    // Hz, which lands in band 2.
    for (std::size_t k = 1; k < kSize / 2; ++k) {
      double hz = static_cast<double>(k) * b.sampleRate / kSize;
      int band = 0;
      while (band < 4 && hz >= kEdges[band]) ++band;
      energy[band] += std::norm(frame[k]);
    }
  }
  double total = energy[0] + energy[1] + energy[2] + energy[3] + energy[4];
  for (int i = 0; i < 5; ++i) shares[i] = total > 0 ? energy[i] / total : 0;
}

}  // namespace

Stats Analyse(const StereoBuffer& b) {
  Stats s;
  const std::size_t n = b.Frames();
  s.seconds = b.Seconds();
  // An empty buffer keeps the defaults; the code below divides by n and reads x[0].
  if (n == 0) return s;
  double peak = 0, sumSquares = 0, highSquares = 0;
  // Coefficient of a one-pole low-pass at 5 kHz, about 0.49 at 44100 Hz. What is left after
  // subtracting its output counts as high energy.
  const double highCoeff = std::exp(-kTwoPi * 5000.0 / b.sampleRate);
  for (const auto* ch : {&b.left, &b.right}) {
    const auto& x = *ch;
    double sum = 0, low = 0;
    for (std::size_t i = 0; i < n; ++i) {
      double v = x[i];
      peak = std::max(peak, std::abs(v));
      sum += v;
      sumSquares += v * v;
      low = (1 - highCoeff) * v + highCoeff * low;
      highSquares += (v - low) * (v - low);
      if (i >= 1 && i + 1 < n) s.maxBend = std::max(s.maxBend, std::abs(x[i + 1] - 2.0 * x[i] + x[i - 1]));
    }
    s.dcOffset = std::max(s.dcOffset, std::abs(sum / n));
    s.firstSample = std::max(s.firstSample, std::abs(static_cast<double>(x[0])));
    s.lastSample = std::max(s.lastSample, std::abs(static_cast<double>(x[n - 1])));
    s.seamJump = std::max(s.seamJump, std::abs(static_cast<double>(x[0]) - x[n - 1]));
    // The second difference over the last two samples and the first, as looped playback would join
    // them; comparable with maxBend.
    if (n >= 2) s.seamBend = std::max(s.seamBend, std::abs(x[0] - 2.0 * x[n - 1] + x[n - 2]));
  }
  s.peakDb = ToDb(peak);
  s.rmsDb = ToDb(std::sqrt(sumSquares / (2.0 * n)));
  s.highShare = sumSquares > 0 ? highSquares / sumSquares : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::max(std::abs(b.left[i]), std::abs(b.right[i])) >= 0.5 * peak) {
      s.attackMs = 1000.0 * i / b.sampleRate;
      break;
    }
  }
  BandShares(b, s.bands);
  return s;
}

std::string Describe(const Stats& s) {
  char text[480];
  std::snprintf(text, sizeof text,
                "%.2f s  peak %.1f dBFS  rms %.1f dBFS  dc %.5f  first %.4f  last %.4f  attack %.1f ms  "
                "seam %.4f (bend %.4f / max %.4f)  high %.3f  bands %.2f %.2f %.2f %.2f %.3f",
                s.seconds, s.peakDb, s.rmsDb, s.dcOffset, s.firstSample, s.lastSample, s.attackMs, s.seamJump,
                s.seamBend, s.maxBend, s.highShare, s.bands[0], s.bands[1], s.bands[2], s.bands[3], s.bands[4]);
  return text;
}

}  // namespace synth
