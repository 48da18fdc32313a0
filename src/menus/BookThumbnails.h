#pragma once
// The catalog's 300 x 225 thumbnails that the collection book shows, decoded once per
// process and held here on purpose: the resource cache may let go of sprites that no scene
// shows, and the book has to open fast on every visit, not only on the first.

#include <cstddef>
#include <string_view>

#include "engine/resources/Resources.h"

namespace BookThumbnails {

// The thumbnail of a catalog file name, loaded on its first request and kept for the
// process. Empty when the resource is missing (logged once by the resource loader). A
// change of the resource folders drops what is held, as they may hold other pictures.
engine::Sprite For(std::string_view fileName);

// Thumbnails held now.
std::size_t HeldCount();

}  // namespace BookThumbnails
