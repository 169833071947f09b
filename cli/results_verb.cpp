// `mirvo results QUIZ FILE... [-o results.csv]`: the files a class handed
// in (results files from the page, answer sheets from the player or the
// page; folders and zips of them), judged again against the quiz, printed as
// a table and written as the CSV the studio exports, byte for byte.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/class_results.h"
#include "authoring/nearest_word.h"
#include "cli/cli_language.h"
#include "cli/file_io.h"
#include "cli/verb_support.h"
#include "cli/verbs.h"

#ifdef MIRVO_HAVE_MINIZIP
#include <minizip/unzip.h>
#endif

namespace mirvo::cli {
namespace {

namespace fs = std::filesystem;
using namespace authoring;

constexpr const char* kResultsVerb = "results";
// A results file of 96 questions with two long answers each stays under
// 200 KB; anything much larger is no pupil's file and is not read whole.
constexpr std::uintmax_t kMaxHandedBytes = 4u << 20;
// What one zip may hold, so a zip bomb ends in a message, not in swap.
constexpr std::size_t kMaxZipEntries = 5000;

// Filled by CLI11 in addResultsVerb; an empty output means no CSV is written.
struct ResultsOptions {
  std::string quiz;
  std::vector<std::string> files;
  std::string output;
};

// The size test comes first so the substr never starts before the name: "Quiz.EXE" against ".exe"
// compares only its last four bytes.
bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && sameIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

// Files a system leaves beside the pupils' ("Thumbs.db", ".DS_Store", a
// Mac's zip folder) are nobody's results.
bool systemLeftover(std::string_view path) {
  // Both separators are sought, since zip entries use '/' and a Windows path may use '\'; the name
  // is what follows the last one.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // An empty name (a path ending in a separator) and any name starting with a dot are leftovers;
  // __MACOSX is matched as a zip entry's first folder or as any inner one.
  return name.empty() || name.front() == '.' || endsWithIgnoringCase(name, "thumbs.db") ||
         endsWithIgnoringCase(name, "desktop.ini") || path.starts_with("__MACOSX/") ||
         path.find("/__MACOSX/") != std::string_view::npos;
}

// identity comes from quizIdentity over the executable's patches or the source's resources; it and
// ownSheetNames go to judgeClass with the gathered files.
struct Quiz {
  QuizContent content;
  std::string identity;
  std::vector<std::string> ownSheetNames;
};

// Chosen by the name alone: a file ending in .exe, in any case, is read whole as a quiz
// executable, anything else is loaded as a source with warnings passing; each failure ends the
// verb.
Quiz loadQuiz(const std::string& file) {
  Quiz quiz;
  if (endsWithIgnoringCase(file, ".exe")) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (readFile(pathFromUtf8(file), bytes, why) != ReadStatus::Ok) {
      failVerb(kResultsVerb, say(MessageId::CliCannotReadFile, file, why));
    }
    ReadQuiz read;
    Message error;
    if (!readQuizExecutable(bytes, read, error)) failVerb(kResultsVerb, say(MessageId::CliAbout, file, error));
    quiz.content = std::move(read.quiz.content);
    quiz.identity = quizIdentity(read.patches);
  } else {
    LoadedSource loaded = loadSourceOrFail(kResultsVerb, file, Strictness::WarningsPass);
    quiz.content = std::move(loaded.source.content);
    quiz.identity = quizIdentity(loaded.resources);
  }
  // The player's sheet takes the executable's name; a source builds the
  // executable of its own name.
  quiz.ownSheetNames.push_back(shown(pathFromUtf8(file).filename().replace_extension(".txt")));
  return quiz;
}

// A file that cannot be read is left out with its reason, as a damaged one is.
struct Gathered {
  std::vector<HandedFile> files;
  std::vector<LeftOutFile> unread;
};

// Never fails the verb: a file over kMaxHandedBytes gets its own reason, any other failed read
// carries the reason readFile gives.
void addFile(const fs::path& path, Gathered& g) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  const ReadStatus status = readFile(path, bytes, why, kMaxHandedBytes);
  if (status == ReadStatus::TooLarge) {
    g.unread.push_back({shown(path), message(MessageId::ResultsTooLarge)});
  } else if (status != ReadStatus::Ok) {
    g.unread.push_back({shown(path), message(MessageId::ResultsCannotRead, why)});
  } else {
    // Shown with its folder; the pupil is named after the file, or after
    // the folder's last part.
    g.files.push_back({shown(path.filename()), shown(path.parent_path()), std::move(bytes), {}});
  }
}

