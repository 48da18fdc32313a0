// The log file: appended to across runs, bounded by rotation, newest lines kept.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TestHarness.h"

namespace {

using namespace engine;

// A file that cannot be opened gives an empty list, not an error, so callers check for that
// themselves.
std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CoreLog, FileAppendsAcrossRunsAndRotatesPastItsLimit) {
  sqtest::TempDir dir;
  const std::string log = dir.File("game.log");
  constexpr std::size_t kLimit = 1000;
  Log::SetStderrEnabled(false);

  Log::OpenFile(dir.Path(), kLimit);
  Log::Info("first run");
  Log::CloseFile();
  Log::OpenFile(dir.Path(), kLimit);
  Log::Info("second run");
  // The file is read while the log still has it open, so each line must reach it without waiting
  // for CloseFile.
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"[info] first run", "[info] second run"}));

  // These 200 lines come to about 3 KB, enough to pass the 1000-byte limit more than once.
  for (int i = 0; i < 200; ++i) Log::Info("line " + std::to_string(i));
  Log::CloseFile();
  Log::SetStderrEnabled(true);

  EXPECT_LT(std::filesystem::file_size(log), kLimit);
  ASSERT_TRUE(std::filesystem::exists(log + ".1"));
  // The slack allows for the line that crosses the limit; a numbered line takes at most 16 bytes.
  EXPECT_LE(std::filesystem::file_size(log + ".1"), kLimit + 32);
  ASSERT_FALSE(Lines(log).empty());
  EXPECT_EQ(Lines(log).back(), "[info] line 199");
  EXPECT_EQ(Log::Recent(2), (std::vector<std::string>{"[info] line 198", "[info] line 199"}));
}

}  // namespace
