// The quiz source loader on arbitrary text. No media file is found, so no
// input reaches outside files. A source it
// accepts must be one the description and code writers take: `mirvo build`
// writes straight from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/quiz_source.h"
#include "authoring/source_writer.h"
#include "fuzz_check.h"
#include "quiz/description_format.h"

using namespace mirvo;

namespace {

// What the TOML library says of a broken file ("... while parsing ..."):
// authors read our words, never its own.
constexpr std::string_view kParserWords = "while parsing";

std::size_t occurrences(std::string_view text, std::string_view words) {
  std::size_t n = 0;
  for (std::size_t at = text.find(words); at != std::string_view::npos; at = text.find(words, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  authoring::QuizSource source;
  authoring::SourceReport report;
  const authoring::MediaReader noMedia = [](std::string_view) {
    return authoring::MediaBytes::missing(authoring::message(authoring::MessageId::NoSuchFile));
  };
  const bool ok = authoring::parseQuizSource(text, noMedia, source, report);
  // Every problem is said at a line of the file, in line order, and there is
  // an error exactly when the source is refused.
  FUZZ_CHECK(report.problems.size() <= authoring::kMaxSourceProblems);
  std::uint32_t lines = 1;
  for (char c : text) lines += c == '\n';
  for (std::size_t i = 0; i < report.problems.size(); ++i) {
    const std::string said = renderMessage(report.problems[i].message, authoring::Language::English);
    FUZZ_CHECK(!said.empty());
    // A message quotes what the author wrote (`unknown reveal "..."`), which
    // may hold those words: only more of them than the source holds are the
    // library's.
    FUZZ_CHECK(occurrences(said, kParserWords) <= occurrences(text, kParserWords));
    FUZZ_CHECK(report.problems[i].line <= lines);
    FUZZ_CHECK(i == 0 || report.problems[i - 1].line <= report.problems[i].line);
  }
  FUZZ_CHECK(ok == (report.errors() == 0));
  if (!ok) return 0;
  std::vector<std::uint8_t> bytes;
  FUZZ_CHECK(writeDescription(source.content, bytes) == WriteStatus::Ok);
  FUZZ_CHECK(writeRewardCodes(source.content, bytes) == WriteStatus::Ok);
  FUZZ_CHECK(writeQuestionKinds(source.content, bytes) == WriteStatus::Ok);
  for (const authoring::MediaFile& media : source.media) {
    FUZZ_CHECK(media.question >= 1 && media.question <= static_cast<int>(source.content.questions.size()));
  }
  // Writing the source back must not fail on anything the loader took.
  (void)authoring::writeQuizSource(source.content, source.media, "");
  return 0;
}
