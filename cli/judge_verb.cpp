// `mirvo judge EXPECTED TYPED [--accept ALT]... [--ignore-accents] [--exact-case] [--forgive-typos] [--explain]`:
// the verdict the player would show.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "authoring/text_encoding.h"
#include "cli/cli_language.h"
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
  // Every argument is converted to CP1252, the form the player holds. A zero `codePoint` means the
  // bytes were not valid UTF-8 at `offset`; otherwise the character has no CP1252 form.
  if (!utf8ToCp1252(utf8, bytes, error)) {
    if (error.codePoint == 0) {
      std::cerr << "mirvo judge: " << say(MessageId::CliNotUtf8Argument, name, error.offset) << '\n';
    } else {
      char code[16];
      // Prints at least four hex digits, e.g. code point 0x4E2D gives "U+4E2D".
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error.codePoint));
      // C1 controls have no glyph worth printing.
      std::string shown;
      // Code points 0x80 to 0x9F stay unshown, which picks the message without a glyph.
      if (error.codePoint > 0x9F) appendUtf8(shown, error.codePoint);
      std::cerr << "mirvo judge: "
                << (shown.empty() ? say(MessageId::CliNotCp1252, name, code)
                                  : say(MessageId::CliNotCp1252Shown, name, code, shown))
                << '\n';
    }
    // CLI11 turns this into exit status 2, matching the one-line error contract above.
    throw CLI::RuntimeError(2);
  }
  // Measured in CP1252 bytes, one per character, so a text of 260 letters is refused even if pure
  // ASCII.
  if (bytes.size() > kMaxJudgedLength) {
    // The player never holds more: a text slot and an answer box stop at 259.
    std::cerr << "mirvo judge: " << say(MessageId::CliTooLongToJudge, name, bytes.size(), kMaxJudgedLength) << '\n';
    throw CLI::RuntimeError(2);
  }
  return bytes;
}

void runJudge(const JudgeOptions& options) {
  const std::string expected = toQuizBytes(options.expected, "EXPECTED");
  const std::string typed = toQuizBytes(options.typed, "TYPED");
  std::vector<std::string> accepted;
  for (const std::string& alternative : options.accepted) {
    // Checked after conversion, so an alternative is refused only when its converted text is
    // empty.
    accepted.push_back(toQuizBytes(alternative, "--accept"));
    // A quiz cannot carry one either: an empty box would count as exact.
    if (accepted.back().empty()) {
      std::cerr << "mirvo judge: " << say(MessageId::CliEmptyAccept) << '\n';
      throw CLI::RuntimeError(2);
    }
  }
  // Case is ignored unless --exact-case is given; accents must match unless --ignore-accents is
  // given.
  const MatchRules rules{options.ignoreAccents ? AccentRule::Ignore : AccentRule::Exact,
                         options.exactCase ? CaseRule::Exact : CaseRule::Ignore};
  const CandidateMatch match = matchCandidates(expected, accepted, typed, rules);
  const MatchDetails& details = match.details;
  // The verdict comes back in CP1252 and is turned into UTF-8 for the terminal.
  std::cout << cp1252ToUtf8(details.verdict) << '\n';
  // --forgive-typos never changes the verdict; it only adds a line when the matcher flagged a
  // slip.
  if (options.forgiveTypos && details.slip) std::cout << say(MessageId::CliSlipForgiven) << '\n';
  if (options.explain && !accepted.empty()) {
    // Candidate 0 is EXPECTED and candidate k is the k-th --accept, so a match on the second
    // alternative gives 2 and prints options.accepted[1] as the user typed it.
    std::cout << (match.candidate == 0 ? say(MessageId::CliJudgedAgainstExpected, options.expected)
                                       : say(MessageId::CliJudgedAgainstAccepted, match.candidate,
                                             options.accepted[match.candidate - 1]))
              << '\n';
  }
  if (options.explain) {
    const std::string notReached = say(MessageId::CliNotReached);
    // Distance is shown only for a non-empty typed answer, and containment only when the matcher
    // tried it; otherwise the "not reached" text stands in.
    std::cout << say(MessageId::CliJudgeDetails,
                     details.typedLength == 0 ? notReached : std::to_string(details.distance),
                     details.containmentTried ? std::to_string(details.contained) : notReached,
                     details.expectedLength, details.typedLength)
              << '\n';
  }
  std::cout.flush();
}

}  // namespace

void addJudgeVerb(CLI::App& app) {
  auto options = std::make_shared<JudgeOptions>();
  CLI::App* judge = app.add_subcommand("judge", say(MessageId::CliJudgeDescription));
  judge->add_option("EXPECTED", options->expected, say(MessageId::CliJudgeExpected))->required();
  judge->add_option("TYPED", options->typed, say(MessageId::CliJudgeTyped))->required();
  // With extra arguments off, each --accept takes exactly one value, so TYPED is not swallowed;
  // repeat the option for more alternatives.
  judge->add_option("--accept", options->accepted, say(MessageId::CliJudgeAccept))->allow_extra_args(false);
  judge->add_flag("--ignore-accents", options->ignoreAccents, say(MessageId::CliJudgeIgnoreAccents));
  judge->add_flag("--exact-case", options->exactCase, say(MessageId::CliJudgeExactCase));
  judge->add_flag("--forgive-typos", options->forgiveTypos, say(MessageId::CliJudgeForgiveTypos));
  judge->add_flag("--explain", options->explain, say(MessageId::CliJudgeExplain));
  judge->callback([options] { runJudge(*options); });
}

}  // namespace mirvo::cli
