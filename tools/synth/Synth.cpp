/*
 * Turns a parsed score into finished stereo samples. Render sizes one set of mix buffers from the
 * latest event end plus the reverb tail, lets MixTracks add the notes and hits, then runs the
 * reverb and DC blocker over the sum. Only then does the path split: a looping score has its tail
 * folded onto its start, while another is trimmed and faded. Level scaling comes last because both
 * branches can change the peak. Random choices depend on track and event positions, so the same
 * score gives the same jitter and seeds again.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/synth/Dsp.h"
#include "tools/synth/ScoreParser.h"
#include "tools/synth/Sounds.h"

namespace synth {
namespace {

constexpr int kHitVariants = 3;
constexpr double kEndFade = 0.005;        // seconds of fade at the end of a one-shot sound
constexpr double kSilenceDb = -60;        // below the peak: counts as silence when trimming

// The send buffer is mono and filled before panning, so a voice's pan does not alter what it feeds
// the reverb.
struct Bus {
  std::vector<float> left, right, send;
  explicit Bus(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f), send(frames, 0.0f) {}

  void Add(const std::vector<float>& mono, std::size_t at, double gainLeft, double gainRight, double sendGain) {
    // Sound past the end of the buffers is dropped. With 100 frames, a 30-sample sound at 90 adds
    // 10 samples. Testing size against `at` first keeps the unsigned subtraction from wrapping
    // when the start lies beyond the end.
    const std::size_t n = std::min(mono.size(), left.size() > at ? left.size() - at : 0);
    for (std::size_t i = 0; i < n; ++i) {
      left[at + i] += static_cast<float>(mono[i] * gainLeft);
      right[at + i] += static_cast<float>(mono[i] * gainRight);
      if (sendGain > 0) send[at + i] += static_cast<float>(mono[i] * sendGain);
    }
  }
};

// Constant power, scaled so a centred voice keeps its level on each side.
void PanGains(double pan, double& left, double& right) {
  // Maps pan -1..1 to an angle of 0..pi/2. Pan 0 gives pi/4, so both gains are 0.707 * 1.414 = 1;
  // pan -1 gives 1.414 on the left and 0 on the right.
  double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
  left = std::cos(angle) * std::sqrt(2.0);
  right = std::sin(angle) * std::sqrt(2.0);
}

std::size_t ToFrame(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kSampleRate));
}

// Starts from the score's length, so rests after the last event still get frames. Each event's end
// is extended by the full humanizeTime to leave room for a start that jitter moves later.
double EventsEnd(const Score& score) {
  double end = score.length;
  for (const Track& track : score.tracks) {
    for (const Note& note : track.notes) {
      end = std::max(end, note.start + NoteSeconds(score.instruments[track.instrument], note) + score.humanizeTime);
    }
    for (const Hit& hit : track.hits) {
      end = std::max(end, hit.start + HitSeconds(score.drums[hit.drum]) + score.humanizeTime);
    }
  }
  return end;
}

void MixTracks(const Score& score, Bus& bus) {
  std::map<std::pair<int, int>, std::vector<float>> hitCache;
  for (std::size_t ti = 0; ti < score.tracks.size(); ++ti) {
    const Track& track = score.tracks[ti];
    double gl = 0, gr = 0;
    PanGains(track.pan, gl, gr);
    const double sendGain = score.reverb.enabled ? track.send * track.gain : 0;
    // Each track has its own generator, seeded by its position, so editing one track leaves the
    // jitter of the others alone. Reordering tracks changes it.
    Rng jitter(ti + 1);
    // Draws twice per event, start first and then velocity, even when both amounts are zero.
    // Inserting an event therefore shifts the jitter of those after it in the track.
    auto humanize = [&](double start, double velocity, double& outStart, double& outVelocity) {
      outStart = std::max(0.0, start + score.humanizeTime * jitter.Bipolar());
      outVelocity = velocity * (1 + score.humanizeVelocity * jitter.Bipolar());
    };
    for (std::size_t ni = 0; ni < track.notes.size(); ++ni) {
      Note note = track.notes[ni];
      humanize(note.start, note.velocity, note.start, note.velocity);
      // The multiplier keeps seeds of different tracks apart as long as a track has no more than
      // 1000003 notes. Note 5 of the second track gets 2 * 1000003 + 5 = 2000011.
      auto mono = RenderNote(score.instruments[track.instrument], note, (ti + 1) * 1000003 + ni);
      double g = track.gain;
      bus.Add(mono, ToFrame(note.start), gl * g, gr * g, sendGain);
    }
    for (std::size_t hi = 0; hi < track.hits.size(); ++hi) {
      double start = 0, velocity = 1;
      humanize(track.hits[hi].start, track.hits[hi].velocity, start, velocity);
      // Variants rotate by the hit's index in the track, whichever drum it plays: hits 0, 3 and 6
      // use variant 0.
      const int variant = static_cast<int>(hi % kHitVariants);
      auto key = std::make_pair(track.hits[hi].drum, variant);
      auto cached = hitCache.find(key);
      if (cached == hitCache.end()) {
        cached = hitCache.emplace(key, RenderHit(score.drums[key.first], variant)).first;
      }
      // Velocity is applied here and not in the cached sound, so hits of differing loudness, in
      // any track, can share one rendering.
      double g = track.gain * velocity;
      bus.Add(cached->second, ToFrame(start), gl * g, gr * g, score.reverb.enabled ? track.send * g : 0);
    }
  }
}

// Adds everything past `loopFrames` onto the start (wrapping as often as needed) and cuts
// it off. The last fifth of the tail fades, so the fold itself leaves no step.
void FoldLoop(std::vector<float>& samples, std::size_t loopFrames) {
  const std::size_t total = samples.size();
  if (loopFrames == 0 || total <= loopFrames) {
    samples.resize(loopFrames, 0.0f);
    return;
  }
  const std::size_t tail = total - loopFrames;
  // With 100 loop frames and 250 in total, the tail is 150 and its fade starts at 220. Frame 210
  // is added to frame 10 at full weight. Reads stay at or past loopFrames and writes below it, so
  // no folded sample is folded again.
  const std::size_t fadeStart = loopFrames + tail * 4 / 5;
  for (std::size_t i = loopFrames; i < total; ++i) {
    double w = 1;
    if (i >= fadeStart) w = 0.5 * (1 + std::cos(kPi * static_cast<double>(i - fadeStart) / (total - fadeStart)));
    samples[i % loopFrames] += static_cast<float>(samples[i] * w);
  }
  samples.resize(loopFrames);
}

// Expects the peak of the untrimmed buffer. At -60 dB the threshold is a thousandth of it, and a
// frame is kept if either channel exceeds that.
void TrimSilence(StereoBuffer& out, float peak) {
  const float threshold = peak * static_cast<float>(std::pow(10.0, kSilenceDb / 20));
  std::size_t last = 0;
  for (std::size_t i = out.Frames(); i-- > 0;) {
    if (std::abs(out.left[i]) > threshold || std::abs(out.right[i]) > threshold) {
      last = i;
      break;
    }
  }
  // Keeps 10 ms beyond the last audible frame, so the 5 ms fade falls in the quiet part.
  std::size_t end = std::min(out.Frames(), last + ToFrame(0.01) + 1);
  out.left.resize(end);
  out.right.resize(end);
  const std::size_t fade = std::min(end / 4, ToFrame(kEndFade));
  for (std::size_t i = 0; i < fade; ++i) {
    // Using i + 1 brings the weight to zero on the very last sample.
    float w = static_cast<float>(0.5 * (1 + std::cos(kPi * static_cast<double>(i + 1) / fade)));
    out.left[end - fade + i] *= w;
    out.right[end - fade + i] *= w;
  }
}

float Peak(const StereoBuffer& b) {
  float peak = 0;
  for (float s : b.left) peak = std::max(peak, std::abs(s));
  for (float s : b.right) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace

StereoBuffer Render(const Score& score) {
  const double tail = score.reverb.enabled ? Reverb::TailSeconds(score.reverb) : 0;
  const std::size_t frames = ToFrame(EventsEnd(score) + tail) + 1;
  Bus bus(frames);
  MixTracks(score, bus);
  if (score.reverb.enabled) {
    Reverb reverb(score.reverb);
    reverb.Process(bus.send, bus.left, bus.right);
  }
  StereoBuffer out;
  out.left = std::move(bus.left);
  out.right = std::move(bus.right);
  for (auto* channel : {&out.left, &out.right}) {
    // A fresh blocker per channel keeps the left side's filter state out of the right.
    DcBlocker dc;
    for (float& s : *channel) s = static_cast<float>(dc.Process(s));
  }

  float peak = Peak(out);
  // Written as a negated comparison so that a NaN peak would be refused too. It also protects the
  // division by peak below.
  if (!(peak > 1e-9f)) throw std::runtime_error(score.name + ": the score renders to silence");
  if (score.loop) {
    const std::size_t loopFrames = ToFrame(score.length);
    FoldLoop(out.left, loopFrames);
    FoldLoop(out.right, loopFrames);
  } else {
    TrimSilence(out, peak);
  }

  // Measured again because folding can raise the peak by overlapping sounds, or lower it by
  // cancellation.
  peak = Peak(out);
  if (!(peak > 1e-9f)) throw std::runtime_error(score.name + ": the score renders to silence");
  // A target of -6 dB is 0.501, so a measured peak of 2.0 gives a scale of about 0.25. Without
  // normalising, the measured peak has no influence on the level.
  const double scale = score.normalize ? std::pow(10.0, score.peakDb / 20) / peak : std::pow(10.0, score.gainDb / 20);
  for (auto* channel : {&out.left, &out.right}) {
    for (float& s : *channel) s = static_cast<float>(s * scale);
  }
  return out;
}

Score LoadScore(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  // Only a read error counts here. Inserting an empty file sets the fail state on `text`, not on
  // `in`, so empty text still reaches the parser.
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return ParseScore(text.str(), path.filename().string());
}

StereoBuffer RenderFile(const std::filesystem::path& path) { return Render(LoadScore(path)); }

}  // namespace synth
