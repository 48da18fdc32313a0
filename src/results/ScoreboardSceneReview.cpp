// The wrong-answer review: the info area lists the pictures of the last game that were
// answered wrongly, with both answers and a link to each place's article.

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/common/ResourceNames.h"
#include "src/results/ScoreboardSceneProgram.h"
#include "src/ui/LocalText.h"

namespace {

// Switches only the image component; the "Panel" object itself stays as it is. A missing panel or
// image is ignored.
void SetPanelImage(bool enabled) {
  if (auto* panel = engine::SceneManager::Current().Find("Panel"))
    if (auto* image = panel->GetComponent<engine::Image>()) image->SetEnabled(enabled);
}

// Accepts null, so the result of a child lookup can be passed in unchecked.
void SetText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
}

void SetHeight(engine::GameObject& object, float height) { object.Rect().sizeDelta.y = height; }

}  // namespace

// The first call builds the entries and uses up the template; later calls in the same visit only
// show the area again.
void ScoreboardSceneProgram::ShowErrorInfoList() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  gIsDisplayInfoView = true;
  gInfoArea->SetActive(true);
  SetPanelImage(true);
  // Built at the first opening of the visit; the template is gone after that.
  if (!gInfoButtonOriginal) return;
  engine::GameObject* content = gInfoScrollView->FindChild("Viewport/Content");
  const std::size_t n = MainSceneLib::gErrorPlayerAnswerList.size();
  if (n == 1) {
    // Each entry adds 420 to both heights, and the list stays 250 lower than its area. From three
    // entries on the size is fixed.
    SetHeight(*gInfoArea, 650);
    SetHeight(*gInfoScrollView, 400);
  } else if (n == 2) {
    SetHeight(*gInfoArea, 1070);
    SetHeight(*gInfoScrollView, 820);
  } else if (n >= 3) {
    SetHeight(*gInfoArea, 1490);
    SetHeight(*gInfoScrollView, 1240);
  }
  // InitialView switched the template off; it is switched on before the copies are made from it.
  gInfoButtonOriginal->SetActive(true);
  SetText(gInfoArea->FindDescendant("InfoTitle"), LocalText("More Information", "正确答案的更多资讯", "正確答案的更多資訊"));
  // Set once on the template, ahead of the copying, rather than on each entry.
  SetText(gInfoButtonOriginal->FindChild("ForwardImage/ForwardText"), LocalText("Link Info", "相关资讯", "相關資訊"));
  // The lists are parallel; a shorter one (never by the game's own writing) ends the review there.
  const auto& pictures = MainSceneLib::gErrorPicNameList;
  const auto& right = MainSceneLib::gErrorRightAnswerList;
  const auto& links = MainSceneLib::gErrorInfoUrlList;
  const std::size_t shown = std::min({n, pictures.size(), right.size(), links.size()});
  // Without a content object no entry is made, but the template is still removed below.
  for (std::size_t i = 0; content && i < shown; ++i) {
    engine::GameObject& entry = engine::Instantiate(*gInfoButtonOriginal, content);
    // The name carries the list index: ErrorInfoGroupClickProgram skips four characters and reads
    // the number to find the link. A prefix of another length would break that lookup.
    entry.SetName(CloneName("Info", static_cast<int>(i)));
    if (auto* picture = entry.FindChild("Image"))
      if (auto* image = picture->GetComponent<engine::Image>())
        image->sprite = engine::Resources::LoadSprite(ResourceNames::Picture(pictures[i]));
    const std::string& p = MainSceneLib::gErrorPlayerAnswerList[i];
    const std::string& r = right[i];
    SetText(entry.FindChild("Text"),
            LocalText("<color='#FF0000'>Player answer: " + p + "</color>\n<color='#0000FF'>Correct answer: " + r + "</color>",
                      "<color='#FF0000'>玩家答案：" + p + "</color>\n<color='#0000FF'>正确答案：" + r + "</color>",
                      "<color='#FF0000'>玩家答案：" + p + "</color>\n<color='#0000FF'>正確答案：" + r + "</color>"));
    // An entry without an article loses its link control.
    if (links[i].empty())
      if (auto* forward = entry.FindChild("ForwardImage")) forward->SetActive(false);
  }
  // The null pointer marks the list as built. Without it, the next opening would add every entry
  // again, and the active template would remain beside the copies.
  engine::Destroy(*gInfoButtonOriginal);
  gInfoButtonOriginal = nullptr;
}

// The caller chooses the sound; the back key in Update passes the one from "DialogHideSound". The
// entries are kept for the next opening.
void ScoreboardSceneProgram::HideInfoArea(engine::AudioSource* pButtonClickAudio) {
  CommonLib::PlaySoundEffect(pButtonClickAudio);
  gIsDisplayInfoView = false;
  gInfoArea->SetActive(false);
  SetPanelImage(false);
}
