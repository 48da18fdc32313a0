#pragma once
// Internal: the parts of a slash path ("Canvas/Viewport/Content"), empty parts skipped.
// Held inline up to a depth deeper than any scene's, so a lookup by path allocates nothing.

#include <array>
#include <string_view>
#include <vector>

namespace engine {

class ObjectPathParts {
 public:
  explicit ObjectPathParts(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t slash = path.find('/', start);
      if (slash == std::string_view::npos) slash = path.size();
      if (slash > start) Add(path.substr(start, slash - start));
      start = slash + 1;
    }
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const { return begin()[i]; }
  const std::string_view* begin() const { return deep_.empty() ? inline_.data() : deep_.data(); }
  const std::string_view* end() const { return begin() + count_; }

 private:
  void Add(std::string_view part) {
    if (count_ < inline_.size()) {
      inline_[count_] = part;
    } else {
      if (deep_.empty()) deep_.assign(inline_.begin(), inline_.end());
      deep_.push_back(part);
    }
    ++count_;
  }

  std::array<std::string_view, 16> inline_{};
  std::vector<std::string_view> deep_;  // every part, once there are more than inline_ holds
  std::size_t count_ = 0;
};

}  // namespace engine
