// `mirvo build`, `mirvo inspect` and `mirvo check`: quiz sources to quiz
// executables and back.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/nearest_word.h"
#include "authoring/pictures.h"
#include "cli/cli_language.h"
#include "cli/file_io.h"
#include "cli/usage.h"
#include "cli/verb_support.h"
#include "cli/verbs.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mirvo::cli {

namespace fs = std::filesystem;
using namespace authoring;

// Prints the verb's message on stderr and leaves through CLI11's RuntimeError with exit code 1, so
// a caller needs no return path after it.
[[noreturn]] void failVerb(const std::string& verb, const std::string& message) {
  std::cerr << "mirvo " << verb << ": " << message << '\n';
  throw CLI::RuntimeError(1);
}

// Paths are shown with forward slashes and their UTF-8 bytes as they are, the same on Windows as
// elsewhere.
std::string shown(const fs::path& p) {
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

// Only warns: when the output's extension matches none of `extensions`, ignoring case, the message
// offers the file name with the first one instead, so quiz.EXE passes and quiz.bin suggests
// quiz.exe. The list must not be empty, since its first item is read unconditionally.
void warnOfOutputExtension(const std::string& verb, const std::string& output,
                           std::initializer_list<std::string_view> extensions, const std::string& why) {
  const fs::path path = pathFromUtf8(output);
  const std::u8string ext8 = path.extension().u8string();
  const std::string ext(ext8.begin(), ext8.end());
  for (const std::string_view fits : extensions) {
    if (sameIgnoringCase(ext, fits)) return;
  }
  fs::path named = path.filename();
  named.replace_extension(fs::path(std::u8string(extensions.begin()->begin(), extensions.begin()->end())));
  const Message warning = authoring::message(MessageId::CliOutputExtension, output, *extensions.begin(), why, shown(named));
  std::cerr << "mirvo " << verb << ": " << say(MessageId::ProblemWarning, warning) << '\n';
}

// Only files that were not there are written: a quiz source or picture kept
// in that folder is the user's work. Any one already there stops the verb
// before it writes a thing, and a failure part way takes back what it wrote
// and the folders it made.
void writeNewFiles(const std::string& verb, std::span<const NewFile> outputs, const fs::path& alsoFolder) {
  // This first pass only checks, so one existing output stops the verb before any folder or file
  // is made; symlink_status counts a dangling link as existing.
  for (const auto& [path, bytes] : outputs) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
      failVerb(verb, say(MessageId::CliAlreadyExistsWroteNone, shown(path), verb));
    }
  }
  std::vector<fs::path> made;  // folders, parents first
  std::vector<fs::path> written;
  // Files first, then folders newest first, so each folder is already empty when its removal is
  // tried; errors are ignored because the verb fails anyway.
  const auto takeBack = [&] {
    std::error_code ec;
    for (const fs::path& p : written) fs::remove(p, ec);
    for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
  };
  // Walks up from `folder` to the first ancestor that exists, collecting the missing ones
  // outermost first, then creates each and records it in made: for a/b/c with only a present, it
  // creates a/b, then a/b/c.
  const auto makeFolder = [&](const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
      missing.insert(missing.begin(), p);
      // A root is its own parent: the walk stops there rather than looping.
      if (p == p.parent_path()) break;
    }
    for (const fs::path& p : missing) {
      if (!fs::create_directory(p, ec) || ec) {
        takeBack();
        failVerb(verb, say(MessageId::CliCannotCreateFolder, shown(p), systemReason(ec)));
      }
      made.push_back(p);
    }
  };
  // alsoFolder is made first even when no output lies in it, and is taken back with the rest on a
  // failure.
  if (!alsoFolder.empty()) makeFolder(alsoFolder);
  for (const auto& [path, bytes] : outputs) {
    makeFolder(path.parent_path());
    std::string why;
    if (!writeFileAtomically(path, bytes, WriteOptions{.existing = Existing::Refuse}, why)) {
      takeBack();
      failVerb(verb, say(MessageId::CliCannotWrite, shown(path), why));
    }
    // Recorded only after a successful write, so takeBack never removes a file this call did not
    // write.
    written.push_back(path);
  }
}

// Building the path from a u8string reads the name as UTF-8, so non-ASCII media names keep their
// characters on Windows too.
fs::path mediaPath(const fs::path& folder, std::string_view name) {
  return folder / fs::path(std::u8string(name.begin(), name.end()));
}


fs::path LoadedSource::pathOf(const MediaFile& m) const { return mediaPath(folder, m.name); }

