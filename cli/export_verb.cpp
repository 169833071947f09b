// `mirvo export QUIZ.toml|QUIZ.exe -o quiz.html`: the quiz as one web page
// that plays it in any browser, offline. The page carries the packed quiz
// resources exactly as a quiz executable does and unpacks, judges and scores
// them with the player's own rules compiled to WebAssembly; pictures and
// clips go in as data: URLs, films converted by ffmpeg to WebM, which
// browsers play and AVI they do not.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/question_export.h"
#include "authoring/scorm_package.h"
#include "authoring/text_encoding.h"
#include "cli/cli_language.h"
#include "cli/file_io.h"
#include "cli/usage.h"
#include "cli/verb_support.h"
#include "cli/verbs.h"
#include "resources/resource_ids.h"
#include "web/page_template.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace mirvo::cli {
namespace {

namespace fs = std::filesystem;
using namespace authoring;

constexpr const char* kExportVerb = "export";
constexpr const char* kDefaultFfmpeg = "ffmpeg";
// What the shell answers for a command it cannot find.
#ifdef _WIN32
constexpr int kShellCommandNotFound = 9009;  // cmd.exe
#else
constexpr int kShellCommandNotFound = 127;   // POSIX sh
#endif

struct ExportOptions {
  std::string input;
  std::string output;
  std::string ffmpeg = kDefaultFfmpeg;
  bool strict = false;
  std::optional<BankFormat> bank;  // --format: a question bank instead of the page
  std::optional<ScormVersion> scorm;  // --scorm: the page in a package for a learning platform
  std::optional<int> mastery;
  bool keepPictures = false;
};

// What the page needs of a quiz, whichever file it came from, and the files
// the page must not be written over.
struct ExportedQuiz {
  PageQuiz page;
  QuizContent content;
  std::size_t questions = 0;
  std::vector<fs::path> mediaPaths;
};

bool endsWithToml(const std::string& name) { return lowerAscii(name).ends_with(".toml"); }

ExportedQuiz fromSource(const ExportOptions& o) {
  SourceOptions options;
  options.keepPictures = o.keepPictures;
  LoadedSource loaded = loadSourceOrFail(kExportVerb, o.input, strictnessOf(o.strict), options);
  ExportedQuiz out;
  out.page.patches = pagePatches(loaded.resources);
  out.page.type = loaded.source.content.type;
  out.content = loaded.source.content;
  out.questions = loaded.source.content.questions.size();
  for (const MediaFile& m : loaded.source.media) out.mediaPaths.push_back(loaded.pathOf(m));
  out.page.media = std::move(loaded.source.media);
  return out;
}

ExportedQuiz fromExecutable(const ExportOptions& o) {
  std::vector<std::uint8_t> file;
  std::string why;
  if (readFile(pathFromUtf8(o.input), file, why) != ReadStatus::Ok) {
    failVerb(kExportVerb, say(MessageId::CliCannotReadFile, o.input, why));
  }
  ReadQuiz read;
  Message error;
  if (!readQuizExecutable(file, read, error)) failVerb(kExportVerb, say(MessageId::CliAbout, o.input, error));
  for (const Message& n : read.quiz.notes) {
    std::cerr << "mirvo export: " << say(MessageId::CliNote, authoring::message(MessageId::CliAbout, o.input, n))
              << '\n';
  }
  if (read.quiz.demonstration) {
    std::cerr << "mirvo export: " << say(MessageId::CliNote, authoring::message(MessageId::CliDemonstrationQuiz, o.input))
              << '\n';
  }
  ExportedQuiz out;
  out.page.patches = std::move(read.patches);
  out.page.type = read.quiz.content.type;
  out.content = read.quiz.content;
  out.questions = read.quiz.content.questions.size();
  out.page.media = std::move(read.quiz.media);
  return out;
}

#ifdef _WIN32
std::string quoted(const fs::path& p) { return "\"" + shown(p) + "\""; }
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
#else
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
std::string quoted(const fs::path& p) { return quoted(p.string()); }
#endif

// The exit code of a shell command line given in UTF-8.
int runShell(const std::string& command) {
#ifdef _WIN32
  // The narrow system() would read the line in the ANSI code page.
  const int n = MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, wide.data(), n);
  return _wsystem(wide.c_str());
#else
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// A folder of its own for the films on their way through ffmpeg, gone when
// export ends however it ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::random_device random;
    path_ = (ec ? fs::path(".") : base) / ("mirvo-export-" + std::to_string(random()));
    fs::create_directories(path_, ec);
    if (ec) failVerb(kExportVerb, say(MessageId::CliCannotCreateScratch, shown(path_), systemReason(ec)));
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string lastLineOf(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

// The clip as WebM (VP8 and Opus), or a failure naming the clip.
std::vector<std::uint8_t> convertFilm(const ExportOptions& o, const ScratchFolder& scratch, const MediaFile& m) {
  const std::string n = std::to_string(m.question);
  const Message clip = authoring::message(MessageId::CliFilmOfQuestion, m.question, MIRVO_QUESTION_MEDIA_BASE + m.question);
  const fs::path in = scratch.path() / ("clip" + n + ".avi");
  const fs::path out = scratch.path() / ("clip" + n + ".webm");
  const fs::path log = scratch.path() / ("clip" + n + ".log");
  std::string why;
  if (!writeFileAtomically(in, m.bytes, WriteOptions{}, why)) failVerb(kExportVerb, say(MessageId::CliCannotWrite, shown(in), why));
  std::string command = quoted(o.ffmpeg) + " -nostdin -v error -y -i " + quoted(in) +
                        " -c:v libvpx -b:v 1M -pix_fmt yuv420p -c:a libopus " + quoted(out) + " 2>" + quoted(log);
#ifdef _WIN32
  // cmd.exe takes off the outer quotes of a command that starts with one.
  command = "\"" + command + "\"";
#endif
  std::cout.flush();
  const int status = runShell(command);
  if (status == kShellCommandNotFound) {
    failVerb(kExportVerb, say(MessageId::CliFfmpegMissing, clip, o.ffmpeg));
  }
  std::vector<std::uint8_t> webm;
  if (status != 0 || readFile(out, webm, why) != ReadStatus::Ok || webm.empty()) {
    const std::string said = lastLineOf(log);
    failVerb(kExportVerb, said.empty() ? say(MessageId::CliFilmNotConverted, clip)
                                 : say(MessageId::CliFilmNotConvertedSaid, clip, said));
  }
  return webm;
}

// Browsers play no AVI: each film goes through ffmpeg, in the quiz's order,
// and the first that cannot be converted stops the export.
void convertFilms(const ExportOptions& o, PageQuiz& page) {
  if (page.type != QuizType::Video) return;
  std::unique_ptr<ScratchFolder> scratch;
  for (MediaFile& m : page.media) {
    if (m.role != MediaRole::Question) continue;
    if (!scratch) scratch = std::make_unique<ScratchFolder>();
    m.bytes = convertFilm(o, *scratch, m);
  }
}

// `failure`: "OUTPUT: cannot write the page: WHY" and its kin.
void writeOutput(const ExportOptions& o, std::string_view text, MessageId failure) {
  std::string why;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!writeFileAtomically(pathFromUtf8(o.output), std::span(bytes, text.size()), WriteOptions{}, why)) {
    failVerb(kExportVerb, say(failure, o.output, why));
  }
}

// The questions for a learning platform's question bank, with a note of
// what the format has no place for.
void exportBank(const ExportOptions& o, const ExportedQuiz& quiz) {
  const WrittenBank bank = writeQuestionBank(quiz.content, quiz.page.media, *o.bank);
  for (const Message& n : bank.notes) {
    std::cerr << "mirvo export: " << say(MessageId::CliNote, authoring::message(MessageId::CliNotWritten, n)) << '\n';
  }
  writeOutput(o, bank.text, MessageId::CliCannotWriteQuestions);
  std::cout << say(MessageId::CliWroteQuestions, o.output, quiz.questions) << '\n';
}

void runExport(const ExportOptions& o) {
  const std::string_view page = web::pageTemplate();
  if (page.empty() && !o.bank) failVerb(kExportVerb, say(MessageId::CliNoPageTemplate));
  ExportedQuiz quiz = endsWithToml(o.input) ? fromSource(o) : fromExecutable(o);
  const fs::path output = pathFromUtf8(o.output);
  if (sameFile(output, pathFromUtf8(o.input))) failVerb(kExportVerb, say(MessageId::CliOutputIsQuiz, o.output));
  for (const fs::path& media : quiz.mediaPaths) {
    if (sameFile(output, media)) failVerb(kExportVerb, say(MessageId::CliOutputIsMediaFile, o.output, shown(media)));
  }
  if (o.bank) return exportBank(o, quiz);
  convertFilms(o, quiz.page);
  if (o.scorm) {
    quiz.page.platform = {std::string(scormVersionName(*o.scorm)), o.mastery};
  }
  const std::string html = assemblePage(page, quiz.page);
  if (o.scorm) {
    std::vector<std::uint8_t> zip;
    Message error;
    if (!writeScormPackage(*o.scorm, cp1252ToUtf8(quiz.content.title), html, o.mastery, zip, error)) {
      failVerb(kExportVerb, say(MessageId::CliAbout, o.output, error));
    }
    warnOfOutputExtension(kExportVerb, o.output, {".zip"}, say(MessageId::CliWhyZip));
    writeOutput(o, std::string_view(reinterpret_cast<const char*>(zip.data()), zip.size()),
                MessageId::CliCannotWritePackage);
    std::cout << say(MessageId::CliWroteScorm, o.output, quiz.page.platform.version, quiz.questions, zip.size()) << '\n';
    return;
  }
  warnOfOutputExtension(kExportVerb, o.output, {".html", ".htm"}, say(MessageId::CliWhyHtml));
  writeOutput(o, html, MessageId::CliCannotWritePage);
  std::cout << say(MessageId::CliWrotePage, o.output, quiz.questions, html.size()) << '\n';
}

}  // namespace

