#pragma once
// The engine log. Every line goes to standard error and, once a data folder is set, to
// game.log there (bounded: when the file passes its limit it is rotated to game.log.1).
// The last lines are kept in memory for the automation `platform` reply.
// Safe to call before the log file is opened and after it is closed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Opens (appends to) dataDir/game.log. maxBytes bounds the file's size.
void OpenFile(const std::string& dataDir, std::size_t maxBytes = 512 * 1024);
void CloseFile();
// The last `count` lines written, oldest first.
std::vector<std::string> Recent(std::size_t count = 50);
// Standard error can be silenced for noisy tests; the file and the memory still get lines.
void SetStderrEnabled(bool enabled);
}  // namespace Log

}  // namespace engine
