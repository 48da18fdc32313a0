#pragma once
// What the automation `dialog` command reports. The game's dialog component implements
// DialogReporter; the driver asks the first such component of the current scene.

#include <string>
#include <vector>

namespace engine {

struct DialogReport {
  bool open = false;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // "OK", "Yes", "No" as shown
  std::string tag;
  bool loading = false;
  bool guiOpen = false;
};

class DialogReporter {
 public:
  virtual ~DialogReporter() = default;
  virtual DialogReport ReportDialog() const = 0;
};

}  // namespace engine
