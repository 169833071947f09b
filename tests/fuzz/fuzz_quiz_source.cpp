// The quiz source loader on arbitrary text. Media paths resolve against a
// folder that does not exist, so no input reaches outside files. A source it
// accepts must be one the description and code writers take: `mirvo build`
// writes straight from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/quiz_source.h"
#include "fuzz_check.h"
#include "quiz/description_format.h"

using namespace mirvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cli::QuizSource source;
  cli::SourceReport report;
  const bool ok = cli::parseQuizSource(text, "/nonexistent/mirvo-fuzz-media", source, report);
  // Every problem is said at a line of the file, in line order, and there is
  // an error exactly when the source is refused.
  FUZZ_CHECK(report.problems.size() <= cli::kMaxSourceProblems);
  std::uint32_t lines = 1;
  for (char c : text) lines += c == '\n';
  for (std::size_t i = 0; i < report.problems.size(); ++i) {
    FUZZ_CHECK(!report.problems[i].message.empty());
    // Authors read our words, never the TOML library's.
    FUZZ_CHECK(report.problems[i].message.find("while parsing") == std::string::npos);
    FUZZ_CHECK(report.problems[i].line <= lines);
    FUZZ_CHECK(i == 0 || report.problems[i - 1].line <= report.problems[i].line);
  }
  FUZZ_CHECK(ok == (report.errors() == 0));
  if (!ok) return 0;
  std::vector<std::uint8_t> bytes;
  FUZZ_CHECK(writeDescription(source.content, bytes) == WriteStatus::Ok);
  FUZZ_CHECK(writeRewardCodes(source.content, bytes) == WriteStatus::Ok);
  for (const cli::MediaFile& media : source.media) {
    FUZZ_CHECK(media.question >= 1 && media.question <= static_cast<int>(source.content.questions.size()));
  }
  // Writing the source back must not fail on anything the loader took.
  (void)cli::writeQuizSource(source.content, source.media, "");
  return 0;
}
