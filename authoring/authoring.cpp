#include "authoring/authoring.h"

#include <map>
#include <optional>
#include <utility>

#include "authoring/base64.h"
#include "authoring/class_results.h"
#include "authoring/source_writer.h"
#include "authoring/text_encoding.h"
#include "evaluation/answer_matcher.h"
#include "evaluation/play_model.h"
#include "media/picture_header.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"

namespace mirvo::authoring {
namespace {

std::string pictureMime(const MediaFile& m, QuizType type) {
  const std::string name = mediaFileName(m.question, m.role, type, m.bytes);
  if (name.ends_with(".jpg")) return "image/jpeg";
  if (name.ends_with(".gif")) return "image/gif";
  // The player shows nothing it cannot decode; a browser sniffs what it can.
  return "application/octet-stream";
}

bool isPatch(const Resource& r) { return r.type == ResourceId::of(MIRVO_PATCH_TYPE); }

}  // namespace

CheckedSource checkSource(std::string_view text, const MediaReader& media, const SourceOptions& options, CheckFor use) {
  CheckedSource out;
  out.parsed = parseQuizSource(text, media, out.source, out.report, options);
  const MediaResources withMedia = use == CheckFor::Report ? MediaResources::LeftOut : MediaResources::Copied;
  Message why;
  if (out.parsed && !quizResources(out.source, out.resources, why, withMedia)) {
    out.resources.clear();
    out.resourceError = std::move(why);
  }
  return out;
}

// An author fixes every problem before trying again, so the count says how
// many there are and why warnings refused.
std::optional<Message> problemCount(const SourceReport& report, Strictness strictness) {
  if (report.problems.empty()) return std::nullopt;
  const std::size_t errors = report.errors(), warnings = report.warnings();
  Message count = errors == 0     ? message(MessageId::CountWarnings, warnings)
                  : warnings == 0 ? message(MessageId::CountErrors, errors)
                                  : message(MessageId::CountErrorsAndWarnings, errors, warnings);
  if (strictness == Strictness::WarningsRefuse && warnings > 0) count = message(MessageId::CountStrict, std::move(count));
  if (report.cut) count = message(MessageId::CountCut, std::move(count), kMaxSourceProblems);
  return count;
}

PeEditResult buildQuizExecutable(std::span<const std::uint8_t> player, std::vector<Resource> resources,
                                 std::vector<std::uint8_t>& out) {
  ResourceChanges changes;
  // A quiz executable can serve as the player: its old quiz goes entirely.
  changes.dropTypes = {ResourceId::of(MIRVO_PATCH_TYPE), ResourceId::of(MIRVO_MEDIA_TYPE)};
  changes.add = std::move(resources);
  return writeResources(player, changes, out);
}

// Read as the player reads itself: its "PATCH" resources as they are, so any
// the page learns to read later travel along, and the demonstration quiz
// when there is no description.
bool readQuizExecutable(std::span<const std::uint8_t> file, ReadQuiz& out, Message& error) {
  out = ReadQuiz{};
  PeImage image;
  std::vector<Resource> all;
  PeStatus s = readPeImage(file, image);
  if (s == PeStatus::Ok) s = readResources(file, image, all);
  if (s != PeStatus::Ok) {
    error = describe(s);
    return false;
  }
  if (!readQuizResources(all, out.quiz, error)) return false;
  if (out.quiz.demonstration) {
    const QuizSource demonstration{out.quiz.content, {}, {}};
    return quizResources(demonstration, out.patches, error);
  }
  for (Resource& r : all) {
    if (isPatch(r) && findResource(out.patches, r.type, r.name) == nullptr) {
      // The first of several languages, the one inspect and build read too.
      out.patches.push_back(std::move(r));
    }
  }
  return true;
}

std::string inspectedSource(const InspectedQuiz& quiz) {
  const std::string_view note =
      quiz.demonstration ? "This executable carries no quiz: the player shows its demonstration quiz." : "";
  return writeQuizSource(quiz.content, quiz.media, note);
}

std::vector<Resource> pagePatches(std::span<const Resource> resources) {
  std::vector<Resource> out;
  for (const Resource& r : resources) {
    if (isPatch(r)) out.push_back(r);
  }
  return out;
}

namespace {

// Each question's medium and answer picture as the page shows them: data:
// URLs, with a picture's pixel size read from its header.
struct PageMedia {
  std::string url;
  bool picture = false;
  std::optional<PictureSize> size;
};
using PageMediaOf = std::map<int, std::pair<PageMedia, PageMedia>>;  // question -> its own medium, its answer picture

PageMediaOf pageMedia(const PageQuiz& quiz) {
  const QuizType type = quiz.type;
  PageMediaOf media;
  for (const MediaFile& m : quiz.media) {
    PageMedia shown;
    if (m.role == MediaRole::AnswerPicture || type == QuizType::Picture) {
      // Only the picture grid has a picture box to show an answer picture in.
      if (type != QuizType::Picture) continue;
      shown.url = "data:" + pictureMime(m, type) + ";base64," + base64Encode(m.bytes);
      shown.picture = true;
      shown.size = readPictureSize(m.bytes);
    } else if (type == QuizType::Audio) {
      shown.url = "data:audio/mpeg;base64," + base64Encode(m.bytes);
    } else if (type == QuizType::Video) {
      shown.url = "data:video/webm;base64," + base64Encode(m.bytes);
    } else {
      continue;
    }
    (m.role == MediaRole::AnswerPicture ? media[m.question].second : media[m.question].first) = std::move(shown);
  }
  return media;
}

// {"3":{"question":…,"answer":…}} with what `field` gives of each medium
// (skipped where it gives nothing).
template <typename Field>
std::string mediaObject(const PageMediaOf& media, Field field) {
  std::string json = "{";
  bool first = true;
  for (const auto& [question, pair] : media) {
    std::string entries;
    for (const auto& [name, shown] : {std::pair{"question", &pair.first}, std::pair{"answer", &pair.second}}) {
      const std::string value = field(*shown);
      if (!value.empty()) entries += (entries.empty() ? "\"" : ",\"") + std::string(name) + "\":" + value;
    }
    if (entries.empty()) continue;
    json += (first ? "\"" : ",\"") + std::to_string(question) + "\":{" + entries + "}";
    first = false;
  }
  return json + "}";
}

}  // namespace

std::string pageQuizJson(const PageQuiz& quiz) {
  std::string json = "{\"patch\":{";
  bool first = true;
  for (const Resource& r : quiz.patches) {
    if (r.name.named) continue;
    json += (first ? "\"" : ",\"") + std::to_string(r.name.number) + "\":\"" + base64Encode(r.data) + "\"";
    first = false;
  }
  json += "}";
  // The page lays its rows out, and knows which questions show a text card,
  // before the pictures' bytes have arrived: they come last in the page.
  json += ",\"pictures\":" + mediaObject(pageMedia(quiz), [](const PageMedia& m) {
    if (!m.picture) return std::string();
    return m.size ? "[" + std::to_string(m.size->width) + "," + std::to_string(m.size->height) + "]" : std::string("[0,0]");
  });
  // Which quiz the page's results files are of: the same as its executable's.
  // Its family lets a file of another version of it be judged after an edit.
  if (!quiz.patches.empty()) {
    json += ",\"identity\":\"" + quizIdentity(quiz.patches) + "\"";
    if (const std::string family = quizFamily(quiz.patches); !family.empty()) json += ",\"family\":\"" + family + "\"";
  }
  // The learning platform the page reports to, when packaged for one.
  if (!quiz.platform.version.empty()) {
    json += ",\"scorm\":{\"version\":\"" + quiz.platform.version + "\"";
    if (quiz.platform.masteryPercent) json += ",\"mastery\":" + std::to_string(*quiz.platform.masteryPercent);
    json += "}";
  }
  return json + "}";
}

std::string pageMediaJson(const PageQuiz& quiz) {
  return mediaObject(pageMedia(quiz), [](const PageMedia& m) { return m.url.empty() ? m.url : "\"" + m.url + "\""; });
}

std::string assemblePage(std::string_view pageTemplate, const PageQuiz& quiz) {
  const std::size_t at = pageTemplate.find(kQuizMarker);
  const std::size_t mediaAt = pageTemplate.find(kMediaMarker);
  if (at == std::string_view::npos || mediaAt == std::string_view::npos || mediaAt < at) return {};
  const std::string json = pageQuizJson(quiz);
  const std::string media = pageMediaJson(quiz);
  std::string html;
  html.reserve(pageTemplate.size() + json.size() + media.size());
  html.append(pageTemplate.substr(0, at));
  html.append(json);
  html.append(pageTemplate.substr(at + kQuizMarker.size(), mediaAt - at - kQuizMarker.size()));
  html.append(media);
  html.append(pageTemplate.substr(mediaAt + kMediaMarker.size()));
  return html;
}

TriedAnswer tryAnswer(const QuizContent& quiz, int question, int answer, std::string_view typed) {
  TriedAnswer out;
  std::string bytes;
  EncodingError e;
  if (!utf8ToCp1252(typed, bytes, e)) {
    out.error = message(e.codePoint == 0 ? MessageId::TryNotUtf8 : MessageId::TryNotWindows1252);
    return out;
  }
  PlayModel model(PlayQuiz::from(quiz));
  const int box = model.boxOf(question - 1, answer);
  if (question < 1 || box < 1 || box > model.boxCount()) {
    out.error = message(MessageId::TryNoSuchBox);
    return out;
  }
  model.setTyped(box, bytes);
  const Judgement judged = model.judge(box);
  out.verdict = cp1252ToUtf8(judged.verdict);
  out.reveals = judged.showExplanation || judged.showAnswerPicture;
  // Which candidate the verdict came from, found as the model finds its record.
  const AnswerSlot slot = answerSlotFor(model.answersPerQuestion(), kAnswerBoxBase + box);
  if (const PlayQuestion* record = model.questionAt(slot.questionPosition)) {
    const std::string& expected = slot.answerNumber == 2 ? record->answer2 : record->answer1;
    const std::span<const std::string> accepted = quiz.answerOptions.acceptedFor(slot.questionPosition, slot.answerNumber);
    const CandidateMatch match =
        matchCandidates(expected, accepted, model.typed(box), quiz.answerOptions.rulesFor(slot.questionPosition));
    out.candidate = match.candidate;
    out.judgedBy = cp1252ToUtf8(match.candidate == 0 ? expected : accepted[match.candidate - 1]);
  }
  return out;
}

}  // namespace mirvo::authoring
