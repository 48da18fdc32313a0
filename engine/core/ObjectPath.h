#pragma once
// Internal: the parts of a slash path ("Canvas/Viewport/Content"), empty parts skipped.

#include <string_view>
#include <vector>

namespace engine {

inline std::vector<std::string_view> SplitObjectPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace engine
