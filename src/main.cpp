// China Sights Quiz: command line, start-up, and the frame loop or the automation server.

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/Monkey.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/FakeAdService.h"
#include "engine/platform/LocalClock.h"
#include "src/data/ProgressCheck.h"
#include "src/scenes/AllScenes.h"
#include "src/scenes/GameStart.h"
#include "src/settings/Version.h"

namespace {

// Returned for arguments the parser refuses, an unknown --scene and a problem reported by
// PrepareGameStart. The display failure below shares its value 1 with other run-time errors, so
// only the message on standard error tells those apart.
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 1;

// Larger frames than this cannot be allocated on every machine, and no screen has them.
constexpr int kMaxScreenSide = 8192;

// Follows the CLI11 validator rule that the checks below share: an empty string accepts the value,
// and other text is the error shown. "1080x1920" splits at index 4 into "1080" and "1920";
// "10x20x30" splits at the first x and fails, as "20x30" is not all digits.
std::string ScreenCheck(const std::string& value) {
  auto x = value.find('x');
  auto side = [](const std::string& s) {
    // The tests before std::stoi keep it from throwing: an empty string has no number, and at most
    // five digits, 99999, fit an int. The digits test also refuses signs and spaces.
    return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos && std::stoi(s) > 0 &&
           std::stoi(s) <= kMaxScreenSide;
  };
  if (x == std::string::npos || !side(value.substr(0, x)) || !side(value.substr(x + 1)))
    return "expected WIDTHxHEIGHT in pixels from 1 to " + std::to_string(kMaxScreenSide) + ", such as 1080x1920, got '" +
           value + "'";
  return "";
}

// The records keep four-digit years, and the clock runs on from the start.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

// Uses the same parser as main, so a value accepted here parses again when options.now is filled.
std::string NowCheck(const std::string& value) {
  const auto time = engine::ParseLocalDateTime(value);
  if (time && time->year >= kFirstYear && time->year <= kLastYear) return "";
  return "expected \"YYYY-MM-DD HH:MM:SS\" with a year from " + std::to_string(kFirstYear) + " to " +
         std::to_string(kLastYear) + ", got '" + value + "'";
}

std::string OnOffCheck(const std::string& value) {
  return value == "on" || value == "off" ? "" : "expected on or off, got '" + value + "'";
}

std::string AdsCheck(const std::string& value) {
  return engine::ParseAdMode(value) ? "" : "expected fill, no-fill, network-error or broken, got '" + value + "'";
}

// The message keeps only the first 200 bytes of the name, so that an overlong argument does not
// flood it.
std::string FolderCheck(const std::string& value) {
  std::error_code error;  // a name too long for the system is an error, not a crash
  return std::filesystem::is_directory(value, error) ? "" : "no such folder: '" + value.substr(0, 200) + "'";
}

std::string DataFolderCheck(const std::string& value) {
  // An empty name would quietly mean the default folder, which the player did not ask for.
  return value.empty() ? "expected a folder name, got an empty one" : "";
}

// No advert runs longer; a longer one would never end.
constexpr double kLongestAdSeconds = 600;

std::string AdSecondsCheck(const std::string& value) {
  // -1 marks a value that is not a number: std::stod throws on "abc" and leaves it, while "5s"
  // uses one of two characters and is reset to it. NaN fails the comparisons below and is refused
  // too.
  double seconds = -1;
  try {
    std::size_t used = 0;
    seconds = std::stod(value, &used);
    if (used != value.size()) seconds = -1;
  } catch (const std::exception&) {
  }
  if (seconds >= 0 && seconds <= kLongestAdSeconds) return "";
  return "expected seconds from 0 to " + std::to_string(static_cast<int>(kLongestAdSeconds)) + ", got '" + value + "'";
}

// One non-empty variable is enough. This only looks at the environment, so main also catches
// NoDisplayError from start-up.
bool DisplayAvailable() {
  for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

void ReportNoDisplay(const std::string& detail) {
  std::fprintf(stderr, "sights-quiz: no display to open a window on%s; run with --headless, or under xvfb-run\n",
               detail.empty() ? "" : (" (" + detail + ")").c_str());
}

// In automation mode standard output carries replies only: the replies get their own copy
// of it, and anything else that writes to standard output lands on standard error.
class ReplyChannel {
 public:
  // dup has to come first: it saves the real standard output before dup2 points that descriptor at
  // standard error.
  ReplyChannel() : fd_(dup(STDOUT_FILENO)) { dup2(STDERR_FILENO, STDOUT_FILENO); }
  ~ReplyChannel() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor a second time.
  ReplyChannel(const ReplyChannel&) = delete;
  ReplyChannel& operator=(const ReplyChannel&) = delete;

  // write may take only part of a line: if it takes 60 of 100 bytes, the loop goes on with the
  // last 40. After a failure fd_ is -1, so later lines are dropped and the warning is logged once.
  void Write(const std::string& line) {
    std::string out = line + "\n";
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0 && fd_ >= 0) {
      ssize_t n = write(fd_, p, left);
      if (n <= 0) {
        engine::Log::Warning("automation: the reply stream is closed");
        close(fd_);
        fd_ = -1;
        return;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
};

}  // namespace

int main(int argc, char** argv) {
  // The --scene check below looks names up in the scene registry, so the scenes are registered
  // before anything else.
  RegisterAllScenes();

  engine::AppOptions options;
  std::string screen, now, network, scene, effects;
  // -1 stands for an option not given, as AdSecondsCheck refuses negative numbers.
  double adSeconds = -1;
  long long seed = 0;
  unsigned long long monkeyEvents = 0;
  int level = 0;

  CLI::App cli{std::string(GameVersion::kName) + " (中国名胜猜 / 中國名勝猜): a picture quiz about China's scenic spots.",
               GameVersion::kInstallName};
  cli.set_version_flag("--version", std::string(GameVersion::kName) + " " + GameVersion::kVersion,
                       "print the name and version and exit");
  // A flag takes no value: "--automation=false" would otherwise run without automation.
  cli.add_flag("--automation", options.automation, "read JSON commands from standard input, one reply per line")
      ->disable_flag_override();
  cli.add_flag("--headless", options.headless, "no window: render to an off-screen surface")->disable_flag_override();
  cli.add_option("--data-dir", options.dataDir, "the persistent data folder (default: $XDG_DATA_HOME/sights-quiz)")
      ->check(DataFolderCheck);
  cli.add_option("--resources", options.resourceDir, "the resource folder")->check(FolderCheck);
  cli.add_option("--screen", screen, "screen size in pixels, WIDTHxHEIGHT")->check(ScreenCheck);
  // The option pointers kept here tell later whether the option was given, which the value cannot:
  // 0 is a valid seed and a valid level.
  auto* seedOption = cli.add_option("--seed", seed, "seed of every fresh unique identifier, for repeatable runs");
  auto* nowOption = cli.add_option("--now", now, "local date and time at start, \"YYYY-MM-DD HH:MM:SS\"")->check(NowCheck);
  cli.add_option("--system-language", options.systemLanguage, "the device language name (English, ChineseSimplified...)");
  cli.add_option("--network", network, "network reachability: on or off (default: detected)")->check(OnOffCheck);
  cli.add_option("--ads", options.adsMode, "advertising service: fill, no-fill, network-error or broken")->check(AdsCheck);
  cli.add_option("--ad-seconds", adSeconds, "length of a rewarded video in seconds")->check(AdSecondsCheck);
  auto* sceneOption = cli.add_option("--scene", scene, "start at this registered scene (development aid)");
  auto* monkeyOption = cli.add_option("--monkey", monkeyEvents,
                                      "send this many random events to a headless game (with --seed), then check it")
                           ->check(CLI::Range(1ULL, 1000000000ULL));
  auto* levelOption = cli.add_option("--level", level, "start the game scene at this level (development aid)")
                          ->check(CLI::NonNegativeNumber);
  cli.add_option("--effects", effects, "picture effects on or off, whatever the settings say (development aid)")
      ->check(OnOffCheck);

  // Help and version requests are ParseErrors in CLI11 as well, so they are caught first and exit
  // normally; the last handler turns the rest into kExitUsage.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string message = e.what();
    std::fprintf(stderr, "sights-quiz: %s\n%s", message.c_str(), cli.help().c_str());
    return kExitUsage;
  }

  options.windowTitle = GameVersion::kName;
  // Empty means the option was absent here, since DataFolderCheck and FolderCheck refuse an empty
  // name.
  if (options.dataDir.empty()) options.dataDir = engine::UserDataFolder(GameVersion::kInstallName);
  if (options.resourceDir.empty()) options.resourceDir = BundledResourceFolder();
  if (!screen.empty()) {
    auto x = screen.find('x');
    options.screenWidth = std::stoi(screen.substr(0, x));
    options.screenHeight = std::stoi(screen.substr(x + 1));
  }
  // A negative seed wraps: -1 becomes 18446744073709551615.
  if (*seedOption) options.seed = static_cast<std::uint64_t>(seed);
  if (*nowOption) options.now = engine::ParseLocalDateTime(now);
  if (!network.empty()) options.network = network == "on";
  // A length given on the command line wins, even 0; without one, adverts take 0.5 seconds under
  // automation and 5 otherwise.
  options.adSeconds = adSeconds >= 0 ? adSeconds : options.automation ? 0.5 : 5;
  options.adverts = HouseAdverts();
  std::optional<int> startLevel;
  if (*levelOption) startLevel = level;
  if (*sceneOption) {
    if (!engine::SceneManager::IsRegistered(scene)) {
      std::string names;
      for (auto& name : engine::SceneManager::RegisteredNames()) names += (names.empty() ? "" : ", ") + name;
      std::fprintf(stderr, "sights-quiz: --scene: unknown scene '%s'; registered scenes: %s\n", scene.c_str(),
                   names.c_str());
      return kExitUsage;
    }
    options.startScene = scene;
  } else {
    options.startScene = DefaultStartScene();
  }

  std::optional<bool> effectsOn;
  if (!effects.empty()) effectsOn = effects == "on";
  if (std::string problem = PrepareGameStart(options, startLevel, effectsOn); !problem.empty()) {
    std::fprintf(stderr, "sights-quiz: %s\n%s", problem.c_str(), cli.help().c_str());
    return kExitUsage;
  }

  // Comes before the display check because it forces headless, and before automation, which it
  // takes precedence over. Without --seed the run uses 1, so it can still be repeated.
  if (*monkeyOption) {
    options.headless = true;
    engine::MonkeyRun run;
    run.events = monkeyEvents;
    run.seed = options.seed.value_or(1);
    run.finalCheck = CheckStoredProgress;
    try {
      return engine::RunMonkey(options, run, std::cout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sights-quiz: monkey: %s\n", e.what());
      return 1;
    }
  }

  if (!options.headless && !DisplayAvailable()) {
    ReportNoDisplay("");
    return kExitNoDisplay;
  }

  if (!options.resourceDir.empty()) engine::Log::Info("resources: " + options.resourceDir);
  try {
    if (options.automation) {
      // With the signal ignored, writing to a closed pipe makes write fail instead of ending the
      // process, and ReplyChannel::Write can handle it.
      std::signal(SIGPIPE, SIG_IGN);
      // Built before the application, so that start-up output already goes to standard error, and
      // destroyed after it.
      ReplyChannel replies;
      engine::Application app(options);
      return engine::RunAutomation(app, std::cin, [&](const std::string& line) { replies.Write(line); });
    }
    engine::Application app(options);
    return app.Run();
  } catch (const engine::NoDisplayError& e) {
    ReportNoDisplay(e.what());
    return kExitNoDisplay;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sights-quiz: %s\n", e.what());
    return 1;
  }
}
