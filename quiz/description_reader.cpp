// Reads the unpacked quiz description and reward-code list. Every read is
// checked against the end of the bytes; the result is built aside and only
// handed over whole.
#include <algorithm>
#include <utility>

#include "quiz/description_format.h"
#include "quiz/web_address.h"

namespace mirvo {
namespace {

// Fields end at "|", reward-code lines at CR, which the reader then checks is followed by LF;
// text() is told which terminator to look for.
constexpr std::uint8_t kSeparator = '|';
constexpr std::uint8_t kCr = '\r';
constexpr std::uint8_t kLf = '\n';

// Reads forward through a span it does not own, so the bytes must outlive the cursor. Every read
// checks the position against the size first, and a failed read leaves the position where it was.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // At the end it returns false without touching value, so callers keep the zero they initialised
  // it with.
  bool byte(std::uint8_t& value) {
    if (pos_ >= bytes_.size()) return false;
    value = bytes_[pos_++];
    return true;
  }

  // The bytes up to `end`, past the terminator; zero bytes are dropped, as a
  // zero-terminated slot would lose them anyway.
  ReadStatus text(std::uint8_t end, std::string& out) {
    // The position never passes the size, so subspan is valid even at the end; rest is then empty
    // and the search fails with EndsEarly.
    const auto rest = bytes_.subspan(pos_);
    const auto stop = std::find(rest.begin(), rest.end(), end);
    if (stop == rest.end()) return ReadStatus::EndsEarly;
    out.clear();
    for (auto it = rest.begin(); it != stop; ++it) {
      if (*it == 0) continue;
      // Only kept bytes count toward the limit: once kMaxTextLength bytes are kept, one more
      // non-zero byte fails, while zero bytes never count.
      if (out.size() == kMaxTextLength) return ReadStatus::FieldTooLong;
      out.push_back(static_cast<char>(*it));
    }
    // Moves past the terminator too: reading "a\0b|" from position 0 gives "ab" and leaves the
    // position at 4.
    pos_ += static_cast<std::size_t>(stop - rest.begin()) + 1;
    return ReadStatus::Ok;
  }

  ReadStatus field(std::string& out) { return text(kSeparator, out); }

