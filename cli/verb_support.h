#pragma once
// What the verbs that read a quiz share: their one-line failure and the
// reading of a quiz source with its report.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/pe_image.h"
#include "cli/quiz_source.h"

namespace mirvo::cli {

// "mirvo VERB: message" on stderr, then exit code 1.
[[noreturn]] void failVerb(const std::string& verb, const std::string& message);

// A path as the messages show it: forward slashes, UTF-8.
std::string shown(const std::filesystem::path& p);

// Reads and checks a quiz source, prints every problem with a count, and
// fails the verb on an error (on a warning too with `strict`); `resources`
// gets what a quiz executable would carry.
QuizSource loadSourceOrFail(const std::string& verb, const std::string& file, bool strict,
                            std::vector<Resource>& resources);

}  // namespace mirvo::cli
