#include "quiz/quiz_loader_win.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "quiz/demonstration_quiz.h"
#include "quiz/description_format.h"
#include "quiz/lzw_codec.h"
#include "quiz/message_box_win.h"
#include "quiz/quiz_identity.h"
#include "resources/resource_ids.h"
#include "win/resource_bytes.h"

namespace mirvo {

namespace {

void reportCodecMemory() { showMessage(kCodecMemoryMessage, kCodecMemoryCaption); }

QuizContent unreadQuiz() {
  QuizContent content;
  content.title = kUnreadQuizTitle;
  content.creator = kUnreadQuizCreator;
  return content;
}

// Reads the description into content; false (after the message) when it
// cannot be unpacked or read.
bool readPackedDescription(std::span<const std::uint8_t> packed, QuizContent& content) {
  std::vector<std::uint8_t> unpacked;
  if (lzw::unpack(packed, unpacked) != lzw::kOk || readDescription(unpacked, content) != ReadStatus::Ok) {
    showMessage(kDescriptionUnreadable, kLoaderCaption);
    return false;
  }
  return true;
}

void loadRewardCodes(QuizContent& content) {
  const ResourceBytes codes = findResourceBytes(nullptr, MIRVO_CODES_ID, MIRVO_PATCH_TYPE);
  if (!codes.found()) {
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
  }
}

// Only quizzes that use answer options carry them; without them, or when
// they are damaged, the quiz plays by the plain rules.
void loadAnswerOptions(QuizContent& content) {
  const ResourceBytes options = findResourceBytes(nullptr, MIRVO_OPTIONS_ID, MIRVO_PATCH_TYPE);
  if (!options.found()) return;
  std::vector<std::uint8_t> unpacked;
  if (lzw::unpack(options.bytes, unpacked) != lzw::kOk || readAnswerOptions(unpacked, content) != ReadStatus::Ok) {
    showMessage(kOptionsUnreadable, kLoaderCaption);
  }
}

// Only quizzes with a question of another kind than typed carry the kinds;
// damaged, they are left out and every question plays as typed (judged on
// its first right choice, which the description holds as its answer).
void loadQuestionKinds(QuizContent& content) {
  const ResourceBytes kinds = findResourceBytes(nullptr, MIRVO_QUESTION_KINDS_ID, MIRVO_PATCH_TYPE);
  if (!kinds.found()) return;
  std::vector<std::uint8_t> unpacked;
  if (lzw::unpack(kinds.bytes, unpacked) != lzw::kOk || readQuestionKinds(unpacked, content) != ReadStatus::Ok) {
    showMessage(kKindsUnreadable, kLoaderCaption);
  }
}

}  // namespace

QuizContent loadQuizContent() {
  lzw::setAllocationFailureHook(&reportCodecMemory);

  const ResourceBytes description = findResourceBytes(nullptr, MIRVO_DESCRIPTION_ID, MIRVO_PATCH_TYPE);
  if (description.bytes.empty()) return demonstrationQuiz();
  QuizContent content = unreadQuiz();
  if (!readPackedDescription(description.bytes, content)) return content;
  loadQuestionKinds(content);
  loadRewardCodes(content);
  loadAnswerOptions(content);
  return content;
}

std::string loadedQuizIdentity() {
  QuizIdentityHash identity;
  for (const int id : {MIRVO_DESCRIPTION_ID, MIRVO_CODES_ID}) {
    const ResourceBytes packed = findResourceBytes(nullptr, id, MIRVO_PATCH_TYPE);
    if (!packed.found()) {
      identity.addMissing();
      continue;
    }
    std::vector<std::uint8_t> unpacked;
    const bool read = lzw::unpack(packed.bytes, unpacked) == lzw::kOk;
    identity.addResource(static_cast<std::uint16_t>(id), read ? std::span<const std::uint8_t>(unpacked) : packed.bytes);
  }
  return identity.hex();
}

}  // namespace mirvo
