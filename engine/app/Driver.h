#pragma once
// Drives a running Application the way a QA tool drives a game: the automation protocol's
// commands, in-process. The command server feeds it protocol lines; tests call it directly.
// Every command returns one reply object with "ok"; a failing command changes nothing
// (except that waits which time out, and toggles or selects whose tap went wrong, have run
// their frames).

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Application;
class GameObject;

class Driver {
 public:
  explicit Driver(Application& app) : app_(app) {}

  // One command object -> its reply.
  nlohmann::json Execute(const nlohmann::json& command);
  // One protocol line -> its reply line (no newline). Malformed JSON gets an error reply.
  std::string ExecuteLine(std::string_view line);
  // A `quit` command was answered.
  bool QuitCommanded() const { return quit_; }

 private:
  struct CommandSpec;
  static const CommandSpec* FindCommand(std::string_view cmd);
  nlohmann::json Dispatch(const std::string& cmd, const nlohmann::json& c);
  nlohmann::json StepReply() const;
  void RunFrames(int frames);
  // The object a command addresses by "name", "path" or "onClick"; null when there is none.
  // `how` names the address for a message; a malformed address throws.
  GameObject* FindTarget(const nlohmann::json& c, std::string& how) const;
  GameObject& Target(const nlohmann::json& c) const;
  nlohmann::json TapPoint(float x, float y);

  // Command handlers: the command object -> its reply.
  nlohmann::json SceneCmd(const nlohmann::json& c);
  nlohmann::json Step(const nlohmann::json& c);
  nlohmann::json Wait(const nlohmann::json& c);
  nlohmann::json WaitFor(const nlohmann::json& c);
  nlohmann::json Get(const nlohmann::json& c);
  nlohmann::json Find(const nlohmann::json& c);
  nlohmann::json Tree(const nlohmann::json& c);
  nlohmann::json Tap(const nlohmann::json& c);
  nlohmann::json TapAt(const nlohmann::json& c);
  nlohmann::json Back(const nlohmann::json& c);
  nlohmann::json KeyCmd(const nlohmann::json& c);
  nlohmann::json Type(const nlohmann::json& c);
  nlohmann::json Select(const nlohmann::json& c);
  nlohmann::json SetToggle(const nlohmann::json& c);
  nlohmann::json Inspect(const nlohmann::json& c);
  nlohmann::json Dialog(const nlohmann::json& c);
  nlohmann::json Platform(const nlohmann::json& c);
  nlohmann::json Set(const nlohmann::json& c);
  nlohmann::json Screenshot(const nlohmann::json& c);
  nlohmann::json Quit(const nlohmann::json& c);

  Application& app_;
  bool quit_ = false;
};

}  // namespace engine
