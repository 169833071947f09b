#include "cli/usage.h"

#include <algorithm>

namespace mirvo::cli {

CLI::Validator oneOf(std::vector<std::string> words) {
  std::string listed;
  for (const std::string& w : words) listed += (listed.empty() ? "" : ",") + w;
  return CLI::Validator(
      [words, listed](std::string& value) -> std::string {
        if (std::find(words.begin(), words.end(), value) != words.end()) return {};
        std::string message = value + " not in {" + listed + "}";
        if (const std::string closest = nearestWord(value, words); !closest.empty()) {
          message += "; did you mean `" + closest + "`?";
        }
        return message;
      },
      "{" + listed + "}");
}

}  // namespace mirvo::cli
