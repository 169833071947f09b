/*
 * Turns a quiz content back into source TOML. writeQuizSource writes the quiz-wide keys first,
 * then one [[question]] table per question, and hands choice questions to writeChoices. Settings
 * are written as words from the source_words.h tables. Stored texts are Windows-1252 and go
 * through tomlString, which converts them to UTF-8 before quoting. Media names are already UTF-8
 * and go straight to tomlStringUtf8. mediaFileName stands apart: it names a media file from its
 * question number, role and first bytes.
 */
#include "authoring/source_writer.h"

#include <cstdio>

#include "authoring/source_words.h"
#include "authoring/text_encoding.h"

namespace mirvo::authoring {

namespace {

// Stored quiz texts are Windows-1252 and TOML wants UTF-8, so each one is converted before the
// quotes and escapes are added.
std::string tomlString(std::string_view cp1252) { return tomlStringUtf8(cp1252ToUtf8(cp1252)); }

// choices = [...], then the right one as a text with the others accepted
// beside it (or the right ones as a list, for check boxes), then shuffle
// when the order is drawn.
void writeChoices(const QuestionContent& q, std::string& s) {
  const ChoiceParts& c = q.choices;
  s += "choices = [";
  for (std::size_t i = 0; i < c.texts.size(); ++i) s += (i ? ", " : "") + tomlString(c.texts[i]);
  s += "]\n";
  // Joins, quoted and separated by ", ", the texts whose bit is set in `set`, where bit i stands
  // for choice i; a set with one bit gives a single bare quoted text.
  const auto rightOnes = [&](ChoiceSet set) {
    std::string out;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      if (((set >> i) & 1u) != 0) out += (out.empty() ? "" : ", ") + tomlString(c.texts[i]);
    }
    return out;
  };
  if (c.mode == ChoiceMode::Several) {
    s += "answer = [" + rightOnes(c.right) + "]\n";
  } else {
    // The declared answer, which the description holds; a model without
    // one (or naming no right choice) gives its first right choice.
    std::size_t declared = c.texts.size();
    // Keeps the first right choice, then moves to any later right choice whose text equals
    // answer1. Example: texts A, B, C with B and C right and answer1 "C": i = 1 takes B, i = 2
    // moves to C, so the output is answer = "C" and accept = ["B"].
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      if (((c.right >> i) & 1u) != 0 && (declared == c.texts.size() || c.texts[i] == q.answer1)) declared = i;
    }
    const ChoiceSet answer = declared < c.texts.size() ? static_cast<ChoiceSet>(1u << declared) : ChoiceSet{0};
    s += "answer = " + rightOnes(answer) + "\n";
    if (const ChoiceSet others = static_cast<ChoiceSet>(c.right & ~answer); others != 0) {
      s += "accept = [" + rightOnes(others) + "]\n";
    }
  }
  if (c.order == ChoiceOrder::Shuffled) s += "shuffle = true\n";
}

}  // namespace

std::string tomlStringUtf8(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  return out + "\"";
}

std::string mediaFileName(int question, MediaRole role, QuizType type, std::span<const std::uint8_t> bytes) {
  char stem[32];
  // Question 7 with the Question role gives "media/q07", and any other role gives "media/a07".
  // %02d only pads, so question 100 gives "q100".
  std::snprintf(stem, sizeof stem, "media/%c%02d", role == MediaRole::Question ? 'q' : 'a', question);
  // An answer picture is always a picture, while question media is one only in a picture quiz. Its
  // first bytes choose .jpg or .gif, otherwise .bin. Other media gets .avi in a video quiz and
  // .mp3 otherwise.
  const bool picture = role == MediaRole::AnswerPicture || type == QuizType::Picture;
  if (picture) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return std::string(stem) + ".jpg";
    if (bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') return std::string(stem) + ".gif";
    return std::string(stem) + ".bin";
  }
  return std::string(stem) + (type == QuizType::Video ? ".avi" : ".mp3");
}

