#include "engine/app/AutomationServer.h"

#include "engine/app/Application.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"

namespace engine {

int RunAutomation(Application& app, std::istream& in, const std::function<void(const std::string& line)>& reply) {
  Driver driver(app);
  std::string line;
  // The application quits on its own too (interrupt signal, window closed).
  while (!driver.QuitCommanded() && !app.QuitRequested() && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reply(driver.ExecuteLine(line));
  }
  if (!driver.QuitCommanded()) Log::Info("automation: end of input, quitting");
  app.RequestQuit();
  return 0;
}

}  // namespace engine
