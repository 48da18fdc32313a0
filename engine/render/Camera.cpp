/*
 * Blends a colour out of gradient keys that may be listed in any order: a sorted copy is searched
 * for the pair around t, leaving the component's own list untouched.
 */
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

Color GradientBackdrop::Evaluate(float t) const {
  if (keys.empty()) return Color::Black();
  std::vector<Key> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Key& a, const Key& b) { return a.position < b.position; });
  if (t <= sorted.front().position) return sorted.front().color;
  if (t >= sorted.back().position) return sorted.back().color;
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    const Key& a = sorted[i];
    const Key& b = sorted[i + 1];
    if (t > b.position) continue;
    // Earlier pairs ended below t, so a.position < t <= b.position; keys at 0.2 and 0.6 give u =
    // 0.25 for t = 0.3.
    float span = b.position - a.position;
    float u = span > 0 ? (t - a.position) / span : 1;
    return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
            a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
  }
  return sorted.back().color;
}

}  // namespace engine
