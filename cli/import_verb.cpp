// `mirvo import FILE -o DIR`: questions kept in a GIFT file, a question-bank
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

#include "authoring/question_import.h"
#include "cli/file_io.h"
#include "cli/usage.h"
#include "cli/verb_support.h"
#include "cli/verbs.h"

namespace mirvo::cli {
namespace {

namespace fs = std::filesystem;
using namespace authoring;

constexpr const char* kVerb = "import";

struct ImportVerbOptions {
  std::string input;
  std::string outputDir;
  std::optional<ImportFormat> format;
  char separator = 0;
  bool split = false;
};

// "tab", "semicolon", "comma" or the character itself.
char separatorNamed(const std::string& s) {
  if (s == "tab" || s == "\\t") return '\t';
  if (s == "semicolon") return ';';
  if (s == "comma") return ',';
  return s.size() == 1 ? s[0] : 0;
}

void runImport(const ImportVerbOptions& o) {
  const fs::path input = pathFromUtf8(o.input);
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (readFile(input, bytes, why) != ReadStatus::Ok) failVerb(kVerb, o.input + ": cannot read the file: " + why);
  ImportOptions options;
  options.format = o.format ? *o.format : guessImportFormat(shown(input.filename()), bytes);
  options.separator = o.separator;
  options.split = o.split;
  options.name = shown(input.stem());
  options.fromFile = shown(input.filename());
  options.media = folderMediaReader(input.parent_path());
  const ImportResult result = importQuestions(bytes, options);
  for (const SourceProblem& p : result.notes) std::cerr << describeProblem(o.input, p, Language::English) << '\n';
  if (!result.refusal.empty()) failVerb(kVerb, o.input + ": " + result.refusal);
  if (result.quizzes.empty()) failVerb(kVerb, o.input + ": no short-answer question could be imported");
  const fs::path dir = pathFromUtf8(o.outputDir);
  std::vector<NewFile> outputs;
  for (const ImportedQuiz& q : result.quizzes) {
    outputs.emplace_back(mediaPath(dir, q.fileName),
                         std::span(reinterpret_cast<const std::uint8_t*>(q.source.data()), q.source.size()));
    for (const MediaFile& m : q.media) outputs.emplace_back(mediaPath(dir, m.name), m.bytes);
  }
  writeNewFiles(kVerb, outputs);
  for (const ImportedQuiz& q : result.quizzes) {
    std::cout << "wrote " << shown(mediaPath(dir, q.fileName)) << " (" << q.questions
              << (q.questions == 1 ? " question" : " questions");
    if (!q.media.empty()) std::cout << ", " << q.media.size() << (q.media.size() == 1 ? " media file" : " media files");
    std::cout << ")\n";
  }
  std::cerr << "mirvo " << kVerb << ": " << importCount(result) << '\n';
}

}  // namespace

void addImportVerb(CLI::App& app) {
  auto o = std::make_shared<ImportVerbOptions>();
  CLI::App* i = app.add_subcommand(
      "import", "Turn questions from a GIFT file, a question-bank XML file or a spreadsheet (CSV, TSV) into a quiz source");
  i->add_option("FILE", o->input, "the file of questions")->required();
  i->add_option("-o,--output", o->outputDir, "the folder for NAME.toml and its media (only new files are written)")
      ->required();
  i->add_option_function<std::string>(
       "--from",
       [o](const std::string& f) {
         o->format = f == "gift" ? ImportFormat::Gift : f == "moodle-xml" ? ImportFormat::MoodleXml : ImportFormat::Delimited;
       },
       "the file's format (default: by its name and content): gift, moodle-xml or csv (CSV, TSV and flashcard text)")
      ->check(oneOf({"gift", "moodle-xml", "csv"}));
  i->add_option_function<std::string>(
       "--separator", [o](const std::string& s) { o->separator = separatorNamed(s); },
       "csv only: the column separator, tab, semicolon, comma or one character (default: found from the file)")
      ->check(CLI::Validator(
          [](std::string& s) { return separatorNamed(s) != 0 ? std::string() : "tab, semicolon, comma or one character"; },
          "SEPARATOR"));
  i->add_flag("--split", o->split, "write more than 96 questions as several quizzes, NAME-1.toml, NAME-2.toml, ...");
  i->callback([o] { runImport(*o); });
}

}  // namespace mirvo::cli
