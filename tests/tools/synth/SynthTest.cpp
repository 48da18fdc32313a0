// The synthesizer and the game's sound sources: every source renders to a sound of the
// right length and level, music loops without a click, and bad scores fail with a message
// that names the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/synth/ScoreParser.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Wav.h"

namespace {

double Db(double v) { return 20 * std::log10(v); }

double Peak(const synth::StereoBuffer& b) {
  double peak = 0;
  for (float s : b.left) peak = std::max(peak, std::abs(static_cast<double>(s)));
  for (float s : b.right) peak = std::max(peak, std::abs(static_cast<double>(s)));
  return peak;
}

double Rms(const synth::StereoBuffer& b) {
  double sum = 0;
  for (std::size_t i = 0; i < b.Frames(); ++i) sum += b.left[i] * b.left[i] + b.right[i] * b.right[i];
  return std::sqrt(sum / (2.0 * b.Frames()));
}

double Mean(const std::vector<float>& x) {
  double sum = 0;
  for (float s : x) sum += s;
  return sum / x.size();
}

// Sums of squared first and second differences inside x[from, to), and their count.
void LocalSteps(const std::vector<float>& x, std::size_t from, std::size_t to, double& steps, double& bends,
                double& count) {
  for (std::size_t i = from + 1; i + 1 < to; ++i) {
    steps += std::pow(static_cast<double>(x[i]) - x[i - 1], 2);
    bends += std::pow(static_cast<double>(x[i + 1]) - 2.0 * x[i] + x[i - 1], 2);
    count += 1;
  }
}

struct Source {
  std::string name;
  bool music;
};

// Every score under assets/audio, so a new sound is held to the same checks.
std::vector<Source> GameSources() {
  std::vector<Source> sources;
  for (const bool music : {false, true}) {
    const std::filesystem::path folder =
        std::filesystem::path(SQ_SOURCE_DIR) / "assets/audio" / (music ? "music" : "effects");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".score") sources.push_back({entry.path().stem().string(), music});
    }
  }
  std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
  return sources;
}

class GameSound : public ::testing::TestWithParam<Source> {};

TEST_P(GameSound, RendersAtTheRightLengthAndLevel) {
  const Source& source = GetParam();
  const std::string path = std::string(SQ_SOURCE_DIR) + "/assets/audio/" + (source.music ? "music/" : "effects/") +
                           source.name + ".score";
  const synth::Score score = synth::LoadScore(path);
  const synth::StereoBuffer audio = synth::Render(score);
  ASSERT_EQ(audio.right.size(), audio.Frames());

  const double seconds = audio.Seconds();
  const double peakDb = Db(Peak(audio));
  if (source.music) {
    EXPECT_TRUE(score.loop);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);
    EXPECT_NEAR(peakDb, -6.0, 0.5) << "music sits under the effects";
  } else {
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 3.0);
    EXPECT_GE(peakDb, -3.5);
    EXPECT_LE(peakDb, -0.5);
  }
  EXPECT_GT(Db(Rms(audio)), -40.0) << "nearly silent";
  for (const auto* channel : {&audio.left, &audio.right}) {
    EXPECT_LT(std::abs(Mean(*channel)), 1e-3) << "DC offset";
  }

  for (const auto* channel : {&audio.left, &audio.right}) {
    const auto& x = *channel;
    const std::size_t n = x.size();
    if (source.music) {
      // Played in a loop, the last sample is followed by the first: that step and the
      // bend in slope across it must look like the music on either side of the seam
      // (a continuous signal hardly ever steps by four times its RMS step; a click does).
      const std::size_t window = 441;
      double steps = 0, bends = 0, count = 0;
      LocalSteps(x, 0, window, steps, bends, count);
      LocalSteps(x, n - window, n, steps, bends, count);
      const double step = std::sqrt(steps / count), bend = std::sqrt(bends / count);
      EXPECT_LE(std::abs(static_cast<double>(x[0]) - x[n - 1]), 4 * step + 1e-4) << "click at the loop seam";
      EXPECT_LE(std::abs(static_cast<double>(x[0]) - 2.0 * x[n - 1] + x[n - 2]), 4 * bend + 1e-4)
          << "kink at the loop seam";
    } else {
      // One-shot sounds start and end at silence.
      EXPECT_LT(std::abs(x.front()), 0.01);
      EXPECT_LT(std::abs(x.back()), 0.01);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, GameSound, ::testing::ValuesIn(GameSources()),
                         [](const auto& p) { return p.param.name; });

// A loop must sound like the music going on: its rendering equals the second period of
// the same music written out twice. The held last note and the long reverb run past the
// end, so an unfolded tail (or a badly folded one) shows up at the start.
TEST(SynthLoop, EqualsTheSteadyStateOfTheRepeatedMusic) {
  const std::string common = R"(
tempo 120
gain 0dB
reverb size=0.7 damp=0.3
instrument pad
  osc saw 0.6 triangle 0.6
  filter lowpass 1800 0.8
  adsr 20ms 200ms 0.7 600ms
  gate 1
end
pattern body
  C4+G4:h E4:q A4:e B4 | D5:h G4+D5:h |
end
)";
  const synth::Score looped =
      synth::ParseScore(common + "loop on\nvoice v pad send=0.6\n  @body\nend\n", "looped.score");
  const synth::Score twice = synth::ParseScore(common + "voice v pad send=0.6\n  @body*2\nend\n", "twice.score");
  const synth::StereoBuffer loop = synth::Render(looped);
  const synth::StereoBuffer longer = synth::Render(twice);
  const std::size_t period = static_cast<std::size_t>(std::llround(looped.length * synth::kSampleRate));
  ASSERT_EQ(loop.Frames(), period);
  ASSERT_GE(longer.Frames(), 2 * period);

  const double peak = Peak(loop);
  double worst = 0;
  for (std::size_t i = 0; i < period; ++i) {
    worst = std::max(worst, std::abs(static_cast<double>(loop.left[i]) - longer.left[period + i]));
    worst = std::max(worst, std::abs(static_cast<double>(loop.right[i]) - longer.right[period + i]));
  }
  EXPECT_LT(worst, 0.01 * peak);
}

