// `mirvo import FILE -o DIR|QUIZ.toml`: questions kept in a GIFT file, a question-bank
// XML file or a spreadsheet become quiz sources with their media. The
// authoring core reads them; this verb reads and writes the files and says
// what it skipped or changed.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/nearest_word.h"
#include "authoring/question_import.h"
#include "cli/cli_language.h"
#include "cli/file_io.h"
#include "cli/usage.h"
#include "cli/verb_support.h"
#include "cli/verbs.h"

namespace mirvo::cli {
namespace {

namespace fs = std::filesystem;
using namespace authoring;

// The verb's name as it leads every message that runImport or failVerb prints, so the error lines
// and the closing summary share one prefix.
constexpr const char* kImportVerb = "import";

// Filled by the CLI11 callbacks below before runImport sees it: an empty `format` means guess from
// the file, and `separator` 0 means none was given.
struct ImportVerbOptions {
  std::string input;
  std::string outputDir;
  std::optional<ImportFormat> format;
  char separator = 0;
  bool split = false;
};

// "tab", "semicolon", "comma" or the character itself.
char separatorNamed(const std::string& s) {
  // "\\t" is the two characters backslash and t, as typed at a shell; an unknown word gives 0,
  // which the validator then refuses.
  if (s == "tab" || s == "\\t") return '\t';
  if (s == "semicolon") return ';';
  if (s == "comma") return ',';
  return s.size() == 1 ? s[0] : 0;
}

void runImport(const ImportVerbOptions& o) {
  const fs::path input = pathFromUtf8(o.input);
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (readFile(input, bytes, why) != ReadStatus::Ok) failVerb(kImportVerb, say(MessageId::CliCannotReadFile, o.input, why));
  ImportOptions options;
  // An explicit --from wins; otherwise the format is guessed from the file's name and its bytes
  // together.
  options.format = o.format ? *o.format : guessImportFormat(shown(input.filename()), bytes);
  options.separator = o.separator;
  options.split = o.split;
  options.name = shown(input.stem());
  options.fromFile = shown(input.filename());
  // Media the questions name are looked for beside the input file, not in the current folder.
  options.media = folderMediaReader(input.parent_path());
  options.language = cliLanguage();
  const ImportResult result = importQuestions(bytes, options);
  // Notes print before the refusal check, so a refused import still shows every problem found on
  // the way.
  for (const SourceProblem& p : result.notes) std::cerr << describeProblem(o.input, p, cliLanguage()) << '\n';
  if (result.refusal) failVerb(kImportVerb, say(MessageId::CliAbout, o.input, *result.refusal));
  if (result.quizzes.empty()) failVerb(kImportVerb, say(MessageId::CliNothingImported, o.input));
  // `-o quiz.toml` names the source itself (its media beside it, the
  // quizzes of a split "quiz-2.toml"…); anything else is a folder.
  const fs::path given = pathFromUtf8(o.outputDir);
  // Compared ignoring case, so `-o out/Quiz.TOML` names a file and its folder `out` takes the
  // media.
  const bool namesTheFile = sameIgnoringCase(shown(given.extension()), ".toml");
  const fs::path dir = namesTheFile ? given.parent_path() : given;
  const auto sourceName = [&](const ImportedQuiz& q) {
    if (!namesTheFile) return q.fileName;
    const std::string stem = shown(given.stem());
    // For input "bank.gift" the name is "bank"; if the importer calls a split quiz "bank-2.toml",
    // `-o quiz.toml` turns it into "quiz-2.toml", and a name not starting with "bank" takes
    // "quiz.toml" whole.
    return q.fileName.starts_with(options.name) ? stem + q.fileName.substr(options.name.size()) : shown(given.filename());
  };
  std::vector<NewFile> outputs;
  for (const ImportedQuiz& q : result.quizzes) {
    // The span views the bytes of `q.source` without copying them, so `result` must outlive
    // `outputs` until the files are written.
    outputs.emplace_back(mediaPath(dir, sourceName(q)),
                         std::span(reinterpret_cast<const std::uint8_t*>(q.source.data()), q.source.size()));
    for (const MediaFile& m : q.media) outputs.emplace_back(mediaPath(dir, m.name), m.bytes);
  }
  // Every path is known before anything is written, so all of them go to writeNewFiles in a single
  // call.
  writeNewFiles(kImportVerb, outputs);
  for (const ImportedQuiz& q : result.quizzes) {
    // The path is built exactly as at the write above, so the line reports the name actually
    // written.
    const std::string written = shown(mediaPath(dir, sourceName(q)));
    std::cout << (q.media.empty() ? say(MessageId::CliWroteImported, written, q.questions)
                                  : say(MessageId::CliWroteImportedMedia, written, q.questions, q.media.size()))
              << '\n';
  }
  // The summary goes to stderr, keeping stdout to the lines about written files.
  std::cerr << "mirvo " << kImportVerb << ": " << say(importCount(result)) << '\n';
}

}  // namespace

void addImportVerb(CLI::App& app) {
  // Shared so the options outlive this function; the option lambdas fill them and the callback
  // reads them.
  auto o = std::make_shared<ImportVerbOptions>();
  CLI::App* i = app.add_subcommand(
      "import", say(MessageId::CliImportDescription));
  i->add_option("FILE", o->input, say(MessageId::CliImportFile))->required();
  i->add_option("-o,--output", o->outputDir, say(MessageId::CliImportOutput))->required();
  i->add_option_function<std::string>(
       "--from",
       [o](const std::string& f) {
         // Any word other than gift or moodle-xml maps to Delimited; the check below lets only
         // "csv" through as that other word.
         o->format = f == "gift" ? ImportFormat::Gift : f == "moodle-xml" ? ImportFormat::MoodleXml : ImportFormat::Delimited;
       },
       say(MessageId::CliImportFrom))
      ->check(oneOf({"gift", "moodle-xml", "csv"}));
  i->add_option_function<std::string>(
       "--separator", [o](const std::string& s) { o->separator = separatorNamed(s); },
       say(MessageId::CliImportSeparator))
      ->check(CLI::Validator(
          [](std::string& s) { return separatorNamed(s) != 0 ? std::string() : say(MessageId::CliSeparatorWords); },
          "SEPARATOR"));
  i->add_flag("--split", o->split, say(MessageId::CliImportSplit));
  i->callback([o] { runImport(*o); });
}

}  // namespace mirvo::cli
