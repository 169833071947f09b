/*
 * Builds the CLI11 validators the options use: each check returns an empty string to accept a
 * value, or else the refusal to print, and carries the help text CLI11 shows for the option.
 */
#include "cli/usage.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "cli/cli_language.h"

namespace mirvo::cli {

CLI::Validator oneOf(std::vector<std::string> words) {
  std::string listed;
  // Commas and no spaces: {"x86","x64"} gives "x86,x64", used in both the refusal and the help
  // text.
  for (const std::string& w : words) listed += (listed.empty() ? "" : ",") + w;
  return CLI::Validator(
      [words, listed](std::string& value) -> std::string {
        if (std::find(words.begin(), words.end(), value) != words.end()) return {};
        const Message notIn = authoring::message(MessageId::CliNotInList, value, listed);
        if (const std::string closest = nearestWord(value, words); !closest.empty()) {
          return say(MessageId::CliThen, notIn, authoring::message(MessageId::CliDidYouMean, closest));
        }
        return say(notIn);
      },
      "{" + listed + "}");
}

CLI::Validator numberBetween(int lowest, int highest) {
  return CLI::Validator(
      [lowest, highest](std::string& value) -> std::string {
        int n = 0;
        // The whole value must parse: "12a", " 5", "+5" and a number too big for int are refused,
        // as is one outside the bounds, which are themselves allowed.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec == std::errc{} && end == value.data() + value.size() && n >= lowest && n <= highest) return {};
        return say(MessageId::CliNotInRange, value, lowest, highest);
      },
      say(MessageId::CliHelpRange, lowest, highest));
}

}  // namespace mirvo::cli
