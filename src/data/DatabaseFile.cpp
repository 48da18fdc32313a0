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
#include "src/data/RowSalvage.h"
#include "src/data/RunOnlyDatabase.h"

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

// Failures that come from around the file (locks, the disk, the journal), not from what it
// holds: the file is left where it is.
bool IsSurroundingsFailure(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

int UserVersion(sqlite3* connection) {
  db::DataReader reader(db::Prepare(connection, "pragma user_version"));
  return reader.Read() ? reader.GetIntOr("user_version", 0) : 0;
}

// Opens the file and proves that SQLite can read it and take its write lock (a header that
// forbids writing shows only then). Throws db::Error.
db::ConnectionPtr OpenAndVerify(const std::string& path) {
  db::ConnectionPtr connection = db::Open(path);
  if (sqlite3_db_readonly(connection.get(), "main") == 1)
    throw db::Error(SQLITE_READONLY, "open " + path + ": the file is read-only");
  {
    db::StatementPtr check = db::Prepare(connection.get(), "pragma quick_check");
    int rc = sqlite3_step(check.get());
    db::Check(rc, connection.get(), "check " + path);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
    if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0)
      throw db::Error(SQLITE_CORRUPT,
                      "check " + path + ": " + (verdict ? reinterpret_cast<const char*>(verdict) : "no verdict"));
  }
  // The header's version once more, in a transaction that is rolled back: a header that
  // forbids writing, or a journal that cannot be made, fails here and not in the game.
  const std::string probe = "begin immediate; pragma user_version = " + std::to_string(UserVersion(connection.get()));
  const int rc = sqlite3_exec(connection.get(), probe.c_str(), nullptr, nullptr, nullptr);
  const std::string message = rc == SQLITE_OK ? "" : sqlite3_errmsg(connection.get());
  sqlite3_exec(connection.get(), "rollback", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw db::Error(rc, "write to " + path + ": " + message + " (code " + std::to_string(rc) + ")");
  return connection;
}

// Why the path cannot hold the database file when something other than a regular file is
// there, or its journal is not one; "" when it can. Nothing is opened, so a pipe never
// blocks the start.
std::string NotARegularFile(const std::string& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    const std::string name = path + suffix;
    std::error_code error;
    const fs::file_status own = fs::symlink_status(name, error);
    if (own.type() == fs::file_type::not_found) continue;
    const fs::file_status target = fs::status(name, error);
    if (error || target.type() != fs::file_type::regular)
      return name + " is not a regular file" + (error ? " (" + error.message() + ")" : "");
  }
  return "";
}

bool PathFitsSqlite(const std::string& path) {
  std::error_code ignored;
  const std::string absolute = fs::absolute(path, ignored).string();
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  return vfs && static_cast<int>(absolute.size()) < vfs->mxPathname;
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

namespace {

// The file of `config` opened and verified into `result`, seeded first when missing, or
// replaced by a fresh file when its own content is unusable (kept aside beside it, with
// the rows that can still be read copied over). Returns "" on success, else why the folder
// cannot hold the database; `readable` then names a file worth reading rows out of.
std::string ProvideFile(const DatabaseConfig& config, ProvidedDatabase& result, std::string& readable) {
  std::error_code ignored;
  fs::create_directories(config.dataFolder, ignored);
  if (!fs::is_directory(config.dataFolder, ignored))
    return "the data folder " + config.dataFolder + " cannot be made, or is not a folder";
  if (!PathFitsSqlite(result.path)) return "the path " + result.path + " is too long";
  if (std::string problem = NotARegularFile(result.path); !problem.empty()) {
    // A journal that is not a file: the database itself may be fine, read it.
    if (fs::is_regular_file(result.path, ignored)) readable = result.path;
    return problem;
  }
  std::error_code unreadable;
  const fs::file_type type = fs::symlink_status(result.path, unreadable).type();
  if (type == fs::file_type::none || type == fs::file_type::unknown)
    return "the folder " + config.dataFolder + " cannot be read (" + unreadable.message() + ")";
  if (type == fs::file_type::not_found) {
    std::vector<unsigned char> seed;
    if (config.readSeed) {
      if (config.readSeed(seed) && !seed.empty()) {
        try {
          WriteFileAtomically(result.path, seed);
        } catch (const std::exception& e) {
          return e.what();
        }
      } else {
        engine::Log::Info("database: no seed in the package, starting with an empty database");
      }
    }
    result.fresh = true;
  }

  try {
    result.connection = OpenAndVerify(result.path);
    return "";
  } catch (const db::Error& error) {
    if (IsSurroundingsFailure(error.Code())) {
      readable = result.path;
      return error.what();
    }
    std::string kept = FreeBrokenName(result.path);
    if (std::rename(result.path.c_str(), kept.c_str()) != 0) {
      readable = result.path;
      return std::string("the database is unusable (") + error.what() + ") and cannot be moved aside: " +
             std::strerror(errno);
    }
    // The journal belongs to the kept file; a fresh database must not replay it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      std::string side = result.path + suffix;
      if (fs::exists(fs::symlink_status(side, ignored))) std::rename(side.c_str(), (kept + suffix).c_str());
    }
    engine::Log::Warning("database: " + std::string(error.what()) + "; kept as " + kept + ", starting fresh");
    readable = kept;
  }
  try {
    result.connection = OpenAndVerify(result.path);
  } catch (const db::Error& error) {
    return error.what();
  }
  result.fresh = true;
  try {
    const int rows = CopyReadableRows(result.connection.get(), readable);
    if (rows > 0) engine::Log::Info("database: " + std::to_string(rows) + " rows carried over from " + readable);
  } catch (const db::Error& error) {
    result.connection.reset();
    return error.what();
  }
  return "";
}

}  // namespace

ProvidedDatabase OpenGameDatabase(const DatabaseConfig& config) {
  ProvidedDatabase result;
  result.path = config.dataFolder + "/" + std::string(kDatabaseFileName);
  if (!RunOnlyDatabase::IsActive(config.dataFolder)) {
    std::string readable;
    std::string problem = ProvideFile(config, result, readable);
    if (problem.empty()) return result;
    result.connection.reset();
    RunOnlyDatabase::Start(config.dataFolder, readable, problem);
  }
  result.connection = RunOnlyDatabase::Open(config.dataFolder);
  result.fresh = false;
  result.runOnly = true;
  return result;
}
