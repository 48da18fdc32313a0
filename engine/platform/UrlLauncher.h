#pragma once
// Opening links in the desktop browser without a shell: the program is started directly
// with the link as one argument, so nothing in the link is ever interpreted.

#include <string>
#include <vector>

namespace engine {

// The argument vector that opens `url`: {"xdg-open", url}.
std::vector<std::string> BrowserCommand(const std::string& url);

// Starts argv[0] (looked up in PATH) with these arguments, detached: the game does not
// wait for it and leaves no zombie. Its standard input and output are /dev/null, so it
// cannot write into the automation reply stream. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace engine
