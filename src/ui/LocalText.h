#pragma once
// Picks one of a user text's three variants by the language code: 0 English,
// 1 Simplified Chinese, any other value Traditional Chinese.

#include <string>

#include "src/common/CommonLib.h"

inline std::string LocalText(int languageCode, std::string english, std::string simplified, std::string traditional) {
  if (languageCode == 0) return english;
  if (languageCode == 1) return simplified;
  return traditional;
}

inline std::string LocalText(std::string english, std::string simplified, std::string traditional) {
  return LocalText(CommonLib::gIsChineseLanguage, std::move(english), std::move(simplified), std::move(traditional));
}
