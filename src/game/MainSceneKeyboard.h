#pragma once
// The quiz from the keyboard. A typed character (an input method's too) places the first
// visible tile that shows it, as a tap on that tile would; a character no tile shows
// shakes the tile row. Left and Right move the input cell as the arrow buttons do,
// Backspace clears the last filled cell, Enter is the OK button. While a dialog is open
// the keys are the dialog's (Enter, Escape), and while the clock stands they do nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class MainSceneProgram;

class MainSceneKeyboardProgram : public engine::Component {
  ENGINE_COMPONENT(MainSceneKeyboardProgram)

 public:
  void Start() override;
  void Update() override;

 private:
  bool Accepting() const;
  void TypeCharacter(const std::string& character);
  void ClearLastFilledCell();
  void Press(engine::Button* button);
  engine::Sequence ShakeTiles();

  MainSceneProgram* program_ = nullptr;
  engine::Button* leftButton_ = nullptr;
  engine::Button* rightButton_ = nullptr;
  engine::Button* clearButton_ = nullptr;
  engine::Button* okButton_ = nullptr;
  engine::GameObject* tileRow_ = nullptr;  // "ChooseScrollView"
};
