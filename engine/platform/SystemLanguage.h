#pragma once
// The device's language name as the game sees it, from POSIX locale strings.

#include <string>
#include <string_view>

namespace engine {

// "zh_TW.UTF-8" -> "ChineseTraditional", "en_GB" -> "English", "C" -> "English";
// a language this table does not know -> "Unknown". Traditional Chinese: zh with the Hant
// script, or without a script zh_TW, zh_HK and zh_MO; every other zh (zh_Hans_HK too) is
// Simplified.
std::string LanguageFromLocale(std::string_view locale);

// The locale that decides message language: LC_ALL, else LC_MESSAGES, else LANG (the first
// that is set and not empty), then LanguageFromLocale. Unset everywhere: "English".
std::string LanguageFromEnvironment();

}  // namespace engine