#ifdef MIRVO_HAVE_MINIZIP
// Entries are read under the same cap as loose files; a bad entry is left out alone, and a zip
// that will not open is left out whole.
void addZip(const fs::path& path, Gathered& g) {
  unzFile zip = unzOpen64(path.string().c_str());
  if (zip == nullptr) {
    g.unread.push_back({shown(path), message(MessageId::ResultsNotZip)});
    return;
  }
  std::size_t entries = 0;
  for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
    // Entries are counted before folders and leftovers are skipped, so those count too; the 5001st
    // ends the walk, keeping the files gathered so far.
    if (++entries > kMaxZipEntries) {
      g.unread.push_back({shown(path), message(MessageId::ResultsZipTooMany, kMaxZipEntries)});
      break;
    }
    unz_file_info64 info{};
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string entry(name);
    if (entry.empty() || entry.back() == '/' || systemLeftover(entry)) continue;
    const std::string shownName = shown(path) + "/" + entry;
    // The size is the header's, checked before the buffer is allocated, so no entry takes more
    // than 4 MiB of memory.
    if (info.uncompressed_size > kMaxHandedBytes) {
      g.unread.push_back({shownName, message(MessageId::ResultsTooLarge)});
      continue;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.uncompressed_size));
    // Taken as read only when one call returns the whole declared size; a shorter read leaves the
    // entry out.
    const bool read = unzOpenCurrentFile(zip) == UNZ_OK &&
                      unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                          static_cast<int>(bytes.size()) &&
                      unzCloseCurrentFile(zip) == UNZ_OK;
    if (!read) {
      g.unread.push_back({shownName, message(MessageId::ResultsZipEntryUnreadable)});
      continue;
    }
    // "7b/Ana.txt" in "hand-in.zip" is handed on as "Ana.txt" in folder "hand-in.zip/7b"; an entry
    // at the root gets the zip's path as its folder.
    const std::size_t slash = entry.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : entry.substr(0, slash);
    g.files.push_back({slash == std::string::npos ? entry : entry.substr(slash + 1),
                       shown(path) + (folder.empty() ? "" : "/" + folder), std::move(bytes), {}});
  }
  unzClose(zip);
}
#else
void addZip(const fs::path& path, Gathered& g) {
  g.unread.push_back({shown(path), message(MessageId::ResultsNoZipHere)});
}
#endif

// A folder is walked through all its levels, each regular file taken and zips unpacked; a missing
// path ends the verb, and any other is chosen by its extension.
void gather(const std::string& given, Gathered& g) {
  const fs::path path = pathFromUtf8(given);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && !systemLeftover(shown(it->path()))) found.push_back(it->path());
    }
    // Sorted so files are handed on in path order, not in the order the file system lists them.
    std::sort(found.begin(), found.end());
    for (const fs::path& p : found) {
      if (endsWithIgnoringCase(shown(p), ".zip")) addZip(p, g);
      else addFile(p, g);
    }
  } else if (!fs::exists(path, ec)) {
    failVerb(kResultsVerb, say(MessageId::CliNoSuchFile, given));
  } else if (endsWithIgnoringCase(given, ".zip")) {
    addZip(path, g);
  } else {
    addFile(path, g);
  }
}

