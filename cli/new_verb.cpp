// `mirvo new QUIZ.toml [--layout text|picture|audio|video]`: a commented
// starter source that checks and builds as it stands, in mirvo's language.
#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "authoring/starter_source.h"
#include "cli/cli_language.h"
#include "cli/file_io.h"
#include "cli/usage.h"
#include "cli/verbs.h"

namespace mirvo::cli {
namespace {

// Filled in by CLI11 while it parses, then read by the verb's callback. `layout` stays "text" when
// --layout is not given.
struct NewOptions {
  std::string file;
  std::string layout = "text";
};

// One table serves both the words --layout accepts and the lookup in layoutNamed, so an entry
// added here is offered and understood at once.
constexpr std::array<std::pair<const char*, QuizType>, 4> kLayouts = {{
    {"text", QuizType::Text}, {"picture", QuizType::Picture}, {"audio", QuizType::Audio}, {"video", QuizType::Video}}};

QuizType layoutNamed(const std::string& layout) {
  for (const auto& [name, type] : kLayouts) {
    if (layout == name) return type;
  }
  return QuizType::Text;  // the option's check lets no other word through
}

// Existing::Refuse makes the write fail rather than replace a file already there. That case is
// told apart only by comparing `why` with the localised reason text. The RuntimeError carries just
// the exit code, because the message has already been printed.
void runNew(const NewOptions& options) {
  const std::string source = authoring::starterSource(layoutNamed(options.layout), cliLanguage());
  std::string why;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
  if (writeFileAtomically(pathFromUtf8(options.file), bytes, WriteOptions{.existing = Existing::Refuse}, why)) {
    std::cout << say(MessageId::CliWroteStarter, options.file, options.layout) << '\n';
    return;
  }
  if (why == say(MessageId::CliReasonExists)) {
    std::cerr << "mirvo new: " << say(MessageId::CliNewExists, options.file) << '\n';
  } else {
    std::cerr << "mirvo new: " << say(MessageId::CliCannotWrite, options.file, why) << '\n';
  }
  throw CLI::RuntimeError(kExitWrongInput);
}

}  // namespace

void addNewVerb(CLI::App& app) {
  // Held by shared_ptr so the option bindings and the callback's copy outlive this function.
  auto options = std::make_shared<NewOptions>();
  CLI::App* n = app.add_subcommand("new", say(MessageId::CliNewDescription));
  n->add_option("QUIZ.toml", options->file, say(MessageId::CliNewFile))->required();
  std::vector<std::string> layouts;
  for (const auto& [name, type] : kLayouts) layouts.emplace_back(name);
  n->add_option("--layout", options->layout, say(MessageId::CliNewLayout))
      ->check(oneOf(layouts));
  n->callback([options] { runNew(*options); });
}

}  // namespace mirvo::cli
