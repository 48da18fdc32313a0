/*
 * Turns each frame's typed text and keys into clicks on the scene's own buttons, so that a key
 * runs the same handlers as a tap. Start looks up the controller and the buttons once; Update then
 * handles typed characters first and the single keys after them. The cells, tiles and input
 * position stay in MainSceneProgram and are read afresh for each key. Backspace alone also changes
 * that state directly, moving the input cell before it clicks the clear button.
 */
#include "src/game/MainSceneKeyboard.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "src/common/Utf8.h"
#include "src/game/MainAlertDialogProgram.h"
#include "src/game/MainSceneProgram.h"

namespace {

engine::Button* FindButton(const char* name) {
  auto* object = engine::SceneManager::Current().Find(name);
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeAmplitude = 18;  // canvas units
constexpr float kShakeHertz = 14;

}  // namespace

void MainSceneKeyboardProgram::Start() {
  program_ = Owner().GetComponent<MainSceneProgram>();
  leftButton_ = FindButton("LeftButton");
  rightButton_ = FindButton("RightButton");
  clearButton_ = FindButton("ClearButton");
  okButton_ = FindButton("OkButton");
  tileRow_ = engine::SceneManager::Current().Find("ChooseScrollView");
}

// Without a controller this is false, which keeps Update from reaching the methods that use
// program_ unchecked.
bool MainSceneKeyboardProgram::Accepting() const {
  if (!program_ || !program_->gTimeRunFlag || program_->gGameOverFlag) return false;
  const auto* dialog = program_->gDialogProgram;
  return !(dialog && (dialog->IsOpen() || dialog->gGuiDialogIsShow));
}

void MainSceneKeyboardProgram::Update() {
  // Claimed while the quiz runs at all, so that Backspace never turns into "leave the game"
  // in the middle of typing; Escape stays the back key.
  engine::Input::ClaimTextEntry();
  if (!Accepting()) return;
  for (const std::string& character : Utf8::Characters(engine::Input::TypedText())) {
    // Asked again for each character, since a click may stop the clock or open a dialog; the rest
    // of this frame's text is then dropped.
    if (!Accepting()) break;
    TypeCharacter(character);
  }
  if (engine::Input::TakeKey(engine::Key::Left)) Press(leftButton_);
  if (engine::Input::TakeKey(engine::Key::Right)) Press(rightButton_);
  if (engine::Input::TakeKey(engine::Key::Backspace)) ClearLastFilledCell();
  if (engine::Input::TakeKey(engine::Key::Enter)) Press(okButton_);
}

// Hidden tiles are passed over, so typing a character twice takes its second tile if there is one.
// The button sits on the parent of the tile's label.
void MainSceneKeyboardProgram::TypeCharacter(const std::string& character) {
  const auto& tiles = program_->gChooseWordWordObjTextComp;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i] || tiles[i]->text != character || !program_->TileShown(static_cast<int>(i))) continue;
    engine::GameObject* tile = tiles[i]->Owner().Parent();
    if (!tile || !tile->ActiveInHierarchy()) continue;
    Press(tile->GetComponent<engine::Button>());
    return;
  }
  // The running shake must end first: it puts the row back at rest, and the new shake takes its
  // rest position from there.
  StopAllSequences();
  StartSequence(ShakeTiles());
}

void MainSceneKeyboardProgram::ClearLastFilledCell() {
  // The nearest filled open cell before the input cell, going round as the input does
  // after the last cell; the input cell itself last.
  const auto& open = program_->gAnswerWordCellInputFlag;
  const int count = program_->gAnswerWordTopicNum;
  const int input = program_->gAnswerInputIndex;
  for (int step = 1; step <= count; ++step) {
    // C++ keeps the sign in a remainder, hence the added count. With 5 cells and input 1, step 2
    // gives -1, then 4. The last step gives the input cell itself.
    const int cell = ((input - step) % count + count) % count;
    if (!open[static_cast<std::size_t>(cell)] || program_->CellText(cell).empty()) continue;
    // The clear button acts on the input cell, so the input moves first. It stays there, ready for
    // the replacement character.
    program_->AnswerSwitchInputColorProcess(input, cell);
    Press(clearButton_);
    return;
  }
}

void MainSceneKeyboardProgram::Press(engine::Button* button) {
  if (button && button->Owner().ActiveInHierarchy()) button->Click();
}

engine::Sequence MainSceneKeyboardProgram::ShakeTiles() {
  if (!tileRow_) co_return;
  // Back at rest however the shake ends, a new shake or the scene's end included.
  struct AtRest {
    engine::RectTransform& rect;
    float x;
    ~AtRest() { rect.anchoredPosition.x = x; }
  };
  engine::RectTransform& rect = tileRow_->Rect();
  const float restX = rect.anchoredPosition.x;
  AtRest restore{rect, restX};
  // The swing fades evenly to nothing: 18 units at the start, 9 at 0.15 s. At 14 Hz the 0.3 s hold
  // about four swings.
  for (float t = 0; t < kShakeSeconds; t += engine::Time::Delta()) {
    const float fade = 1 - t / kShakeSeconds;
    rect.anchoredPosition.x = restX + kShakeAmplitude * fade * std::sin(t * kShakeHertz * 2 * 3.14159265f);
    co_await engine::NextFrame();
  }
}
