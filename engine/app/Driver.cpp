/*
 * Carries out commands against a running Application, one line of JSON in and one out. The line is
 * parsed, its "cmd" is looked up in a table, and the handler found there reads its arguments, acts
 * on the current scene and the Application's Impl, and builds the reply; a thrown CommandError
 * becomes a reply with "ok" false. Input is queued first and takes effect in the frame run after
 * it, so handlers queue, step and only then read the outcome. A step may free objects or change
 * the scene, so what was looked up before it needs checking or looking up again.
 */
#include "engine/app/Driver.h"

#include <cmath>
#include <stdexcept>

#include "engine/app/ApplicationImpl.h"
#include "engine/app/DialogReport.h"
#include "engine/app/InspectJson.h"
#include "engine/app/ObjectJson.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using nlohmann::json;

// A command that cannot be carried out; its message is the reply's "error".
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Seconds of game time that wait_for allows when the command gives no "timeout".
constexpr double kDefaultTimeout = 10;
// One hour of game time: more than any script needs, and few enough frames to count.
constexpr double kLongestWait = 3600;
// Caps both the log lines and the played sounds in the platform reply, so that part does not grow
// with the length of the run.
constexpr std::size_t kRecentCount = 50;

// Adds the quotes and escapes nothing: the result goes into messages, and the JSON dump escapes
// those as a whole.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The argument readers share one contract: a missing key or a value of the wrong type throws
// CommandError naming the key, with no conversion, so the string "5" is not taken for the number
// 5.
double NumberArg(const json& c, const char* key) {
  auto it = c.find(key);
  if (it == c.end()) throw CommandError(std::string("missing \"") + key + "\"");
  if (!it->is_number()) throw CommandError(std::string("\"") + key + "\" must be a number");
  double v = it->get<double>();
  if (!std::isfinite(v)) throw CommandError(std::string("\"") + key + "\" must be finite");
  return v;
}

// The fallback stands in for an absent key only; a key that is present with a wrong type, null
// included, is still an error.
double OptionalNumber(const json& c, const char* key, double fallback) { return c.contains(key) ? NumberArg(c, key) : fallback; }

// The test is on the JSON type, not the value: 2 is accepted, while 2.0 is parsed as a
// floating-point number and refused.
long long IntArg(const json& c, const char* key) {
  auto it = c.find(key);
  if (it == c.end()) throw CommandError(std::string("missing \"") + key + "\"");
  if (!it->is_number_integer()) throw CommandError(std::string("\"") + key + "\" must be an integer");
  return it->get<long long>();
}

