#include "cli/cli_language.h"

#include <array>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace mirvo::cli {

namespace {

// The language is what comes before the territory, the code set or the
// modifier: "fr" of "fr_BE.UTF-8@euro".
std::optional<Language> languageCodeOf(std::string_view name) {
  return authoring::languageFromCode(name.substr(0, name.find_first_of("_.@-")));
}

}  // namespace

std::optional<Language> languageOfLocaleName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  return languageCodeOf(name) == Language::French ? Language::French : Language::English;
}

Language chooseLanguage(std::string_view mirvoLang, std::span<const std::string_view> localeVariables,
                        Language system) {
  // A MIRVO_LANG that names neither language leaves the choice to the system.
  if (const std::optional<Language> chosen = languageCodeOf(mirvoLang)) return *chosen;
  for (const std::string_view value : localeVariables) {
    if (const std::optional<Language> named = languageOfLocaleName(value)) return *named;
  }
  return system;
}

namespace {

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

Language readLanguage() {
#ifdef _WIN32
  // Windows keeps the user's language in no variable: the C run-time's
  // locale variables are not the system's.
  const Language system =
      PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? Language::French : Language::English;
  return chooseLanguage(variable("MIRVO_LANG"), {}, system);
#else
  const std::array<std::string_view, 3> locale = {variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
  return chooseLanguage(variable("MIRVO_LANG"), locale, Language::English);
#endif
}

}  // namespace

Language cliLanguage() {
  static const Language language = readLanguage();
  return language;
}

}  // namespace mirvo::cli
