#pragma once
// What the verbs that read a quiz share: their one-line failure and the
// reading of a quiz source with its report.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/pe_image.h"
#include "authoring/quiz_source.h"

namespace mirvo::cli {

// "mirvo VERB: message" on stderr, then exit code 1.
[[noreturn]] void failVerb(const std::string& verb, const std::string& message);

// Warns when -o names a file that what is written will not open as: a quiz
// executable not ending in .exe, a page not ending in .html. `extensions`
// are the fitting ones, the first the one to suggest; `why` says who would
// not open it.
void warnOfOutputExtension(const std::string& verb, const std::string& output,
                           std::initializer_list<std::string_view> extensions, const std::string& why);

// A path as the messages show it: forward slashes, UTF-8.
std::string shown(const std::filesystem::path& p);

using authoring::MediaFile;
using authoring::QuizSource;
using authoring::Resource;

// A quiz source read from a file, its media names resolved against the
// source's folder.
struct LoadedSource {
  QuizSource source;
  std::vector<Resource> resources;  // what a quiz executable carries
  std::filesystem::path folder;
  std::filesystem::path pathOf(const MediaFile& m) const;
};

// A media name of a source (UTF-8, "/" between folders) under `folder`.
std::filesystem::path mediaPath(const std::filesystem::path& folder, std::string_view name);

using NewFile = std::pair<std::filesystem::path, std::span<const std::uint8_t>>;
// Writes every file, making the folders they need (and `alsoFolder` when
// given), or none: a file already there (the user's work) or one that cannot
// be written fails the verb and takes back what was written.
void writeNewFiles(const std::string& verb, std::span<const NewFile> outputs,
                   const std::filesystem::path& alsoFolder = {});

// Media files read from `folder` under the names a source gives them.
authoring::MediaReader folderMediaReader(const std::filesystem::path& folder);

enum class PlayerArch { X86, X64 };
// The player `build` copies when none is named: beside mirvo, or in the
// build tree; empty when there is none.
std::filesystem::path defaultPlayer(PlayerArch arch);

// Reads and checks a quiz source, prints every problem with a count, and
// fails the verb on an error (on a warning too where warnings refuse).
LoadedSource loadSourceOrFail(const std::string& verb, const std::string& file, authoring::Strictness strictness,
                              const authoring::SourceOptions& options = {});

// The --strict flag as the core takes it.
inline authoring::Strictness strictnessOf(bool strictFlag) {
  return strictFlag ? authoring::Strictness::WarningsRefuse : authoring::Strictness::WarningsPass;
}

// The --keep-pictures flag of the verbs that read a source.
void addKeepPicturesFlag(CLI::App& verb, bool& keep);

}  // namespace mirvo::cli
