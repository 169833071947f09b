// Writes the quiz description and reward-code list the reader takes back:
// whatever the format cannot hold is refused, never cut.
#include <algorithm>

#include "quiz/description_format.h"
#include "quiz/web_address.h"

namespace mirvo {
namespace {

// Refuses '|' because every field ends with it, refuses a zero byte, then refuses anything over
// kMaxTextLength; the first failing test decides the status.
WriteStatus checkText(std::string_view text) {
  if (text.find('|') != std::string_view::npos) return WriteStatus::SeparatorInText;
  if (text.find('\0') != std::string_view::npos) return WriteStatus::ZeroInText;
  if (text.size() > kMaxTextLength) return WriteStatus::TextTooLong;
  return WriteStatus::Ok;
}

// Codes are one per CRLF-ended line, so any CR or LF would split or shift lines; unlike checkText,
// '|' is allowed because codes are not '|'-ended fields.
WriteStatus checkCode(std::string_view code) {
  if (code.find_first_of("\r\n") != std::string_view::npos) return WriteStatus::LineBreakInCode;
  if (code.find('\0') != std::string_view::npos) return WriteStatus::ZeroInText;
  if (code.size() > kMaxTextLength) return WriteStatus::TextTooLong;
  return WriteStatus::Ok;
}

// Only these two reveal modes carry a per-question explanation; writeDescription and checkQuiz
// both rely on this one test so they agree on what is written.
bool holdsExplanations(RevealMode mode) {
  return mode == RevealMode::ExplanationText || mode == RevealMode::TextAndPicture;
}

// Checks the whole quiz before writeDescription writes a byte, so a refused quiz leaves out empty,
// never half written. The type must lie in 0..3 because it is stored plus one in a single byte,
// and the reveal mode must fit a byte.
WriteStatus checkQuiz(const QuizContent& quiz) {
  const auto type = static_cast<std::int32_t>(quiz.type);
  if (type < 0 || type > 3) return WriteStatus::BadType;
  if (quiz.answersPerQuestion != 1 && quiz.answersPerQuestion != 2) return WriteStatus::BadAnswerCount;
  if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) return WriteStatus::TooManyQuestions;
  const auto reveal = static_cast<std::int32_t>(quiz.revealMode);
  if (reveal < 0 || reveal > 255) return WriteStatus::BadRevealMode;

  for (const std::string* text :
       {&quiz.title, &quiz.creator, &quiz.quizExplanation, &quiz.columnLabel1, &quiz.columnLabel2}) {
    if (const WriteStatus s = checkText(*text); s != WriteStatus::Ok) return s;
  }
  const bool twoAnswers = quiz.answersPerQuestion == 2;
  const bool explanations = holdsExplanations(quiz.revealMode);
  const bool extras = quiz.revealMode == RevealMode::TextAndPicture;
  for (const QuestionContent& q : quiz.questions) {
    for (const std::string* text : {&q.answer1, &q.answer2, &q.questionText, &q.explanation, &q.revealExtra}) {
      if (const WriteStatus s = checkText(*text); s != WriteStatus::Ok) return s;
    }
    // Text the layout would never write is refused instead of silently dropped: with one answer
    // per question, a non-empty answer2 gives UnusedText; so does an explanation outside the
    // explanation modes, or a revealExtra outside TextAndPicture.
    if ((!twoAnswers && !q.answer2.empty()) || (!explanations && !q.explanation.empty()) ||
        (!extras && !q.revealExtra.empty()))
      return WriteStatus::UnusedText;
  }
  return WriteStatus::Ok;
}

// Appends the text and its '|' terminator; an empty text becomes a lone '|'.
void putField(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back('|');
}

// Writes a count byte and then each accepted answer as a '|'-ended field. A failure can leave
// earlier answers in out, which is why writeAnswerOptions builds into a local vector.
WriteStatus putAccepted(std::vector<std::uint8_t>& out, const std::vector<std::string>& accepted) {
  if (accepted.size() > kMaxAcceptedAnswers) return WriteStatus::TooManyAccepted;
  out.push_back(static_cast<std::uint8_t>(accepted.size()));
  for (const std::string& answer : accepted) {
    // An empty accepted answer would make an empty box count as answered
    // exactly, and no typed text is ever judged right against it.
    if (answer.empty()) return WriteStatus::EmptyText;
    if (const WriteStatus s = checkText(answer); s != WriteStatus::Ok) return s;
    putField(out, answer);
  }
  return WriteStatus::Ok;
}

}  // namespace