std::string writeQuizSource(const QuizContent& quiz, const std::vector<MediaFile>& media, std::string_view note) {
  std::string s;
  if (!note.empty()) s += "# " + std::string(note) + "\n";
  s += "title = " + tomlString(quiz.title) + "\n";
  s += "creator = " + tomlString(quiz.creator) + "\n";
  if (!quiz.quizExplanation.empty()) s += "explanation = " + tomlString(quiz.quizExplanation) + "\n";
  s += "layout = \"" + std::string(wordOf(kLayouts, static_cast<std::int32_t>(quiz.type))) + "\"\n";
  s += "answers = " + std::to_string(quiz.answersPerQuestion) + "\n";
  s += "reveal = \"" + std::string(wordOf(kReveals, static_cast<std::int32_t>(quiz.revealMode))) + "\"\n";
  char colour[16];
  // Each channel becomes two hex digits: red 255, green 128, blue 0 give "#FF8000".
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", quiz.backgroundRed, quiz.backgroundGreen, quiz.backgroundBlue);
  s += "background = \"" + std::string(colour) + "\"\n";
  // Written only when not the default, so old quizzes read back as before.
  if (quiz.answerOptions.accents != AccentRule::Exact) {
    s += "accents = \"" + std::string(wordOf(kAccents, static_cast<std::int32_t>(quiz.answerOptions.accents))) +
         "\"\n";
  }
  const AnswerOptions& options = quiz.answerOptions;
  if (options.letterCase != CaseRule::Ignore) {
    s += "case = \"" + std::string(wordOf(kCaseRules, static_cast<std::int32_t>(options.letterCase))) + "\"\n";
  }
  if (options.typos != TypoRule::Count) {
    s += "typos = \"" + std::string(wordOf(kTypoRules, static_cast<std::int32_t>(options.typos))) + "\"\n";
  }
  if (options.order != QuestionOrder::Fixed) {
    s += "order = \"" + std::string(wordOf(kOrders, static_cast<std::int32_t>(options.order))) + "\"\n";
  }
  if (options.window != WindowSize::Fixed) {
    s += "window = \"" + std::string(wordOf(kWindowSizes, static_cast<std::int32_t>(options.window))) + "\"\n";
  }
  if (!options.website.empty()) s += "website = " + tomlString(options.website) + "\n";
  // Both labels are written when the second is set, even if the first is empty; otherwise the
  // first alone, or no columns key when both are empty.
  if (!quiz.columnLabel2.empty()) {
    s += "columns = [" + tomlString(quiz.columnLabel1) + ", " + tomlString(quiz.columnLabel2) + "]\n";
  } else if (!quiz.columnLabel1.empty()) {
    s += "columns = [" + tomlString(quiz.columnLabel1) + "]\n";
  }
  // Only trailing empty codes are dropped, so each code keeps its position: codes A, "", B, "" are
  // written as ["A", "", "B"].
  std::size_t codeCount = quiz.rewardCodes.size();
  while (codeCount > 0 && quiz.rewardCodes[codeCount - 1].empty()) --codeCount;
  if (codeCount > 0) {
    s += "codes = [";
    for (std::size_t i = 0; i < codeCount; ++i) s += (i ? ", " : "") + tomlString(quiz.rewardCodes[i]);
    s += "]\n";
  }
  // Question explanations are written only in the reveal modes that show them; in other modes they
  // are left out.
  const bool keepsExplanations =
      quiz.revealMode == RevealMode::ExplanationText || quiz.revealMode == RevealMode::TextAndPicture;
  for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
    const QuestionContent& q = quiz.questions[i];
    s += "\n[[question]]\n";
    if (!q.questionText.empty()) s += "text = " + tomlString(q.questionText) + "\n";
    if (q.kind == QuestionKind::Choice) {
      writeChoices(q, s);
    } else {
      s += "answer = " + tomlString(q.answer1) + "\n";
    }
    if (quiz.answersPerQuestion == 2) s += "answer2 = " + tomlString(q.answer2) + "\n";
    const auto acceptList = [&](std::string_view key, int answer) {
      // `i` is zero-based here, and `answer` picks the first or the second answer's list; a
      // question with an empty list writes no key.
      const std::span<const std::string> accepted = quiz.answerOptions.acceptedFor(static_cast<int>(i), answer);
      if (accepted.empty()) return;
      s += std::string(key) + " = [";
      for (std::size_t k = 0; k < accepted.size(); ++k) s += (k ? ", " : "") + tomlString(accepted[k]);
      s += "]\n";
    };
    acceptList("accept", 1);
    if (quiz.answersPerQuestion == 2) acceptList("accept2", 2);
    // options.accepted can be shorter than the question list; questions past its end have no rules
    // of their own to write.
    if (i < options.accepted.size()) {
      const QuestionRules& own = options.accepted[i].rules;
      // The question's own rules, only those it gives, as the reader wants them.
      if (own.accents) s += "accents = \"" + std::string(wordOf(kAccents, static_cast<std::int32_t>(*own.accents))) + "\"\n";
      if (own.letterCase) s += "case = \"" + std::string(wordOf(kCaseRules, static_cast<std::int32_t>(*own.letterCase))) + "\"\n";
    }
    if (keepsExplanations && !q.explanation.empty()) s += "explanation = " + tomlString(q.explanation) + "\n";
    for (const MediaFile& m : media) {
      // MediaFile questions count from 1, so question i's files carry i + 1. Each file of that
      // question adds its own line, in list order.
      if (m.question != static_cast<int>(i) + 1) continue;
      s += (m.role == MediaRole::Question ? "media = " : "answer_picture = ");
      s += tomlStringUtf8(m.name) + "\n";
      // A picture's text goes with its picture, as the reader wants it.
      const bool question = m.role == MediaRole::Question;
      const std::string& alt = question ? q.pictureText : q.answerPictureText;
      // An answer picture's text is always written with it; a question picture's text is written
      // only in a picture quiz.
      if (!alt.empty() && (!question || quiz.type == QuizType::Picture)) {
        s += (question ? "alt = " : "answer_alt = ") + tomlString(alt) + "\n";
      }
    }
  }
  return s;
}

}  // namespace mirvo::authoring
