#pragma once
// The automation command server: one JSON command per input line, exactly one JSON reply
// per line to `reply`, in order. Ends at `quit` or at the end of input (which counts as
// quit). Blank lines are skipped. Nothing else is written through `reply`.

#include <functional>
#include <istream>
#include <string>

namespace engine {

class Application;

// Returns the exit status (0).
int RunAutomation(Application& app, std::istream& in, const std::function<void(const std::string& line)>& reply);

}  // namespace engine