  // Lets a reader tell that every byte was used, which is how TrailingBytes is found.
  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Returns the first non-Ok status from the enclosing function at once. The do-while makes it one
// statement, so it can follow an unbraced if, as the answer2 read does.
#define MIRVO_TRY(expr)                                          \
  do {                                                           \
    if (const ReadStatus s_ = (expr); s_ != ReadStatus::Ok) return s_; \
  } while (0)

// Follows the stored order: lead byte, type, question count, answer count, five header fields,
// per-question fields, reveal byte, reveal fields, three colour bytes. A failure can leave quiz
// half filled, which is why readDescription passes it a fresh object.
ReadStatus parseDescription(std::span<const std::uint8_t> bytes, QuizContent& quiz) {
  Cursor in(bytes);
  std::uint8_t typeByte = 0, count = 0, answers = 0, reveal = 0;
  if (!in.byte(quiz.leadByte) || !in.byte(typeByte)) return ReadStatus::EndsEarly;
  // The type is stored one higher than its QuizType value, so byte 1 becomes the enum's zero value
  // when it is converted below.
  if (typeByte < 1 || typeByte > 4) return ReadStatus::BadType;
  if (!in.byte(count)) return ReadStatus::EndsEarly;
  // The count is one byte, so only this upper bound needs checking; 0 is allowed and gives a quiz
  // with no questions.
  if (count > kMaxQuestions) return ReadStatus::TooManyQuestions;
  if (!in.byte(answers)) return ReadStatus::EndsEarly;
  if (answers != 1 && answers != 2) return ReadStatus::BadAnswerCount;
  quiz.type = static_cast<QuizType>(typeByte - 1);
  quiz.answersPerQuestion = answers;

  for (std::string* text : {&quiz.title, &quiz.creator, &quiz.quizExplanation, &quiz.columnLabel1, &quiz.columnLabel2})
    MIRVO_TRY(in.field(*text));

  // The quiz is a fresh object, so each new question starts with default fields before its own are
  // read into it.
  quiz.questions.resize(count);
  for (QuestionContent& q : quiz.questions) {
    MIRVO_TRY(in.field(q.answer1));
    // The second answer field is present only in a quiz of two answers per question; in a
    // one-answer quiz answer2 stays empty.
    if (answers == 2) MIRVO_TRY(in.field(q.answer2));
    MIRVO_TRY(in.field(q.questionText));
  }

  if (!in.byte(reveal)) return ReadStatus::EndsEarly;
  // The byte is not range-checked. Only the two modes tested below read any fields, so every other
  // value reads none here.
  quiz.revealMode = static_cast<RevealMode>(reveal);
  if (quiz.revealMode == RevealMode::ExplanationText || quiz.revealMode == RevealMode::TextAndPicture) {
    for (QuestionContent& q : quiz.questions) {
      MIRVO_TRY(in.field(q.explanation));
      // TextAndPicture reads two fields per question and ExplanationText one: for 3 questions that
      // is 6 fields against 3.
      if (quiz.revealMode == RevealMode::TextAndPicture) MIRVO_TRY(in.field(q.revealExtra));
    }
  }

  // Unlike the later readers, nothing checks that the bytes end here.
  if (!in.byte(quiz.backgroundRed) || !in.byte(quiz.backgroundGreen) || !in.byte(quiz.backgroundBlue))
    return ReadStatus::EndsEarly;
  return ReadStatus::Ok;
}

}  // namespace

// Parses into a default object and moves it over quiz only on Ok, so a failure partway through
// never reaches the caller's quiz.
ReadStatus readDescription(std::span<const std::uint8_t> bytes, QuizContent& quiz) {
  QuizContent read;
  const ReadStatus status = parseDescription(bytes, read);
  if (status == ReadStatus::Ok) quiz = std::move(read);
  return status;
}

ReadStatus readRewardCodes(std::span<const std::uint8_t> bytes, QuizContent& quiz) {
  // The question count comes from the description; a count above kMaxQuestions fails before any
  // byte is read.
  if (quiz.questions.size() > static_cast<std::size_t>(kMaxQuestions)) return ReadStatus::TooManyQuestions;
  // One code per question. With zero questions nothing is read and the result is Ok with an empty
  // list, even for empty bytes.
  std::vector<std::string> codes(quiz.questions.size());
  Cursor in(bytes);
  for (std::string& code : codes) {
    // A code runs up to CR, and the next byte must be LF: for two questions, "AB\r\n\r\n" gives
    // "AB" and an empty code.
    MIRVO_TRY(in.text(kCr, code));
    std::uint8_t lf = 0;
    if (!in.byte(lf)) return ReadStatus::EndsEarly;
    if (lf != kLf) return ReadStatus::BadLineEnd;
  }
  quiz.rewardCodes = std::move(codes);
  return ReadStatus::Ok;
}

namespace {

// One answer's accepted answers: a count byte, then that many fields.
ReadStatus parseAccepted(Cursor& in, std::vector<std::string>& out) {
  // A count of 0 gives an empty list and reads no field. resize replaces whatever out held before.
  std::uint8_t count = 0;
  if (!in.byte(count)) return ReadStatus::EndsEarly;
  out.resize(count);
  for (std::string& answer : out) {
    MIRVO_TRY(in.field(answer));
    if (answer.empty()) return ReadStatus::EmptyField;
  }
  return ReadStatus::Ok;
}

}  // namespace

// The version byte decides which tail sections follow; each later version adds its section after
// the previous ones, hence the >= tests below.
ReadStatus readAnswerOptions(std::span<const std::uint8_t> bytes, QuizContent& quiz) {
  Cursor in(bytes);
  std::uint8_t version = 0, accents = 0, count = 0;
  if (!in.byte(version)) return ReadStatus::EndsEarly;
  if (version != kAnswerOptionsVersion && version != kAnswerOptionsWithWindowVersion &&
      version != kAnswerOptionsWithRulesVersion && version != kAnswerOptionsWithQuestionRulesVersion) {
    return ReadStatus::UnknownVersion;
  }
  if (!in.byte(accents)) return ReadStatus::EndsEarly;
  if (accents != static_cast<std::uint8_t>(AccentRule::Exact) && accents != static_cast<std::uint8_t>(AccentRule::Ignore))
    return ReadStatus::BadAccentRule;
  if (!in.byte(count)) return ReadStatus::EndsEarly;
  // The count must match the questions already read, so the description has to be read first.
  if (count != quiz.questions.size()) return ReadStatus::CountMismatch;
  AnswerOptions read;
  read.accents = static_cast<AccentRule>(accents);
  read.accepted.resize(count);
  for (AcceptedAnswers& a : read.accepted) {
    MIRVO_TRY(parseAccepted(in, a.answer1));
    MIRVO_TRY(parseAccepted(in, a.answer2));
    // Both lists are always stored, but in a one-answer quiz the second must have a count of 0.
    if (!a.answer2.empty() && quiz.answersPerQuestion != 2) return ReadStatus::UnusedAnswer;
  }
  // A version 1 list leaves the window at the AnswerOptions default.
  if (version >= kAnswerOptionsWithWindowVersion) {
    std::uint8_t window = 0;
    if (!in.byte(window)) return ReadStatus::EndsEarly;
    if (window != static_cast<std::uint8_t>(WindowSize::Fixed) && window != static_cast<std::uint8_t>(WindowSize::Fit))
      return ReadStatus::BadWindowSize;
    read.window = static_cast<WindowSize>(window);
  }
  if (version >= kAnswerOptionsWithRulesVersion) {
    // Each of the three is 0 (the rule of every older quiz) or 1.
    std::uint8_t rules[3] = {};
    for (std::uint8_t& rule : rules) {
      if (!in.byte(rule)) return ReadStatus::EndsEarly;
      if (rule > 1) return ReadStatus::BadRule;
    }
    // Bytes 0 and 1 map straight onto the enum values; the order of the three is case, typos,
    // question order.
    read.letterCase = static_cast<CaseRule>(rules[0]);
    read.typos = static_cast<TypoRule>(rules[1]);
    read.order = static_cast<QuestionOrder>(rules[2]);
    // The website field is always present from version 3 on and is empty when there is none.
    MIRVO_TRY(in.field(read.website));
    // The player hands the link to the shell: only a web address may go.
    if (!read.website.empty() && !isWebAddress(read.website)) return ReadStatus::BadWebsite;
  }
  if (version >= kAnswerOptionsWithQuestionRulesVersion) {
    for (AcceptedAnswers& a : read.accepted) {
      QuestionRules& own = a.rules;
      std::uint8_t accentsOwn = 0, caseOwn = 0;
      if (!in.byte(accentsOwn) || !in.byte(caseOwn)) return ReadStatus::EndsEarly;
      // A byte of 0 keeps the quiz's rule and otherwise holds the value plus one: byte 2 gives the
      // rule whose value is 1.
      if (accentsOwn > 2 || caseOwn > 2) return ReadStatus::BadRule;
      if (accentsOwn != kQuizRule) own.accents = static_cast<AccentRule>(accentsOwn - 1);
      if (caseOwn != kQuizRule) own.letterCase = static_cast<CaseRule>(caseOwn - 1);
    }
  }
  // The whole span must be used, so a list of a newer layout with extra bytes is refused rather
  // than partly taken.
  if (!in.atEnd()) return ReadStatus::TrailingBytes;
  quiz.answerOptions = std::move(read);
  return ReadStatus::Ok;
}

// Needs the description read first: the count must match its questions, and each question has
// exactly two fields.
ReadStatus readPictureTexts(std::span<const std::uint8_t> bytes, QuizContent& quiz) {
  Cursor in(bytes);
  std::uint8_t version = 0, count = 0;
  if (!in.byte(version)) return ReadStatus::EndsEarly;
  if (version != kPictureTextsVersion) return ReadStatus::UnknownVersion;
  if (!in.byte(count)) return ReadStatus::EndsEarly;
  if (count != quiz.questions.size()) return ReadStatus::CountMismatch;
  std::vector<std::pair<std::string, std::string>> texts(count);
  for (auto& [picture, answerPicture] : texts) {
    MIRVO_TRY(in.field(picture));
    MIRVO_TRY(in.field(answerPicture));
  }
  if (!in.atEnd()) return ReadStatus::TrailingBytes;
  // Copied over only after every field and the end check pass, so a failure leaves every
  // question's texts as they were.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    quiz.questions[i].pictureText = std::move(texts[i].first);
    quiz.questions[i].answerPictureText = std::move(texts[i].second);
  }
  return ReadStatus::Ok;
}

