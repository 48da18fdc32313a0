#pragma once
// A stable sort that needs no buffer, for the short lists sorted every frame (std's stable
// sort allocates one each call).

#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace engine
