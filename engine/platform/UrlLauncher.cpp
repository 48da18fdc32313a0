#include "engine/platform/UrlLauncher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::vector<std::string> BrowserCommand(const std::string& url) { return {"xdg-open", url}; }

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Built before fork: only async-signal-safe calls happen in the children.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild's exec result travels back through a close-on-exec pipe: EOF means exec
  // worked, a written errno means it did not.
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) return false;

  pid_t child = fork();
  if (child < 0) {
    close(status[0]);
    close(status[1]);
    return false;
  }
  if (child == 0) {
    close(status[0]);
    // Double fork: the grandchild is adopted by init, so nobody has to reap it.
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    setsid();
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      if (devnull > STDERR_FILENO) close(devnull);
    }
    execvp(args[0], args.data());
    int error = errno;
    ssize_t ignored = write(status[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(status[1]);
  int childStatus = 0;
  while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t n;
  while ((n = read(status[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(status[0]);
  return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && n == 0;
}

}  // namespace engine