namespace {

// Fills out with the flags, the choice texts and the right set; checks beyond the flag bits, the
// count range and empty texts are left to wellFormed.
ReadStatus parseChoices(Cursor& in, ChoiceParts& out) {
  std::uint8_t flags = 0, count = 0, low = 0, high = 0;
  if (!in.byte(flags) || !in.byte(count)) return ReadStatus::EndsEarly;
  // Any bit other than the two known flags, such as flags 4, is refused.
  if ((flags & ~(kChoiceSeveralFlag | kChoiceShuffledFlag)) != 0) return ReadStatus::BadChoices;
  if (count < kMinChoices || count > kMaxChoices) return ReadStatus::BadChoices;
  out.mode = (flags & kChoiceSeveralFlag) != 0 ? ChoiceMode::Several : ChoiceMode::One;
  out.order = (flags & kChoiceShuffledFlag) != 0 ? ChoiceOrder::Shuffled : ChoiceOrder::Written;
  out.texts.resize(count);
  for (std::string& text : out.texts) {
    MIRVO_TRY(in.field(text));
    if (text.empty()) return ReadStatus::BadChoices;
  }
  if (!in.byte(low) || !in.byte(high)) return ReadStatus::EndsEarly;
  // Low byte first: the bytes 0x05 and 0x00 give the set 0x0005.
  out.right = static_cast<ChoiceSet>(low | (high << 8));
  return out.wellFormed() ? ReadStatus::Ok : ReadStatus::BadChoices;
}

}  // namespace

