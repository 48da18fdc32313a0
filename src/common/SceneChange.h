#pragma once
// Which scene a change goes to when the scene it wants is not part of the build.

#include <string>

// `wanted` when it is registered; otherwise, with one warning line, the scene the
// application started with.
std::string SceneOrStart(const std::string& wanted);
