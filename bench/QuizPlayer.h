#pragma once
// Plays the quiz in-process through the automation driver, as a player who knows every
// answer: taps the tiles of the place's name, then the green tick.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Driver.h"
#include "engine/core/Scene.h"
#include "src/common/CommonLib.h"
#include "src/common/Utf8.h"

namespace bench {

class QuizPlayer {
 public:
  explicit QuizPlayer(engine::Application& app) : driver_(app) {}

  nlohmann::json Run(const nlohmann::json& command) {
    nlohmann::json reply = driver_.Execute(command);
    if (!reply.value("ok", false)) std::fprintf(stderr, "bench: %s -> %s\n", command.dump().c_str(), reply.dump().c_str());
    return reply;
  }
  void Frames(int n) {
    if (n > 0) Run({{"cmd", "step"}, {"frames", n}});
  }

  // Loads a scene and lets it start.
  void Open(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    Frames(2);
  }
  // Starts a game of `level` in the quiz scene.
  void StartLevel(int level) {
    CommonLib::gLevelId = level;
    engine::SceneManager::LoadScene("MainScene001");
    Frames(2);
  }
  // Pictures in the game on screen.
  int Pictures() { return static_cast<int>(Fields()["gPicIndexList"].size()); }

  // The next picture comes 0.5 s after an answer: a player answers it once it is there.
  static constexpr int kNextPictureFrames = 36;

  // Answers the picture on screen and lets the answer's feedback play.
  void AnswerPicture(int feedbackFrames = kNextPictureFrames) {
    nlohmann::json fields = Fields();
    std::vector<std::string> answer = Utf8::Characters(fields["gAnswerWords"].get<std::string>());
    std::vector<std::string> offered = fields["gChooseWordList"];
    std::vector<bool> used(offered.size(), false);
    for (std::size_t k = 0; k < answer.size(); ++k) {
      if (!fields["gAnswerWordCellInputFlag"][k].get<bool>()) continue;
      std::size_t tile = 0;
      while (tile < offered.size() && (used[tile] || offered[tile] != answer[k])) ++tile;
      if (tile == offered.size()) continue;
      used[tile] = true;
      char name[16];
      std::snprintf(name, sizeof name, "ChooseWord%03zu", tile);
      Run({{"cmd", "tap"}, {"name", name}});
    }
    Run({{"cmd", "tap"}, {"onClick", "MainSceneProgram.AnswerInputOk"}});
    Frames(feedbackFrames);
  }

  // A whole game of the level: every picture answered, `lookFrames` after each answer,
  // then the celebration.
  int PlayLevel(int level, int lookFrames = kNextPictureFrames) {
    StartLevel(level);
    // The list holds the pictures still to come; the one on screen is answered too.
    int pictures = Pictures() + 1;
    for (int i = 0; i < pictures; ++i) AnswerPicture(std::max(lookFrames, kNextPictureFrames));
    Run({{"cmd", "wait"}, {"seconds", 2.2}});
    return pictures;
  }

 private:
  nlohmann::json Fields() { return Run({{"cmd", "inspect"}, {"component", "MainSceneProgram"}})["fields"]; }

  engine::Driver driver_;
};

}  // namespace bench
