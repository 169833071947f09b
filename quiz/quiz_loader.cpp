/*
 * Fills the player's Quiz from PATCH resources of its own executable. loadQuiz first installs the
 * codec's allocation hook. It then unpacks and reads the description into a QuizContent and copies
 * it into the quiz's fixed text slots and question list. Only after that does it add the reward
 * codes and the answer options from their own resources. A description that is absent or empty
 * gives the built-in demonstration quiz, and an unreadable one leaves zero questions. Each failure
 * shows a message through showMessage, and a later resource that fails leaves what was already
 * copied in place.
 */
#include "quiz/quiz_loader.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "quiz/description_format.h"
#include "quiz/lzw_codec.h"
#include "quiz/quiz_content.h"
#include "quiz/quiz_model.h"
#include "resources/resource_ids.h"
#include "quiz/message_box.h"

namespace mirvo {

namespace {

// COLORREF keeps red in the lowest byte, so fillDemonstrationQuiz splits this value with
// GetRValue, GetGValue and GetBValue before passing the channels on.
constexpr COLORREF kDemoBackground = 0x00A3CB35;

// loadQuiz installs this as the codec's hook, so a codec allocation failure produces the player's
// message box.
void reportCodecMemory() { showMessage(kCodecMemoryMessage, kCodecMemoryCaption); }

// A resource of the executable itself, in whatever language it carries.
// found is false when there is no such resource; bytes is empty for an
// empty one.
struct PatchResource {
  bool found = false;
  std::span<const std::uint8_t> bytes;
};

// A null module names the executable itself. found tells an absent resource from an empty one, but
// if LoadResource or LockResource fails, bytes stays empty just as it does for an empty resource.
PatchResource findPatch(int id) {
  PatchResource result;
  HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MIRVO_PATCH_TYPE);
  if (info == nullptr) return result;
  result.found = true;
  const DWORD size = SizeofResource(nullptr, info);
  if (size == 0) return result;
  HGLOBAL handle = LoadResource(nullptr, info);
  const void* data = handle != nullptr ? LockResource(handle) : nullptr;
  if (data != nullptr) result.bytes = {static_cast<const std::uint8_t*>(data), size};
  return result;
}

void setBackground(Quiz& quiz, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  quiz.backgroundRed = red;
  quiz.backgroundGreen = green;
  quiz.backgroundBlue = blue;
  quiz.backgroundColor = RGB(red, green, blue);
  // The old brush is deleted before the new one is created, so calling this again does not leak
  // it.
  if (quiz.backgroundBrush != nullptr) DeleteObject(quiz.backgroundBrush);
  quiz.backgroundBrush = CreateSolidBrush(quiz.backgroundColor);
}

void copyDescription(const QuizContent& content, Quiz& quiz) {
  quiz.type = content.type;
  quiz.questionCount = static_cast<std::int32_t>(content.questions.size());
  quiz.answersPerQuestion = content.answersPerQuestion;
  quiz.revealMode = content.revealMode;
  copyIntoSlot(quiz.title, content.title);
  copyIntoSlot(quiz.creator, content.creator);
  copyIntoSlot(quiz.quizExplanation, content.quizExplanation);
  copyIntoSlot(quiz.columnLabel1, content.columnLabel1);
  copyIntoSlot(quiz.columnLabel2, content.columnLabel2);
  char answer1[kTextSlotSize];
  char answer2[kTextSlotSize];
  char questionText[kTextSlotSize];
  for (const QuestionContent& question : content.questions) {
    copyIntoSlot(answer1, question.answer1);
    // answer2 is forced empty unless there are two answers per question, whatever the content
    // holds.
    copyIntoSlot(answer2, content.answersPerQuestion == 2 ? std::string_view(question.answer2) : "");
    copyIntoSlot(questionText, question.questionText);
    quiz.addQuestion(answer1, answer2, questionText);
    // The explanation is written to quiz.tail after addQuestion, so these two calls must stay in
    // this order.
    copyIntoSlot(quiz.tail->explanation, question.explanation);
  }
  setBackground(quiz, content.backgroundRed, content.backgroundGreen, content.backgroundBlue);
}

void copyRewardCodes(const QuizContent& content, Quiz& quiz) {
  // Codes past kMaxQuestions are dropped: with 100 codes, only the first 96 are copied.
  const std::size_t count = std::min<std::size_t>(content.rewardCodes.size(), kMaxQuestions);
  for (std::size_t i = 0; i < count; ++i) copyIntoSlot(quiz.rewardCodes[i], content.rewardCodes[i]);
}

// Reads the description into content; false (after the message) when it
// cannot be unpacked or read.
bool readPackedDescription(std::span<const std::uint8_t> packed, QuizContent& content) {
  std::vector<std::uint8_t> unpacked;
  // readDescription runs only when unpacking succeeded, and the same message covers either
  // failure.
  if (lzw::unpack(packed, unpacked) != lzw::kOk || readDescription(unpacked, content) != ReadStatus::Ok) {
    showMessage(kDescriptionUnreadable, kLoaderCaption);
    return false;
  }
  return true;
}

// Each failure shows its own message and returns before copyRewardCodes, so the quiz keeps its
// codes as they were and loading goes on.
void loadRewardCodes(QuizContent& content, Quiz& quiz) {
  const PatchResource codes = findPatch(MIRVO_CODES_ID);
  if (!codes.found) {
    showMessage(kCodesMissing, kLoaderCaption);
    return;
  }
  if (codes.bytes.empty()) {
    showMessage(kCodesEmpty, kLoaderCaption);
    return;
  }
  std::vector<std::uint8_t> unpacked;
  if (lzw::unpack(codes.bytes, unpacked) != lzw::kOk || readRewardCodes(unpacked, content) != ReadStatus::Ok) {
    showMessage(kCodesUnreadable, kLoaderCaption);
    return;
  }
  copyRewardCodes(content, quiz);
}

// Only quizzes that use answer options carry them; without them, or when
// they are damaged, the quiz plays by the plain rules.
void loadAnswerOptions(QuizContent& content, Quiz& quiz) {
  const PatchResource options = findPatch(MIRVO_OPTIONS_ID);
  // An absent options resource is silent; only one that is present but fails to unpack or read
  // shows a message.
  if (!options.found) return;
  std::vector<std::uint8_t> unpacked;
  if (lzw::unpack(options.bytes, unpacked) != lzw::kOk || readAnswerOptions(unpacked, content) != ReadStatus::Ok) {
    showMessage(kOptionsUnreadable, kLoaderCaption);
    return;
  }
  // Options are assigned only after a full read, so a failure leaves the quiz's previous options
  // in place.
  quiz.answerOptions = content.answerOptions;
}

}  // namespace

