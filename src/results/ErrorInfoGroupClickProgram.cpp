/*
 * Opens the article of the review entry this component sits on. The number behind the first four
 * characters of the owner's name is the index into MainSceneLib::gErrorInfoUrlList; a bad name,
 * index or empty link opens nothing.
 */
#include "src/results/ErrorInfoGroupClickProgram.h"

#include <string>

#include "engine/platform/Device.h"
#include "src/common/CommonLib.h"
#include "src/common/MainSceneLib.h"
#include "src/settings/BuildSettings.h"

void ErrorInfoGroupClickProgram::ShowUrlInfo() {
  CommonLib::PlaySoundEffect(gButtonClickAudio);
  const std::string& name = Owner().Name();
  if (name.size() <= 4) return;
  int index = -1;
  try {
    // "Info012" gives 12; a tail without digits or beyond int throws.
    index = std::stoi(name.substr(4));
  } catch (const std::exception&) {
    return;
  }
  const auto& links = MainSceneLib::gErrorInfoUrlList;
  if (index < 0 || static_cast<std::size_t>(index) >= links.size()) return;
  const std::string& article = links[static_cast<std::size_t>(index)];
  if (article.empty()) return;
  engine::Device::Get().OpenUrl(BuildSettings::ArticleLink(article));
}
