#pragma once
// Questions brought in from where teachers already keep them: GIFT files,
// question-bank XML files and spreadsheets or flashcard exports (CSV, TSV,
// plain text). Each reader turns a file's text into bank questions and notes
// on what it skipped or changed; importQuestions turns those into quiz
// sources that pass check. Bytes in, sources, media and notes out: the
// command line and the studio write the files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/quiz_source.h"

namespace mirvo::authoring {

enum class ImportFormat { Gift, MoodleXml, Delimited };

// What a bank question asks: a typed answer (short answer), one or several
// of its choices (multiple choice), or true or false, whose two choices the
// import names in the maker's language ("Vrai", "Faux").
enum class BankKind { Typed, Choice, TrueFalse };

// One of a choice question's choices; a true/false question's have no text
// until they are named.
struct BankChoice {
  std::string text;
  bool right = false;
  std::uint32_t line = 0;  // where the file gives it
  friend bool operator==(const BankChoice&, const BankChoice&) = default;
};

// A question as a bank holds it, before it is a quiz's: texts in UTF-8, as
// the file had them.
struct BankQuestion {
  BankKind kind = BankKind::Typed;
  std::uint32_t line = 0;  // where the question starts in the file
  std::string text;
  std::string answer;
  std::vector<std::string> accept;
  std::string explanation;
  std::string mediaName;  // as the file names it; empty without one
  std::vector<std::uint8_t> media;
  bool caseMatters = false;  // the bank judges its capitals (question-bank XML usecase 1)
  // A choice or true/false question's: its choices in the bank's order, and
  // whether the pupil picks one (radio buttons) or ticks every right one
  // (check boxes), in the written order or one drawn at each start.
  std::vector<BankChoice> choices;
  ChoiceMode mode = ChoiceMode::One;
  ChoiceOrder order = ChoiceOrder::Written;
};

// Notes are SourceProblems so they print as check's do: an error is a
// question that was skipped ("skipped a multiple-choice question"), a
// warning something dropped or changed on the way in.
struct BankReading {
  std::vector<BankQuestion> questions;
  std::vector<SourceProblem> notes;
};

BankReading readGift(std::string_view utf8);
BankReading readMoodleXml(std::string_view utf8);
// `separator` 0: found from the file (tab, semicolon or comma). Media named
// in a media column come from `media`.
BankReading readDelimited(std::string_view utf8, char separator, const MediaReader& media);

// The format a file's name and first bytes suggest: .gift, .xml, .csv,
// .tsv, and for .txt whether it reads like GIFT.
ImportFormat guessImportFormat(std::string_view fileName, std::span<const std::uint8_t> bytes);

struct ImportOptions {
  ImportFormat format = ImportFormat::Gift;
  char separator = 0;        // delimited files only; 0 to find it
  bool split = false;        // more than a quiz holds becomes several quizzes
  std::string name;          // the file's stem (UTF-8): the quiz's title and file name
  std::string fromFile;      // as the note atop each source names it
  MediaReader media;         // files a spreadsheet's media column names
  Language language = Language::French;  // the words a true/false question's choices are given
};

struct ImportedQuiz {
  std::string fileName;  // "NAME.toml", or "NAME-2.toml" when split
  std::string source;    // what writeQuizSource writes: passes check
  std::vector<MediaFile> media;  // names relative to the source's folder
  std::size_t questions = 0;
};

struct ImportResult {
  std::vector<ImportedQuiz> quizzes;  // none when nothing could be imported or when refused
  std::vector<SourceProblem> notes;   // in line order
  std::optional<Message> refusal;     // why nothing was written although questions were found
  std::size_t skipped() const;
  std::size_t changed() const;
};

ImportResult importQuestions(std::span<const std::uint8_t> bytes, const ImportOptions& options);

// "12 questions imported, 2 skipped, 1 warning"
Message importCount(const ImportResult& result);

}  // namespace mirvo::authoring