// Layout: lead byte, type+1, question count, answers per question, five header fields, then per
// question answer1, answer2 if two answers, question text, then the reveal byte, the explanation
// block and the three background bytes.
WriteStatus writeDescription(const QuizContent& quiz, std::vector<std::uint8_t>& out) {
  out.clear();
  if (const WriteStatus s = checkQuiz(quiz); s != WriteStatus::Ok) return s;

  out.push_back(quiz.leadByte);
  // Stored one above the type, so type 0 is written as 1 and type 3 as 4.
  out.push_back(static_cast<std::uint8_t>(static_cast<std::int32_t>(quiz.type) + 1));
  out.push_back(static_cast<std::uint8_t>(quiz.questions.size()));
  out.push_back(static_cast<std::uint8_t>(quiz.answersPerQuestion));
  for (const std::string* text :
       {&quiz.title, &quiz.creator, &quiz.quizExplanation, &quiz.columnLabel1, &quiz.columnLabel2})
    putField(out, *text);
  for (const QuestionContent& q : quiz.questions) {
    putField(out, q.answer1);
    if (quiz.answersPerQuestion == 2) putField(out, q.answer2);
    putField(out, q.questionText);
  }
  out.push_back(static_cast<std::uint8_t>(quiz.revealMode));
  // Explanations follow all questions as a separate block; in TextAndPicture each explanation is
  // directly followed by its revealExtra, so the two alternate per question.
  if (holdsExplanations(quiz.revealMode)) {
    for (const QuestionContent& q : quiz.questions) {
      putField(out, q.explanation);
      if (quiz.revealMode == RevealMode::TextAndPicture) putField(out, q.revealExtra);
    }
  }
  out.push_back(quiz.backgroundRed);
  out.push_back(quiz.backgroundGreen);
  out.push_back(quiz.backgroundBlue);
  return WriteStatus::Ok;
}

// One CRLF-ended line per question; questions past the last code get empty lines. With 3 questions
// and codes {"A"} the output is "A\r\n\r\n\r\n". More codes than questions is refused.
WriteStatus writeRewardCodes(const QuizContent& quiz, std::vector<std::uint8_t>& out) {
  out.clear();
  if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) return WriteStatus::TooManyQuestions;
  if (quiz.rewardCodes.size() > quiz.questions.size()) return WriteStatus::TooManyCodes;
  for (const std::string& code : quiz.rewardCodes) {
    if (const WriteStatus s = checkCode(code); s != WriteStatus::Ok) return s;
  }
  for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
    if (i < quiz.rewardCodes.size()) out.insert(out.end(), quiz.rewardCodes[i].begin(), quiz.rewardCodes[i].end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return WriteStatus::Ok;
}

// Everything that can be refused before the question loop is checked first, and out is assigned
// only at the end, so any failure leaves out empty.
WriteStatus writeAnswerOptions(const QuizContent& quiz, std::vector<std::uint8_t>& out) {
  out.clear();
  const AnswerOptions& options = quiz.answerOptions;
  if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) return WriteStatus::TooManyQuestions;
  if (options.accepted.size() > quiz.questions.size()) return WriteStatus::UnusedText;
  if (options.accents != AccentRule::Exact && options.accents != AccentRule::Ignore) return WriteStatus::BadAccentRule;
  if (options.window != WindowSize::Fixed && options.window != WindowSize::Fit) return WriteStatus::BadWindowSize;
  // A rule counts as known when its value is 0 or 1.
  const auto known = [](auto rule) { return static_cast<std::uint8_t>(rule) <= 1; };
  if (!known(options.letterCase) || !known(options.typos) || !known(options.order)) return WriteStatus::BadRule;
  for (const AcceptedAnswers& a : options.accepted) {
    const QuestionRules& own = a.rules;
    if ((own.accents && !known(*own.accents)) || (own.letterCase && !known(*own.letterCase))) return WriteStatus::BadRule;
  }
  if (const WriteStatus s = checkText(options.website); s != WriteStatus::Ok) return s;
  if (!options.website.empty() && !isWebAddress(options.website)) return WriteStatus::BadWebsite;
  // Each layout only when its bytes are needed: options without the later
  // rules keep the version they always had, byte for byte.
  const bool carriesQuestionRules = options.usesQuestionRules();
  const bool carriesRules = options.usesLaterOptions();
  // The window byte is written whenever the later rules are, since those layouts keep it, and
  // otherwise only when the window is not Fixed.
  const bool sizesWindow = carriesRules || options.window != WindowSize::Fixed;
  // The smallest layout that holds the options wins. Example: window Fit with no later options and
  // no question rules gives kAnswerOptionsWithWindowVersion, and only the window byte follows the
  // answers.
  const std::uint8_t version = carriesQuestionRules ? kAnswerOptionsWithQuestionRulesVersion
                               : carriesRules       ? kAnswerOptionsWithRulesVersion
                               : sizesWindow        ? kAnswerOptionsWithWindowVersion
                                                    : kAnswerOptionsVersion;
  std::vector<std::uint8_t> bytes = {version,
                                     static_cast<std::uint8_t>(options.accents),
                                     static_cast<std::uint8_t>(quiz.questions.size())};
  for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
    // Questions beyond the accepted list get empty lists, which write two zero count bytes.
    const AcceptedAnswers none;
    const AcceptedAnswers& a = i < options.accepted.size() ? options.accepted[i] : none;
    // Accepted answers for a second box exist only when the quiz has two answers per question.
    if (!a.answer2.empty() && quiz.answersPerQuestion != 2) return WriteStatus::UnusedText;
    for (const std::vector<std::string>* accepted : {&a.answer1, &a.answer2}) {
      if (const WriteStatus s = putAccepted(bytes, *accepted); s != WriteStatus::Ok) return s;
    }
  }
  if (sizesWindow) bytes.push_back(static_cast<std::uint8_t>(options.window));
  if (carriesRules) {
    for (const std::uint8_t rule : {static_cast<std::uint8_t>(options.letterCase), static_cast<std::uint8_t>(options.typos),
                                    static_cast<std::uint8_t>(options.order)}) {
      bytes.push_back(rule);
    }
    putField(bytes, options.website);
  }
  if (carriesQuestionRules) {
    // A rule set for one question is stored as its value plus one (0 becomes 1, 1 becomes 2); an
    // unset rule writes kQuizRule.
    const auto own = [](const auto& rule) {
      return rule ? static_cast<std::uint8_t>(1 + static_cast<std::uint8_t>(*rule)) : kQuizRule;
    };
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
      const QuestionRules none;
      const QuestionRules& q = i < options.accepted.size() ? options.accepted[i].rules : none;
      bytes.push_back(own(q.accents));
      bytes.push_back(own(q.letterCase));
    }
  }
  out = std::move(bytes);
  return WriteStatus::Ok;
}

