#include "engine/render/DrawList.h"

#include <algorithm>
#include <bitset>
#include <tuple>

namespace engine {

namespace {

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

void Add(std::vector<SDL_Rect>& damage, const SDL_Rect& r) {
  if (!Empty(r)) damage.push_back(r);
}

// Past this many rectangles the damage is counted in cells of a grid instead: many small
// changes (particles, drops) stay many small areas rather than one box around them all.
constexpr std::size_t kMaxRectangles = 24;
constexpr int kCell = 64;
// Cells counted on the stack, a frame's work making no allocation: 8192 cover a 4K screen
// of either way up; wider damage is taken as one box.
constexpr std::size_t kMostCells = 8192;

// The cells the rectangles touch, as runs along each row of cells, the runs of
// consecutive rows with the same ends joined.
void Coarsen(std::vector<SDL_Rect>& damage) {
  SDL_Rect all = damage.front();
  for (const SDL_Rect& r : damage) all = Union(all, r);
  const int x0 = all.x - ((all.x % kCell) + kCell) % kCell, y0 = all.y - ((all.y % kCell) + kCell) % kCell;
  const int columns = (all.x + all.w - x0 + kCell - 1) / kCell, rows = (all.y + all.h - y0 + kCell - 1) / kCell;
  if (static_cast<std::size_t>(columns) * rows > kMostCells) {
    damage.assign(1, all);
    return;
  }
  std::bitset<kMostCells> marked;
  for (const SDL_Rect& r : damage) {
    if (Empty(r)) continue;
    for (int cy = (r.y - y0) / kCell; cy <= (r.y + r.h - 1 - y0) / kCell; ++cy)
      for (int cx = (r.x - x0) / kCell; cx <= (r.x + r.w - 1 - x0) / kCell; ++cx)
        marked[static_cast<std::size_t>(cy) * columns + cx] = true;
  }
  damage.clear();
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < columns;) {
      if (!marked[static_cast<std::size_t>(cy) * columns + cx]) {
        ++cx;
        continue;
      }
      int end = cx;
      while (end < columns && marked[static_cast<std::size_t>(cy) * columns + end]) ++end;
      const SDL_Rect run{x0 + cx * kCell, y0 + cy * kCell, (end - cx) * kCell, kCell};
      auto above = std::find_if(damage.begin(), damage.end(), [&](const SDL_Rect& r) {
        return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
      });
      if (above != damage.end()) {
        above->h += kCell;
      } else {
        damage.push_back(run);
      }
      cx = end;
    }
  }
}

// A command changed where it was (a fade) damages the same rectangle before and now: once
// is enough, and such pairs alone must not make the damage a grid's cells.
void DropRepeats(std::vector<SDL_Rect>& damage) {
  std::sort(damage.begin(), damage.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w);
  });
  damage.erase(std::unique(damage.begin(), damage.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
                 return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
               }),
               damage.end());
}

bool MergeOverlapping(std::vector<SDL_Rect>& damage) {
  bool merged = false;
  for (std::size_t i = 0; i < damage.size(); ++i) {
    for (std::size_t j = i + 1; j < damage.size();) {
      if (Overlap(damage[i], damage[j])) {
        damage[i] = Union(damage[i], damage[j]);
        // Filling the gap with the last element avoids shifting the rest; the order of the list is
        // not kept.
        damage[j] = damage.back();
        damage.pop_back();
        merged = true;
        j = i + 1;  // the grown rectangle may now reach ones already passed
      } else {
        ++j;
      }
    }
  }
  return merged;
}

}  // namespace

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  // An empty rectangle is left out entirely, so its position cannot stretch the result.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void DamageFinder::Compare(std::span<const DrawCommand> before, std::span<const DrawCommand> now,
                           std::vector<SDL_Rect>& damage) {
  sorted_.clear();
  for (std::size_t j = 0; j < before.size(); ++j) sorted_.emplace_back(before[j].key, static_cast<std::uint32_t>(j));
  std::sort(sorted_.begin(), sorted_.end());
  matched_.assign(before.size(), false);
  // Matched commands must keep their order: one drawn before a command it followed last
  // frame may now show under it instead of over it.
  long last = -1;
  for (const DrawCommand& command : now) {
    // Index 0 is the lowest possible, so the search lands on the first entry with this key.
    // Commands sharing a key are then paired in their old drawing order, each old one at most
    // once.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<std::uint64_t, std::uint32_t>{command.key, 0});
    while (it != sorted_.end() && it->first == command.key && matched_[it->second]) ++it;
    if (it == sorted_.end() || it->first != command.key) {
      Add(damage, command.bounds);
      continue;
    }
    matched_[it->second] = true;
    // Old order A B C and new order C A B: C sets last to 2, then A (0) and B (1) fall below it
    // and are damaged.
    if (static_cast<long>(it->second) < last) {
      Add(damage, command.bounds);
    } else {
      last = it->second;
    }
  }
  for (std::size_t j = 0; j < before.size(); ++j)
    if (!matched_[j]) Add(damage, before[j].bounds);
}

void SettleDamage(std::vector<SDL_Rect>& damage, std::span<const DrawCommand> commands) {
  for (bool changed = true; changed;) {
    if (damage.size() > kMaxRectangles) DropRepeats(damage);
    if (damage.size() > kMaxRectangles) Coarsen(damage);
    changed = MergeOverlapping(damage);
    for (const DrawCommand& command : commands) {
      if (command.exact) continue;
      for (SDL_Rect& r : damage) {
        if (Overlap(r, command.bounds) && !Inside(r, command.bounds)) {
          r = Union(r, command.bounds);
          changed = true;
        }
      }
    }
  }
}

}  // namespace engine
