#pragma once
// A label whose text follows the language code: scene data gives the three variants, and
// the label switches whenever the language changes (it may be chosen only after the scene
// was built, and the settings scene changes it while shown).

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/ui/LocalText.h"

class LocalizedText : public engine::Component {
  ENGINE_COMPONENT(LocalizedText)
 public:
  std::string english;
  std::string simplified;
  std::string traditional;

  // Sets the variants and shows the one of the current language at once.
  void SetVariants(std::string en, std::string zhs, std::string zht) {
    english = std::move(en);
    simplified = std::move(zhs);
    traditional = std::move(zht);
    Apply();
  }
  void Start() override { Apply(); }
  void Update() override { Refresh(); }
  // For a label shown in the middle of a frame (a dialog opened by a timed sequence), which
  // would otherwise keep an older language until its first Start or Update.
  void Refresh() {
    if (CommonLib::gIsChineseLanguage != shownFor_) Apply();
  }

 private:
  void Apply() {
    shownFor_ = CommonLib::gIsChineseLanguage;
    if (auto* label = Owner().GetComponent<engine::Text>()) label->text = LocalText(shownFor_, english, simplified, traditional);
  }
  int shownFor_ = -2;
};
