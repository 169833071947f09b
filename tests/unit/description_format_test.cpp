/*
 * Tests for a quiz description format and its side layouts. A writer turns a QuizContent into a
 * four-byte header followed by '|'-terminated texts and three colour bytes, and a reader parses
 * that back; reward codes, answer options, picture texts and question kinds each have their own
 * writer and reader pair. Helpers build quizzes whose answer count and reveal mode decide which
 * text fields are allowed to hold anything. Round-trip tests feed writer output into the reader,
 * once directly and once through lzw pack and unpack, and compare whole quizzes. Refusal tests
 * check the status code, that a failing reader leaves the quiz unchanged, and that a failing
 * writer leaves its output empty.
 */
#include "quiz/description_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/lzw_codec.h"

namespace {

using namespace mirvo;
using Bytes = std::vector<std::uint8_t>;
using namespace std::string_literals;

// These convert between text and byte vectors element by element, so zero bytes inside a
// std::string built with the s suffix survive, which several rows rely on.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Header bytes (lead, type + 1, count, answers) followed by the rest.
Bytes description(std::initializer_list<std::uint8_t> head, std::string_view rest) {
  // The header bytes go first, in the order the writer emits them. For example, {9, 2, 2, 2} is
  // lead byte 9, type byte 2 for QuizType::Picture, two questions and two answers per question.
  Bytes b(head);
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// Each field is filled only where the given answer count and reveal mode let the writer keep it,
// because the writer refuses text it would drop (UnusedText). answer2 is set only for two answers,
// explanation only for ExplanationText or TextAndPicture, and revealExtra only for TextAndPicture.
// The modulo tests mix empty and filled fields. With three questions, question 0 has no question
// text (0 % 3 == 0), question 1 has no revealExtra (1 % 4 == 1), and question 2 gets an empty
// reward code (2 % 5 == 2).
QuizContent quizOf(QuizType type, int answers, RevealMode reveal, int count) {
  QuizContent q;
  q.leadByte = 0xA7;
  q.type = type;
  q.answersPerQuestion = answers;
  q.revealMode = reveal;
  // High bytes in the header texts check that bytes above 0x7F pass through both directions
  // unchanged.
  q.title = "Quiz d'\xE9t\xE9";
  q.creator = " Cr\xE9" "ateur";
  q.quizExplanation = "Trouvez les r\xE9ponses.";
  q.columnLabel1 = answers == 2 ? "Pr\xE9nom - Nom" : "";
  q.columnLabel2 = answers == 2 ? "Manga / Anime" : "";
  q.backgroundRed = 0;
  q.backgroundGreen = 255;
  q.backgroundBlue = 0x7C;  // the separator byte, where it is not one
  for (int i = 0; i < count; ++i) {
    QuestionContent qq;
    qq.answer1 = "r\xE9ponse " + std::to_string(i);
    if (answers == 2) qq.answer2 = i % 2 == 0 ? "" : "seconde " + std::to_string(i);
    qq.questionText = i % 3 == 0 ? "" : "Question " + std::to_string(i) + " ?";
    if (reveal == RevealMode::ExplanationText || reveal == RevealMode::TextAndPicture)
      qq.explanation = i % 2 == 0 ? "Parce que " + std::to_string(i) : "";
    if (reveal == RevealMode::TextAndPicture) qq.revealExtra = i % 4 == 1 ? "" : "extra";
    q.questions.push_back(qq);
    // One reward code is pushed per question, which keeps the round trip exact. The reader gives
    // back one code per question, as the trailing-codes test shows.
    q.rewardCodes.push_back(i % 5 == 2 ? "" : "CODE-" + std::to_string(i) + "\xE9");
  }
  return q;
}

// The loops build 4 types × 2 answer counts × 5 reveal values, which is 40 quizzes of three
// questions each. Reveal value 200 has no name; the round trip expects the writer to store it as a
// raw byte and the reader to give it back unchanged, while a value of 256 is refused elsewhere.
std::vector<QuizContent> roundTripQuizzes() {
  std::vector<QuizContent> quizzes;
  for (QuizType type : {QuizType::Text, QuizType::Picture, QuizType::Audio, QuizType::Video})
    for (int answers : {1, 2})
      for (int mode : {0, 1, 2, 3, 200}) quizzes.push_back(quizOf(type, answers, static_cast<RevealMode>(mode), 3));
  // These two cover both ends of the question count: none at all, and the largest count the writer
  // accepts.
  quizzes.push_back(quizOf(QuizType::Text, 2, RevealMode::TextAndPicture, 0));
  quizzes.push_back(quizOf(QuizType::Picture, 2, RevealMode::TextAndPicture, kMaxQuestions));

  QuizContent empty;  // every text empty, one question of empty fields
  empty.answersPerQuestion = 2;
  empty.revealMode = RevealMode::TextAndPicture;
  // The single code stays in step with the single question. A default-constructed question and
  // code give a one-line code list of just CR LF.
  empty.questions.resize(1);
  empty.rewardCodes.resize(1);
  quizzes.push_back(empty);

  QuizContent full = quizOf(QuizType::Audio, 2, RevealMode::TextAndPicture, 2);
  // Every text gets kMaxTextLength bytes of 0xFF. That value is neither the separator nor a zero
  // byte, so it is allowed, and it tests the length limit and the highest byte value at once.
  const std::string longest(kMaxTextLength, '\xFF');
  for (std::string* t : {&full.title, &full.creator, &full.quizExplanation, &full.columnLabel1, &full.columnLabel2})
    *t = longest;
  for (auto& q : full.questions) q.answer1 = q.answer2 = q.questionText = q.explanation = q.revealExtra = longest;
  full.rewardCodes.assign(2, longest);
  quizzes.push_back(full);
  return quizzes;
}

// Used with SCOPED_TRACE, so a failing round-trip case can be found by its type, answer count,
// reveal byte and question count.
std::string nameOf(const QuizContent& q) {
  return "type " + std::to_string(static_cast<int>(q.type)) + ", " + std::to_string(q.answersPerQuestion) +
         " answers, reveal " + std::to_string(static_cast<int>(q.revealMode)) + ", " +
         std::to_string(q.questions.size()) + " questions";
}

// The expected bytes trace as follows. The header gives texts for the title, creator, an empty
// quiz explanation and both labels. Then, for each question, come answer1, answer2 and the
// question text ("a1|a2|q|" then "b1|||"). After that comes reveal byte 3, then explanation and
// extra for each question ("e|x|" then "||"). The colour 53, 203, 163 is written as 0x35 0xCB 0xA3
// with no separator. The reveal fields follow all the answer fields rather than being interleaved
// with them. The last two fields of each question initializer stay empty.
TEST(DescriptionFormat, WriterLaysOutTheDocumentedBytes) {
  QuizContent q;
  q.leadByte = 9;
  q.type = QuizType::Picture;
  q.answersPerQuestion = 2;
  q.revealMode = RevealMode::TextAndPicture;
  q.title = "T";
  q.creator = "C";
  q.columnLabel1 = "L1";
  q.columnLabel2 = "L2";
  q.questions = {{"a1", "a2", "q", "e", "x", "", ""}, {"b1", "", "", "", "", "", ""}};
  q.backgroundRed = 53;
  q.backgroundGreen = 203;
  q.backgroundBlue = 163;
  q.rewardCodes = {"R\xE9" "compense"};

  Bytes out;
  ASSERT_EQ(writeDescription(q, out), WriteStatus::Ok);
  EXPECT_EQ(out, description({9, 2, 2, 2}, "T|C||L1|L2|a1|a2|q|b1|||\x03" "e|x|||\x35\xCB\xA3"));
  // The expected text is the codes alone, so the earlier description bytes in out are replaced,
  // not appended to. The quiz has two questions but one code, so an empty second line is written.
  ASSERT_EQ(writeRewardCodes(q, out), WriteStatus::Ok);
  EXPECT_EQ(textOf(out), "R\xE9" "compense\r\n\r\n");

  // One answer and no explanations: the colour follows the reveal byte.
  q.answersPerQuestion = 1;
  q.revealMode = RevealMode::AnswerPicture;
  q.questions = {{"a1", "", "q", "", "", "", ""}};
  // With one answer, each question writes just its answer and question text. AnswerPicture (byte
  // 1) reads no explanation fields, so the colour comes straight after the reveal byte.
  ASSERT_EQ(writeDescription(q, out), WriteStatus::Ok);
  EXPECT_EQ(out, description({9, 2, 1, 1}, "T|C||L1|L2|a1|q|\x01\x35\xCB\xA3"));
}

// Equality of the whole QuizContent checks every field, including the reveal byte 200 and the
// empty and longest texts from roundTripQuizzes.
TEST(DescriptionFormat, ReaderGivesBackWhatTheWriterWrote) {
  for (const QuizContent& quiz : roundTripQuizzes()) {
    SCOPED_TRACE(nameOf(quiz));
    Bytes desc, codes;
    ASSERT_EQ(writeDescription(quiz, desc), WriteStatus::Ok);
    ASSERT_EQ(writeRewardCodes(quiz, codes), WriteStatus::Ok);
    QuizContent back;
    ASSERT_EQ(readDescription(desc, back), ReadStatus::Ok);
    ASSERT_EQ(readRewardCodes(codes, back), ReadStatus::Ok);
    EXPECT_EQ(back, quiz);
  }
}

// The description passes through lzw::pack and unpack before reading, so the reader must accept
// exactly what unpack returns.
TEST(DescriptionFormat, RoundTripSurvivesPacking) {
  for (const QuizContent& quiz : roundTripQuizzes()) {
    SCOPED_TRACE(nameOf(quiz));
    Bytes desc, codes, packedDesc, packedCodes, unpacked;
    ASSERT_EQ(writeDescription(quiz, desc), WriteStatus::Ok);
    ASSERT_EQ(writeRewardCodes(quiz, codes), WriteStatus::Ok);
    ASSERT_EQ(lzw::pack(desc, packedDesc), lzw::kOk);
    QuizContent back;
    ASSERT_EQ(lzw::unpack(packedDesc, unpacked), lzw::kOk);
    ASSERT_EQ(readDescription(unpacked, back), ReadStatus::Ok);
    // The code list is empty only for the quiz with no questions, and this test does not pack it.
    // unpacked still holds the unpacked description at this point, so it must be cleared before it
    // is read as codes.
    if (!codes.empty()) {
      ASSERT_EQ(lzw::pack(codes, packedCodes), lzw::kOk);
      ASSERT_EQ(lzw::unpack(packedCodes, unpacked), lzw::kOk);
    } else {
      unpacked.clear();
    }
    ASSERT_EQ(readRewardCodes(unpacked, back), ReadStatus::Ok);
    EXPECT_EQ(back, quiz);
  }
}

// Four questions with one code come out as four lines, the last three empty. Reading them back
// gives four entries, so a short list becomes a full list padded with "".
TEST(DescriptionFormat, MissingTrailingCodesComeBackAsEmptyCodes) {
  QuizContent quiz = quizOf(QuizType::Text, 1, RevealMode::None, 4);
  quiz.rewardCodes = {"un"};
  Bytes codes;
  ASSERT_EQ(writeRewardCodes(quiz, codes), WriteStatus::Ok);
  // The expected text shows one CR LF per question, even where the code for that question is
  // empty.
  EXPECT_EQ(textOf(codes), "un\r\n\r\n\r\n\r\n");
  ASSERT_EQ(readRewardCodes(codes, quiz), ReadStatus::Ok);
  EXPECT_EQ(quiz.rewardCodes, (std::vector<std::string>{"un", "", "", ""}));
}

// Each row has one question with one answer and ends with colour bytes whose blue value is 3. Zero
// bytes are dropped wherever they appear inside a field. In the last row the 259 bytes plus three
// zeros still fit, so the length limit is counted after the zeros are removed. Bytes after the
// colour are ignored, unlike in the side layouts, which refuse trailing bytes. An unknown reveal
// byte such as 7 is kept as it is, but no explanation fields are read for it.
TEST(DescriptionReader, AcceptsWhatThePlayerHasAlwaysAccepted) {
  const struct {
    const char* name;
    Bytes bytes;
    RevealMode reveal;
    std::string title;
    std::string explanation;
  } rows[] = {
      {"zero bytes inside a field are dropped", description({0, 1, 1, 1}, "T\0i\0t|||||a|q|\0\1\2\3"s),
       RevealMode::None, "Tit", ""},
      {"bytes after the colour are not read", description({0, 1, 1, 1}, "T|||||a|q|\x02" "e|\x01\x02\x03garbage"),
       RevealMode::ExplanationText, "T", "e"},
      {"an unknown reveal mode reads no explanation", description({0, 1, 1, 1}, "T|||||a|q|\x07\x01\x02\x03"),
       static_cast<RevealMode>(7), "T", ""},
      {"259 bytes plus dropped zeros still fit",
       description({0, 1, 1, 1}, std::string(259, 'x') + std::string(3, '\0') + "|||||a|q|\x00\x01\x02\x03"s),
       RevealMode::None, std::string(259, 'x'), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QuizContent quiz;
    // The reader is handed a default quiz, so every checked field comes from the bytes.
    ASSERT_EQ(readDescription(row.bytes, quiz), ReadStatus::Ok);
    EXPECT_EQ(quiz.title, row.title);
    EXPECT_EQ(quiz.revealMode, row.reveal);
    ASSERT_EQ(quiz.questions.size(), 1u);
    EXPECT_EQ(quiz.questions[0].explanation, row.explanation);
    EXPECT_EQ(quiz.backgroundBlue, 3);
  }
}

// Type bytes 0 and 5 are refused, and question counts of 97 and 255 fail with TooManyQuestions
// before any question field is read. Only answer counts 1 and 2 pass. Each text must end in '|',
// including the last header text. With two questions of two answers, six fields are needed and the
// row gives five. A 260-byte field gets FieldTooLong rather than EndsEarly.
TEST(DescriptionReader, RefusesDamagedDescriptionsAndLeavesTheQuizAlone) {
  const std::string fields = "T|C|E|L1|L2|";
  const std::string tooLong(260, 'x');
  const struct {
    const char* name;
    Bytes bytes;
    ReadStatus status;
  } rows[] = {
      {"empty", {}, ReadStatus::EndsEarly},
      {"only the lead byte", {0}, ReadStatus::EndsEarly},
      {"ends before the answer count", {0, 1, 1}, ReadStatus::EndsEarly},
      {"type byte 0", description({0, 0, 1, 1}, fields + "a|q|\0\1\2\3"s), ReadStatus::BadType},
      {"type byte 5", description({0, 5, 1, 1}, fields + "a|q|\0\1\2\3"s), ReadStatus::BadType},
      {"97 questions", description({0, 1, 97, 1}, fields), ReadStatus::TooManyQuestions},
      {"255 questions", description({0, 1, 255, 1}, fields), ReadStatus::TooManyQuestions},
      {"answers byte 0", description({0, 1, 1, 0}, fields + "a|q|\0\1\2\3"s), ReadStatus::BadAnswerCount},
      {"answers byte 3", description({0, 1, 1, 3}, fields + "a|b|c|q|\0\1\2\3"s), ReadStatus::BadAnswerCount},
      {"header texts lack a separator", description({0, 1, 0, 1}, "T|C|E|L1|L2"), ReadStatus::EndsEarly},
      {"fewer question fields than the count", description({0, 1, 2, 2}, fields + "a|b|q|a|b|"),
       ReadStatus::EndsEarly},
      {"ends before the reveal byte", description({0, 1, 1, 1}, fields + "a|q|"), ReadStatus::EndsEarly},
      {"explanation missing", description({0, 1, 2, 1}, fields + "a|q|a|q|\x02" "e|"), ReadStatus::EndsEarly},
      {"second reveal field missing", description({0, 1, 1, 1}, fields + "a|q|\x03" "e|"), ReadStatus::EndsEarly},
      {"colour cut short", description({0, 1, 1, 1}, fields + "a|q|" + std::string("\0\1\2", 3)),
       ReadStatus::EndsEarly},
      {"title of 260 bytes", description({0, 1, 0, 1}, tooLong + "|C|E|L1|L2|\0\1\2\3"s), ReadStatus::FieldTooLong},
      {"answer of 260 bytes", description({0, 1, 1, 1}, fields + tooLong + "|q|\0\1\2\3"s), ReadStatus::FieldTooLong},
      {"explanation of 260 bytes", description({0, 1, 1, 1}, fields + "a|q|\x02" + tooLong + "|\1\2\3"),
       ReadStatus::FieldTooLong},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The quiz starts fully populated, so the equality check below shows that a refusal writes
    // nothing into it, not even the fields that were parsed before the fault.
    QuizContent quiz = quizOf(QuizType::Video, 2, RevealMode::TextAndPicture, 2);
    const QuizContent before = quiz;
    EXPECT_EQ(readDescription(row.bytes, quiz), row.status);
    EXPECT_EQ(quiz, before);
  }
}

// The reader takes exactly one CR LF-ended line per question, here two, and ignores any later
// lines. A lone LF is kept as part of a code, but a CR must be followed by LF. The 259-byte code
// is accepted and the 260-byte one refused, the same limit as the description texts.
TEST(DescriptionReader, RefusesDamagedCodeListsAndLeavesTheCodesAlone) {
  const struct {
    const char* name;
    std::string bytes;
    ReadStatus status;
    std::vector<std::string> codes;  // read when Ok
  } rows[] = {
      {"two lines and one not read", "un\r\ndeux\r\ntrois\r\n", ReadStatus::Ok, {"un", "deux"}},
      {"LF alone is part of a code, zero bytes dropped", "u\nn\r\nd\0eux\r\n"s, ReadStatus::Ok,
       {"u\nn", "deux"}},
      {"a code of 259 bytes", "un\r\n" + std::string(259, 'c') + "\r\n", ReadStatus::Ok,
       {"un", std::string(259, 'c')}},
      {"empty list", "", ReadStatus::EndsEarly, {}},
      {"one line short", "un\r\n", ReadStatus::EndsEarly, {}},
      {"last CR missing", "un\r\ndeux", ReadStatus::EndsEarly, {}},
      {"last LF missing", "un\r\ndeux\r", ReadStatus::EndsEarly, {}},
      {"CR followed by another byte", "un\rX\r\ndeux\r\n", ReadStatus::BadLineEnd, {}},
      {"a code of 260 bytes", "un\r\n" + std::string(260, 'c') + "\r\n", ReadStatus::FieldTooLong, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QuizContent quiz = quizOf(QuizType::Text, 1, RevealMode::None, 2);
    quiz.rewardCodes = {"avant"};
    EXPECT_EQ(readRewardCodes(bytesOf(row.bytes), quiz), row.status);
    // When a read fails, the previous single code "avant" must still be there.
    EXPECT_EQ(quiz.rewardCodes, row.status == ReadStatus::Ok ? row.codes : std::vector<std::string>{"avant"});
  }

  // With no questions, zero bytes read as Ok and leave no codes, which is what the packing test
  // depends on.
  QuizContent noQuestions;
  noQuestions.rewardCodes = {"x"};
  EXPECT_EQ(readRewardCodes({}, noQuestions), ReadStatus::Ok);
  EXPECT_TRUE(noQuestions.rewardCodes.empty());
}

// Each row changes one thing in a quiz where every field is allowed. The row then records what
// each of the two writers must answer, because their checks are independent.
TEST(DescriptionWriter, RefusesWhatTheFormatCannotHold) {
  using Change = void (*)(QuizContent&);
  const struct {
    const char* name;
    Change change;
    WriteStatus description;  // writeDescription's answer
    WriteStatus codes;        // writeRewardCodes' answer
  } rows[] = {
      {"separator in the title", [](QuizContent& q) { q.title = "a|b"; }, WriteStatus::SeparatorInText,
       WriteStatus::Ok},
      {"separator in an explanation", [](QuizContent& q) { q.questions[1].explanation = "|"; },
       WriteStatus::SeparatorInText, WriteStatus::Ok},
      {"zero byte in an answer", [](QuizContent& q) { q.questions[0].answer1 = std::string("a\0b", 3); },
       WriteStatus::ZeroInText, WriteStatus::Ok},
      {"question text of 260 bytes", [](QuizContent& q) { q.questions[0].questionText.assign(260, 'q'); },
       WriteStatus::TextTooLong, WriteStatus::Ok},
      {"column label of 260 bytes", [](QuizContent& q) { q.columnLabel2.assign(260, 'l'); },
       WriteStatus::TextTooLong, WriteStatus::Ok},
      {"type 4", [](QuizContent& q) { q.type = static_cast<QuizType>(4); }, WriteStatus::BadType, WriteStatus::Ok},
      {"type -1", [](QuizContent& q) { q.type = static_cast<QuizType>(-1); }, WriteStatus::BadType,
       WriteStatus::Ok},
      {"three answers", [](QuizContent& q) { q.answersPerQuestion = 3; }, WriteStatus::BadAnswerCount,
       WriteStatus::Ok},
      {"reveal mode 256", [](QuizContent& q) { q.revealMode = static_cast<RevealMode>(256); },
       WriteStatus::BadRevealMode, WriteStatus::Ok},
      {"97 questions", [](QuizContent& q) { q.questions.resize(97); }, WriteStatus::TooManyQuestions,
       WriteStatus::TooManyQuestions},
      {"second answer with one answer per question",
       [](QuizContent& q) {
         // quizOf filled answer2 on question 1, so every answer2 is cleared first. Setting answer2
         // on question 1 again then leaves that one text as the only cause of the refusal.
         q.answersPerQuestion = 1;
         for (auto& qq : q.questions) qq.answer2.clear();
         q.questions[1].answer2 = "b";
       },
       WriteStatus::UnusedText, WriteStatus::Ok},
      {"explanation the reveal mode does not show",
       [](QuizContent& q) {
         // AnswerPicture shows neither reveal field. Once revealExtra is cleared, question 0 still
         // has "Parce que 0" from quizOf as its explanation, and that text makes the writer
         // refuse.
         q.revealMode = RevealMode::AnswerPicture;
         for (auto& qq : q.questions) qq.revealExtra.clear();
       },
       WriteStatus::UnusedText, WriteStatus::Ok},
      {"second reveal field outside mode 3",
       [](QuizContent& q) {
         // ExplanationText keeps explanations but has no second reveal field, so any revealExtra
         // text is refused.
         q.revealMode = RevealMode::ExplanationText;
         q.questions[0].revealExtra = "x";
       },
       WriteStatus::UnusedText, WriteStatus::Ok},
      {"more codes than questions", [](QuizContent& q) { q.rewardCodes.push_back("de trop"); }, WriteStatus::Ok,
       WriteStatus::TooManyCodes},
      {"CR in a code", [](QuizContent& q) { q.rewardCodes[0] = "a\rb"; }, WriteStatus::Ok,
       WriteStatus::LineBreakInCode},
      {"LF in a code", [](QuizContent& q) { q.rewardCodes[1] = "a\n"; }, WriteStatus::Ok,
       WriteStatus::LineBreakInCode},
      {"zero byte in a code", [](QuizContent& q) { q.rewardCodes[1] = std::string("\0", 1); }, WriteStatus::Ok,
       WriteStatus::ZeroInText},
      {"code of 260 bytes", [](QuizContent& q) { q.rewardCodes[0].assign(260, 'c'); }, WriteStatus::Ok,
       WriteStatus::TextTooLong},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Two answers with TextAndPicture let every per-question text be written, so only the row's
    // change can cause a refusal.
    QuizContent quiz = quizOf(QuizType::Text, 2, RevealMode::TextAndPicture, 2);
    row.change(quiz);
    // The output starts non-empty so the test can see that a refusal clears it rather than leaving
    // the old bytes behind.
    Bytes out{1, 2, 3};
    EXPECT_EQ(writeDescription(quiz, out), row.description);
    if (row.description != WriteStatus::Ok) {
      EXPECT_TRUE(out.empty());
    }
    out = {1, 2, 3};
    // The code writer runs on the same changed quiz. In these rows only the question count of 97
    // makes both writers refuse; more codes than questions is refused, while fewer codes are
    // padded.
    EXPECT_EQ(writeRewardCodes(quiz, out), row.codes);
    if (row.codes != WriteStatus::Ok) {
      EXPECT_TRUE(out.empty());
    }
  }
}

// A quiz of `count` questions with `answers` answers each and these options.
QuizContent withOptions(int answers, int count, AnswerOptions options) {
  // RevealMode::None and the questions from quizOf keep the description simple; the tests only
  // look at answerOptions.
  QuizContent q = quizOf(QuizType::Text, answers, RevealMode::None, count);
  q.answerOptions = std::move(options);
  return q;
}

// The version 1 layout is a version byte, an accent byte (0 for Exact, 1 for Ignore) and the
// question count. Then each question has two groups, one per answer slot, even in one-answer
// quizzes. Each group is a count byte followed by that many '|'-terminated accepted answers. For
// "an accepted answer" that gives 1, 0, 2, then 1 "Lut…ce|" 0, then 0 0. The writer picks the
// lowest version that can hold the options that are set. A Fit window gives version 2 with one
// more byte. Case, typo, order or website give version 3, which also writes the window byte as 0
// when it is Fixed.
TEST(AnswerOptions, WritesTheVersionedLayoutAndReadsItBack) {
  const struct {
    const char* name;
    int answers;
    int count;
    AnswerOptions options;
    std::string bytes;
  } rows[] = {
      {"accents only", 1, 2, {AccentRule::Ignore, {{}, {}}}, "\x01\x01\x02" "\0\0" "\0\0"s},
      {"an accepted answer", 1, 2, {AccentRule::Exact, {{{"Lut\xE8" "ce"}, {}}, {}}},
       "\x01\x00\x02" "\x01Lut\xE8" "ce|\0" "\0\0"s},
      {"both answers of a two-answer question", 2, 1,
       {AccentRule::Ignore, {{{"Jules Verne", "Verne"}, {"JV"}}}}, "\x01\x01\x01" "\x02Jules Verne|Verne|\x01JV|"s},
      {"no question", 1, 0, {AccentRule::Ignore, {}}, "\x01\x01\x00"s},
      {"an answer of 259 bytes", 1, 1, {AccentRule::Exact, {{{std::string(259, 'a')}, {}}}},
       "\x01\x00\x01\x01"s + std::string(259, 'a') + "|\0"s},
      // A window that fits its content takes version 2: version 1 and one byte.
      {"the window only", 1, 2, {AccentRule::Exact, {{}, {}}, WindowSize::Fit}, "\x02\x00\x02" "\0\0" "\0\0" "\x01"s},
      {"the window and an accepted answer", 2, 1, {AccentRule::Ignore, {{{"a"}, {"b"}}}, WindowSize::Fit},
       "\x02\x01\x01" "\x01" "a|\x01" "b|" "\x01"s},
      // Capitals, typos, order or a website take version 3: version 2, three
      // rule bytes and the website's field.
      {"every later option", 1, 1,
       {AccentRule::Exact, {{}}, WindowSize::Fixed, CaseRule::Exact, TypoRule::Forgive, QuestionOrder::Shuffled,
        "https://a.fr/?x&y"},
       "\x03\x00\x01" "\0\0" "\x00" "\x01\x01\x01" "https://a.fr/?x&y|"s},
      {"the website only", 1, 1, {AccentRule::Exact, {{}}, WindowSize::Fit, {}, {}, {}, "http://a.fr"},
       "\x03\x00\x01" "\0\0" "\x01" "\0\0\0" "http://a.fr|"s},
      {"the order only", 1, 1, {AccentRule::Exact, {{}}, WindowSize::Fixed, {}, {}, QuestionOrder::Shuffled},
       "\x03\x00\x01" "\0\0" "\x00" "\0\0\x01" "|"s},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QuizContent quiz = withOptions(row.answers, row.count, row.options);
    Bytes out;
    ASSERT_EQ(writeAnswerOptions(quiz, out), WriteStatus::Ok);
    EXPECT_EQ(textOf(out), row.bytes);
    // back starts with default options and the right number of questions, so the reader must fill
    // in every option, including the defaults for versions that do not carry them.
    QuizContent back = withOptions(row.answers, row.count, {});
    ASSERT_EQ(readAnswerOptions(out, back), ReadStatus::Ok);
    EXPECT_EQ(back.answerOptions, row.options);
  }

  // Slots may stop early: the questions after them get groups of none.
  Bytes out;
  // One slot is given for three questions, yet the written count is 3 and the missing questions
  // get "\0\0".
  ASSERT_EQ(writeAnswerOptions(withOptions(1, 3, {AccentRule::Exact, {{{"x"}, {}}}}), out), WriteStatus::Ok);
  EXPECT_EQ(textOf(out), "\x01\x00\x03" "\x01x|\0" "\0\0" "\0\0"s);
}

// Bytes a reader must refuse, and the status it refuses them with.
struct Damaged {
  const char* name;
  std::string bytes;
  ReadStatus status;
};

// The starting options have one accepted answer on two questions; each row must leave them as they
// were. Version 4 adds two bytes per question after the version 3 fields: missing or partial bytes
// end early, a value of 3 in the fourth byte is a BadRule, and a fifth byte is trailing. Version 5
// and version 0 are unknown. The website field accepts only a web address. An accepted answer made
// only of zero bytes counts as empty, because the zeros are dropped before the emptiness check.
TEST(AnswerOptions, RefusesDamagedOptionsAndLeavesTheOptionsAlone) {
  const std::string tooLong(260, 'x');
  const Damaged rows[] = {
      {"empty", "", ReadStatus::EndsEarly},
      {"version 0", "\x00\x01\x02\0\0\0\0"s, ReadStatus::UnknownVersion},
      {"version 5 (a later layout)", "\x05\x01\x02\0\0\0\0\x01\0\0\0|\0\0\0\0"s, ReadStatus::UnknownVersion},
      {"version 4 without its question rules", "\x04\x01\x02\0\0\0\0\x01\0\0\0|"s, ReadStatus::EndsEarly},
      {"version 4, one question's rules only", "\x04\x01\x02\0\0\0\0\x01\0\0\0|\x01\x02"s, ReadStatus::EndsEarly},
      {"version 4, a case byte 3", "\x04\x01\x02\0\0\0\0\x01\0\0\0|\0\0\0\x03"s, ReadStatus::BadRule},
      {"version 4, a byte after the rules", "\x04\x01\x02\0\0\0\0\x01\0\0\0|\0\0\0\0\0"s, ReadStatus::TrailingBytes},
      {"version 3 without its rules", "\x03\x01\x02\0\0\0\0\x01"s, ReadStatus::EndsEarly},
      {"version 3 without its website", "\x03\x01\x02\0\0\0\0\x01\0\0\0"s, ReadStatus::EndsEarly},
      {"version 3, case byte 2", "\x03\x01\x02\0\0\0\0\x01\x02\0\0|"s, ReadStatus::BadRule},
      {"version 3, order byte 7", "\x03\x01\x02\0\0\0\0\x01\0\0\x07|"s, ReadStatus::BadRule},
      // The player hands the website to the shell: nothing but a web address.
      {"version 3, a program as website", "\x03\x01\x02\0\0\0\0\x01\0\0\0C:\\cmd.exe|"s, ReadStatus::BadWebsite},
      {"version 3, a script as website", "\x03\x01\x02\0\0\0\0\x01\0\0\0javascript:alert(1)|"s,
       ReadStatus::BadWebsite},
      {"version 3, a byte after the website", "\x03\x01\x02\0\0\0\0\x01\0\0\0|\0"s, ReadStatus::TrailingBytes},
      {"version 2 without its window byte", "\x02\x01\x02\0\0\0\0"s, ReadStatus::EndsEarly},
      {"version 2, window byte 2", "\x02\x01\x02\0\0\0\0\x02"s, ReadStatus::BadWindowSize},
      {"version 2, a byte after the window", "\x02\x01\x02\0\0\0\0\x01\x01"s, ReadStatus::TrailingBytes},
      {"version 1 with a window byte", "\x01\x01\x02\0\0\0\0\x01"s, ReadStatus::TrailingBytes},
      {"ends after the version", "\x01", ReadStatus::EndsEarly},
      {"accent byte 2", "\x01\x02\x02\0\0\0\0"s, ReadStatus::BadAccentRule},
      {"ends before the count", "\x01\x01", ReadStatus::EndsEarly},
      {"one question too few", "\x01\x01\x01\0\0"s, ReadStatus::CountMismatch},
      {"one question too many", "\x01\x01\x03\0\0\0\0\0\0"s, ReadStatus::CountMismatch},
      {"ends inside the groups", "\x01\x01\x02\0\0\0"s, ReadStatus::EndsEarly},
      {"a field without its separator", "\x01\x00\x02\x01Paris\0\0\0"s, ReadStatus::EndsEarly},
      {"fewer fields than counted", "\x01\x00\x02\x02Paris|\0\0\0"s, ReadStatus::EndsEarly},
      {"an empty accepted answer", "\x01\x00\x02\x01|\0\0\0"s, ReadStatus::EmptyField},
      {"an accepted answer of zero bytes only", "\x01\x00\x02\x01\0|\0\0\0"s, ReadStatus::EmptyField},
      {"an accepted answer of 260 bytes", "\x01\x00\x02\x01"s + tooLong + "|\0\0\0"s, ReadStatus::FieldTooLong},
      {"answer 2 in a one-answer quiz", "\x01\x00\x02\0\x01x|\0\0"s, ReadStatus::UnusedAnswer},
      {"a byte after the last group", "\x01\x01\x02\0\0\0\0\0"s, ReadStatus::TrailingBytes},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Two questions match the count byte 2 used by most rows, so those rows reach the check they
    // are aimed at instead of failing with CountMismatch.
    QuizContent quiz = withOptions(1, 2, {AccentRule::Ignore, {{{"avant"}, {}}}});
    const AnswerOptions before = quiz.answerOptions;
    EXPECT_EQ(readAnswerOptions(bytesOf(row.bytes), quiz), row.status);
    EXPECT_EQ(quiz.answerOptions, before);
  }
}

// Each row runs on two questions. Slots beyond the question count are refused, while fewer slots
// are padded on write. The count of accepted answers is one byte, so 256 is refused and 255,
// checked below, is accepted.
TEST(AnswerOptions, WriterRefusesWhatTheLayoutCannotHold) {
  const struct {
    const char* name;
    int answers;
    AnswerOptions options;
    WriteStatus status;
  } rows[] = {
      {"an empty accepted answer", 2, {AccentRule::Exact, {{{"a"}, {""}}}}, WriteStatus::EmptyText},
      {"a separator in an accepted answer", 1, {AccentRule::Exact, {{{"a|b"}, {}}}}, WriteStatus::SeparatorInText},
      {"a zero byte in an accepted answer", 1, {AccentRule::Exact, {{{"a\0b"s}, {}}}}, WriteStatus::ZeroInText},
      {"an accepted answer of 260 bytes", 1, {AccentRule::Exact, {{{std::string(260, 'a')}, {}}}},
       WriteStatus::TextTooLong},
      {"256 accepted answers", 1, {AccentRule::Exact, {{std::vector<std::string>(256, "a"), {}}}},
       WriteStatus::TooManyAccepted},
      {"answer 2 in a one-answer quiz", 1, {AccentRule::Exact, {{{}, {"b"}}}}, WriteStatus::UnusedText},
      {"more slots than questions", 1, {AccentRule::Exact, {{}, {}, {{"c"}, {}}}}, WriteStatus::UnusedText},
      {"an accent rule of 7", 1, {static_cast<AccentRule>(7), {}}, WriteStatus::BadAccentRule},
      {"a window size of 2", 1, {AccentRule::Exact, {}, static_cast<WindowSize>(2)}, WriteStatus::BadWindowSize},
      {"a case rule of 2", 1, {AccentRule::Exact, {}, WindowSize::Fixed, static_cast<CaseRule>(2)}, WriteStatus::BadRule},
      {"a website that is a file", 1, {AccentRule::Exact, {}, WindowSize::Fixed, {}, {}, {}, "file:///C:/x"},
       WriteStatus::BadWebsite},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes out{1, 2, 3};
    EXPECT_EQ(writeAnswerOptions(withOptions(row.answers, 2, row.options), out), row.status);
    // A refused write empties the output even though it started with three bytes.
    EXPECT_TRUE(out.empty());
  }
  Bytes out;
  EXPECT_EQ(writeAnswerOptions(withOptions(1, 1, {AccentRule::Exact, {{std::vector<std::string>(255, "a"), {}}}}), out),
            WriteStatus::Ok);
}

// A picture quiz of `count` questions whose pictures have these texts.
QuizContent withPictureTexts(std::vector<std::pair<std::string, std::string>> texts) {
  // One answer with AnswerPicture keeps the rest of the quiz writable; the count follows the
  // number of text pairs given.
  QuizContent q = quizOf(QuizType::Picture, 1, RevealMode::AnswerPicture, static_cast<int>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    q.questions[i].pictureText = texts[i].first;
    q.questions[i].answerPictureText = texts[i].second;
  }
  return q;
}

// The layout is version 1, the question count, then two '|'-terminated fields per question,
// picture text first. A question with no texts still writes "||", so the field count always
// matches the question count.
TEST(PictureTexts, WritesOnePairOfFieldsAQuestionAndReadsThemBack) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> texts;
    std::string bytes;
  } rows[] = {
      {"both texts", {{"Un ch\xEAne", "Un gland"}}, "\x01\x01" "Un ch\xEAne|Un gland|"s},
      {"a question without texts keeps its two fields", {{"", ""}, {"", "La tour"}}, "\x01\x02" "||" "|La tour|"s},
      {"a text of 259 bytes", {{std::string(259, 'a'), ""}}, "\x01\x01"s + std::string(259, 'a') + "||"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QuizContent quiz = withPictureTexts(row.texts);
    Bytes out;
    ASSERT_EQ(writePictureTexts(quiz, out), WriteStatus::Ok);
    EXPECT_EQ(textOf(out), row.bytes);
    // back has the same number of questions with empty texts, so equality shows that the reader
    // fills both texts of every question.
    QuizContent back = withPictureTexts(std::vector<std::pair<std::string, std::string>>(row.texts.size()));
    ASSERT_EQ(readPictureTexts(out, back), ReadStatus::Ok);
    EXPECT_EQ(back, quiz);
  }
  // hasPictureTexts is false only when every text of every question is empty; one non-empty answer
  // picture text makes it true.
  EXPECT_FALSE(hasPictureTexts(withPictureTexts({{"", ""}, {"", ""}}).questions));
  EXPECT_TRUE(hasPictureTexts(withPictureTexts({{"", ""}, {"", "x"}}).questions));
}

// The starting quiz has two questions, so count byte 1 gives CountMismatch, and only a layout of
// exactly four fields with nothing after it is accepted.
TEST(PictureTexts, RefusesDamagedTextsAndLeavesTheQuestionsAlone) {
  const Damaged rows[] = {
      {"empty", "", ReadStatus::EndsEarly},
      {"version 2 (a later layout)", "\x02\x02||||"s, ReadStatus::UnknownVersion},
      {"ends before the count", "\x01", ReadStatus::EndsEarly},
      {"one question too few", "\x01\x01||"s, ReadStatus::CountMismatch},
      {"ends inside the fields", "\x01\x02|||"s, ReadStatus::EndsEarly},
      {"a text of 260 bytes", "\x01\x02"s + std::string(260, 'x') + "|||", ReadStatus::FieldTooLong},
      {"a byte after the last field", "\x01\x02||||x"s, ReadStatus::TrailingBytes},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QuizContent quiz = withPictureTexts({{"avant", ""}, {"", "avant"}});
    const QuizContent before = quiz;
    EXPECT_EQ(readPictureTexts(bytesOf(row.bytes), quiz), row.status);
    EXPECT_EQ(quiz, before);
  }
  Bytes out{1, 2, 3};
  // The writer refuses a separator inside a text and empties the output; a 260-byte text is
  // refused as too long.
  EXPECT_EQ(writePictureTexts(withPictureTexts({{"a|b", ""}}), out), WriteStatus::SeparatorInText);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(writePictureTexts(withPictureTexts({{"", std::string(260, 'a')}}), out), WriteStatus::TextTooLong);
}

// A quiz of typed questions with choice questions at `choiceAt`.
QuizContent withChoices(std::initializer_list<std::pair<std::size_t, ChoiceParts>> choiceAt, int count = 3) {
  // One answer and RevealMode::None are used because a choice question needs a one-answer quiz;
  // the questions not listed stay typed.
  QuizContent q = quizOf(QuizType::Text, 1, RevealMode::None, count);
  for (const auto& [at, parts] : choiceAt) {
    q.questions[at].kind = QuestionKind::Choice;
    q.questions[at].choices = parts;
  }
  return q;
}

// right is a bit set in which bit i marks choice i as right; for example 0b010 marks the second
// choice and 1u << 9 marks the tenth.
ChoiceParts choices(std::vector<std::string> texts, ChoiceSet right, ChoiceMode mode = ChoiceMode::One,
                    ChoiceOrder order = ChoiceOrder::Written) {
  return {std::move(texts), right, mode, order};
}

// After version 1 and the count, each question has a kind byte: 0 for typed, 1 for choice. A
// choice question then has a flags byte, a choice count, '|'-terminated choices, and the right set
// as two bytes, low byte first. In the third row 1u << 9 is 512, written as 0x00 0x02. Several
// with Shuffled gives flags 3. The last row shows that mode One may carry two right bits (0x03)
// and still writes flags 0.
TEST(QuestionKinds, WritesAKindAQuestionAndReadsThemBack) {
  const struct {
    const char* name;
    QuizContent quiz;
    std::string bytes;
  } rows[] = {
      {"one right choice among three, a typed question either side",
       withChoices({{1, choices({"La Seine", "La Loire", "Le Rh\xF4ne"}, 0b010)}}),
       "\x01\x03\x00\x01\x00\x03La Seine|La Loire|Le Rh\xF4ne|\x02\x00\x00"s},
      {"several right and shuffled; true or false",
       withChoices({{0, choices({"A", "B", "C", "D"}, 0b1001, ChoiceMode::Several, ChoiceOrder::Shuffled)},
                    {2, choices({"Vrai", "Faux"}, 0b10)}}),
       "\x01\x03\x01\x03\x04" "A|B|C|D|\x09\x00\x00\x01\x00\x02Vrai|Faux|\x02\x00"s},
      {"ten choices, the last right: the set's high byte",
       withChoices({{0, choices({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1u << 9)}}, 1),
       "\x01\x01\x01\x00\x0A" "0|1|2|3|4|5|6|7|8|9|\x00\x02"s},
      {"one right with another accepted: radio buttons, two bits",
       withChoices({{1, choices({"La Seine", "La Loire", "Le Rh\xF4ne"}, 0b011)}}),
       "\x01\x03\x00\x01\x00\x03La Seine|La Loire|Le Rh\xF4ne|\x03\x00\x00"s},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(hasQuestionKinds(row.quiz.questions));
    Bytes out;
    ASSERT_EQ(writeQuestionKinds(row.quiz, out), WriteStatus::Ok);
    EXPECT_EQ(textOf(out), row.bytes);
    // back is an all-typed quiz of the same size; the reader must turn the listed questions into
    // choice questions and give back their parts.
    QuizContent back = quizOf(QuizType::Text, 1, RevealMode::None, static_cast<int>(row.quiz.questions.size()));
    ASSERT_EQ(readQuestionKinds(out, back), ReadStatus::Ok);
    EXPECT_EQ(back, row.quiz);
  }
  // A quiz where every question is typed reports no question kinds.
  EXPECT_FALSE(hasQuestionKinds(quizOf(QuizType::Picture, 2, RevealMode::None, 4).questions));
}

// Each row starts from a quiz whose first question is a choice. A valid choice question has flags
// in the two low bits only, two to ten distinct non-empty choices, at least one right bit, and no
// right bit beyond the last choice; for example 0x04 with two choices points at a third choice.
TEST(QuestionKinds, RefusesDamagedKindsAndLeavesTheQuestionsAlone) {
  const std::string two = "\x01\x02\x00"s;  // version, two questions, the first typed
  const Damaged rows[] = {
      {"empty", "", ReadStatus::EndsEarly},
      {"a later version", "\x02\x02\x00\x00"s, ReadStatus::UnknownVersion},
      {"one question too few", "\x01\x01\x00"s, ReadStatus::CountMismatch},
      {"ends before the second kind", two, ReadStatus::EndsEarly},
      {"a kind this program does not know", two + "\x07", ReadStatus::BadKind},
      {"an unknown flag", two + "\x01\x04\x02" "a|b|\x01\x00"s, ReadStatus::BadChoices},
      {"one choice", two + "\x01\x00\x01" "a|\x01\x00"s, ReadStatus::BadChoices},
      {"eleven choices", two + "\x01\x00\x0B" "a|b|c|d|e|f|g|h|i|j|k|\x01\x00"s, ReadStatus::BadChoices},
      {"an empty choice", two + "\x01\x00\x02" "a||\x01\x00"s, ReadStatus::BadChoices},
      {"the same choice twice", two + "\x01\x01\x03" "a|b|a|\x05\x00"s, ReadStatus::BadChoices},
      {"a choice of 260 bytes", two + "\x01\x00\x02"s + std::string(260, 'x') + "|b|\x01\x00", ReadStatus::FieldTooLong},
      {"no right choice", two + "\x01\x00\x02" "a|b|\x00\x00"s, ReadStatus::BadChoices},
      {"a right choice past the choices", two + "\x01\x00\x02" "a|b|\x04\x00"s, ReadStatus::BadChoices},
      {"ends inside the right set", two + "\x01\x00\x02" "a|b|\x01"s, ReadStatus::EndsEarly},
      {"a byte after the last question", two + "\x00\x00"s, ReadStatus::TrailingBytes},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QuizContent quiz = withChoices({{0, choices({"avant", "apr\xE8s"}, 1)}}, 2);
    const QuizContent before = quiz;
    EXPECT_EQ(readQuestionKinds(bytesOf(row.bytes), quiz), row.status);
    EXPECT_EQ(quiz, before);
  }
  // A choice question has one box: a quiz of two answers has no place for it.
  QuizContent twoAnswers = quizOf(QuizType::Picture, 2, RevealMode::None, 1);
  // Reading a choice question into a two-answer quiz gives BadKind, while writing one gives
  // BadChoices, as checked at the end.
  EXPECT_EQ(readQuestionKinds(bytesOf("\x01\x01\x01\x00\x02" "a|b|\x01\x00"s), twoAnswers), ReadStatus::BadKind);

  const struct {
    const char* name;
    QuizContent quiz;
    WriteStatus status;
  } unwritable[] = {
      {"a choice holding the separator", withChoices({{0, choices({"a|b", "c"}, 1)}}), WriteStatus::SeparatorInText},
      {"an empty choice", withChoices({{0, choices({"", "c"}, 2)}}), WriteStatus::EmptyText},
      {"a choice of 260 bytes", withChoices({{0, choices({std::string(260, 'a'), "c"}, 2)}}), WriteStatus::TextTooLong},
      {"no right choice", withChoices({{0, choices({"a", "c"}, 0)}}), WriteStatus::BadChoices},
      {"eleven choices", withChoices({{0, choices(std::vector<std::string>(11, "x"), 1)}}), WriteStatus::BadChoices},
      {"the same choice twice", withChoices({{0, choices({"a", "b", "a"}, 0b010)}}), WriteStatus::BadChoices},
  };
  // Each unwritable quiz must clear the three bytes already in the output, whatever its fault.
  for (const auto& row : unwritable) {
    SCOPED_TRACE(row.name);
    Bytes out{1, 2, 3};
    EXPECT_EQ(writeQuestionKinds(row.quiz, out), row.status);
    EXPECT_TRUE(out.empty());
  }
  QuizContent choiceOfTwoAnswers = quizOf(QuizType::Picture, 2, RevealMode::None, 1);
  choiceOfTwoAnswers.questions[0].kind = QuestionKind::Choice;
  choiceOfTwoAnswers.questions[0].choices = choices({"a", "b"}, 1);
  Bytes out;
  // The same two-answer limit is enforced on write, with BadChoices rather than the reader's
  // BadKind.
  EXPECT_EQ(writeQuestionKinds(choiceOfTwoAnswers, out), WriteStatus::BadChoices);
}

}  // namespace
