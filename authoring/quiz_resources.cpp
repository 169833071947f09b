#include "authoring/quiz_resources.h"

#include "authoring/source_writer.h"
#include "authoring/status_messages.h"

#include <cstdint>
#include <optional>

#include "quiz/demonstration_quiz.h"
#include "quiz/description_format.h"
#include "quiz/lzw_codec.h"
#include "resources/resource_ids.h"

namespace mirvo::authoring {
namespace {

ResourceId patchId(std::uint16_t n) { return ResourceId::of(static_cast<std::uint16_t>(n)); }

// Packs one unpacked resource, or says why it cannot be.
bool packed(const std::vector<std::uint8_t>& plain, MessageId what, std::vector<std::uint8_t>& out,
            Message& error) {
  if (plain.size() > lzw::kMaxInputSize) {
    error = message(MessageId::ResourceTooLargeToPack, message(what), plain.size(), lzw::kMaxInputSize);
    return false;
  }
  if (std::int32_t r = lzw::pack(plain, out); r != lzw::kOk) {
    error = message(MessageId::ResourceDoesNotPack, message(what), lzwResultMessage(r));
    return false;
  }
  return true;
}

Message cannotWrite(MessageId what, WriteStatus s) {
  return message(MessageId::ResourceCannotBeWritten, message(what), statusMessage(s));
}

}  // namespace

bool quizResources(const QuizSource& source, std::vector<Resource>& out, Message& error, MediaResources media) {
  std::vector<std::uint8_t> description, codes, packedDescription, packedCodes;
  if (WriteStatus s = writeDescription(source.content, description); s != WriteStatus::Ok) {
    error = cannotWrite(MessageId::PartQuizDescription, s);
    return false;
  }
  if (WriteStatus s = writeRewardCodes(source.content, codes); s != WriteStatus::Ok) {
    error = cannotWrite(MessageId::PartRewardCodes, s);
    return false;
  }
  if (!packed(description, MessageId::PartQuizDescription, packedDescription, error) ||
      !packed(codes, MessageId::PartRewardCodes, packedCodes, error)) {
    return false;
  }
  // A quiz without options carries no 106, so it builds as it always did and
  // every player judges it the same.
  std::vector<std::uint8_t> options, packedOptions;
  if (source.content.answerOptions.inUse()) {
    if (WriteStatus s = writeAnswerOptions(source.content, options); s != WriteStatus::Ok) {
      error = cannotWrite(MessageId::PartAnswerOptions, s);
      return false;
    }
    if (!packed(options, MessageId::PartAnswerOptions, packedOptions, error)) return false;
  }
  // The pictures' texts are for the page (the player has no use for them);
  // a quiz that gives none carries no 107 and builds as it did before them.
  std::vector<std::uint8_t> texts, packedTexts;
  if (hasPictureTexts(source.content.questions)) {
    if (WriteStatus s = writePictureTexts(source.content, texts); s != WriteStatus::Ok) {
      error = cannotWrite(MessageId::PartPictureTexts, s);
      return false;
    }
    if (!packed(texts, MessageId::PartPictureTexts, packedTexts, error)) return false;
  }
  // Only a quiz with a question of another kind than typed carries them,
  // so a quiz of typed questions builds as it did before kinds.
  std::vector<std::uint8_t> kinds, packedKinds;
  if (hasQuestionKinds(source.content.questions)) {
    if (WriteStatus s = writeQuestionKinds(source.content, kinds); s != WriteStatus::Ok) {
      error = cannotWrite(MessageId::PartQuestionKinds, s);
      return false;
    }
    if (!packed(kinds, MessageId::PartQuestionKinds, packedKinds, error)) return false;
  }
  const ResourceId patch = ResourceId::of(MIRVO_PATCH_TYPE);
  const ResourceId img = ResourceId::of(MIRVO_MEDIA_TYPE);
  out.clear();
  out.push_back(Resource{patch, patchId(MIRVO_DESCRIPTION_ID), 0, 0, std::move(packedDescription)});
  out.push_back(Resource{patch, patchId(MIRVO_CODES_ID), 0, 0, std::move(packedCodes)});
  if (!packedOptions.empty()) {
    out.push_back(Resource{patch, patchId(MIRVO_OPTIONS_ID), 0, 0, std::move(packedOptions)});
  }
  if (!packedTexts.empty()) {
    out.push_back(Resource{patch, patchId(MIRVO_PICTURE_TEXTS_ID), 0, 0, std::move(packedTexts)});
  }
  if (!packedKinds.empty()) {
    out.push_back(Resource{patch, patchId(MIRVO_QUESTION_KINDS_ID), 0, 0, std::move(packedKinds)});
  }
  if (media == MediaResources::LeftOut) return true;
  for (const MediaFile& m : source.media) {
    const int base = m.role == MediaRole::Question ? MIRVO_QUESTION_MEDIA_BASE : MIRVO_ANSWER_PICTURE_BASE;
    out.push_back(Resource{img, patchId(static_cast<std::uint16_t>(base + m.question)), 0, 0, m.bytes});
  }
  return true;
}


namespace {

const Resource* findQuizResource(std::span<const Resource> all, const char* type, int id) {
  return findResource(all, ResourceId::of(type), ResourceId::of(static_cast<std::uint16_t>(id)));
}

// Nothing when the resource unpacks, else why not ("-7 (bad stream…)").
std::optional<Message> unpackError(const Resource& r, std::vector<std::uint8_t>& out) {
  const std::int32_t result = lzw::unpack(r.data, out);
  if (result == lzw::kOk) return std::nullopt;
  return lzwResultMessage(result);
}

// Reads a resource the quiz plays without when it is damaged ("PATCH" 106,
// 107): false, with a note of what is left out, when it does not read.
bool readLeavable(const Resource& r, int id, MessageId what, ReadStatus (*read)(std::span<const std::uint8_t>, QuizContent&),
                  QuizContent& quiz, std::vector<Message>& notes) {
  std::vector<std::uint8_t> plain;
  if (std::optional<Message> why = unpackError(r, plain)) {
    notes.push_back(message(MessageId::ResourceUnpackLeftOut, id, std::move(*why), message(what)));
    return false;
  }
  if (ReadStatus rs = read(plain, quiz); rs != ReadStatus::Ok) {
    notes.push_back(message(MessageId::ResourceDamagedLeftOut, message(what), id, statusMessage(rs)));
    return false;
  }
  return true;
}

}  // namespace

bool readQuizResources(std::span<const Resource> all, InspectedQuiz& out, Message& error) {
  out = InspectedQuiz{};
  QuizContent& quiz = out.content;
  const Resource* description = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_DESCRIPTION_ID);
  if (!description || description->data.empty()) {
    quiz = demonstrationQuiz();
    out.demonstration = true;
    return true;
  }
  std::vector<std::uint8_t> plain;
  if (std::optional<Message> why = unpackError(*description, plain)) {
    error = message(MessageId::ResourceDoesNotUnpack, MIRVO_DESCRIPTION_ID, std::move(*why));
    return false;
  }
  if (ReadStatus rs = readDescription(plain, quiz); rs != ReadStatus::Ok) {
    error = message(MessageId::ResourceDescriptionDamaged, statusMessage(rs));
    return false;
  }
  const Resource* codes = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_CODES_ID);
  if (!codes || codes->data.empty()) {
    out.notes.push_back(message(MessageId::ResourceNoCodes));
  } else if (std::optional<Message> why = unpackError(*codes, plain)) {
    error = message(MessageId::ResourceDoesNotUnpack, MIRVO_CODES_ID, std::move(*why));
    return false;
  } else if (ReadStatus rs = readRewardCodes(plain, quiz); rs != ReadStatus::Ok) {
    error = message(MessageId::ResourceCodesDamaged, statusMessage(rs));
    return false;
  }
  // As the player does, damaged options are left out, not fatal: the quiz
  // plays by the plain rules without them.
  if (const Resource* options = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_OPTIONS_ID)) {
    if (readLeavable(*options, MIRVO_OPTIONS_ID, MessageId::PartAnswerOptions, readAnswerOptions, quiz, out.notes) &&
        !quiz.answerOptions.inUse()) {
      out.notes.push_back(message(MessageId::ResourceOptionsChangeNothing));
    }
  }
  // Damaged texts only cost the page the quiz's words for the pictures.
  if (const Resource* texts = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_PICTURE_TEXTS_ID)) {
    readLeavable(*texts, MIRVO_PICTURE_TEXTS_ID, MessageId::PartPictureTexts, readPictureTexts, quiz, out.notes);
  }
  // Damaged kinds leave every question typed, judged against its first
  // right choice, as the player then plays them.
  if (const Resource* kinds = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_QUESTION_KINDS_ID)) {
    readLeavable(*kinds, MIRVO_QUESTION_KINDS_ID, MessageId::PartQuestionKinds, readQuestionKinds, quiz, out.notes);
  }
  for (int n = 1; n <= static_cast<int>(quiz.questions.size()); ++n) {
    for (MediaRole role : {MediaRole::Question, MediaRole::AnswerPicture}) {
      const int base = role == MediaRole::Question ? MIRVO_QUESTION_MEDIA_BASE : MIRVO_ANSWER_PICTURE_BASE;
      const Resource* r = findQuizResource(all, MIRVO_MEDIA_TYPE, base + n);
      if (!r) continue;
      if (role == MediaRole::Question && !isGridType(quiz.type)) {
        out.notes.push_back(message(MessageId::ResourceMediaInTextLayout, base + n));
        continue;
      }
      const std::string name = mediaFileName(n, role, quiz.type, r->data);
      out.media.push_back(MediaFile{n, role, name, r->data});
    }
  }
  return true;
}

}  // namespace mirvo::authoring
