#pragma once
// The persisted preferences and balances of the shared state: read once per process at
// the first home-scene start, and the basic preferences written back. The home scene's
// controller calls these; tests pass their own DatabaseConfig.

#include "src/data/DatabaseFile.h"

namespace Preferences {

// When the start's writes (the first start's version record, the start count) reach the
// file: with the read, or once the frame under way has been shown (DeferredWrites.h).
enum class StartRecords { kNow, kAfterFrameShown };

// Loads version, basic preferences, stars, banner removal, start count and game
// preferences into CommonLib / MainSceneLib and counts this application start. Does
// nothing after the first call of the process (CommonLib::gOpenGameIntoHomeSceneFlag).
// A missing row leaves the field's default. Throws db::Error on a database failure; the
// database is closed either way, and the next call reads again.
void ReadPreferences(const DatabaseConfig& config, StartRecords when = StartRecords::kNow);
// The running game's database; the start's writes wait for the first frame to be shown.
void ReadPreferences();

// For a scene started without the home scene before it (development starts, or while the
// home scene is not part of the build): reads the preferences if nobody has in this process,
// and chooses the language from the device as the home scene would when none is stored.
// Playing on the defaults instead would overwrite the player's stored star balance.
// A failed read is logged; the scene goes on with the defaults and the next start retries.
void EnsureReadForDirectStart();

// Writes the seven basic preferences of CommonLib (dbPreferenceBasic's one row).
void saveDbPreferenceBasic(const DatabaseConfig& config);
void saveDbPreferenceBasic();
// The same on the running game's database, with the start's writes once the frame under
// way has been shown (a switch the start makes, not one the player asked for).
void saveDbPreferenceBasicAfterFrameShown();

}  // namespace Preferences