namespace {

// The file `name` (folders separated by /) would be on a system that ignores
// letter case, spelt as it is on disk; "" when there is none.
std::string sameNameButCase(const fs::path& folder, std::string_view name) {
  fs::path at = folder.empty() ? fs::path(".") : folder;
  std::string spelt;
  std::error_code ec;
  // Each part between slashes is looked up in the folder reached so far; `<=` lets the part after
  // the last slash be read, and start moving past the end stops the loop. For Media/Cat.PNG with
  // media/cat.png on disk the result is media/cat.png.
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    start = slash + 1;
    std::string found;
    // A part that exists under the spelling asked for is taken without listing the folder;
    // otherwise the first entry equal to it ignoring case is taken.
    if (fs::exists(at / fs::path(std::u8string(part.begin(), part.end())), ec)) found = part;
    for (fs::directory_iterator it(at, ec), end; found.empty() && !ec && it != end; it.increment(ec)) {
      const std::u8string entry = it->path().filename().u8string();
      const std::string entryName(entry.begin(), entry.end());
      if (sameIgnoringCase(entryName, part)) {
        found = entryName;
        break;
      }
    }
    if (found.empty()) return {};
    at /= fs::path(std::u8string(found.begin(), found.end()));
    spelt += (spelt.empty() ? "" : "/") + found;
  }
  // Nothing is returned when the spelling found is the one asked for, or when the path found is
  // not a regular file, such as a folder.
  return spelt != name && fs::is_regular_file(at, ec) ? spelt : std::string();
}

}  // namespace

// The reader captures `folder` by value, so it outlives the caller's path; a name that cannot be
// read gives its reason and, only then, a spelling that differs in case alone.
MediaReader folderMediaReader(const fs::path& folder) {
  return [folder](std::string_view name) {
    MediaBytes found;
    std::vector<std::uint8_t> media;
    std::string why;
    if (readFile(mediaPath(folder, name), media, why) == ReadStatus::Ok) {
      found.bytes = std::move(media);
    } else {
      found.why = message(MessageId::AsWritten, why);
      found.sameButCase = sameNameButCase(folder, name);
    }
    return found;
  };
}

// Every problem of the source in one run, in line order, then how many: an
// author fixes them all before trying again. Warnings refuse only with
// --strict.
void addKeepPicturesFlag(CLI::App& verb, bool& keep) {
  verb.add_flag("--keep-pictures", keep, say(MessageId::CliKeepPictures, kLargestStoredSide));
}

// Every problem is printed before any refusal, followed by the count; a source that did not parse,
// or one with warnings under --strict, exits with code 1 without a further message, while a
// resource error after a good parse is reported on its own.
LoadedSource loadSourceOrFail(const std::string& verb, const std::string& file, Strictness strictness,
                              const SourceOptions& options) {
  const fs::path path = pathFromUtf8(file);
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (readFile(path, bytes, error) != ReadStatus::Ok) failVerb(verb, say(MessageId::CliCannotReadSource, file, error));
  LoadedSource loaded;
  // Media names are read relative to the source file's own folder, not the working directory.
  loaded.folder = path.parent_path();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  CheckedSource checked = checkSource(text, folderMediaReader(loaded.folder), options);
  const SourceReport& report = checked.report;
  for (const SourceProblem& p : report.problems) std::cerr << describeProblem(file, p, cliLanguage()) << '\n';
  const bool refused = !checked.parsed || (strictness == Strictness::WarningsRefuse && report.warnings() > 0);
  if (const std::optional<Message> count = problemCount(report, strictness)) {
    std::cerr << "mirvo " << verb << ": " << say(*count) << '\n';
  }
  if (refused) throw CLI::RuntimeError(1);
  if (checked.resourceError) failVerb(verb, say(MessageId::CliAbout, file, *checked.resourceError));
  loaded.source = std::move(checked.source);
  loaded.resources = std::move(checked.resources);
  return loaded;
}

