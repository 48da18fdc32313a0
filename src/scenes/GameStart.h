#pragma once
// Game-side start-up, run by main before the application starts its first scene.

#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"

// Registers the shared state for automation, applies the data folder's settings file and,
// with --level, the level the game scene starts with, with --effects whether pictures show
// their effects. Returns an error message for a level the build does not have (empty when
// all is well).
std::string PrepareGameStart(const engine::AppOptions& options, std::optional<int> startLevel,
                             std::optional<bool> effects = std::nullopt);

// The resources that came with this executable: resources/ beside it in the build tree,
// or ../share/<install name> in an installed tree. Empty when neither exists.
std::string BundledResourceFolder();

// Our own adverts for the desktop build's advertising service: the game's pictures and what
// it offers.
std::vector<engine::HouseAdvert> HouseAdverts();
