#include "cli/usage.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace mirvo::cli {

namespace {
// One slip in three letters still reads as the same word; "x32" for "x64"
// does not.
constexpr std::size_t kLettersPerSlip = 3;
}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Three rows suffice: a swap of neighbours looks two rows back.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

std::string nearestWord(std::string_view typed, std::span<const std::string> candidates) {
  std::string best;
  std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
  for (const std::string& c : candidates) {
    const std::string_view letters = std::string_view(c).substr(c.find_first_not_of('-') == std::string::npos
                                                                     ? 0
                                                                     : c.find_first_not_of('-'));
    // One letter (-o) is no word: any other letter is as near as the next.
    const std::size_t allowed = letters.size() < 2 ? 0 : std::max<std::size_t>(1, letters.size() / kLettersPerSlip);
    const std::size_t d = editDistance(typed, c);
    if (d <= allowed && d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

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