namespace {


struct BuildOptions {
  std::string source;
  std::string output;
  std::string player;
  PlayerArch arch = PlayerArch::X86;
  bool strict = false;
  SourceOptions source_options;
};

struct InspectOptions {
  std::string executable;
  std::string outputDir;
};

fs::path pathOf(const std::string& utf8) { return pathFromUtf8(utf8); }

// The running program's path, or an empty path when the system does not give it; outside Windows
// it is read from the /proc/self/exe link.
fs::path ownExecutable() {
#ifdef _WIN32
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  return n > 0 ? fs::path(std::wstring(buf, n)) : fs::path();
#else
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
#endif
}

// Where the player of each architecture is looked for: installed beside
// mirvo under its own name, or in the build tree's folder for that
// architecture, where the player keeps the one name.
struct PlayerPlace {
  const char* besideMirvo;
  const char* buildFolder;
};
constexpr const char* kBuiltPlayerName = "mirvo-player.exe";

// Any architecture other than X64 gets the x86 place.
PlayerPlace playerPlace(PlayerArch arch) {
  return arch == PlayerArch::X64 ? PlayerPlace{"mirvo-player64.exe", "win64"}
                                 : PlayerPlace{"mirvo-player.exe", "win32"};
}

}  // namespace

// Next to mirvo, or where the build puts the cross-built player when mirvo
// is build/host/mirvo.
fs::path defaultPlayer(PlayerArch arch) {
  const fs::path self = ownExecutable();
  if (self.empty()) return {};
  const fs::path dir = self.parent_path();
  const PlayerPlace place = playerPlace(arch);
  // The installed layout is tried first; for mirvo at build/host/mirvo the second path leads to
  // build/win64/mirvo-player.exe for x64, and lexically_normal drops the host/.. step from the
  // path returned.
  for (const fs::path& p : {dir / place.besideMirvo, dir / ".." / place.buildFolder / kBuiltPlayerName}) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.lexically_normal();
  }
  return {};
}

namespace {

// Writing over the source, the player or a picture would lose it for good,
// however the output is spelled: the files themselves are compared.
void refuseInputAsOutput(const fs::path& output, const BuildOptions& o, const fs::path& player,
                         const LoadedSource& loaded) {
  if (sameFile(output, pathOf(o.source))) failVerb("build", say(MessageId::CliOutputIsSource, o.output, o.source));
  if (sameFile(output, player)) failVerb("build", say(MessageId::CliOutputIsPlayer, o.output, shown(player)));
  // Each media file of the source is compared, and the message names the question that uses it.
  for (const MediaFile& m : loaded.source.media) {
    if (sameFile(output, loaded.pathOf(m))) {
      failVerb("build", say(MessageId::CliOutputIsQuestionMedia, o.output, shown(loaded.pathOf(m)), m.question));
    }
  }
}

struct CheckOptions {
  std::string source;
  bool strict = false;
  SourceOptions source_options;
};

void runCheck(const CheckOptions& o) {
  const QuizSource source = loadSourceOrFail("check", o.source, strictnessOf(o.strict), o.source_options).source;
  // Picture notes go to stdout as file:line lines, after loading has printed its problems on
  // stderr; check itself writes nothing.
  for (const SourceProblem& note : source.pictureNotes) {
    std::cout << o.source << ":" << note.line << ": " << say(MessageId::CliNote, note.message) << "\n";
  }
  std::cout << say(MessageId::CliCheckOk, o.source, source.content.questions.size(), source.media.size()) << "\n";
}

void runBuild(const BuildOptions& o) {
  LoadedSource loaded = loadSourceOrFail("build", o.source, strictnessOf(o.strict), o.source_options);
  const QuizSource& source = loaded.source;
  // An explicit player wins over --arch: the file says what it is.
  fs::path player = o.player.empty() ? defaultPlayer(o.arch) : pathOf(o.player);
  if (player.empty()) {
    const PlayerPlace place = playerPlace(o.arch);
    failVerb("build", say(MessageId::CliNoPlayer, place.besideMirvo, place.buildFolder, kBuiltPlayerName));
  }
  std::vector<std::uint8_t> playerBytes, built;
  std::string why;
  if (readFile(player, playerBytes, why) != ReadStatus::Ok) {
    failVerb("build", say(MessageId::CliCannotReadPlayer, shown(player), why));
  }
  const fs::path output = pathOf(o.output);
  // Done after the player path is known and before building, so a refused output leaves every file
  // as it was.
  refuseInputAsOutput(output, o, player, loaded);
  // The resources are moved into the build; loaded is used afterwards only for its source.
  if (PeEditResult r = buildQuizExecutable(playerBytes, std::move(loaded.resources), built); !r.ok()) {
    failVerb("build", say(MessageId::CliAbout, shown(player), describe(r)));
  }
  if (!writeFileAtomically(output, built, WriteOptions{.executable = true}, why)) {
    failVerb("build", say(MessageId::CliCannotWriteExecutable, o.output, why));
  }
  // The extension warning comes only after a successful write, so the file is there under the name
  // the warning speaks of.
  warnOfOutputExtension("build", o.output, {".exe"}, say(MessageId::CliWhyExe));
  std::cout << say(MessageId::CliWroteExecutable, o.output, source.content.questions.size(), source.media.size(),
                   shown(player))
            << "\n";
}

// Without -o the rebuilt source goes to stdout and no media are written; with it, a .toml named
// after the executable's stem and each media file go under the folder through writeNewFiles, which
// refuses if any of them exists.
void runInspect(const InspectOptions& o) {
  std::vector<std::uint8_t> file;
  const fs::path exe = pathOf(o.executable);
  std::string why;
  if (readFile(exe, file, why) != ReadStatus::Ok) failVerb("inspect", say(MessageId::CliCannotReadFile, o.executable, why));
  ReadQuiz read;
  Message error;
  if (!readQuizExecutable(file, read, error)) failVerb("inspect", say(MessageId::CliAbout, o.executable, error));
  const InspectedQuiz& found = read.quiz;
  // Notes go to stderr, so stdout holds nothing but the source when it is printed there.
  if (found.demonstration) {
    std::cerr << "mirvo inspect: "
              << say(MessageId::CliNote, authoring::message(MessageId::CliDemonstrationQuiz, o.executable)) << '\n';
  }
  for (const Message& n : found.notes) {
    std::cerr << "mirvo inspect: " << say(MessageId::CliNote, authoring::message(MessageId::CliAbout, o.executable, n))
              << '\n';
  }
  const std::vector<MediaFile>& media = found.media;
  const std::string source = inspectedSource(found);
  if (o.outputDir.empty()) {
    std::cout << source;
    return;
  }
  const fs::path dir = pathOf(o.outputDir);
  // quiz.exe with -o out gives out/quiz.toml.
  fs::path toml = dir / exe.stem();
  toml += ".toml";
  std::vector<NewFile> outputs{
      {toml, std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())}};
  for (const MediaFile& m : media) outputs.emplace_back(mediaPath(dir, m.name), m.bytes);
  // The media folder comes even for a quiz without media: where to put them.
  writeNewFiles("inspect", outputs, dir / "media");
  std::cout << say(MessageId::CliWroteSourceAndMedia, shown(toml), media.size()) << "\n";
}

}  // namespace

