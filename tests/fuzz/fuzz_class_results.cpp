// The class's results on a file a pupil hands in, which comes from outside:
// a results file (JSON) or an answer sheet, judged against a quiz of a typed
// question and two choice questions. Whatever the bytes, the file is either
// one pupil's row or left out with a reason; a row has every box, holds
// only lines its boxes take, and the table, its JSON and its CSV are well
// formed. The same bytes handed in twice are read once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "authoring/class_results.h"
#include "authoring/text_encoding.h"
#include "evaluation/play_model.h"
#include "fuzz_check.h"

using namespace mirvo;
using namespace mirvo::authoring;

namespace {

// What the seeds' results files name as their quiz.
constexpr std::string_view kIdentity = "0123456789abcdef";

QuestionContent choice(std::vector<std::string> texts, ChoiceSet right, ChoiceMode mode) {
  QuestionContent q;
  q.questionText = "Choisir";
  q.kind = QuestionKind::Choice;
  q.choices = {std::move(texts), right, mode, ChoiceOrder::Written};
  q.answer1 = q.choices.texts[right & 1u ? 0 : 1];
  return q;
}

QuizContent quiz() {
  QuizContent q;
  q.title = "Fleuves";
  QuestionContent typed;
  typed.questionText = "Capitale";
  typed.answer1 = "Paris";
  q.questions = {typed, choice({"La Loire", "La Seine", "Le Rh\xF4ne"}, 0b010, ChoiceMode::One),
                 choice({"2", "3", "4"}, 0b101, ChoiceMode::Several)};
  q.rewardCodes = {"UN", "DEUX", "TROIS"};
  return q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QuizContent content = quiz();
  static const PlayModel empty(PlayQuiz::from(content));
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<HandedFile> files = {{"a.json", "", bytes, ""}, {"b.txt", "Zo\xE9", bytes, ""}};
  const std::vector<std::string> ownSheets = {"fleuves.txt"};
  const ClassResults r = judgeClass(content, kIdentity, files, ownSheets);

  FUZZ_CHECK(r.pupils.size() + r.leftOut.size() == files.size());
  FUZZ_CHECK(r.pupils.size() <= 1);  // the second is the same as the first
  for (const PupilResult& p : r.pupils) {
    FUZZ_CHECK(isUtf8(p.pupil) && isUtf8(p.file) && isUtf8(p.rewardCode));
    FUZZ_CHECK(p.score >= 0 && p.score <= r.questions);
    FUZZ_CHECK(p.boxes.size() == static_cast<std::size_t>(empty.boxCount()));
    for (std::size_t i = 0; i < p.boxes.size(); ++i) {
      const PupilBox& b = p.boxes[i];
      FUZZ_CHECK(isUtf8(b.typed) && isUtf8(b.verdict));
      const int box = static_cast<int>(i) + 1;
      FUZZ_CHECK(empty.takesLine(box, utf8ToCp1252Replacing(b.typed, '?')));
    }
  }
  for (const LeftOutFile& l : r.leftOut) FUZZ_CHECK(!renderMessage(l.reason, Language::French).empty());
  for (const BoxSummary& s : r.boxes) {
    int counted = 0;
    for (const GivenAnswer& a : s.answers) counted += a.count;
    // A typed box counts each pupil once; a choice box a pupil per choice chosen.
    if (!s.choices) FUZZ_CHECK(counted == static_cast<int>(r.pupils.size()));
    else FUZZ_CHECK(counted >= static_cast<int>(r.pupils.size()));
  }
  const std::string csv = classCsv(r);
  std::size_t rows = 0;
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++rows;
  FUZZ_CHECK(rows >= 1 + r.pupils.size());
  constexpr bool kAllowExceptions = false;
  const nlohmann::json json = nlohmann::json::parse(classJson(r, kIdentity, csv, Language::English), nullptr, kAllowExceptions);
  FUZZ_CHECK(!json.is_discarded());
  return 0;
}