struct BadScore {
  const char* what;
  const char* text;
  int line;
  const char* fragment;
};

class SynthParseError : public ::testing::TestWithParam<BadScore> {};

TEST_P(SynthParseError, NamesTheLine) {
  const BadScore& bad = GetParam();
  try {
    synth::ParseScore(bad.text, "bad.score");
    FAIL() << "accepted";
  } catch (const synth::ParseError& e) {
    const std::string message = e.what();
    EXPECT_EQ(e.Line(), bad.line) << message;
    EXPECT_NE(message.find("bad.score:" + std::to_string(bad.line) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(bad.fragment), std::string::npos) << message;
  }
}


INSTANTIATE_TEST_SUITE_P(
    Scores, SynthParseError,
    ::testing::Values(
        BadScore{"UnknownPitch", "instrument i\n  osc sine 1\nend\nvoice v i\n  C4 H4\nend\n", 5, "'H4'"},
        BadScore{"UnknownInstrument", "voice v piano\n  C4\nend\n", 1, "'piano'"},
        BadScore{"UnclosedBlock", "tempo 100\ninstrument i\n  osc sine 1\n", 2, "not closed"},
        BadScore{"BlockInsideBlock", "voice v i\n  C4\ninstrument i\n  osc sine 1\nend\n", 3, "missing 'end'"},
        BadScore{"BarCheck", "instrument i\n  osc sine 1\nend\nvoice v i\n  C4:q D4 |\nend\n", 5, "bar check"},
        BadScore{"BadLength", "instrument i\n  osc sine 1\nend\nvoice v i\n  C4:x\nend\n", 5, "bad length"},
        BadScore{"UnknownStatement", "tempo 120\ntempi 100\n", 2, "'tempi'"},
        BadScore{"TempoOutOfRange", "tempo 0\n", 1, "tempo"},
        BadScore{"AttackTooShort", "instrument i\n  osc sine 1\n  adsr 0ms 10ms 1 10ms\nend\n", 3, "2ms"},
        BadScore{"PatternPlaysItself",
                 "instrument i\n  osc sine 1\nend\npattern p\n  C4 @p\nend\nvoice v i\n  @p\nend\n", 5, "plays itself"},
        BadScore{"UnknownDrum", "drum k kick\ndrums d\n  k+sn:e\nend\n", 3, "'sn'"},
        BadScore{"VoicePastLength", "length 1 bars\ninstrument i\n  osc sine 1\nend\nvoice v i\n  C4:w+q\nend\n", 5,
                 "past the length"},
        BadScore{"NoVoices", "tempo 120\n", 1, "no voices"},
        BadScore{"RunawayRepeats",
                 "instrument i\n  osc sine 1\nend\npattern a\n  C4:z\nend\npattern b\n  @a*256\nend\n"
                 "voice v i\n  @b*256\nend\n",
                 5, "600 seconds"},
        BadScore{"NotAScore", "\x01\x02\xff\xfe garbage\n", 1, "unknown statement"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(SynthWav, WritesAStandardHeaderAndReadsBack) {
  synth::StereoBuffer audio;
  audio.left = {0.0f, 0.5f, -1.0f, 1.0f, 0.25f};
  audio.right = {0.0f, -0.5f, 1.0f, -1.0f, 2.0f};  // the last one clips
  std::size_t clipped = 0;
  synth::ToPcm16(audio, &clipped);
  EXPECT_EQ(clipped, 1u);

  const std::vector<unsigned char> bytes = synth::EncodeWav(audio);
  ASSERT_EQ(bytes.size(), 44u + 5 * 4);
  auto u32 = [&](std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<unsigned>(bytes[at + 3]) << 24);
  };
  auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1);       // PCM
  EXPECT_EQ(u16(22), 2);       // stereo
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 44100u * 4);
  EXPECT_EQ(u16(32), 4);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), 5u * 4);

  const synth::StereoBuffer back = synth::DecodeWav(bytes);
  ASSERT_EQ(back.Frames(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(back.left[i], std::clamp(audio.left[i], -1.0f, 1.0f), 1.0 / 32767);
    EXPECT_NEAR(back.right[i], std::clamp(audio.right[i], -1.0f, 1.0f), 1.0 / 32767);
  }

  // A file cut short, or one whose data chunk claims more than it has, is refused.
  std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 30);
  EXPECT_THROW(synth::DecodeWav(cut), std::runtime_error);
  std::vector<unsigned char> lying = bytes;
  lying[40] = 0xFF;
  lying[41] = 0xFF;
  EXPECT_THROW(synth::DecodeWav(lying), std::runtime_error);
}

}  // namespace
