/*
 * Turns the locale settings of the environment into a language name. LanguageFromEnvironment picks
 * the variable and LanguageFromLocale normalises its value, then looks the language code up in a
 * table. Chinese is handled apart, because script and region decide its name. No setting at all
 * gives English, while a code missing from the table gives "Unknown".
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// ISO 639-1 codes to the language names the game's engine reports.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},     {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},  {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  // Drop the encoding and modifier: "zh_TW.UTF-8@radical" -> "zh_tw".
  std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
  // Accepts "zh-Hant-TW" as well as "zh_Hant_TW".
  std::replace(name.begin(), name.end(), '-', '_');
  if (name.empty() || name == "c" || name == "posix") return "English";
  std::string code = name.substr(0, name.find('_'));
  if (code == "zh") {
    // Underscores on both ends let has match whole tags: "zh_hant_tw" gives "_hant_tw_". The
    // std::min keeps substr in range for a bare "zh", which gives "__".
    std::string rest = "_" + name.substr(std::min(name.size(), code.size() + 1)) + "_";
    auto has = [&](std::string_view tag) { return rest.find(tag) != std::string::npos; };
    // A written script decides; without one, the regions that write Traditional do.
    if (has("_hans_")) return "ChineseSimplified";
    if (has("_hant_") || has("_tw_") || has("_hk_") || has("_mo_")) return "ChineseTraditional";
    return "ChineseSimplified";
  }
  // The region plays no part here: "de_at" is looked up as "de" and gives German.
  for (auto& [iso, language] : kLanguages)
    if (code == iso) return std::string(language);
  return "Unknown";
}

std::string LanguageFromEnvironment() {
  // This is the POSIX order of precedence: LC_ALL overrides the category, and LANG is the
  // fallback. An empty variable counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageFromLocale(value);
  }
  return "English";
}

}  // namespace engine