// Each verb's options live in a shared_ptr captured by its callback: CLI11 writes into them while
// parsing and runs the callback afterwards, after this function has returned.
void addAuthoringVerbs(CLI::App& app) {
  auto build = std::make_shared<BuildOptions>();
  CLI::App* b = app.add_subcommand("build", say(MessageId::CliBuildDescription));
  b->add_option("QUIZ.toml", build->source, say(MessageId::CliTheQuizSource))->required();
  b->add_option("-o,--output", build->output, say(MessageId::CliBuildOutput))->required();
  b->add_option("--player", build->player, say(MessageId::CliBuildPlayer));
  // oneOf limits --arch to x86 or x64, so any value other than x64 here selects x86.
  b->add_option_function<std::string>(
       "--arch", [build](const std::string& arch) { build->arch = arch == "x64" ? PlayerArch::X64 : PlayerArch::X86; },
       say(MessageId::CliBuildArch))
      ->check(oneOf({"x86", "x64"}));
  // Through strictnessOf, --strict makes any warning refuse the source.
  b->add_flag("--strict", build->strict, say(MessageId::CliStrict));
  addKeepPicturesFlag(*b, build->source_options.keepPictures);
  b->callback([build] { runBuild(*build); });

  auto inspect = std::make_shared<InspectOptions>();
  CLI::App* i = app.add_subcommand("inspect", say(MessageId::CliInspectDescription));
  i->add_option("QUIZ.exe", inspect->executable, say(MessageId::CliTheQuizExecutable))->required();
  i->add_option("-o,--output", inspect->outputDir, say(MessageId::CliInspectOutput));
  i->callback([inspect] { runInspect(*inspect); });

  auto check = std::make_shared<CheckOptions>();
  CLI::App* c = app.add_subcommand("check", say(MessageId::CliCheckDescription));
  c->add_option("QUIZ.toml", check->source, say(MessageId::CliTheQuizSource))->required();
  c->add_flag("--strict", check->strict, say(MessageId::CliStrict));
  addKeepPicturesFlag(*c, check->source_options.keepPictures);
  c->callback([check] { runCheck(*check); });
}

}  // namespace mirvo::cli
