#include "src/data/DatabaseFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports whether the close succeeded (write-back errors show here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Writes the bytes to `path` durably: a temporary file in the same folder, synced, then
// renamed over the target.
void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) ThrowErrno("create " + temporary);
    std::size_t written = 0;
    while (written < bytes.size()) {
      ssize_t n = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        ThrowErrno("write " + temporary);
      }
      written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0 || !file.Close()) {
      int saved = errno;
      ::unlink(temporary.c_str());
      errno = saved;
      ThrowErrno("sync " + temporary);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    ThrowErrno("rename " + temporary);
  }
}

bool IsUnusableFileCode(int code) {
  switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      return true;
    default:
      return false;
  }
}

// Opens the file and proves that SQLite can read and write it. Throws db::Error.
db::ConnectionPtr OpenAndVerify(const std::string& path) {
  db::ConnectionPtr connection = db::Open(path);
  if (sqlite3_db_readonly(connection.get(), "main") == 1)
    throw db::Error(SQLITE_READONLY, "open " + path + ": the file is read-only");
  db::StatementPtr check = db::Prepare(connection.get(), "pragma quick_check");
  int rc = sqlite3_step(check.get());
  db::Check(rc, connection.get(), "check " + path);
  const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
  if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0)
    throw db::Error(SQLITE_CORRUPT, "check " + path + ": " + (verdict ? reinterpret_cast<const char*>(verdict) : "no verdict"));
  return connection;
}

std::string FreeBrokenName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string base = BrokenFileName(path, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec);
  std::string name = base;
  // Two recoveries within one second must not overwrite the first kept file.
  for (int n = 2; fs::exists(fs::symlink_status(name)); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

std::string BrokenFileName(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
  return path + ".broken-" + stamp;
}

ProvidedDatabase OpenGameDatabase(const DatabaseConfig& config) {
  ProvidedDatabase result;
  std::error_code ignored;
  fs::create_directories(config.dataFolder, ignored);
  result.path = config.dataFolder + "/" + std::string(kDatabaseFileName);

  if (!fs::exists(fs::symlink_status(result.path))) {
    std::vector<unsigned char> seed;
    if (config.readSeed) {
      if (config.readSeed(seed) && !seed.empty()) {
        WriteFileAtomically(result.path, seed);
      } else {
        engine::Log::Info("database: no seed in the package, starting with an empty database");
      }
    }
    result.fresh = true;
  }

  try {
    result.connection = OpenAndVerify(result.path);
    return result;
  } catch (const db::Error& error) {
    if (!IsUnusableFileCode(error.Code())) throw;
    std::string kept = FreeBrokenName(result.path);
    if (std::rename(result.path.c_str(), kept.c_str()) != 0)
      ThrowErrno(std::string("database unusable (") + error.what() + ") and cannot be moved aside");
    // The journal belongs to the kept file; a fresh database must not replay it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      std::string side = result.path + suffix;
      if (fs::exists(fs::symlink_status(side))) std::rename(side.c_str(), (kept + suffix).c_str());
    }
    engine::Log::Warning("database: " + std::string(error.what()) + "; kept as " + kept + ", starting fresh");
  }
  result.connection = OpenAndVerify(result.path);
  result.fresh = true;
  return result;
}
