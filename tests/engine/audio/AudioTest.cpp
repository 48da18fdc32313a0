// Audio without a device: WAV headers give clip lengths, playback follows game time, and
// every play is recorded.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/support/TestHarness.h"

namespace {

using namespace engine;
using sqtest::json;
using sqtest::SceneHarness;

// Appends the low `bytes` bytes of v, least significant first, as RIFF wants them: PutLe(out,
// 8000, 4) adds 40 1F 00 00. Bits that do not fit are dropped silently.
void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF/WAVE file of silence; `extraChunk` puts a LIST chunk before the format.
std::string Wav(int rate, int channels, int bits, double seconds, bool extraChunk = false) {
  // One sample for every channel: 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
  std::uint32_t frameBytes = static_cast<std::uint32_t>(channels * bits / 8);
  // The cast cuts to whole frames before multiplying, so the data never ends inside a frame: 44100
  // * 0.25 is 11025 frames, or 44100 bytes in 16-bit stereo.
  std::uint32_t dataBytes = static_cast<std::uint32_t>(rate * seconds) * frameBytes;
  std::string body = "WAVE";
  if (extraChunk) {
    body += "LIST";
    // The size field counts the 5 bytes of "INFOx" but not the pad byte after them, so a reader
    // has to skip 6 bytes to land on "fmt ".
    PutLe(body, 5, 4);
    body += std::string("INFOx") + '\0';  // odd size, padded
  }
  body += "fmt ";
  // 16 is the sum of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
  PutLe(body, 16, 4);
  // Format tag 1 means uncompressed PCM.
  PutLe(body, 1, 2);
  PutLe(body, static_cast<std::uint32_t>(channels), 2);
  PutLe(body, static_cast<std::uint32_t>(rate), 4);
  PutLe(body, static_cast<std::uint32_t>(rate) * frameBytes, 4);
  PutLe(body, frameBytes, 2);
  PutLe(body, static_cast<std::uint32_t>(bits), 2);
  body += "data";
  PutLe(body, dataBytes, 4);
  body += std::string(dataBytes, '\0');
  std::string file = "RIFF";
  // The RIFF size covers everything after itself, "WAVE" included, which is why the body is built
  // first.
  PutLe(file, static_cast<std::uint32_t>(body.size()), 4);
  return file + body;
}

TEST(AudioWavTest, HeaderGivesLengthOrRefusesTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;  // < 0: refused
  };
  // 30 bytes hold the 12-byte RIFF header, the 8-byte chunk header and only 10 of the 16 format
  // bytes.
  std::string truncated = Wav(8000, 1, 16, 0.1).substr(0, 30);
  std::string dataFirst = Wav(8000, 1, 16, 0.1);
  // Offset 12 is the first chunk id, right after "RIFF", the size and "WAVE". The chunk keeps its
  // valid size, so a reader can step over it and meets "data" with no format known.
  dataFirst.replace(12, 4, "junk");  // the format chunk is no longer recognised
  const Case cases[] = {
      {"mono 16-bit", Wav(8000, 1, 16, 0.5), 0.5},
      {"stereo 44.1 kHz", Wav(44100, 2, 16, 0.25), 0.25},
      {"8-bit with a chunk before the format", Wav(11025, 1, 8, 1.0, true), 1.0},
      {"not RIFF", "OggS" + Wav(8000, 1, 16, 0.1).substr(4), -1},
      {"truncated header", truncated, -1},
      {"data before format", dataFirst, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.bytes);
    auto info = ParseWavInfo(in);
    if (c.seconds < 0) {
      EXPECT_FALSE(info.has_value());
    } else {
      // An assertion, not an expectation: the next line dereferences the optional.
      ASSERT_TRUE(info.has_value());
      EXPECT_NEAR(info->LengthSeconds(), c.seconds, 1e-9);
    }
  }
}

