#pragma once
// The game's name for the engine's UTF-8 helpers (engine/core/Utf8.h): every length and
// character the game counts is a code point, never a byte.

#include "engine/core/Utf8.h"

namespace Utf8 = engine::Utf8;
