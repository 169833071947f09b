#pragma once
// The word a person probably meant when they typed one that is not known:
// shared by the command line's verbs and options and the source's keys, so
// both suggest alike.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace mirvo::authoring {

// Edits (insert, delete, replace, swap two neighbours) from a to b.
std::size_t editDistance(std::string_view a, std::string_view b);

// Whether a and b are the same once ASCII letters are folded to one case.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The candidate close enough to `typed` to be what was meant, or "" when
// none is: a wild guess is worse than none. The same word in another case
// ("-O" for "-o", "Layout") and the start of exactly one candidate ("--out"
// for "--output") count as meant, besides a slip or two of the keys.
std::string nearestWord(std::string_view typed, std::span<const std::string> candidates);

}  // namespace mirvo::authoring
