/*
 * Helpers that put scores, locks and totals on screen and move a scroll view for the list scenes.
 * They keep no state: objects are passed in or looked up in the current scene, and the settings
 * come from CommonLib. BestScoreOf reads a score out of two parallel lists, and GroupedScore
 * formats the numbers that ShowItemState and ShowTotal write. A missing scene object leaves its
 * part of the work undone.
 */
#include "src/menus/LevelListView.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/CommonLib.h"
#include "src/common/ResourceNames.h"
#include "src/ui/DialogBaseProgram.h"
#include "src/ui/LocalText.h"

namespace LevelListView {

namespace {

engine::Text* LabelOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

// The axis's new normalised position after moving the content by `offset` canvas units
// towards the item; the content's overhang over the view is what 0..1 spans.
float Shifted(float position, float offset, float contentSize, float viewSize) {
  // For content of 1000 in a view of 400 the overhang is 600, so an offset of 150 moves position
  // 0.5 to 0.75; an offset of 400 would pass the end and is held at 1.
  const float overhang = contentSize - viewSize;
  // Content that fits the view has nothing to scroll, and returning here also keeps the division
  // from meeting zero.
  if (overhang <= 0) return position;
  return std::clamp(position + offset / overhang, 0.0f, 1.0f);
}

}  // namespace

// The lists are parallel: with unlocked {0, 3, 5} and scores {120, 80, 200}, id 5 is at position 2
// and gives 200. A score list too short for the position gives 0 instead of a read past its end.
int BestScoreOf(int id, const std::vector<int>& unlocked, const std::vector<int>& scores) {
  const auto listed = std::find(unlocked.begin(), unlocked.end(), id);
  if (listed == unlocked.end()) return 0;
  const auto position = static_cast<std::size_t>(listed - unlocked.begin());
  return position < scores.size() ? scores[position] : 0;
}

void ShowZeroScoreInformation(DialogBaseProgram* dialog) {
  if (!dialog) return;
  dialog->Show(LocalText("info", "讯 息", "訊 息"),
               LocalText("The zero score can not show leaderboard !!", "没有分数，\n\n无法显示全球排行榜 !!",
                         "沒有分數，\n\n無法顯示全球排行榜 !!"),
               1, true, "", false);
}

std::string GroupedScore(long long score) {
  const bool negative = score < 0;
  std::string digits = std::to_string(negative ? -score : score);
  // Commas go in from the right so that the positions still to come do not shift: the 7 digits of
  // 1234567 get one at 4, then one at 1. Three digits start at 0 and get none.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return negative ? "-" + digits : digits;
}

void ShowItemState(engine::GameObject& item, bool open, int bestScore) {
  if (engine::GameObject* lock = item.FindChild("Lock")) lock->SetActive(!open);
  engine::Text* score = LabelOf(item.FindChild("Score"));
  if (!score) return;
  if (!open || bestScore < 1) {
    score->text = "";
    return;
  }
  score->text = LocalText("Best: ", "最佳: ", "最佳: ") + GroupedScore(bestScore);
  // On other backgrounds the label keeps the colour and outline it already has.
  if (CommonLib::gIsBackgroundDeep) {
    score->color = engine::Color::White();
    // The score sits on the light item, which white alone would not stand out from.
    if (score->outlineWidth <= 0) score->outlineWidth = 3;
  }
}

void ShowTotal(int total, bool wanted, bool leaderboardSet) {
  engine::GameObject* button = engine::SceneManager::Current().Find("LeaderboardButton");
  if (!button) return;
  if (total < 1 || !wanted) {
    button->SetActive(false);
    return;
  }
  if (engine::Text* label = LabelOf(engine::SceneManager::Current().Find("LeaderboardScore")))
    label->text = GroupedScore(total);
  if (!leaderboardSet)
    if (auto* image = button->GetComponent<engine::Image>())
      image->sprite = engine::Resources::LoadSprite(ResourceNames::kAquaGood);
}

float ScrollPosition(const engine::ScrollRect& scroll) {
  return scroll.vertical ? scroll.VerticalNormalizedPosition() : scroll.HorizontalNormalizedPosition();
}

void SetScrollPosition(engine::ScrollRect& scroll, float position) {
  if (scroll.vertical) {
    scroll.SetVerticalNormalizedPosition(position);
  } else {
    scroll.SetHorizontalNormalizedPosition(position);
  }
}

void CenterOnItem(engine::ScrollRect& scroll, const engine::GameObject& item) {
  const engine::GameObject* viewport = scroll.Viewport();
  const engine::GameObject* content = scroll.Content();
  if (!viewport || !content) return;
  const engine::Rect view = engine::Ui::CanvasRect(*viewport);
  const engine::Rect box = engine::Ui::CanvasRect(*content);
  const engine::Rect target = engine::Ui::CanvasRect(item);
  // Canvas y grows upwards, as the vertical position does (1 is the top).
  if (scroll.vertical) {
    // A view centred at 200 and an item centred at 550 give an offset of 350; with an overhang of
    // 1000 the position rises by 0.35.
    const float offset = (target.y + target.h / 2) - (view.y + view.h / 2);
    scroll.SetVerticalNormalizedPosition(Shifted(scroll.VerticalNormalizedPosition(), offset, box.h, view.h));
  }
  if (scroll.horizontal) {
    const float offset = (target.x + target.w / 2) - (view.x + view.w / 2);
    scroll.SetHorizontalNormalizedPosition(Shifted(scroll.HorizontalNormalizedPosition(), offset, box.w, view.w));
  }
}

engine::ScrollRect* SceneScrollView() {
  engine::GameObject* view = engine::SceneManager::Current().Find("Scroll View");
  return view ? view->GetComponent<engine::ScrollRect>() : nullptr;
}

void LeaveTo(engine::Component& host, const std::string& scene, engine::AudioSource* pAudioSound) {
  if (CommonLib::PlaySoundEffect(pAudioSound)) {
    CommonLib::LoadSceneAsync(host, scene, 0.2f);
  } else {
    engine::SceneManager::LoadScene(scene);
  }
}

// Only the length of the prefix counts, its text is not compared. With length 14,
// "LevelTypeGroup02" gives 2, while "LevelTypeGroupOriginal" gives -1 because the rest must be
// digits throughout.
int IdFromName(const std::string& name, std::size_t prefixLength) {
  if (name.size() <= prefixLength) return -1;
  const std::string digits = name.substr(prefixLength);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(digits.c_str());
}

}  // namespace LevelListView
