#include "authoring/quiz_resources.h"

#include "authoring/source_writer.h"

#include <cstdint>

#include "quiz/demonstration_quiz.h"
#include "quiz/description_format.h"
#include "quiz/lzw_codec.h"
#include "resources/resource_ids.h"

namespace mirvo::authoring {
namespace {

ResourceId patchId(std::uint16_t n) { return ResourceId::of(static_cast<std::uint16_t>(n)); }

// Packs one unpacked resource, or says why it cannot be.
bool packed(const std::vector<std::uint8_t>& plain, const char* what, std::vector<std::uint8_t>& out,
            std::string& error) {
  if (plain.size() > lzw::kMaxInputSize) {
    error = std::string(what) + " takes " + std::to_string(plain.size()) + " bytes; the quiz format packs at most " +
            std::to_string(lzw::kMaxInputSize) + " (shorten the texts)";
    return false;
  }
  if (std::int32_t r = lzw::pack(plain, out); r != lzw::kOk) {
    error = std::string(what) + " does not pack: " + std::string(lzw::resultMessage(r));
    return false;
  }
  return true;
}

}  // namespace

bool quizResources(const QuizSource& source, std::vector<Resource>& out, std::string& error, MediaResources media) {
  std::vector<std::uint8_t> description, codes, packedDescription, packedCodes;
  if (WriteStatus s = writeDescription(source.content, description); s != WriteStatus::Ok) {
    error = "the quiz description cannot be written: " + std::string(describe(s));
    return false;
  }
  if (WriteStatus s = writeRewardCodes(source.content, codes); s != WriteStatus::Ok) {
    error = "the reward codes cannot be written: " + std::string(describe(s));
    return false;
  }
  if (!packed(description, "the quiz description", packedDescription, error) ||
      !packed(codes, "the reward codes", packedCodes, error)) {
    return false;
  }
  // A quiz without options carries no 106, so it builds as it always did and
  // every player judges it the same.
  std::vector<std::uint8_t> options, packedOptions;
  if (source.content.answerOptions.inUse()) {
    if (WriteStatus s = writeAnswerOptions(source.content, options); s != WriteStatus::Ok) {
      error = "the answer options cannot be written: " + std::string(describe(s));
      return false;
    }
    if (!packed(options, "the answer options", packedOptions, error)) return false;
  }
  // The pictures' texts are for the page (the player has no use for them);
  // a quiz that gives none carries no 107 and builds as it did before them.
  std::vector<std::uint8_t> texts, packedTexts;
  if (hasPictureTexts(source.content.questions)) {
    if (WriteStatus s = writePictureTexts(source.content, texts); s != WriteStatus::Ok) {
      error = "the pictures' texts cannot be written: " + std::string(describe(s));
      return false;
    }
    if (!packed(texts, "the pictures' texts", packedTexts, error)) return false;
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

// Empty when the resource unpacks, else why not ("-7 (bad stream…)").
std::string unpackError(const Resource& r, std::vector<std::uint8_t>& out) {
  const std::int32_t result = lzw::unpack(r.data, out);
  return result == lzw::kOk ? std::string() : std::string(lzw::resultMessage(result));
}

// Reads a resource the quiz plays without when it is damaged ("PATCH" 106,
// 107): false, with a note of what is left out, when it does not read.
bool readLeavable(const Resource& r, int id, const char* what, ReadStatus (*read)(std::span<const std::uint8_t>, QuizContent&),
                  QuizContent& quiz, std::vector<std::string>& notes) {
  std::vector<std::uint8_t> plain;
  const std::string patch = "\"PATCH\" " + std::to_string(id);
  if (std::string why = unpackError(r, plain); !why.empty()) {
    notes.push_back(patch + " does not unpack (" + why + "): " + what + " are left out");
    return false;
  }
  if (ReadStatus rs = read(plain, quiz); rs != ReadStatus::Ok) {
    notes.push_back(std::string(what) + " (" + patch + ") are damaged (" + std::string(describe(rs)) +
                    "): they are left out");
    return false;
  }
  return true;
}

}  // namespace

bool readQuizResources(std::span<const Resource> all, InspectedQuiz& out, std::string& error) {
  out = InspectedQuiz{};
  QuizContent& quiz = out.content;
  const Resource* description = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_DESCRIPTION_ID);
  if (!description || description->data.empty()) {
    quiz = demonstrationQuiz();
    out.demonstration = true;
    return true;
  }
  std::vector<std::uint8_t> plain;
  if (std::string why = unpackError(*description, plain); !why.empty()) {
    error = "\"PATCH\" 104 does not unpack: " + why;
    return false;
  }
  if (ReadStatus rs = readDescription(plain, quiz); rs != ReadStatus::Ok) {
    error = "the quiz description is damaged: " + std::string(describe(rs));
    return false;
  }
  const Resource* codes = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_CODES_ID);
  if (!codes || codes->data.empty()) {
    out.notes.push_back("no reward codes (\"PATCH\" 105)");
  } else if (std::string why = unpackError(*codes, plain); !why.empty()) {
    error = "\"PATCH\" 105 does not unpack: " + why;
    return false;
  } else if (ReadStatus rs = readRewardCodes(plain, quiz); rs != ReadStatus::Ok) {
    error = "the reward codes are damaged: " + std::string(describe(rs));
    return false;
  }
  // As the player does, damaged options are left out, not fatal: the quiz
  // plays by the plain rules without them.
  if (const Resource* options = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_OPTIONS_ID)) {
    if (readLeavable(*options, MIRVO_OPTIONS_ID, "the answer options", readAnswerOptions, quiz, out.notes) &&
        !quiz.answerOptions.inUse()) {
      out.notes.push_back("\"PATCH\" 106 changes no verdict and not the window: a rebuild leaves it out");
    }
  }
  // Damaged texts only cost the page the quiz's words for the pictures.
  if (const Resource* texts = findQuizResource(all, MIRVO_PATCH_TYPE, MIRVO_PICTURE_TEXTS_ID)) {
    readLeavable(*texts, MIRVO_PICTURE_TEXTS_ID, "the pictures' texts", readPictureTexts, quiz, out.notes);
  }
  for (int n = 1; n <= static_cast<int>(quiz.questions.size()); ++n) {
    for (MediaRole role : {MediaRole::Question, MediaRole::AnswerPicture}) {
      const int base = role == MediaRole::Question ? MIRVO_QUESTION_MEDIA_BASE : MIRVO_ANSWER_PICTURE_BASE;
      const Resource* r = findQuizResource(all, MIRVO_MEDIA_TYPE, base + n);
      if (!r) continue;
      if (role == MediaRole::Question && !isGridType(quiz.type)) {
        out.notes.push_back("\"IMG\" " + std::to_string(base + n) + " is left out: the text layout shows no media");
        continue;
      }
      const std::string name = mediaFileName(n, role, quiz.type, r->data);
      out.media.push_back(MediaFile{n, role, name, r->data});
    }
  }
  return true;
}

}  // namespace mirvo::authoring
