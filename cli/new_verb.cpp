// `mirvo new QUIZ.toml [--layout text|picture|audio|video]`: a commented
// starter source that checks and builds as it stands.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <span>
#include <string>

#include "cli/file_io.h"
#include "cli/usage.h"
#include "cli/verbs.h"

namespace mirvo::cli {
namespace {

struct NewOptions {
  std::string file;
  std::string layout = "text";
};

// What each layout's questions show, as the quiz maker will fill it in. The
// media lines stay comments: a question without its picture or clip still
// builds, so the starter needs no file that is not there yet.
struct LayoutStarter {
  const char* layout;
  const char* mediaNote;     // how the media key is spelt for this layout
  const char* exampleMedia;  // "" for the text layout, which has none
};

constexpr LayoutStarter kStarters[] = {
    {"text", "", ""},
    {"picture", "a JPEG or GIF picture shown in the grid", "pictures/q%d.jpg"},
    {"audio", "an .mp3 clip played for the question", "clips/q%d.mp3"},
    {"video", "an .avi clip played for the question", "clips/q%d.avi"},
};

constexpr int kStarterQuestions = 2;
constexpr std::size_t kCommentColumn = 39;  // where the explaining comments line up
constexpr const char* kStarterAnswers[kStarterQuestions] = {"Paris", "Rome"};
constexpr const char* kStarterTexts[kStarterQuestions] = {"France", "Italie"};

const LayoutStarter& starterFor(const std::string& layout) {
  for (const LayoutStarter& s : kStarters) {
    if (layout == s.layout) return s;
  }
  return kStarters[0];  // the option's check lets no other word through
}

std::string mediaPath(const LayoutStarter& s, int question) {
  std::string path = s.exampleMedia;
  const std::size_t at = path.find("%d");
  if (at != std::string::npos) path.replace(at, 2, std::to_string(question));
  return path;
}

// `line` with `comment` after it, lined up with the others.
std::string commented(std::string line, const std::string& comment) {
  line.resize(std::max(line.size() + 1, kCommentColumn), ' ');
  return line + "# " + comment + "\n";
}

std::string starterSource(const LayoutStarter& s) {
  const bool text = s.exampleMedia[0] == '\0';
  std::string out =
      "# A quiz source for `mirvo build` (UTF-8 TOML; paths are relative to this file).\n"
      "# `mirvo check` on it says what is wrong, if anything, before you build.\n"
      "\n"
      "title = \"New quiz\"                     # required; the window title\n"
      "# creator = \"Your name\"\n"
      "explanation = \"Give the capital of each country.\"\n"
      + commented("layout = \"" + std::string(s.layout) + "\"", "text | picture | audio | video") +
      "answers = 1                            # expected answers per question: 1 or 2\n"
      "reveal = \"none\"                        # none | picture | explanation | both\n"
      "window = \"fit\"                         # fit: opens as large as the questions; fixed: 544 x 375\n"
      "# background = \"#5A5F96\"               # colour of the question panel\n"
      "# codes = [\"CODE-1\", \"CODE-2\"]         # reward code for a score of 1, 2, ...\n";
  for (int i = 0; i < kStarterQuestions; ++i) {
    out += i == 0 ? "\n" + commented("[[question]]", "1 to 96 of them, in order") : "\n[[question]]\n";
    if (text) {
      out += "text = \"" + std::string(kStarterTexts[i]) + "\"\n";
    } else {
      const std::string line = "# media = \"" + mediaPath(s, i + 1) + "\"";
      out += i == 0 ? commented(line, s.mediaNote) : line + "\n";
      // A picture question with a text and no picture shows the text instead.
      if (i == 1 && std::string(s.layout) == "picture") {
        out += commented("text = \"" + std::string(kStarterTexts[i]) + "\"", "shown in the picture's place until there is one");
      }
    }
    out += "answer = \"" + std::string(kStarterAnswers[i]) + "\"\n";
  }
  return out;
}

void runNew(const NewOptions& options) {
  const std::string source = starterSource(starterFor(options.layout));
  std::string why;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
  if (writeFileAtomically(pathFromUtf8(options.file), bytes, WriteOptions{.existing = Existing::Refuse}, why)) {
    std::cout << "wrote " << options.file << " (layout " << options.layout << "); build it with mirvo build "
              << options.file << " -o QUIZ.exe\n";
    return;
  }
  if (why == "it already exists") {
    std::cerr << "mirvo new: " << options.file << " already exists; new never writes over a file\n";
  } else {
    std::cerr << "mirvo new: " << options.file << ": cannot write: " << why << '\n';
  }
  throw CLI::RuntimeError(kExitWrongInput);
}

}  // namespace

void addNewVerb(CLI::App& app) {
  auto options = std::make_shared<NewOptions>();
  CLI::App* n = app.add_subcommand("new", "Write a commented starter quiz source that builds as it stands");
  n->add_option("QUIZ.toml", options->file, "the quiz source to write (never replaced)")->required();
  std::vector<std::string> layouts;
  for (const LayoutStarter& s : kStarters) layouts.emplace_back(s.layout);
  n->add_option("--layout", options->layout, "the quiz's layout: text (the default), picture, audio or video")
      ->check(oneOf(layouts));
  n->callback([options] { runNew(*options); });
}

}  // namespace mirvo::cli