// Columns padded by characters, not bytes, so accented names line up.
std::size_t width(std::string_view utf8) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "José" is five bytes and
  // four wide.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Row 0 is the heading, row n the pupil at n - 1; the five fixed columns are padded to their
// widest cell plus two spaces, then each pupil's box verdicts follow, joined by " | ".
void printTable(const ClassResults& r) {
  const std::vector<std::string> heading{say(MessageId::CliColumnPupil), say(MessageId::CliColumnScore),
                                         say(MessageId::CliColumnCode), say(MessageId::CliColumnFirstTry),
                                         say(MessageId::CliColumnTime)};
  std::vector<std::vector<std::string>> rows{heading};
  for (const PupilResult& p : r.pupils) {
    rows.push_back({p.pupil, std::to_string(p.score) + " / " + std::to_string(r.questions), p.rewardCode,
                    p.rightFirstTime ? std::to_string(*p.rightFirstTime) : "", p.seconds ? durationText(*p.seconds) : ""});
  }
  std::vector<std::size_t> widths(heading.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], width(row[i]));
  }
  for (std::size_t n = 0; n < rows.size(); ++n) {
    std::string line;
    // widths[i] is at least this cell's width, so at least two spaces follow: with a widest cell
    // of 7 and this one of 4, five follow.
    for (std::size_t i = 0; i < rows[n].size(); ++i) line += rows[n][i] + std::string(widths[i] - width(rows[n][i]) + 2, ' ');
    if (n > 0) {
      for (const PupilBox& b : r.pupils[n - 1].boxes) line += b.verdict + " | ";
      // Drops the separator after the last verdict; a pupil with no boxes adds nothing.
      if (line.ends_with(" | ")) line.resize(line.size() - 3);
    } else {
      line += say(MessageId::CliColumnVerdicts);
    }
    std::cout << line << '\n';
  }
  std::cout << (r.leftOut.empty() ? say(MessageId::CliPupils, r.pupils.size())
                                 : say(MessageId::CliPupilsLeftOut, r.pupils.size(), r.leftOut.size()))
            << '\n';
  if (r.otherVersions > 0) std::cout << say(message(MessageId::ResultsOtherVersions, r.otherVersions)) << '\n';
}

// The quiz is loaded before any file is read, so a bad quiz fails first; unread files are listed
// before those judgeClass left out, each on stderr, then the table goes to stdout and the CSV is
// written only with -o.
void runResults(const ResultsOptions& o) {
  const Quiz quiz = loadQuiz(o.quiz);
  Gathered g;
  for (const std::string& f : o.files) gather(f, g);
  ClassResults r = judgeClass(quiz.content, quiz.identity, g.files, quiz.ownSheetNames);
  r.leftOut.insert(r.leftOut.begin(), g.unread.begin(), g.unread.end());
  for (const LeftOutFile& l : r.leftOut) std::cerr << "mirvo results: " << say(MessageId::CliLeftOut, l.file, l.reason) << '\n';
  printTable(r);
  if (!o.output.empty()) {
    const std::string csv = classCsv(r);
    std::string why;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size());
    if (!writeFileAtomically(pathFromUtf8(o.output), bytes, {}, why)) failVerb(kResultsVerb, say(MessageId::CliCannotWrite, o.output, why));
  }
}

}  // namespace

// The options live in a shared_ptr the callback holds, so they outlive this function and are
// filled before CLI11 calls runResults.
void addResultsVerb(CLI::App& app) {
  auto options = std::make_shared<ResultsOptions>();
  CLI::App* verb = app.add_subcommand(
      "results", say(MessageId::CliResultsDescription));
  verb->add_option("QUIZ", options->quiz, say(MessageId::CliResultsQuiz))->required();
  verb->add_option("FILE", options->files, say(MessageId::CliResultsFiles))->required();
  verb->add_option("-o,--output", options->output, say(MessageId::CliResultsOutput));
  verb->callback([options] { runResults(*options); });
}

}  // namespace mirvo::cli