void fillDemonstrationQuiz(Quiz& quiz) {
  copyIntoSlot(quiz.title, "Nom du mirvo");
  copyIntoSlot(quiz.creator, "Createur mirvo");
  copyIntoSlot(quiz.quizExplanation, "Explications du mirvo");
  copyIntoSlot(quiz.columnLabel1, "Pr\xE9nom - Nom");
  copyIntoSlot(quiz.columnLabel2, "Manga / Anime");
  quiz.questionCount = 7;
  quiz.answersPerQuestion = 2;
  quiz.revealMode = RevealMode::TextAndPicture;
  quiz.type = QuizType::Picture;
  setBackground(quiz, GetRValue(kDemoBackground), GetGValue(kDemoBackground), GetBValue(kDemoBackground));
  // Seven questions announced, two records held: positions 1 to 6 all give
  // the second record.
  quiz.addQuestion("test", "test", "emplacement");
  quiz.addQuestion("test", "test", "emplacement");
}

void loadQuiz(Quiz& quiz) {
  lzw::setAllocationFailureHook(&reportCodecMemory);

  const PatchResource description = findPatch(MIRVO_DESCRIPTION_ID);
  // The found flag is not checked here, so an absent description and an empty one both lead to the
  // demonstration quiz.
  if (description.bytes.empty()) {
    fillDemonstrationQuiz(quiz);
    return;
  }
  QuizContent content;
  if (!readPackedDescription(description.bytes, content)) {
    // With zero questions, the codes and options below are never loaded.
    quiz.questionCount = 0;
    return;
  }
  // The description fills content and the quiz first; the codes and options are then read into
  // that same content.
  copyDescription(content, quiz);
  loadRewardCodes(content, quiz);
  loadAnswerOptions(content, quiz);
}

}  // namespace mirvo
