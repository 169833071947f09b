// `mirvo pack IN OUT` and `mirvo unpack IN OUT`: the quiz codec on files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/file_io.h"
#include "cli/verbs.h"
#include "quiz/lzw_codec.h"

namespace mirvo::cli {
namespace {

struct CodecOptions {
  std::string input;
  std::string output;
};

using Codec = std::int32_t (*)(std::span<const std::uint8_t>, std::vector<std::uint8_t>&);

[[noreturn]] void fail(const char* verb, const std::string& message) {
  std::cerr << "mirvo " << verb << ": " << message << '\n';
  throw CLI::RuntimeError(1);
}

void runCodec(const char* verb, Codec codec, const CodecOptions& options) {
  const std::filesystem::path in = pathFromUtf8(options.input), out = pathFromUtf8(options.output);
  std::vector<std::uint8_t> input;
  // Neither codec takes more; reading on would only fill the memory with
  // /dev/zero or a disk image given by mistake.
  constexpr std::uintmax_t kReadLimit = std::max(lzw::kMaxInputSize, lzw::kMaxPackedSize);
  std::string why;
  if (const ReadStatus read = readFile(in, input, why, kReadLimit); read == ReadStatus::TooLarge) {
    fail(verb, std::string(lzw::resultMessage(lzw::kInputTooLarge)) + " for " + options.input);
  } else if (read != ReadStatus::Ok) {
    fail(verb, "cannot open " + options.input + ": " + why);
  }

  // The input would be gone, and packing is not always what was meant.
  if (sameFile(in, out)) fail(verb, options.output + " is the input itself; write to another file");

  std::vector<std::uint8_t> output;
  const std::int32_t result = codec(input, output);
  // Nothing is written on failure: a half-unpacked file is of no use.
  if (result != lzw::kOk) fail(verb, std::string(lzw::resultMessage(result)) + " for " + options.input);

  if (!writeFileAtomically(out, output, WriteOptions{}, why)) {
    fail(verb, "cannot write " + options.output + ": " + why);
  }
}

void addCodecVerb(CLI::App& app, const char* verb, const char* description, Codec codec) {
  auto options = std::make_shared<CodecOptions>();
  CLI::App* sub = app.add_subcommand(verb, description);
  sub->add_option("IN", options->input, "file to read")->required();
  sub->add_option("OUT", options->output, "file to write (replaced)")->required();
  sub->callback([verb, codec, options] { runCodec(verb, codec, *options); });
}

}  // namespace

void addCodecVerbs(CLI::App& app) {
  addCodecVerb(app, "pack", "Pack IN (at most 65535 bytes) into the quiz resource format, written to OUT",
               [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) { return lzw::pack(in, out); });
  addCodecVerb(app, "unpack", "Unpack IN, a stream in the quiz resource format, into OUT",
               [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) { return lzw::unpack(in, out); });
}

}  // namespace mirvo::cli
