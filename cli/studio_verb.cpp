// `mirvo studio -o studio.html`: the studio, one HTML file that makes quizzes
// in a browser with nothing installed. It carries the authoring core and the
// page as WebAssembly, and both players, so that it writes quiz executables
// and pages itself, byte for byte what `build` and `export` write. The
// players and the page go in compressed: the file stays small enough for a
// USB stick and an e-mail.
#include <CLI/CLI.hpp>
#include <zlib.h>

#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/base64.h"
#include "cli/cli_language.h"
#include "cli/file_io.h"
#include "cli/verb_support.h"
#include "cli/verbs.h"
#include "web/page_template.h"

namespace mirvo::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStudioVerb = "studio";
constexpr std::string_view kPageMarker = "@MIRVO_STUDIO_PAGE@";
constexpr std::string_view kPlayer32Marker = "@MIRVO_STUDIO_PLAYER32@";
constexpr std::string_view kPlayer64Marker = "@MIRVO_STUDIO_PLAYER64@";

// 32 or 64, as the messages name a player.
int bitsOf(PlayerArch arch) {
  constexpr int kBits32 = 32;
  constexpr int kBits64 = 64;
  return arch == PlayerArch::X64 ? kBits64 : kBits32;
}

struct StudioOptions {
  std::string output;
  std::string player32;
  std::string player64;
};

// zlib's format, which the studio's fflate unpacks, as base64.
std::string packed(std::span<const std::uint8_t> bytes, const Message& what) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    failVerb(kStudioVerb, say(MessageId::CliCannotCompress, what));
  }
  out.resize(size);
  return authoring::base64Encode(out);
}

std::vector<std::uint8_t> playerBytes(const std::string& named, PlayerArch arch, const char* option) {
  const fs::path player = named.empty() ? defaultPlayer(arch) : pathFromUtf8(named);
  if (player.empty()) {
    failVerb(kStudioVerb, say(MessageId::CliCannotFindPlayer, bitsOf(arch), option));
  }
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (readFile(player, bytes, why) != ReadStatus::Ok) failVerb(kStudioVerb, say(MessageId::CliCannotReadPlayer, shown(player), why));
  return bytes;
}

void putAt(std::string& html, std::string_view marker, const std::string& value) {
  const std::size_t at = html.find(marker);
  if (at == std::string::npos) failVerb(kStudioVerb, say(MessageId::CliStudioLacksMarker, marker));
  html.replace(at, marker.size(), value);
}

void runStudio(const StudioOptions& o) {
  const std::string_view studio = web::studioTemplate();
  if (studio.empty()) failVerb(kStudioVerb, say(MessageId::CliNoStudioTemplate));
  const std::vector<std::uint8_t> player32 = playerBytes(o.player32, PlayerArch::X86, "--player32");
  const std::vector<std::uint8_t> player64 = playerBytes(o.player64, PlayerArch::X64, "--player64");
  const std::string_view page = web::pageTemplate();
  std::string html(studio);
  putAt(html, kPageMarker,
        packed(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()),
               authoring::message(MessageId::CliThePage)));
  putAt(html, kPlayer32Marker, packed(player32, authoring::message(MessageId::CliThePlayerOfBits, bitsOf(PlayerArch::X86))));
  putAt(html, kPlayer64Marker, packed(player64, authoring::message(MessageId::CliThePlayerOfBits, bitsOf(PlayerArch::X64))));
  std::string why;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(html.data());
  if (!writeFileAtomically(pathFromUtf8(o.output), std::span(bytes, html.size()), WriteOptions{}, why)) {
    failVerb(kStudioVerb, say(MessageId::CliCannotWriteStudio, o.output, why));
  }
  std::cout << say(MessageId::CliWroteBytes, o.output, html.size()) << '\n';
}

}  // namespace

void addStudioVerb(CLI::App& app) {
  auto options = std::make_shared<StudioOptions>();
  CLI::App* s = app.add_subcommand("studio", say(MessageId::CliStudioDescription));
  s->add_option("-o,--output", options->output, say(MessageId::CliStudioOutput))->required();
  s->add_option("--player32", options->player32, say(MessageId::CliStudioPlayer32));
  s->add_option("--player64", options->player64, say(MessageId::CliStudioPlayer64));
  s->callback([options] { runStudio(*options); });
}

}  // namespace mirvo::cli
