#pragma once
// The language mirvo writes in: MIRVO_LANG=fr|en decides; else the system's
// (on Linux the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, on Windows the user's interface language): French where it is
// French, English otherwise.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "authoring/messages.h"

namespace mirvo::cli {

using authoring::Language;

// "fr", "fr_FR.UTF-8", "fr_CA", "fr@euro": French; any other named language
// ("en_GB", "C", "POSIX", "de_DE.UTF-8") English; nullopt for an empty name.
std::optional<Language> languageOfLocaleName(std::string_view name);

// The rule on the values of the variables, each empty where it is not set:
// MIRVO_LANG's when it names French or English ("fr", "EN", "fr_FR"), else
// the first non-empty locale variable's, else `system`.
Language chooseLanguage(std::string_view mirvoLang, std::span<const std::string_view> localeVariables,
                        Language system);

// The rule on this process's environment and system, read once.
Language cliLanguage();

using authoring::Message;
using authoring::MessageId;

// A message of the catalog in mirvo's language: every sentence mirvo prints
// comes through here.
inline std::string say(const Message& m) { return authoring::renderMessage(m, cliLanguage()); }
template <class... Args>
std::string say(MessageId id, Args&&... args) {
  return say(authoring::message(id, std::forward<Args>(args)...));
}

}  // namespace mirvo::cli
