/*
 * Keeps loaded sprites in one function-local static, which For fills on a miss and HeldCount
 * measures.
 */
#include "src/menus/BookThumbnails.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "src/common/ResourceNames.h"

namespace BookThumbnails {

namespace {

struct Held {
  std::vector<std::string> folders;  // the resource folders the sprites came from
  std::unordered_map<std::string, engine::Sprite> sprites;
};

Held& State() {
  static Held held;
  return held;
}

}  // namespace

engine::Sprite For(std::string_view fileName) {
  Held& held = State();
  // Compared on each call, so sprites from an earlier search path are not returned after it
  // changes.
  if (held.folders != engine::Resources::SearchPath()) {
    held.sprites.clear();
    held.folders = engine::Resources::SearchPath();
  }
  std::string key(fileName);
  auto it = held.sprites.find(key);
  // The result is stored even when empty, so a missing picture is not requested again.
  if (it == held.sprites.end())
    it = held.sprites.emplace(key, engine::Resources::LoadSprite(ResourceNames::Thumbnail(fileName))).first;
  return it->second;
}

std::size_t HeldCount() { return State().sprites.size(); }

}  // namespace BookThumbnails
