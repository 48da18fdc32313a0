/*
 * Formats each message with its level and sends the line to standard error, to a size-bounded file
 * and to a short in-memory list. The file and its settings sit in one process-wide state, while
 * the recent lines belong to the current Context; the same mutex guards both. Lines written while
 * no file is open still reach the other two.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Context.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  std::string path;
  std::size_t maxBytes = 0;
  std::size_t written = 0;
  bool stderrEnabled = true;
};

// The last lines of the run (the automation `platform` reply shows them); guarded by the
// LogState mutex.
struct RecentLines {
  std::deque<std::string> lines;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// Keeps the file bounded: past the limit it becomes game.log.1 and a new file starts.
void RotateIfNeeded(LogState& s) {
  // Called with the mutex held, after a line is written, so the file can pass the limit by part of
  // one line: with a limit of 100 and 95 bytes written, a 20-byte line makes 115, then the file
  // rotates.
  if (!s.file.is_open() || s.written < s.maxBytes) return;
  s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.path, s.path + ".1", ec);
  s.file.open(s.path, std::ios::trunc);
  s.written = 0;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string line = std::string("[") + LevelName(level) + "] " + std::string(message);
  if (s.stderrEnabled) std::fprintf(stderr, "%s\n", line.c_str());
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushed per line so that the last lines before a crash are already out of the stream's
    // buffer.
    s.file.flush();
    s.written += line.size() + 1;
    RotateIfNeeded(s);
  }
  auto& recent = Context::Current().Get<RecentLines>().lines;
  recent.push_back(std::move(line));
  while (recent.size() > 200) recent.pop_front();
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void OpenFile(const std::string& dataDir, std::size_t maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
  s.path = (std::filesystem::path(dataDir) / "game.log").string();
  s.maxBytes = maxBytes;
  std::error_code ec;
  auto size = std::filesystem::file_size(s.path, ec);
  // Appending continues an earlier run's file, so its size counts towards the limit; a missing
  // file sets ec and counts as 0.
  s.written = ec ? 0 : static_cast<std::size_t>(size);
  s.file.open(s.path, std::ios::app);
  RotateIfNeeded(s);
}

void CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
}

std::vector<std::string> Recent(std::size_t count) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const auto& recent = Context::Current().Get<RecentLines>().lines;
  std::size_t n = std::min(count, recent.size());
  return std::vector<std::string>(recent.end() - static_cast<std::ptrdiff_t>(n), recent.end());
}

void SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

}  // namespace Log
}  // namespace engine