ReadStatus readQuestionKinds(std::span<const std::uint8_t> bytes, QuizContent& quiz) {
  Cursor in(bytes);
  std::uint8_t version = 0, count = 0;
  if (!in.byte(version)) return ReadStatus::EndsEarly;
  if (version != kQuestionKindsVersion) return ReadStatus::UnknownVersion;
  if (!in.byte(count)) return ReadStatus::EndsEarly;
  if (count != quiz.questions.size()) return ReadStatus::CountMismatch;
  std::vector<std::pair<QuestionKind, ChoiceParts>> kinds(count);
  for (auto& [kind, choices] : kinds) {
    std::uint8_t kindByte = 0;
    if (!in.byte(kindByte)) return ReadStatus::EndsEarly;
    // The byte is converted before it is checked; any value other than Typed or Choice is refused
    // just below.
    kind = static_cast<QuestionKind>(kindByte);
    // A typed question has no parts, so its ChoiceParts stays at its default.
    if (kind == QuestionKind::Typed) continue;
    // A choice question has one box: a quiz of two answers has no place for it.
    if (kind != QuestionKind::Choice || quiz.answersPerQuestion != 1) return ReadStatus::BadKind;
    MIRVO_TRY(parseChoices(in, choices));
  }
  if (!in.atEnd()) return ReadStatus::TrailingBytes;
  // Kinds and choices are copied over only after the end check passes, so a failure leaves every
  // question as it was.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    quiz.questions[i].kind = kinds[i].first;
    quiz.questions[i].choices = std::move(kinds[i].second);
  }
  return ReadStatus::Ok;
}

#undef MIRVO_TRY

}  // namespace mirvo
