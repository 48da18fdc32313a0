// The game as a player installs it: `cmake --install` into a fresh prefix and the Debian
// package unpacked into a fresh root; either tree starts on its own resources and plays.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using e2etest::GameProcess;
using e2etest::RunProgram;
using sqtest::json;

// The desktop entry, the metainfo and the icons are all looked up under file names built from this
// id, so it has to change together with the installed names.
const char* const kAppId = "org.sightsquiz.china";

// A file that cannot be opened gives an empty string, not an error, so a missing log or man page
// shows up as a failed search in the caller.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the tree's own binary, answers the first picture and quits; returns its log.
std::string PlayOneAnswer(const fs::path& prefix, const sqtest::TempDir& dir) {
  const std::string errors = dir.File("game-errors.txt");
  {
    // The inner block ends the GameProcess before its log is read below. No resource folder is
    // passed, so the binary has to find its own.
    GameProcess game({"--automation", "--headless", "--data-dir", dir.File("data"), "--scene", "MainScene001",
                      "--seed", "5"},
                     (prefix / "bin" / "sights-quiz").string(), errors);
    e2etest::Ok(game, {{"cmd", "step"}, {"frames", 2}});
    EXPECT_FALSE(e2etest::AnswerShownPicture(game).empty());
    e2etest::Ok(game, {{"cmd", "step"}, {"frames", 12}});
    json fields = e2etest::Ok(game, {{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"];
    EXPECT_EQ(fields["gTopicNum"], 2) << "the right answer moved on to the second picture";
    // The points of the answer may sit in either field, and the second may be absent, which counts
    // as 0. Only the sum has to be positive.
    EXPECT_GT(fields["gScore"].get<int>() + fields.value("gScoreNotCounted", 0), 0);
    e2etest::Ok(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.Wait(), 0);
  }
  return ReadFile(errors);
}

// Both validators write to the caller's log. ReadFile runs only when an expectation fails, after
// the command, so the message shows what that validator said.
void ExpectDesktopFilesIn(const fs::path& prefix, const std::string& log) {
  const fs::path share = prefix / "share";
  const fs::path desktop = share / "applications" / (std::string(kAppId) + ".desktop");
  const fs::path metainfo = share / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
  EXPECT_EQ(RunProgram({"desktop-file-validate", desktop.string()}, log), 0) << ReadFile(log);
  // --no-net keeps the validator from checking links online, so the result does not depend on a
  // connection.
  EXPECT_EQ(RunProgram({"appstreamcli", "validate", "--no-net", metainfo.string()}, log), 0) << ReadFile(log);
  for (const char* size : {"48x48", "128x128", "256x256", "512x512"})
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps" / (std::string(kAppId) + ".png"))) << size;
  EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps" / (std::string(kAppId) + ".svg")));
  // A missing man page reads as empty, and then each of the four searches below fails.
  const std::string man = ReadFile(share / "man/man6/sights-quiz.6");
  // troff writes a hyphen as "\-".
  for (const char* name : {"\\-\\-data\\-dir", "\\-\\-headless", "\\-\\-version", "Backspace"})
    EXPECT_NE(man.find(name), std::string::npos) << "the man page names " << name;
}

TEST(InstallE2E, AnInstallIntoAnyPrefixStartsOnItsOwnResources) {
  sqtest::TempDir dir;
  const fs::path prefix = dir.File("prefix");
  const std::string log = dir.File("install.txt");
  // The install copies from the existing build tree, and --prefix overrides the configured prefix.
  // The rest of the test needs that tree, hence ASSERT.
  ASSERT_EQ(RunProgram({SQ_CMAKE_COMMAND, "--install", SQ_BINARY_DIR, "--prefix", prefix.string()}, log), 0)
      << ReadFile(log);
  // One picture with Chinese characters in its name stands for the rest: it shows that the
  // resources were copied and that such names survive the install.
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/sights-quiz/MainScene/02_北京故宮_001.png"));
  ExpectDesktopFilesIn(prefix, log);
  std::string gameLog = PlayOneAnswer(prefix, dir);
  // The logged path has to lie under the fresh prefix. A game that played on resources from
  // elsewhere would pass PlayOneAnswer but fail here.
  EXPECT_NE(gameLog.find("resources: " + (prefix / "share/sights-quiz").string()), std::string::npos) << gameLog;
}

TEST(InstallE2E, TheDebianPackageUnpacksAndPlays) {
  sqtest::TempDir dir;
  const std::string log = dir.File("cpack.txt");
  ASSERT_EQ(RunProgram({SQ_CPACK_COMMAND, "-G", "DEB", "--config", SQ_BINARY_DIR "/CPackConfig.cmake", "-B",
                        dir.File("package")},
                       log),
            0)
      << ReadFile(log);
  // The package's file name is not spelled out here, so the search goes by extension. The path
  // stays empty if cpack left no .deb at the top of the output folder.
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(dir.File("package")))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << ReadFile(log);

  // The field gets a file of its own, apart from the cpack log. The search below is for
  // substrings, so version conditions after a package name do no harm.
  const std::string fields = dir.File("depends.txt");
  ASSERT_EQ(RunProgram({"dpkg-deb", "--field", deb.string(), "Depends"}, fields), 0);
  const std::string depends = ReadFile(fields);
  for (const char* package : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsqlite3-0", "fonts-wqy-microhei"})
    EXPECT_NE(depends.find(package), std::string::npos) << "depends on " << package << ": " << depends;

  const fs::path root = dir.File("root");
  // -x only extracts: no maintainer scripts run and nothing is registered, so the test needs no
  // root rights. The package's files lie under usr, which is why root/usr serves as the prefix
  // from here on.
  ASSERT_EQ(RunProgram({"dpkg-deb", "-x", deb.string(), root.string()}, log), 0) << ReadFile(log);
  ExpectDesktopFilesIn(root / "usr", log);
  std::string gameLog = PlayOneAnswer(root / "usr", dir);
  EXPECT_NE(gameLog.find("resources: " + (root / "usr/share/sights-quiz").string()), std::string::npos) << gameLog;
}

}  // namespace