// Gives each test two silent clips on disk, a 0.5 s effect and a 1 s song, and a scene with one
// plain source and one looping music source that use them.
class AudioSimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& [path, seconds] : {std::pair{"Audio/beep_sim.wav", 0.5}, std::pair{"Music/song_sim.wav", 1.0}}) {
      // Opening an output stream does not create directories, so they have to exist first.
      std::filesystem::create_directories(std::filesystem::path(resources_.File(path)).parent_path());
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before a scene loads it.
      std::ofstream(resources_.File(path), std::ios::binary) << Wav(8000, 1, 16, seconds);
    }
    // Clips are loaded in the scene builder because the resource directory is redirected only by
    // the options handed to the harness. Their names leave out the .wav that the files carry.
    sqtest::RegisterScene("AudioScene", [](Scene& s) {
      s.CreateRoot("Sound").AddComponent<AudioSource>().clip = Resources::LoadAudio("Audio/beep_sim");
      auto& music = s.CreateRoot("Music").AddComponent<AudioSource>();
      music.clip = Resources::LoadAudio("Music/song_sim");
      music.music = true;
      music.loop = true;
    });
  }
  // The returned function captures the fixture, so it must not outlive the test that asked for it.
  std::function<void(AppOptions&)> WithResources() {
    return [this](AppOptions& o) { o.overrideResourceDir = resources_.Path(); };
  }
  sqtest::TempDir resources_;
};

TEST_F(AudioSimulationTest, EffectPlaysForItsLengthInGameTime) {
  SceneHarness h("AudioScene", WithResources());
  // With no device to report the end of a clip, IsPlaying can only follow the game clock.
  ASSERT_FALSE(Audio::DeviceOpen());
  auto* sound = h.Component<AudioSource>("Sound");
  ASSERT_FALSE(sound->clip.Empty());
  EXPECT_DOUBLE_EQ(sound->clip.LengthSeconds(), 0.5);
  h.Step();
  sound->Play();
  // The two waits straddle the clip's end: 0.45 s is still inside its 0.5 s, 0.55 s is past it.
  h.Wait(0.45);
  EXPECT_TRUE(sound->IsPlaying());
  h.Wait(0.1);
  EXPECT_FALSE(sound->IsPlaying());
  sound->Play();
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
  // A play is recorded when it starts, so the one stopped at once counts as well.
  EXPECT_EQ(Audio::PlayedClips(), (std::vector<std::string>{"Audio/beep_sim", "Audio/beep_sim"}));
  EXPECT_EQ(h.Platform()["sounds"], json::array({"Audio/beep_sim", "Audio/beep_sim"}));
}

TEST_F(AudioSimulationTest, OneMusicStreamFollowsTheLastMusicPlayed) {
  SceneHarness h("AudioScene", WithResources());
  auto* music = h.Component<AudioSource>("Music");
  music->Play();
  h.Wait(3);  // looping music outlasts its clip
  EXPECT_EQ(h.Platform()["music"], json::parse(R"({"playing":true,"clip":"Music/song_sim"})"));

  // A clone is a second music source: playing it takes the stream over.
  GameObject& copy = Instantiate(*h.Find("Music"), nullptr);
  auto* second = copy.GetComponent<AudioSource>();
  // The clone copies the source's settings but not its playing state, although the original is
  // sounding right now.
  EXPECT_FALSE(second->IsPlaying());
  second->Play();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(Audio::MusicPlaying());
  // Destruction is deferred, so a step has to pass before the source is gone and gives up the
  // stream.
  Destroy(copy);
  h.Step();
  EXPECT_FALSE(Audio::MusicPlaying());
  EXPECT_EQ(Audio::MusicClip(), "");
}

TEST_F(AudioSimulationTest, MissingClipWarnsOnceAndPlaysNothing) {
  SceneHarness h("AudioScene", WithResources());
  h.AllowMissingResources();
  // This silences stderr only; the lines still reach Log::Recent, which the count below reads.
  Log::SetStderrEnabled(false);
  AudioSource source;
  source.clip = Resources::LoadAudio("Audio/not_there_at_all");
  // The second load of the same name is there to show that the warning is not repeated.
  Resources::LoadAudio("Audio/not_there_at_all");
  Log::SetStderrEnabled(true);
  EXPECT_TRUE(source.clip.Empty());
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Audio::PlayedClips().empty());
  int warnings = 0;
  // Each comparison adds 0 or 1, so this counts the recent lines that name the clip.
  for (auto& line : Log::Recent(200)) warnings += line.find("Audio/not_there_at_all") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
