#pragma once
// What the benchmarks share: a child process driven through pipes, statistics, and the
// memory figures the kernel keeps for a process.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "tests/support/ChildProcess.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process in ms: a frame's cost without the waits for a busy
// machine's other work (the software GL renderer runs on the calling thread when
// LP_NUM_THREADS=1, which the frame benchmark sets).
inline double CpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Nearest-rank percentile, q in 0..1.
inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1) + 0.5)];
}

inline double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

// A figure from /proc/<pid>/status in kB ("VmHWM" is the peak resident size); 0 if unknown.
inline long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + (pid > 0 ? std::to_string(pid) : std::string("self")) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

// Taken before the process is spawned: a base initialised before ChildProcess.
struct SpawnTime {
  Clock::time_point at = Clock::now();
};

// A program run with a pipe each way, its log lines (standard error) dropped so they do
// not bury the figures; Started() is the moment before it was spawned.
class Child : private SpawnTime, public support::ChildProcess {
 public:
  explicit Child(std::vector<std::string> argv) : ChildProcess(std::move(argv), "/dev/null") {}
  Clock::time_point Started() const { return at; }
};

// An in-process game as the frame benchmarks run it: headless, virtual time, the
// recording device, a fixed seed.
inline engine::AppOptions InProcessOptions(const std::string& dataDir, const std::string& startScene, int width,
                                           int height, std::uint64_t seed) {
  engine::AppOptions options;
  options.headless = true;
  options.automation = true;
  options.useRecordingDevice = true;
  options.screenWidth = width;
  options.screenHeight = height;
  options.dataDir = dataDir;
  options.startScene = startScene;
  options.seed = seed;
  return options;
}

inline bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A fresh folder under the system's temporary folder (a data folder of a benchmark's own),
// removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench
