#include "authoring/nearest_word.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "authoring/text_encoding.h"

namespace mirvo::authoring {

namespace {
// One slip in three letters still reads as the same word; "x32" for "x64"
// does not.
constexpr std::size_t kLettersPerSlip = 3;
// A start shorter than this ("-", "a") could begin anything.
constexpr std::size_t kShortestStart = 2;

std::string_view lettersOf(std::string_view word) {
  const std::size_t first = word.find_first_not_of('-');
  return first == std::string_view::npos ? word : word.substr(first);
}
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

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string nearestWord(std::string_view typed, std::span<const std::string> candidates) {
  for (const std::string& c : candidates) {
    if (sameIgnoringCase(typed, c)) return c;
  }
  if (lettersOf(typed).size() >= kShortestStart) {
    const auto starts = [&](const std::string& c) { return c.size() > typed.size() && c.starts_with(typed); };
    if (std::count_if(candidates.begin(), candidates.end(), starts) == 1) {
      return *std::find_if(candidates.begin(), candidates.end(), starts);
    }
  }
  std::string best;
  std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
  for (const std::string& c : candidates) {
    const std::string_view letters = lettersOf(c);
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

}  // namespace mirvo::authoring
