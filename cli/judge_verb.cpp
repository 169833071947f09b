// `mirvo judge EXPECTED TYPED [--accept ALT]... [--ignore-accents] [--exact-case] [--forgive-typos] [--explain]`:
// the verdict the player would show.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "authoring/text_encoding.h"
#include "cli/verbs.h"
#include "evaluation/answer_matcher.h"

namespace mirvo::cli {
namespace {

using namespace authoring;

struct JudgeOptions {
  std::string expected;
  std::string typed;
  std::vector<std::string> accepted;
  bool ignoreAccents = false;
  bool exactCase = false;
  bool forgiveTypos = false;
  bool explain = false;
};

// The text as the player holds it, or a one-line message on stderr and exit 2.
std::string toQuizBytes(const std::string& utf8, const char* name) {
  std::string bytes;
  EncodingError error;
  if (!utf8ToCp1252(utf8, bytes, error)) {
    if (error.codePoint == 0) {
      std::cerr << "mirvo judge: " << name << " is not valid UTF-8 (byte " << error.offset << ")\n";
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error.codePoint));
      std::cerr << "mirvo judge: " << name << " holds " << code;
      // C1 controls have no glyph worth printing.
      if (error.codePoint > 0x9F) {
        std::string shown;
        appendUtf8(shown, error.codePoint);
        std::cerr << " (" << shown << ")";
      }
      std::cerr << ", which Windows-1252 cannot hold\n";
    }
    throw CLI::RuntimeError(2);
  }
  if (bytes.size() > kMaxJudgedLength) {
    // The player never holds more: a text slot and an answer box stop at 259.
    std::cerr << "mirvo judge: " << name << " is " << bytes.size() << " characters long; at most "
              << kMaxJudgedLength << " fit an answer\n";
    throw CLI::RuntimeError(2);
  }
  return bytes;
}

void runJudge(const JudgeOptions& options) {
  const std::string expected = toQuizBytes(options.expected, "EXPECTED");
  const std::string typed = toQuizBytes(options.typed, "TYPED");
  std::vector<std::string> accepted;
  for (const std::string& alternative : options.accepted) {
    accepted.push_back(toQuizBytes(alternative, "--accept"));
    // A quiz cannot carry one either: an empty box would count as exact.
    if (accepted.back().empty()) {
      std::cerr << "mirvo judge: --accept is empty: an accepted answer needs at least one character\n";
      throw CLI::RuntimeError(2);
    }
  }
  const MatchRules rules{options.ignoreAccents ? AccentRule::Ignore : AccentRule::Exact,
                         options.exactCase ? CaseRule::Exact : CaseRule::Ignore};
  const CandidateMatch match = matchCandidates(expected, accepted, typed, rules);
  const MatchDetails& details = match.details;
  std::cout << cp1252ToUtf8(details.verdict) << '\n';
  if (options.forgiveTypos && details.slip) std::cout << "counts as right: a slip of one letter is forgiven\n";
  if (options.explain && !accepted.empty()) {
    std::cout << "judged against ";
    if (match.candidate == 0) {
      std::cout << "the expected answer \"" << options.expected << "\"\n";
    } else {
      std::cout << "accepted answer " << match.candidate << " \"" << options.accepted[match.candidate - 1] << "\"\n";
    }
  }
  if (options.explain) {
    std::cout << "distance ";
    if (details.typedLength == 0) {
      std::cout << "not reached";
    } else {
      std::cout << details.distance;
    }
    std::cout << ", containment ";
    if (details.containmentTried) {
      std::cout << details.contained;
    } else {
      std::cout << "not reached";
    }
    std::cout << ", expected length " << details.expectedLength << ", typed length " << details.typedLength
              << " (after trimming)\n";
  }
  std::cout.flush();
}

}  // namespace

void addJudgeVerb(CLI::App& app) {
  auto options = std::make_shared<JudgeOptions>();
  CLI::App* judge = app.add_subcommand("judge", "Print the verdict the player gives TYPED for EXPECTED");
  judge->add_option("EXPECTED", options->expected, "the expected answer, as stored (not trimmed)")->required();
  judge->add_option("TYPED", options->typed, "the typed answer, as read from the box")->required();
  judge->add_option("--accept", options->accepted,
                    "another answer the quiz accepts (repeat for more); the nearest candidate gives the verdict")
      ->allow_extra_args(false);
  judge->add_flag("--ignore-accents", options->ignoreAccents,
                  "judge as a quiz with accents = \"ignore\": é is e, œ is oe, and accented letters fold their case");
  judge->add_flag("--exact-case", options->exactCase,
                  "judge as a quiz with case = \"exact\": an answer right but for its capitals is \"Majuscules\"");
  judge->add_flag("--forgive-typos", options->forgiveTypos,
                  "judge as a quiz with typos = \"forgive\": say when a slip of one letter counts as right");
  judge->add_flag("--explain", options->explain,
                  "add a line with the distance, containment result and lengths (and, with --accept, one naming "
                  "the candidate judged against)");
  judge->callback([options] { runJudge(*options); });
}

}  // namespace mirvo::cli