// Layout: version, question count, then for each question its picture text and answer-picture text
// as '|'-ended fields; out is set only when every text passes.
WriteStatus writePictureTexts(const QuizContent& quiz, std::vector<std::uint8_t>& out) {
  out.clear();
  if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) return WriteStatus::TooManyQuestions;
  std::vector<std::uint8_t> bytes = {kPictureTextsVersion, static_cast<std::uint8_t>(quiz.questions.size())};
  for (const QuestionContent& q : quiz.questions) {
    for (const std::string* text : {&q.pictureText, &q.answerPictureText}) {
      if (const WriteStatus s = checkText(*text); s != WriteStatus::Ok) return s;
      putField(bytes, *text);
    }
  }
  out = std::move(bytes);
  return WriteStatus::Ok;
}

// Each question writes its kind byte; a Typed question stops there. Any other kind must be Choice,
// in a quiz with one answer per question, whose parts pass wellFormed; it then writes flags,
// choice count and the choice texts.
WriteStatus writeQuestionKinds(const QuizContent& quiz, std::vector<std::uint8_t>& out) {
  out.clear();
  if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) return WriteStatus::TooManyQuestions;
  std::vector<std::uint8_t> bytes = {kQuestionKindsVersion, static_cast<std::uint8_t>(quiz.questions.size())};
  for (const QuestionContent& q : quiz.questions) {
    bytes.push_back(static_cast<std::uint8_t>(q.kind));
    if (q.kind == QuestionKind::Typed) continue;
    const ChoiceParts& c = q.choices;
    if (q.kind != QuestionKind::Choice || quiz.answersPerQuestion != 1 || !c.wellFormed()) return WriteStatus::BadChoices;
    std::uint8_t flags = 0;
    if (c.mode == ChoiceMode::Several) flags |= kChoiceSeveralFlag;
    if (c.order == ChoiceOrder::Shuffled) flags |= kChoiceShuffledFlag;
    bytes.push_back(flags);
    bytes.push_back(static_cast<std::uint8_t>(c.texts.size()));
    for (const std::string& text : c.texts) {
      // An empty choice would be a blank field that cannot be told apart when read back, so it is
      // refused like an empty accepted answer.
      if (text.empty()) return WriteStatus::EmptyText;
      if (const WriteStatus s = checkText(text); s != WriteStatus::Ok) return s;
      putField(bytes, text);
    }
    // right is stored low byte first: 0x0102 is written as 0x02, 0x01.
    bytes.push_back(static_cast<std::uint8_t>(c.right & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c.right >> 8));
  }
  out = std::move(bytes);
  return WriteStatus::Ok;
}

}  // namespace mirvo
