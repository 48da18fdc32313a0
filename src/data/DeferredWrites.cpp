#include "src/data/DeferredWrites.h"

#include <exception>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "src/data/SQLiteHelper.h"
#include "src/data/Transaction.h"

namespace DeferredWrites {

namespace {

// Per run of the game: a test's application leaves nothing for the next.
struct Waiting {
  std::vector<std::function<void(SQLiteHelper&)>> writes;
};

Waiting& State() { return engine::Context::Current().Get<Waiting>(); }

// Back in front of any queued since, for the next opening of the database.
void Retry(std::vector<std::function<void(SQLiteHelper&)>> failed, const std::string& message) noexcept {
  engine::Log::Error(message);
  auto& writes = State().writes;
  failed.insert(failed.end(), std::make_move_iterator(writes.begin()), std::make_move_iterator(writes.end()));
  writes = std::move(failed);
}

}  // namespace

void Add(std::function<void(SQLiteHelper&)> write) {
  auto& writes = State().writes;
  if (writes.empty()) engine::FrameLoop::AfterFrameShown("the start's records", [] { Flush(); });
  writes.push_back(std::move(write));
}

void Flush() noexcept {
  // Taken first: the helper opened below would otherwise flush them again.
  auto writes = std::exchange(State().writes, {});
  if (writes.empty()) return;
  try {
    SQLiteHelper helper;
    db::Transaction transaction(helper);
    for (auto& write : writes) write(helper);
    transaction.Commit();
    helper.CloseDatabase();
  } catch (const std::exception& e) {
    Retry(std::move(writes), std::string("database: the start's records were not saved now (") + e.what() + ")");
  } catch (...) {
    Retry(std::move(writes), "database: the start's records were not saved now");
  }
}

}  // namespace DeferredWrites
