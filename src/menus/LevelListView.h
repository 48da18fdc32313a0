#pragma once
// What the level scene and the level-type scene share: the best-score texts, the item's
// lock and score, the total button, the scroll position and the centring on an item, and
// the way back.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/ScrollRect.h"

class DialogBaseProgram;

namespace LevelListView {

// The best score at the position of `id` in `unlocked` (its entry in `scores`); 0 when
// the id is not listed.
int BestScoreOf(int id, const std::vector<int>& unlocked, const std::vector<int>& scores);

// The information that a zero score has no leaderboard.
void ShowZeroScoreInformation(DialogBaseProgram* dialog);

// Digits grouped by threes with commas, no leading zeros ("#,###,###"): 1234567 gives
// "1,234,567", 0 gives "0".
std::string GroupedScore(long long score);

// Hides the item's "Lock" when open and shows its best score in "Score": "Best: " /
// "最佳: " and the grouped score, white on a deep background; empty when locked or below 1.
void ShowItemState(engine::GameObject& item, bool open, int bestScore);

// "LeaderboardButton" with the total in "LeaderboardScore", hidden when the total is
// below 1 or not wanted. Without a leaderboard the button shows the plain "thumbs up".
void ShowTotal(int total, bool wanted, bool leaderboardSet);

// The scroll view's position along the axis it scrolls: vertical when it scrolls
// vertically, else horizontal. 0..1.
float ScrollPosition(const engine::ScrollRect& scroll);
void SetScrollPosition(engine::ScrollRect& scroll, float position);

// Moves the scroll view so that the centre of `item` comes to the centre of the viewport,
// along the axes it scrolls, clamped to its ends. Needs the items laid out.
void CenterOnItem(engine::ScrollRect& scroll, const engine::GameObject& item);

// The "Scroll View" of the current scene; null when it is missing.
engine::ScrollRect* SceneScrollView();

// Leaves for `scene`: after 0.2 seconds when a sound was played (so that it is heard),
// otherwise at once.
void LeaveTo(engine::Component& host, const std::string& scene, engine::AudioSource* pAudioSound);

// The number after `prefix` in an item's name ("LevelGroup003" gives 3); -1 when none.
int IdFromName(const std::string& name, std::size_t prefixLength);

}  // namespace LevelListView