bool BoolArg(const json& c, const char* key) {
  auto it = c.find(key);
  if (it == c.end()) throw CommandError(std::string("missing \"") + key + "\"");
  if (!it->is_boolean()) throw CommandError(std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

std::string StringArg(const json& c, const char* key) {
  auto it = c.find(key);
  if (it == c.end()) throw CommandError(std::string("missing \"") + key + "\"");
  if (!it->is_string()) throw CommandError(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

// Frames a wait of `seconds` may take at 60 frames per second, so a wait can never spin
// forever while time stands still.
int FrameBudget(double seconds) { return static_cast<int>(std::ceil(std::max(0.0, seconds) * 60)) + 2; }

// Asks the SceneManager afresh at each call. Do not keep the reference across a frame, since the
// frame may load another scene.
Scene& CurrentScene() { return SceneManager::Current(); }

// A frame may destroy a control's object or load another scene, freeing the control: it is
// only read again while its object is alive.
void RequireAlive(const ObjectHandle& object, const char* kind, const std::string& path) {
  // The path arrives as a copy made before the tap, because the object can no longer be asked for
  // it here; the scene named is the one current after the tap.
  if (!object.Get())
    throw CommandError(std::string(kind) + " " + Quoted(path) + " is gone after the tap, so its state cannot be read (scene " +
                       Quoted(CurrentScene().Name()) + ")");
}

}  // namespace

// Turns whatever the line holds into a one-line reply. Parsing runs without exceptions, so bad
// JSON comes back as a discarded value instead of a throw.
std::string Driver::ExecuteLine(std::string_view line) {
  json reply;
  json command = json::parse(line, nullptr, /*allow_exceptions=*/false);
  // Tested before the discarded value, because a blank line fails to parse as well and would
  // otherwise be reported as invalid JSON.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos)
    reply = {{"ok", false}, {"error", "empty line: each line holds one command, a JSON object"}};
  else if (command.is_discarded())
    reply = {{"ok", false}, {"error", "invalid JSON: " + std::string(line.substr(0, 200))}};
  else
    reply = Execute(command);
  // An indent of -1 keeps the reply on one line, which the line-based protocol needs. Invalid
  // UTF-8 is replaced instead of throwing; it can arise here when the 200-byte cut of an echoed
  // line splits a character.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The boundary where exceptions become replies, so a failed command does not end the session.
// Nothing is rolled back: frames that ran before the throw stay run, as when a toggle is tapped
// but does not change.
json Driver::Execute(const json& command) {
  try {
    if (!command.is_object()) throw CommandError("a command must be a JSON object");
    auto cmd = command.find("cmd");
    if (cmd == command.end() || !cmd->is_string()) throw CommandError("missing \"cmd\"");
    return Dispatch(cmd->get<std::string>(), command);
  } catch (const CommandError& e) {
    // CommandError derives from std::exception, so this handler must stay ahead of the general
    // one, or ordinary command mistakes would be reported as internal errors.
    return {{"ok", false}, {"error", e.what()}};
  } catch (const std::exception& e) {
    return {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
  }
}

// One row per protocol command. `layoutFirst`: the command reads or taps rectangles, so
// they are placed as the next frame will place them (a grid changed since the last frame).
struct Driver::CommandSpec {
  std::string_view name;
  bool layoutFirst;
  // A pointer to member, so Dispatch has to call it on a Driver; each handler takes the whole
  // command and picks out its own arguments.
  json (Driver::*handler)(const json&);
};

// Null for an unknown name; the match is exact, including case. The table is static, so the
// returned pointer stays valid after the call.
const Driver::CommandSpec* Driver::FindCommand(std::string_view cmd) {
  static constexpr CommandSpec kCommands[] = {
      {"scene", false, &Driver::SceneCmd},
      {"step", false, &Driver::Step},
      {"wait", false, &Driver::Wait},
      {"wait_for", false, &Driver::WaitFor},
      {"get", true, &Driver::Get},
      {"find", true, &Driver::Find},
      {"tree", true, &Driver::Tree},
      {"tap", true, &Driver::Tap},
      {"tap_at", false, &Driver::TapAt},
      {"back", false, &Driver::Back},
      {"key", false, &Driver::KeyCmd},
      {"type", false, &Driver::Type},
      {"select", true, &Driver::Select},
      {"toggle", true, &Driver::SetToggle},
      {"inspect", false, &Driver::Inspect},
      {"dialog", false, &Driver::Dialog},
      {"platform", false, &Driver::Platform},
      {"set", false, &Driver::Set},
      {"screenshot", false, &Driver::Screenshot},
      {"quit", false, &Driver::Quit},
  };
  for (const CommandSpec& spec : kCommands)
    if (spec.name == cmd) return &spec;
  return nullptr;
}

json Driver::Dispatch(const std::string& cmd, const json& c) {
  const CommandSpec* spec = FindCommand(cmd);
  if (!spec) throw CommandError("unknown command: " + Quoted(cmd));
  // Must come before the handler, which reads rectangles straight away. It covers the state at the
  // start of the command only; frames the handler runs later can move things again.
  if (spec->layoutFirst) Ui::LayoutAll(CurrentScene());
  return (this->*spec->handler)(c);
}

// Runs no frame: it reports the current frame, time and scene name as they stand.
json Driver::SceneCmd(const json&) {
  json r = StepReply();
  r["scene"] = CurrentScene().Name();
  return r;
}

json Driver::Step(const json& c) {
  long long frames = c.contains("frames") ? IntArg(c, "frames") : 1;
  // The range is checked on the long long, before the cast to int below, so a huge count is
  // refused instead of being cut to some other number.
  if (frames < 1) throw CommandError("\"frames\" must be at least 1");
  // Ten minutes of game time: longer is a mistake, and it would hold the reply for minutes.
  constexpr long long kMaxFrames = 36'000;
  if (frames > kMaxFrames)
    throw CommandError("\"frames\" must be at most " + std::to_string(kMaxFrames) + " (ten minutes of game time)");
  RunFrames(static_cast<int>(frames));
  return StepReply();
}

json Driver::Get(const json& c) {
  auto& impl = app_.GetImpl();
  GameObject& o = Target(c);
  return {{"ok", true}, {"object", ObjectToJson(CurrentScene(), o, impl.width, impl.height)}};
}

json Driver::Find(const json& c) {
  auto& impl = app_.GetImpl();
  std::string prefix = c.contains("prefix") ? StringArg(c, "prefix") : "";
  // The filters add up: an object must pass each one given. With none given the prefix is empty
  // and matches any name, so all live objects visited are listed.
  bool byText = c.contains("text");
  std::string text = byText ? StringArg(c, "text") : "";
  bool byActive = c.contains("active");
  bool active = byActive && BoolArg(c, "active");
  json objects = json::array();
  Scene& scene = CurrentScene();
  scene.ForEachObject([&](GameObject& o) {
    // A name shorter than the prefix compares as different, so "Btn" is not found by the prefix
    // "BtnPlay".
    if (o.IsDestroyed() || o.Name().compare(0, prefix.size(), prefix) != 0) return;
    if (byActive && o.ActiveInHierarchy() != active) return;
    if (byText) {
      // The text must equal the label exactly, and an object without a label never matches, even
      // when the text asked for is empty.
      auto* t = ObjectLabel(o);
      if (!t || t->text != text) return;
    }
    objects.push_back(ObjectToJson(scene, o, impl.width, impl.height));
  });
  return {{"ok", true}, {"objects", std::move(objects)}};
}

json Driver::Tree(const json&) {
  auto& impl = app_.GetImpl();
  Scene& scene = CurrentScene();
  json roots = json::array();
  for (GameObject* root : scene.Roots())
    if (!root->IsDestroyed()) roots.push_back(ObjectToJson(scene, *root, impl.width, impl.height, true));
  return {{"ok", true}, {"scene", scene.Name()}, {"roots", std::move(roots)}};
}

json Driver::TapAt(const json& c) {
  double x = NumberArg(c, "x"), y = NumberArg(c, "y");
  // Far outside any screen, and past what a float holds.
  constexpr double kFar = 1e7;
  // Checked as doubles, before the narrowing to float in the call below.
  if (std::abs(x) > kFar || std::abs(y) > kFar) throw CommandError("\"x\" and \"y\" must be screen coordinates");
  return TapPoint(static_cast<float>(x), static_cast<float>(y));
}

json Driver::Back(const json&) {
  // The key only waits in the queue until a frame consumes it, so the frame must run after this
  // call and before the reply is built.
  app_.GetImpl().QueueBackKey();
  RunFrames(1);
  return StepReply();
}

json Driver::KeyCmd(const json& c) {
  static const std::pair<const char*, Key> kKeys[] = {{"Left", Key::Left},       {"Right", Key::Right},
                                                       {"Backspace", Key::Backspace}, {"Enter", Key::Enter},
                                                       {"Escape", Key::Escape}};
  const std::string name = StringArg(c, "key");
  for (const auto& [keyName, key] : kKeys) {
    if (name != keyName) continue;
    // Goes through QueueKey, not straight into the pending keys, so Escape also acts as the back
    // key, just as from a keyboard. An unknown name falls out of the loop with nothing queued and
    // no frame run.
    app_.GetImpl().QueueKey(key);
    RunFrames(1);
    return StepReply();
  }
  throw CommandError("unknown key " + Quoted(name) + "; keys are Left, Right, Backspace, Enter, Escape");
}

json Driver::Type(const json& c) {
  const std::string text = StringArg(c, "text");
  if (text.empty()) throw CommandError("\"text\" must not be empty");
  // The whole text is handed to a single frame, not spread out one character per frame.
  app_.GetImpl().QueueText(text);
  RunFrames(1);
  return StepReply();
}

json Driver::Quit(const json&) {
  // RunAutomation sends the reply to this command before it tests for quitting again, so the
  // sender still gets its answer.
  quit_ = true;
  app_.RequestQuit();
  return {{"ok", true}};
}

// The common reply after stepping. The time counts from this application's start, not from the
// engine clock, and is rounded to microseconds: one frame of 1/60 s reads 0.016667.
json Driver::StepReply() const {
  auto& impl = app_.GetImpl();
  return {{"ok", true}, {"frame", impl.frame}, {"time", std::round(impl.now * 1e6) / 1e6}};
}

void Driver::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) app_.Step();
}

// Returns null when a well-formed address matches nothing, and throws when the address itself is
// malformed; WaitFor relies on that difference. With several keys present, "name" wins over "path"
// and "path" over "onClick". `how` is set before the search, so the caller can describe a failed
// one.
GameObject* Driver::FindTarget(const json& c, std::string& how) const {
  Scene& scene = CurrentScene();
  if (c.contains("name")) {
    std::string name = StringArg(c, "name");
    how = "name " + Quoted(name);
    return FindObjectByName(scene, name);
  }
  if (c.contains("path")) {
    std::string path = StringArg(c, "path");
    how = "path " + Quoted(path);
    return FindObjectByPath(scene, path);
  }
  if (c.contains("onClick")) {
    std::string binding = StringArg(c, "onClick");
    how = "onClick " + Quoted(binding);
    return FindObjectByBinding(scene, binding);
  }
  throw CommandError("needs \"name\", \"path\" or \"onClick\"");
}

// For commands that need the object now: not found is an error. The reference is good only until
// the next frame runs.
GameObject& Driver::Target(const json& c) const {
  std::string how;
  GameObject* found = FindTarget(c, how);
  if (!found) throw CommandError("unknown object: " + how + " in scene " + Quoted(CurrentScene().Name()));
  return *found;
}

json Driver::Wait(const json& c) {
  double seconds = NumberArg(c, "seconds");
  if (seconds < 0) throw CommandError("\"seconds\" must not be negative");
  if (seconds > kLongestWait) throw CommandError("\"seconds\" must be at most " + std::to_string(kLongestWait));
  auto& impl = app_.GetImpl();
  double target = impl.now + seconds;
  // One second gives a budget of 60 + 2 = 62 frames. While the application is suspended a Step
  // advances no time, and this count is what ends the loop; the reply is then still ok, with the
  // time unchanged.
  int budget = FrameBudget(seconds);
  int frames = 0;
  // The test comes last, so even a wait of 0 seconds runs one frame.
  do {
    RunFrames(1);
    ++frames;
  } while (!Time::Reached(impl.now, target) && frames < budget);
  return StepReply();
}

json Driver::WaitFor(const json& c) {
  double timeout = OptionalNumber(c, "timeout", kDefaultTimeout);
  if (timeout < 0) throw CommandError("\"timeout\" must not be negative");
  if (timeout > kLongestWait) throw CommandError("\"timeout\" must be at most " + std::to_string(kLongestWait));
  std::function<bool()> done;
  std::string what;
  if (c.contains("scene")) {
    std::string scene = StringArg(c, "scene");
    // A misspelt scene name fails at once instead of using up the timeout.
    if (!SceneManager::IsRegistered(scene)) throw CommandError("unknown scene: " + Quoted(scene));
    what = "scene " + Quoted(scene);
    done = [scene] { return CurrentScene().Name() == scene; };
  } else if (c.contains("name") || c.contains("path") || c.contains("onClick")) {
    bool active = c.contains("active") ? BoolArg(c, "active") : true;
    json address = c;
    std::string how;
    FindTarget(address, how);  // a malformed address is an error now, not a timeout later
    what = std::string("object ") + c.dump() + (active ? " to be active" : " to be inactive");
    // Looks the object up again on each test, since frames may create, destroy or replace it. An
    // absent object satisfies neither case: waiting for "active" false needs an object that exists
    // and is inactive. The address is captured by value, so the closure does not depend on the
    // command.
    done = [this, address, active] {
      std::string unused;
      GameObject* o = FindTarget(address, unused);
      return o && o->ActiveInHierarchy() == active;
    };
  } else {
    throw CommandError("wait_for needs \"scene\" or an object (\"name\", \"path\", \"onClick\")");
  }
  auto& impl = app_.GetImpl();
  double start = impl.now;
  int budget = FrameBudget(timeout);
  // The condition is tested before the first frame and after each one, so if it already holds the
  // reply comes without any time passing.
  for (int frames = 0; !done(); ++frames) {
    if (Time::Reached(impl.now - start, timeout) || frames >= budget)
      throw CommandError("timed out after " + std::to_string(timeout) + " s waiting for " + what + " (scene " +
                         Quoted(CurrentScene().Name()) + ")");
    RunFrames(1);
  }
  return StepReply();
}

// Press and release go into the same frame at the same point, which makes a tap. "hit" is read
// after that frame, so it tells what this tap reached, which need not be the object the caller
// aimed at.
json Driver::TapPoint(float x, float y) {
  auto& impl = app_.GetImpl();
  impl.QueuePointer({PointerEvent::Type::Down, {x, y}, 0});
  impl.QueuePointer({PointerEvent::Type::Up, {x, y}, 0});
  RunFrames(1);
  json r = StepReply();
  r["hit"] = impl.lastHit;
  return r;
}

json Driver::Tap(const json& c) {
  GameObject& o = Target(c);
  auto& impl = app_.GetImpl();
  if (!o.ActiveInHierarchy()) throw CommandError("object " + Quoted(o.Path()) + " is not active in the hierarchy");
  Rect r;
  if (!ObjectScreenRect(CurrentScene(), o, impl.width, impl.height, r))
    throw CommandError("object " + Quoted(o.Path()) + " has no place on the screen");
  // A finger reaches only the part on the screen: its centre is tapped, and an object
  // wholly off the screen takes no tap.
  const float left = std::max(r.x, 0.0f), top = std::max(r.y, 0.0f);
  // On a screen 1080 wide, an object with x = -100 and w = 300 is clipped to 0..200 and tapped at
  // x = 100, not at its own centre of 50.
  const float right = std::min(r.x + r.w, static_cast<float>(impl.width));
  const float bottom = std::min(r.y + r.h, static_cast<float>(impl.height));
  // Written as a negation so that NaN coordinates, for which both comparisons are false, are
  // refused along with empty rectangles.
  if (!(right > left && bottom > top))
    throw CommandError("object " + Quoted(o.Path()) + " is off the screen (scene " + Quoted(CurrentScene().Name()) + ")");
  return TapPoint((left + right) / 2, (top + bottom) / 2);
}

json Driver::SetToggle(const json& c) {
  GameObject& o = Target(c);
  bool on = BoolArg(c, "on");
  auto* toggle = o.GetComponent<Toggle>();
  if (!toggle) throw CommandError("object " + Quoted(o.Path()) + " has no Toggle");
  // Already in the wanted state: tapping would flip it, so no frame is run and the reply is ok.
  if (toggle->IsOn() == on) return StepReply();
  // The path and the handle are taken before the tap, because the frame it runs may free the
  // object, and `o` and `toggle` with it.
  const std::string path = o.Path();
  const ObjectHandle handle(&o);
  json r = Tap(c);
  RequireAlive(handle, "toggle", path);
  // The tap may land on something drawn over the toggle, or the toggle may not react, so the state
  // is read back and the error names what was hit.
  if (toggle->IsOn() != on)
    throw CommandError("toggle " + Quoted(path) + " did not change (the tap went to " + Quoted(r["hit"].get<std::string>()) +
                       ")");
  return StepReply();
}

json Driver::Inspect(const json& c) {
  std::string name = StringArg(c, "component");
  const Component* component = nullptr;
  CurrentScene().ForEachObject([&](GameObject& o) {
    if (component || o.IsDestroyed()) return;
    for (auto& comp : o.Components())
      if (comp->TypeName() == name) {
        // The first match in the scene's order wins; later visits return at once, as the walk
        // itself goes on.
        component = comp.get();
        return;
      }
  });
  JsonFieldWriter writer;
  // A component in the scene takes precedence over a registered holder of the same name.
  if (component) {
    component->InspectFields(writer);
  } else if (auto* holder = Inspect::FindHolder(name)) {
    (*holder)(writer);
  } else {
    throw CommandError("unknown component: " + Quoted(name) + " (not in scene " + Quoted(CurrentScene().Name()) +
                       " and no such holder)");
  }
  return {{"ok", true}, {"fields", writer.Fields()}};
}

json Driver::Dialog(const json&) {
  const DialogReporter* reporter = nullptr;
  CurrentScene().ForEachObject([&](GameObject& o) {
    if (reporter || o.IsDestroyed()) return;
    for (auto& comp : o.Components())
      if (auto* r = dynamic_cast<const DialogReporter*>(comp.get())) {
        reporter = r;
        return;
      }
  });
  // A scene without a reporter is not an error: the default report says closed, with empty texts
  // and no buttons.
  DialogReport d = reporter ? reporter->ReportDialog() : DialogReport{};
  return {{"ok", true},        {"open", d.open}, {"title", d.title},     {"message", d.message},
          {"buttons", d.buttons}, {"tag", d.tag},   {"loading", d.loading}, {"guiOpen", d.guiOpen}};
}

json Driver::Platform(const json&) {
  auto& impl = app_.GetImpl();
  Device& device = impl.GetDevice();
  json shares = json::array();
  for (auto& s : device.shares) shares.push_back({{"subject", s.subject}, {"text", s.text}, {"chooser", s.chooser}});
  auto played = Audio::PlayedClips();
  // Keeps the newest entries: of 120 clips the first 70 are erased and the last 50 stay, in order.
  if (played.size() > kRecentCount) played.erase(played.begin(), played.end() - static_cast<std::ptrdiff_t>(kRecentCount));
  return {{"ok", true},
          {"openedUrls", device.openedUrls},
          {"shares", std::move(shares)},
          {"log", Log::Recent(kRecentCount)},
          {"adEvents", impl.ads->events},
          {"quitRequested", device.quitRequested},
          {"music", {{"playing", Audio::MusicPlaying()}, {"clip", Audio::MusicClip()}}},
          {"sounds", std::move(played)}};
}

// Reads and checks all the settings first and applies them afterwards, so one bad value or unknown
// key leaves everything as it was, even if a valid "network" came before it.
json Driver::Set(const json& c) {
  std::optional<bool> network;
  std::optional<AdMode> mode;
  std::optional<AdAction> action;
  for (auto& [key, value] : c.items()) {
    if (key == "cmd") continue;
    if (key == "network") {
      network = BoolArg(c, "network");
    } else if (key == "ads") {
      mode = ParseAdMode(StringArg(c, "ads"));
      if (!mode) throw CommandError("unknown \"ads\" mode: " + Quoted(value.get<std::string>()) +
                                    " (fill, no-fill, network-error, broken)");
    } else if (key == "adAction") {
      action = ParseAdAction(StringArg(c, "adAction"));
      if (!action) throw CommandError("unknown \"adAction\": " + Quoted(value.get<std::string>()) + " (watch, close-early)");
    } else {
      throw CommandError("unknown setting: " + Quoted(key));
    }
  }
  if (!network && !mode && !action) throw CommandError("set needs \"network\", \"ads\" or \"adAction\"");
  auto& impl = app_.GetImpl();
  if (network) impl.GetDevice().SetNetworkReachable(*network);
  if (mode) impl.ads->SetMode(*mode);
  if (action) impl.ads->SetAction(*action);
  return {{"ok", true}};
}

json Driver::Screenshot(const json& c) {
  std::string file = StringArg(c, "file");
  if (file.empty()) throw CommandError("\"file\" must not be empty");
  // The system would cut the name at the NUL and write another file than the one asked for.
  if (file.find('\0') != std::string::npos) throw CommandError("\"file\" must not hold a NUL character");
  auto& impl = app_.GetImpl();
  std::string error;
  // SaveScreenshot writes the frame last drawn and draws one only when there is none; no frame is
  // stepped here, so game time does not move.
  if (!impl.SaveScreenshot(file, error)) throw CommandError(error);
  return {{"ok", true}, {"file", file}, {"size", {impl.width, impl.height}}};
}

json Driver::Select(const json& c) {
  GameObject& o = Target(c);
  auto* dropdown = o.GetComponent<Dropdown>();
  if (!dropdown) throw CommandError("object " + Quoted(o.Path()) + " has no Dropdown");
  long long index = IntArg(c, "index");
  // Also makes the later casts of the index to int harmless, and comes before any tap, so a bad
  // index does not leave the list open.
  if (index < 0 || index >= static_cast<long long>(dropdown->options.size()))
    throw CommandError("\"index\" " + std::to_string(index) + " is out of range: " + Quoted(o.Path()) + " has " +
                       std::to_string(dropdown->options.size()) + " options");
  if (!o.ActiveInHierarchy()) throw CommandError("object " + Quoted(o.Path()) + " is not active in the hierarchy");
  const std::string path = o.Path();
  const ObjectHandle handle(&o);
  // A list that is already open is used as it stands; only a closed one is tapped to open it.
  if (!dropdown->IsOpen()) {
    json r = Tap(c);
    RequireAlive(handle, "drop-down", path);
    if (!dropdown->IsOpen())
      throw CommandError("drop-down " + Quoted(path) + " did not open (the tap went to " + Quoted(r["hit"].get<std::string>()) +
                         ")");
  }
  Rect item;
  // Asked for after the list has opened, since the opening tap ran a frame and the option's place
  // is needed as it is now.
  if (!dropdown->OptionScreenRect(static_cast<int>(index), item))
    throw CommandError("option " + std::to_string(index) + " of " + Quoted(path) + " cannot be shown");
  TapPoint(item.x + item.w / 2, item.y + item.h / 2);
  RequireAlive(handle, "drop-down", path);
  // The list closes after the choice; give a closing animation a few frames.
  for (int i = 0; i < 30 && dropdown->IsOpen(); ++i) {
    RunFrames(1);
    RequireAlive(handle, "drop-down", path);
  }
  // Choosing the option that was already selected passes too: the taps still happen, and the value
  // matches.
  if (dropdown->Value() != index)
    throw CommandError("option " + std::to_string(index) + " of " + Quoted(path) + " was not chosen (value is " +
                       std::to_string(dropdown->Value()) + ")");
  return StepReply();
}

}  // namespace engine

