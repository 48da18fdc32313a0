#pragma once
// Writes that can wait for the frame the player is waiting for (what a start records: the
// first start's version, the start count, the seasonal music switch): made together, in one
// transaction on the running game's database, once that frame has been shown, or earlier,
// when the database is next opened, so that no reader of the file misses them. Never for
// what the player earns (stars, scores, unlocks, the book): those are on disk when the game
// says so.

#include <functional>

class SQLiteHelper;

namespace DeferredWrites {

// Queues `write`, run inside the one transaction; the first queued asks the frame loop to
// make them once the frame under way is on screen.
void Add(std::function<void(SQLiteHelper&)> write);

// Makes the waiting writes now; nothing when none waits. When one fails, all are rolled
// back, logged, and tried again at the next opening of the database.
void Flush() noexcept;

}  // namespace DeferredWrites
