// The built-in monkey against the real binary, a few seeds at a time: thousands of random
// events across every scene; the game survives, its database stays intact and its star
// balance is the one stored. A failure prints the seed and the events that led to it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameProcess.h"

namespace {

class MonkeyE2E : public ::testing::TestWithParam<int> {};

// Under the sanitizers a step runs about twelve times slower: fewer events keep the suite
// within its time, while the Release build plays the full run.
#ifdef SQ_SANITIZED
constexpr const char* kEvents = "1500";
#else
constexpr const char* kEvents = "5000";
#endif

TEST_P(MonkeyE2E, SurvivesAndKeepsItsProgress) {
  sqtest::TempDir dir;
  const std::string log = dir.File("monkey.txt");
  const int status = e2etest::RunProgram({SQ_BINARY_DIR "/sights-quiz", "--monkey", kEvents, "--seed",
                                          std::to_string(GetParam()), "--data-dir", dir.File("data"), "--now",
                                          "2026-12-24 20:00:00"},
                                         log);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string output = text.str();
  EXPECT_EQ(status, 0) << output.substr(output.size() > 6000 ? output.size() - 6000 : 0);
  EXPECT_NE(output.find("survived"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyE2E, ::testing::Values(1, 2, 3, 4));

}  // namespace
