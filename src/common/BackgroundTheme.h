#pragma once
// The background themes behind CommonLib::ChangeBackground.
//   0 random (one of 1..9 per call), 1 paper, 2..5 light gradients (blue, purple, green,
//   yellow), 6..9 dark gradients, 10 plain white and 11 plain black (stored values only).

#include <string_view>
#include <vector>

#include "engine/render/Camera.h"

namespace BackgroundTheme {

inline constexpr int kRandom = 0;
inline constexpr int kPaper = 1;
inline constexpr int kPlainWhite = 10;
inline constexpr int kPlainBlack = 11;
inline constexpr std::string_view kPaperObjectName = "backgroundImage";

// The gradient keys of types 2 to 9 (position 0 first); empty for every other type.
std::vector<engine::GradientBackdrop::Key> GradientKeys(int type);

}  // namespace BackgroundTheme
