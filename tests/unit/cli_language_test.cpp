// Which language mirvo writes in, from MIRVO_LANG, the locale variables and
// the system's language, in that order.
#include "cli/cli_language.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace mirvo::cli {
namespace {

// Each case gives MIRVO_LANG, the three locale variables and a system language, then checks
// chooseLanguage's pick; an empty value counts as unset, so the next source decides.
TEST(CliLanguage, ChosenInOrder) {
  constexpr Language fr = Language::French, en = Language::English;
  struct Case {
    const char* name;
    // A locale value is French only when its language part is "fr", so "fy_NL" is not; any other
    // value that is set, "C" or "de_DE" alike, gives English, not the system's language, while a
    // MIRVO_LANG of a third language is passed over.
    std::string_view mirvoLang, lcAll, lcMessages, lang;
    // The system's language is used only when every variable is empty, as in the first two cases.
    Language system, expected;
  };
  const Case cases[] = {
      {"nothing set: the system's", "", "", "", "", fr, fr},
      {"nothing set, an English system", "", "", "", "", en, en},
      {"LANG French", "", "", "", "fr_FR.UTF-8", en, fr},
      {"LANG French without a territory", "", "", "", "fr", en, fr},
      {"LANG Canadian French with a modifier", "", "", "", "fr_CA.ISO-8859-1@euro", en, fr},
      {"LANG English on a French system", "", "", "", "en_GB.UTF-8", fr, en},
      {"LANG C", "", "", "", "C.UTF-8", fr, en},
      {"LANG of a third language", "", "", "", "de_DE.UTF-8", fr, en},
      {"not a French word that starts with fr", "", "", "", "fy_NL.UTF-8", en, en},
      {"LC_MESSAGES before LANG", "", "", "fr_FR.UTF-8", "en_US.UTF-8", en, fr},
      {"LC_ALL before LC_MESSAGES", "", "C", "fr_FR.UTF-8", "fr_FR.UTF-8", fr, en},
      {"an empty LC_ALL is not set", "", "", "", "fr_BE.UTF-8", en, fr},
      {"MIRVO_LANG before everything", "en", "fr_FR.UTF-8", "", "", fr, en},
      {"MIRVO_LANG in capitals", "FR", "C", "", "", en, fr},
      {"MIRVO_LANG as a locale name", "fr_FR", "", "", "en_US", en, fr},
      {"MIRVO_LANG of a third language is left aside", "de", "", "", "fr_FR.UTF-8", en, fr},
  };
  for (const Case& c : cases) {
    // The locale values go in precedence order, LC_ALL, LC_MESSAGES, LANG; the "before" cases
    // depend on it.
    const std::array<std::string_view, 3> locale = {c.lcAll, c.lcMessages, c.lang};
    // The case name is streamed so a failure says which case broke.
    EXPECT_EQ(chooseLanguage(c.mirvoLang, locale, c.system), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace mirvo::cli
