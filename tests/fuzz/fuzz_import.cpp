// The importers on arbitrary bytes: the first byte picks the format and
// whether to split, the rest is the file. Whatever they make of it, every
// source they write must pass check with the media they give, and every
// note must be said at a line of the file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/question_import.h"
#include "fuzz_check.h"

using namespace mirvo::authoring;


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ImportOptions options;
  options.format = static_cast<ImportFormat>(data[0] % 3);
  options.split = (data[0] & 0x80) != 0;
  options.name = "fuzz";
  options.media = [](std::string_view) { return MediaBytes::missing(message(MessageId::NoSuchFile)); };
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const ImportResult result = importQuestions(file, options);
  std::uint32_t lines = 1;
  for (std::uint8_t c : file) lines += c == '\n';
  for (const SourceProblem& p : result.notes) {
    FUZZ_CHECK(!renderMessage(p.message, Language::English).empty());
    // UTF-16 turns two bytes into one character, never one line into more.
    FUZZ_CHECK(p.line <= lines);
  }
  FUZZ_CHECK(!result.refusal || result.quizzes.empty());
  for (const ImportedQuiz& quiz : result.quizzes) {
    FUZZ_CHECK(quiz.questions >= 1 && quiz.questions <= static_cast<std::size_t>(mirvo::kMaxQuestions));
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> media;
    for (const MediaFile& m : quiz.media) media[m.name] = m.bytes;
    const CheckedSource checked = checkSource(quiz.source, [&](std::string_view name) {
      const auto it = media.find(name);
      return it == media.end() ? MediaBytes::missing(message(MessageId::NoSuchFile)) : MediaBytes::found(it->second);
    });
    FUZZ_CHECK(checked.ok());
    FUZZ_CHECK(checked.source.content.questions.size() == quiz.questions);
  }
  return 0;
}
