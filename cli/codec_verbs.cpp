// `mirvo pack IN OUT` and `mirvo unpack IN OUT`: the quiz codec on files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "authoring/status_messages.h"
#include "cli/cli_language.h"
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

// The codec's result in mirvo's language.
std::string resultText(std::int32_t result) { return say(authoring::lzwResultMessage(result)); }

void runCodec(const char* verb, Codec codec, const CodecOptions& options) {
  const std::filesystem::path in = pathFromUtf8(options.input), out = pathFromUtf8(options.output);
  std::vector<std::uint8_t> input;
  // Neither codec takes more; reading on would only fill the memory with
  // /dev/zero or a disk image given by mistake.
  constexpr std::uintmax_t kReadLimit = std::max(lzw::kMaxInputSize, lzw::kMaxPackedSize);
  std::string why;
  if (const ReadStatus read = readFile(in, input, why, kReadLimit); read == ReadStatus::TooLarge) {
    fail(verb, say(MessageId::CliCodecFailed, resultText(lzw::kInputTooLarge), options.input));
  } else if (read != ReadStatus::Ok) {
    fail(verb, say(MessageId::CliCannotOpen, options.input, why));
  }

  // The input would be gone, and packing is not always what was meant.
  if (sameFile(in, out)) fail(verb, say(MessageId::CliOutputIsInput, options.output));

  std::vector<std::uint8_t> output;
  const std::int32_t result = codec(input, output);
  // Nothing is written on failure: a half-unpacked file is of no use.
  if (result != lzw::kOk) fail(verb, say(MessageId::CliCodecFailed, resultText(result), options.input));

  if (!writeFileAtomically(out, output, WriteOptions{}, why)) {
    fail(verb, say(MessageId::CliCannotWriteNamed, options.output, why));
  }
}

void addCodecVerb(CLI::App& app, const char* verb, MessageId description, Codec codec) {
  auto options = std::make_shared<CodecOptions>();
  CLI::App* sub = app.add_subcommand(verb, say(description));
  sub->add_option("IN", options->input, say(MessageId::CliFileToRead))->required();
  sub->add_option("OUT", options->output, say(MessageId::CliFileToWrite))->required();
  sub->callback([verb, codec, options] { runCodec(verb, codec, *options); });
}

}  // namespace

void addCodecVerbs(CLI::App& app) {
  addCodecVerb(app, "pack", MessageId::CliPackDescription,
               [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) { return lzw::pack(in, out); });
  addCodecVerb(app, "unpack", MessageId::CliUnpackDescription,
               [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) { return lzw::unpack(in, out); });
}

}  // namespace mirvo::cli
