#pragma once
// A class's results: the files pupils hand in (results files from the page,
// answer sheets from the player or the page) judged again against the quiz,
// the table of the class, what each box was answered, and the table as a
// CSV file. The command line and the studio call the same functions, so the
// table and the CSV are the same wherever they are made.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/messages.h"
#include "authoring/pe_image.h"
#include "quiz/quiz_content.h"

namespace mirvo::authoring {

// The quiz a results file belongs to: 16 lowercase hex digits over the quiz
// description and the reward codes ("PATCH" 104 and 105, unpacked), which an
// executable and the page of one quiz carry alike. Accepted answers, the
// judging options and the media are left out on purpose: widening what is
// accepted after the class played (or converting a film for the page) does
// not make another quiz, and every file is judged again anyway.
// (quiz/quiz_identity.h computes it; this finds and unpacks the resources.)
std::string quizIdentity(std::span<const Resource> resources);

// The family every version of the quiz shares: its title and its number of
// answer boxes (quiz/quiz_identity.h). A results file of the same family and
// another identity is of another version of this quiz, and is judged.
std::string quizFamily(const QuizContent& quiz);
// The same from the quiz's resources; empty when its description does not read.
std::string quizFamily(std::span<const Resource> resources);

// The results file's format and version (docs/results-format.md).
inline constexpr std::string_view kResultsFormat = "mirvo-results";
inline constexpr int kResultsVersion = 1;

// One file handed in: its name (without folders), the name of the folder it
// was found in (empty when none), its bytes, and the pupil's name when the
// teacher gave one in place of the file's.
struct HandedFile {
  std::string file;
  std::string folder;
  std::vector<std::uint8_t> bytes;
  std::string pupil;
};

enum class HandedKind { Results, Sheet };

struct PupilBox {
  std::string typed;    // UTF-8, as judged (what a box holds of it); a choice box's chosen texts joined by "|"
  std::string verdict;  // UTF-8, one of the verdict words
  std::string tone;     // how the page paints it: "none", "right", "wrong", "anagram", "hint"
  bool right = false;
  // Judgements of other answers before the first right one, when the file
  // says (results files only).
  std::optional<int> wrongTries;
};

struct PupilResult {
  std::string pupil;  // UTF-8
  std::string file;   // as handed in, with its folder
  std::size_t index = 0;  // its place in the files given
  HandedKind kind = HandedKind::Sheet;
  bool otherVersion = false;              // handed in for another version of the quiz
  std::string started, handedIn;          // as the file gives them (ISO 8601), empty when unknown
  std::optional<std::int64_t> seconds;    // time spent, when both are known
  std::vector<PupilBox> boxes;
  int score = 0;
  std::string rewardCode;                 // UTF-8, empty for none
  std::optional<int> rightFirstTime;      // questions right with no wrong try before (results files only)
};

struct LeftOutFile {
  std::string file;
  Message reason;
};

// What was answered in one box, and by how many pupils.
struct GivenAnswer {
  std::string text;     // UTF-8
  std::string verdict;  // UTF-8
  std::string tone;
  bool right = false;
  int count = 0;
};

struct BoxSummary {
  int box = 0;                        // from 1
  int question = 0;                   // from 1
  int answer = 1;                     // 1 or 2
  std::vector<GivenAnswer> answers;   // wrong ones first, then the most given
  // A choice question's box: its answers are its choices, each counted by
  // the pupils who chose it, and "" for those who chose nothing (when any).
  bool choices = false;
};

struct ClassResults {
  int questions = 0;
  int answersPerQuestion = 1;
  std::vector<PupilResult> pupils;    // in the order the files were given
  std::vector<LeftOutFile> leftOut;
  int otherVersions = 0;              // pupils judged from a file of another version
  std::vector<BoxSummary> boxes;
  std::vector<int> rightPerQuestion;  // pupils with the whole question right
  std::vector<int> scoreCounts;       // pupils with each score from 0 to the question count
};

// Judges every file again against `quiz` (whose identity is `identity`).
// `ownSheetNames` are the names the quiz's own answer sheet takes (for
// "capitales.exe", "capitales.txt"): a sheet of that name is named after
// its folder, any other file after its own name.
ClassResults judgeClass(const QuizContent& quiz, std::string_view identity, std::span<const HandedFile> files,
                        std::span<const std::string> ownSheetNames);

// "12 min 05 s", "1 h 02 min", "45 s".
std::string durationText(std::int64_t seconds);

// The class table as a spreadsheet file: UTF-8 with a byte order mark, cells
// separated by ";", CR LF line ends, a header row, then a row per pupil. A
// cell a spreadsheet would take for a formula gets a leading apostrophe.
std::string classCsv(const ClassResults& results);

// The same class as one JSON text, for the studio to draw: every number and
// word it shows comes from here.
std::string classJson(const ClassResults& results, std::string_view identity, std::string_view csv,
                      Language language);  // the reasons files are left out in `language`

}  // namespace mirvo::authoring
