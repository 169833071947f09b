/*
 * Builds a new quiz source line by line from a table of fixed texts in English or French, with
 * answers shared by both. starterSource picks the table by language and writes the quiz keys with
 * their notes lined up by `commented`. It then writes two [[question]] tables whose media lines,
 * named by mediaPath, stay as comments. Creator, background and codes are written commented out,
 * so they show as examples without taking effect.
 */
#include "authoring/starter_source.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace mirvo::authoring {
namespace {

// Sets the length of each table's texts array and of kAnswers, and how many times the question
// loop runs.
constexpr int kStarterQuestions = 2;
// Zero-based character position where a note's "#" starts when the line before it is shorter.
constexpr std::size_t kCommentColumn = 39;  // where the explaining comments line up

// What the starter says, in one language. Its questions ask for capitals,
// whose answers are the same in both.
struct StarterTexts {
  std::string_view heading;  // the comment lines atop the file
  std::string_view title;
  std::string_view titleNote;
  std::string_view creator;
  std::string_view explanation;
  std::string_view layoutNote;
  std::string_view answersNote;
  std::string_view revealNote;
  std::string_view windowNote;
  std::string_view backgroundNote;
  std::string_view codesNote;
  std::string_view questionsNote;
  std::string_view pictureNote;  // the first picture question's media line
  std::string_view audioNote;
  std::string_view videoNote;
  std::string_view cardNote;       // a picture question's text without a picture
  std::string_view pictureFolder;  // where the media line looks for pictures
  std::array<std::string_view, kStarterQuestions> texts;
};

constexpr StarterTexts kEnglish = {
    "# A quiz source for `mirvo build` (UTF-8 TOML; paths are relative to this file).\n"
    "# `mirvo check` on it says what is wrong, if anything, before you build.\n",
    "New quiz",
    "required; the window title",
    "Your name",
    "Give the capital of each country.",
    "text | picture | audio | video",
    "expected answers per question: 1 or 2",
    "none | picture | explanation | both",
    "fit: opens as large as the questions; fixed: 544 x 375",
    "colour of the question panel",
    "reward code for a score of 1, 2, ...",
    "1 to 96 of them, in order",
    "a JPEG or GIF picture shown in the grid",
    "an .mp3 clip played for the question",
    "an .avi clip played for the question",
    "shown in the picture's place until there is one",
    "pictures",
    {"France", "Italie"},
};

constexpr StarterTexts kFrench = {
    "# Une source de quiz pour `mirvo build` (TOML en UTF-8 ; les chemins partent de ce fichier).\n"
    "# `mirvo check` dit ce qui ne va pas, s'il y a lieu, avant que vous construisiez le quiz.\n",
    "Nouveau quiz",
    "obligatoire ; le titre de la fenêtre",
    "Votre nom",
    "Donnez la capitale de chaque pays.",
    "text | picture | audio | video",
    "réponses attendues par question : 1 ou 2",
    "none | picture | explanation | both",
    "fit : s'ouvre à la taille des questions ; fixed : 544 x 375",
    "couleur du panneau des questions",
    "code de récompense pour un score de 1, 2...",
    "de 1 à 96 questions, dans l'ordre",
    "une image JPEG ou GIF montrée dans la grille",
    "un extrait .mp3 joué pour la question",
    "un extrait .avi joué pour la question",
    "montré à la place de l'image tant qu'il n'y en a pas",
    "images",
    {"France", "Italie"},
};

// Indexed like StarterTexts::texts: question i's answer is kAnswers[i] in both languages.
constexpr std::array<std::string_view, kStarterQuestions> kAnswers = {"Paris", "Rome"};

// Characters, not bytes: an accented line lines its comment up with the others.
std::size_t width(std::string_view utf8) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", which is two
  // bytes, counts as one.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// `line` with `comment` after it, lined up with the others.
std::string commented(std::string line, std::string_view comment) {
  line.append(std::max<std::size_t>(1, kCommentColumn - std::min(kCommentColumn, width(line))), ' ');
  return line + "# " + std::string(comment) + "\n";
}

// Wraps the text in quotes as it is; the texts passed here hold no quote or backslash.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view layoutName(QuizType layout) {
  switch (layout) {
    case QuizType::Picture: return "picture";
    case QuizType::Audio: return "audio";
    case QuizType::Video: return "video";
    case QuizType::Text: break;
  }
  // Reached by Text and by any value the switch does not list.
  return "text";
}

// Question n's file as the commented media line names it.
std::string mediaPath(QuizType layout, const StarterTexts& t, int question) {
  const std::string n = std::to_string(question);
  switch (layout) {
    // Pictures go under the language's folder name and clips under "clips". The number is
    // one-based, so the first question gives q1. Text returns an empty path, but starterSource
    // calls this only for the other layouts.
    case QuizType::Picture: return std::string(t.pictureFolder) + "/q" + n + ".jpg";
    case QuizType::Audio: return "clips/q" + n + ".mp3";
    case QuizType::Video: return "clips/q" + n + ".avi";
    case QuizType::Text: break;
  }
  return {};
}

std::string_view mediaNote(QuizType layout, const StarterTexts& t) {
  // Only reached for picture, audio and video layouts; any layout other than picture or audio gets
  // the video note.
  return layout == QuizType::Picture ? t.pictureNote : layout == QuizType::Audio ? t.audioNote : t.videoNote;
}

}  // namespace

std::string starterSource(QuizType layout, Language language) {
  const StarterTexts& t = language == Language::French ? kFrench : kEnglish;
  std::string out = std::string(t.heading) + "\n";
  out += commented("title = " + quoted(t.title), t.titleNote);
  out += "# creator = " + quoted(t.creator) + "\n";
  out += "explanation = " + quoted(t.explanation) + "\n";
  out += commented("layout = " + quoted(layoutName(layout)), t.layoutNote);
  out += commented("answers = 1", t.answersNote);
  out += commented("reveal = \"none\"", t.revealNote);
  out += commented("window = \"fit\"", t.windowNote);
  out += commented("# background = \"#5A5F96\"", t.backgroundNote);
  out += commented("# codes = [\"CODE-1\", \"CODE-2\"]", t.codesNote);
  for (int i = 0; i < kStarterQuestions; ++i) {
    // Only the first [[question]] line carries the note on question count; the blank line before
    // each one separates the tables.
    out += i == 0 ? "\n" + commented("[[question]]", t.questionsNote) : "\n[[question]]\n";
    const std::string text = "text = " + quoted(t.texts[i]);
    // In the text layout every question gets its text. In the other layouts, only the second
    // picture question gets one, shown in place of its picture; the rest have only the commented
    // media line.
    if (layout == QuizType::Text) {
      out += text + "\n";
    } else {
      const std::string line = "# media = " + quoted(mediaPath(layout, t, i + 1));
      // The first media line carries the note and is lined up with the others; the second is
      // written bare.
      out += i == 0 ? commented(line, mediaNote(layout, t)) : line + "\n";
      // A picture question with a text and no picture shows the text instead.
      if (i == 1 && layout == QuizType::Picture) out += commented(text, t.cardNote);
    }
    out += "answer = " + quoted(kAnswers[i]) + "\n";
  }
  return out;
}

}  // namespace mirvo::authoring
