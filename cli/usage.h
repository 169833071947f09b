#pragma once
// What the command line says when it is used wrongly: the nearest word that
// was probably meant, and a check for options that take one of a few words.

#include <CLI/CLI.hpp>

#include "authoring/nearest_word.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo::cli {

// The exit codes of every verb, as `mirvo --help` and the README list them.
inline constexpr int kExitDone = 0;
inline constexpr int kExitWrongInput = 1;   // the quiz or a file is wrong
inline constexpr int kExitWrongUsage = 2;   // the command line is wrong

using authoring::nearestWord;

// Accepts exactly one of `words`; a near miss is answered with the word.
// The message reads "x32 not in {x86,x64}" as CLI11's own check does.
CLI::Validator oneOf(std::vector<std::string> words);

// Accepts a whole number from `lowest` to `highest`: CLI11's Range does,
// but says so in its own words.
CLI::Validator numberBetween(int lowest, int highest);

}  // namespace mirvo::cli