void addExportVerb(CLI::App& app) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* e = app.add_subcommand(
      "export", say(MessageId::CliExportDescription));
  e->add_option("QUIZ", options->input, say(MessageId::CliExportInput))->required();
  e->add_option("-o,--output", options->output, say(MessageId::CliExportOutput))->required();
  e->add_option("--ffmpeg", options->ffmpeg, say(MessageId::CliExportFfmpeg));
  e->add_flag("--strict", options->strict, say(MessageId::CliStrict));
  e->add_option_function<std::string>(
       "--format",
       [options](const std::string& f) { options->bank = f == "gift" ? BankFormat::Gift : BankFormat::MoodleXml; },
       say(MessageId::CliExportFormat))
      ->check(oneOf({"gift", "moodle-xml"}));
  CLI::Option* scorm = e->add_option_function<std::string>(
       "--scorm",
       [options](const std::string& v) { options->scorm = v == "1.2" ? ScormVersion::V12 : ScormVersion::V2004; },
       say(MessageId::CliExportScorm))
      ->check(oneOf({"1.2", "2004"}));
  e->add_option_function<int>(
       "--mastery", [options](int p) { options->mastery = p; }, say(MessageId::CliExportMastery))
      ->check(numberBetween(0, 100))
      ->needs(scorm);
  scorm->excludes("--format");
  addKeepPicturesFlag(*e, options->keepPictures);
  e->callback([options] { runExport(*options); });
}

}  // namespace mirvo::cli
