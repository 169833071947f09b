#include "authoring/class_results.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "authoring/json_text.h"
#include "authoring/nearest_word.h"
#include "authoring/text_encoding.h"
#include "appearance/palette.h"
#include "evaluation/answer_matcher.h"
#include "evaluation/play_model.h"
#include "evaluation/verdict_words.h"
#include "quiz/description_format.h"
#include "quiz/lzw_codec.h"
#include "resources/resource_ids.h"
#include "evaluation/sheet_lines.h"
#include "quiz/quiz_identity.h"

namespace mirvo::authoring {
namespace {

using Json = nlohmann::json;

static_assert(kIdentityDescriptionId == MIRVO_DESCRIPTION_ID && kIdentityCodesId == MIRVO_CODES_ID);

// What a box holds of a character Windows-1252 lacks: the page's engine
// keeps the same stand-in, so an answer is judged here as it was there.
constexpr char kUnrepresentable = '?';

constexpr const char* kToneNames[] = {"none", "right", "wrong", "anagram", "hint"};

std::string toneName(std::string_view cp1252Verdict) {
  const int tone = static_cast<int>(toneOf(cp1252Verdict));
  return tone >= 0 && tone < 5 ? kToneNames[tone] : kToneNames[0];
}

std::string cssColour(Rgb c) {
  return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

std::string stemOf(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

std::string withFolder(const HandedFile& f) { return f.folder.empty() ? f.file : f.folder + "/" + f.file; }

// A name from the file system may be in no encoding at all: shown as the
// Windows-1252 bytes it would be, never as broken UTF-8.
std::string validUtf8(std::string_view text) {
  return isUtf8(text) ? std::string(text) : cp1252ToUtf8(text);
}

// "2026-03-09T10:15:30Z" or with milliseconds: seconds since 1970, or none.
std::optional<std::int64_t> isoSeconds(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string copy(text.substr(0, 19));
  if (copy.size() != 19 || std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) < 6) {
    return std::nullopt;
  }
  const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                        std::chrono::day(static_cast<unsigned>(d))};
  if (!day.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  const std::int64_t days = std::chrono::sys_days(day).time_since_epoch().count();
  return days * 86400 + h * 3600 + mi * 60 + s;
}

// The bytes a box would hold of an answer typed in the page (or of a
// choice box's line, which may be longer).
std::string boxBytesOf(std::string_view utf8, std::size_t limit) {
  std::string bytes = utf8ToCp1252Replacing(utf8, kUnrepresentable);
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

struct ReadFile {
  std::optional<Message> error;  // why it is left out; none when read
  HandedKind kind = HandedKind::Sheet;
  bool otherVersion = false;     // a results file of another version of this quiz
  std::vector<std::string> typed;  // Windows-1252, one per line or box
  std::vector<std::optional<int>> wrongTries;
  std::string pupil, started, handedIn;
};

const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string textMember(const Json& object, const char* key) {
  const Json* v = member(object, key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

// The quiz the files are judged against, as results files name it.
struct JudgedQuiz {
  std::string_view version;  // quizIdentity
  std::string family;        // quizFamily
  std::string title;         // UTF-8
  std::size_t boxCount = 0;
};

// Why a results file of another family is left out: what differs, so the
// teacher sees at once whether it is another quiz or this one retitled.
Message otherQuizReason(const std::string& title, std::optional<std::size_t> boxes, const JudgedQuiz& quiz) {
  const bool otherTitle = !title.empty() && title != quiz.title;
  const bool otherBoxes = boxes && *boxes != quiz.boxCount;
  if (otherTitle && otherBoxes) {
    return message(MessageId::ResultsOtherQuizTitleAndBoxes, title, *boxes, quiz.title, quiz.boxCount);
  }
  if (otherTitle) return message(MessageId::ResultsOtherQuizTitle, title, quiz.title);
  if (otherBoxes) return message(MessageId::ResultsTooManyBoxes, *boxes, quiz.boxCount);
  return title.empty() ? message(MessageId::ResultsOtherQuiz) : message(MessageId::ResultsOtherQuizTitled, title);
}

ReadFile readResults(const Json& json, const JudgedQuiz& quiz, const PlayModel& model) {
  ReadFile out;
  out.kind = HandedKind::Results;
  const Json* version = member(json, "version");
  if (!json.is_object() || textMember(json, "format") != kResultsFormat || version == nullptr ||
      !version->is_number_integer()) {
    out.error = message(MessageId::ResultsNotResultsFile, kResultsFormat);
    return out;
  }
  if (version->get<std::int64_t>() != kResultsVersion) {
    out.error = message(MessageId::ResultsOtherVersion, version->get<std::int64_t>(), kResultsVersion);
    return out;
  }
  const std::size_t boxCount = quiz.boxCount;
  if (textMember(json, "quiz") != quiz.version) {
    // Another version of the quiz, or another quiz: the family says which.
    // Files handed in before the family was written carry the title and
    // the boxes it is made of, and are told apart by those.
    const std::string title = textMember(json, "title");
    const Json* list = member(json, "boxes");
    const std::optional<std::size_t> boxes =
        list != nullptr && list->is_array() ? std::optional<std::size_t>(list->size()) : std::nullopt;
    const Json* family = member(json, "family");
    const bool sameFamily = family != nullptr && family->is_string()
                                ? family->get<std::string>() == quiz.family
                                : title == quiz.title && boxes == quiz.boxCount;
    if (!sameFamily) {
      out.error = otherQuizReason(title, boxes, quiz);
      return out;
    }
    out.otherVersion = true;
  }
  const Json* boxes = member(json, "boxes");
  if (boxes == nullptr || !boxes->is_array()) {
    out.error = message(MessageId::ResultsNoBoxes);
    return out;
  }
  if (boxes->size() > boxCount) {
    out.error = message(MessageId::ResultsTooManyBoxes, boxes->size(), boxCount);
    return out;
  }
  for (const Json& box : *boxes) {
    const Json* answer = box.is_object() ? member(box, "answer") : nullptr;
    if (answer == nullptr || !answer->is_string()) {
      out.error = message(MessageId::ResultsBoxNoAnswer, out.typed.size() + 1);
      return out;
    }
    out.typed.push_back(boxBytesOf(answer->get<std::string>(), model.lineLimit(static_cast<int>(out.typed.size()) + 1)));
    const Json* tries = member(box, "wrongTries");
    if (tries != nullptr && tries->is_number_integer() && tries->get<std::int64_t>() >= 0) {
      out.wrongTries.push_back(static_cast<int>(std::min<std::int64_t>(tries->get<std::int64_t>(), 1 << 20)));
    } else {
      out.wrongTries.emplace_back();
    }
  }
  out.pupil = textMember(json, "pupil");
  out.started = textMember(json, "started");
  out.handedIn = textMember(json, "handedIn");
  return out;
}

ReadFile readSheet(std::span<const std::uint8_t> bytes, const PlayModel& model) {
  const auto boxCount = static_cast<std::size_t>(model.boxCount());
  ReadFile out;
  const std::span<const char> sheet(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const SheetCheck check = checkAnswerSheet(sheet, boxCount);
  switch (check.verdict) {
    case SheetVerdict::Empty: out.error = message(MessageId::ResultsEmpty); return out;
    case SheetVerdict::NotText:
      out.error = message(MessageId::ResultsNotText);
      return out;
    case SheetVerdict::TooManyLines:
      out.error = message(check.lines >= kMaxCountedLines ? MessageId::ResultsTooManyLinesAtLeast
                                                          : MessageId::ResultsTooManyLines,
                          check.lines, boxCount);
      return out;
    case SheetVerdict::Sheet: break;
  }
  std::size_t at = 0;
  while (at < sheet.size() && out.typed.size() < boxCount) {
    const SheetLine line = readSheetLine(sheet, at, model.lineLimit(static_cast<int>(out.typed.size()) + 1));
    out.typed.emplace_back(line.text);
    at = line.next;
  }
  out.wrongTries.resize(out.typed.size());
  return out;
}

bool looksLikeJson(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// A choice box takes only a line of its own choices: a line naming any
// other text (a choice since removed, a damaged file) leaves the file out
// rather than count it as an answer the pupil never had to give.
std::optional<Message> choiceNotTaken(const ReadFile& read, const PlayModel& model) {
  for (std::size_t i = 0; i < read.typed.size(); ++i) {
    const int box = static_cast<int>(i) + 1;
    if (model.takesLine(box, read.typed[i])) continue;
    const int question = (box - 1) / model.answersPerQuestion() + 1;
    return message(read.kind == HandedKind::Results ? MessageId::ResultsBoxNoChoice : MessageId::ResultsLineNoChoice, box,
                   cp1252ToUtf8(read.typed[i]), question);
  }
  return std::nullopt;
}

ReadFile checkedChoices(ReadFile read, const PlayModel& model) {
  if (!read.error) read.error = choiceNotTaken(read, model);
  return read;
}

ReadFile readHanded(std::span<const std::uint8_t> bytes, const JudgedQuiz& quiz, const PlayModel& model) {
  if (looksLikeJson(bytes)) {
    constexpr bool kAllowExceptions = false;  // a broken file parses to a discarded value
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, kAllowExceptions);
    if (!json.is_discarded()) return checkedChoices(readResults(json, quiz, model), model);
    // A sheet whose first answer begins with "{" is still a sheet; what says
    // it is a results file and does not parse is a damaged one.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find(kResultsFormat) != std::string_view::npos) {
      ReadFile out;
      out.error = message(MessageId::ResultsBrokenJson);
      return out;
    }
  }
  return checkedChoices(readSheet(bytes, model), model);
}

std::string pupilName(const HandedFile& f, const ReadFile& read, std::span<const std::string> ownSheetNames) {
  if (!f.pupil.empty()) return f.pupil;
  if (read.kind == HandedKind::Results && !read.pupil.empty()) return read.pupil;
  const bool ownSheet = std::any_of(ownSheetNames.begin(), ownSheetNames.end(),
                                    [&](const std::string& n) { return sameIgnoringCase(n, f.file); });
  if (ownSheet && !f.folder.empty()) {
    const std::size_t slash = f.folder.find_last_of("/\\");
    return validUtf8(slash == std::string::npos ? f.folder : f.folder.substr(slash + 1));
  }
  return validUtf8(stemOf(f.file));
}

// The names of the quiz's own sheet: those given (from the quiz's file, or
// its title), and a name that several folders hold as their only sheet: a
// folder per pupil, each with the sheet the executable wrote under its own
// name ("Capitales.txt" for "Capitales.exe"), whatever the executable was
// called when the studio opened it.
std::vector<std::string> sheetNamesOf(std::span<const HandedFile> files, std::span<const std::string> given) {
  std::vector<std::string> names(given.begin(), given.end());
  const auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
  };
  std::map<std::string, int> sheetsInFolder;                    // folder -> its .txt files
  std::map<std::string, std::vector<std::string>> foldersOf;    // name, lowered -> its folders
  for (const HandedFile& f : files) {
    if (f.folder.empty() || !lower(f.file).ends_with(".txt")) continue;
    sheetsInFolder[f.folder]++;
    foldersOf[lower(f.file)].push_back(f.folder);
  }
  constexpr std::size_t kFoldersThatShowIt = 2;
  for (const auto& [name, folders] : foldersOf) {
    if (folders.size() < kFoldersThatShowIt) continue;
    if (std::all_of(folders.begin(), folders.end(), [&](const std::string& d) { return sheetsInFolder[d] == 1; })) {
      names.push_back(name);
    }
  }
  return names;
}

PupilResult judgePupil(const PlayQuiz& quiz, const ReadFile& read) {
  PlayModel model(quiz);
  PupilResult out;
  out.kind = read.kind;
  out.otherVersion = read.otherVersion;
  for (int box = 1; box <= model.boxCount(); ++box) {
    const std::size_t i = static_cast<std::size_t>(box - 1);
    if (i < read.typed.size()) model.setTyped(box, read.typed[i]);
    model.judge(box);
    PupilBox b;
    b.typed = cp1252ToUtf8(model.typed(box));
    b.verdict = cp1252ToUtf8(model.verdict(box));
    b.tone = toneName(model.verdict(box));
    b.right = model.boxRight(box);  // a forgiven slip counts, as in the score
    if (i < read.wrongTries.size()) b.wrongTries = read.wrongTries[i];
    out.boxes.push_back(std::move(b));
  }
  out.score = model.score();
  const std::string_view code = model.rewardCode();
  out.rewardCode = code == kNoRewardCode ? std::string() : cp1252ToUtf8(code);
  if (read.kind == HandedKind::Results) {
    int firstTime = 0;
    const int perQuestion = model.answersPerQuestion();
    for (int p = 0; p < quiz.questionCount; ++p) {
      if (!model.questionRight(p)) continue;
      bool clean = true;
      for (int a = 1; a <= perQuestion; ++a) {
        const PupilBox& b = out.boxes[static_cast<std::size_t>(model.boxOf(p, a) - 1)];
        clean = clean && b.wrongTries.has_value() && *b.wrongTries == 0;
      }
      firstTime += clean ? 1 : 0;
    }
    out.rightFirstTime = firstTime;
    out.started = read.started;
    out.handedIn = read.handedIn;
    const auto from = isoSeconds(read.started), to = isoSeconds(read.handedIn);
    if (from && to && *to >= *from) out.seconds = *to - *from;
  }
  return out;
}

// One box's answers grouped as the judge compares them: "l’eau" and
// "l'eau" (and, when capitals do not count, "Paris" and "PARIS") are one
// answer, shown as most pupils typed it.
std::vector<GivenAnswer> givenAnswers(const ClassResults& r, int box, MatchRules rules) {
  struct Group {
    std::string judged;                    // Windows-1252, as compared
    std::vector<std::pair<std::string, int>> spellings;  // UTF-8, how many typed each
    GivenAnswer answer;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> exact;  // a spelling -> its group
  for (const PupilResult& p : r.pupils) {
    const PupilBox& b = p.boxes[static_cast<std::size_t>(box - 1)];
    auto at = exact.find(b.typed);
    if (at == exact.end()) {
      const std::string judged = boxBytesOf(b.typed, kMaxTextLength);
      std::size_t g = 0;
      while (g < groups.size() && !sameAnswer(groups[g].judged, judged, rules)) ++g;
      if (g == groups.size()) groups.push_back({judged, {}, GivenAnswer{b.typed, b.verdict, b.tone, b.right, 0}});
      at = exact.emplace(b.typed, g).first;
      groups[g].spellings.emplace_back(b.typed, 0);
    }
    Group& group = groups[at->second];
    group.answer.count++;
    for (auto& [text, count] : group.spellings) count += text == b.typed ? 1 : 0;
  }
  std::vector<GivenAnswer> answers;
  for (Group& g : groups) {
    // The most typed spelling names the answer; the first typed on a tie.
    const auto most = std::max_element(g.spellings.begin(), g.spellings.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    g.answer.text = most->first;
    answers.push_back(std::move(g.answer));
  }
  std::stable_sort(answers.begin(), answers.end(), [](const GivenAnswer& a, const GivenAnswer& b) {
    if (a.right != b.right) return !a.right;
    return a.count > b.count;
  });
  return answers;
}

// A choice box's answers: each choice, right or wrong, with how many pupils
// chose it (a pupil who ticked two counts for both), every choice listed
// even if nobody chose it; then those who chose nothing.
std::vector<GivenAnswer> choicesGiven(const ClassResults& r, int box, const ChoiceParts& choices) {
  std::vector<GivenAnswer> given;
  for (std::size_t i = 0; i < choices.texts.size(); ++i) {
    const bool right = ((choices.right >> i) & 1u) != 0;
    const std::string_view verdict = right ? verdict::kRight : verdict::kWrong;
    given.push_back(GivenAnswer{cp1252ToUtf8(choices.texts[i]), cp1252ToUtf8(verdict), toneName(verdict), right, 0});
  }
  GivenAnswer nothing{"", cp1252ToUtf8(verdict::kNothingTyped), toneName(verdict::kNothingTyped), false, 0};
  for (const PupilResult& p : r.pupils) {
    const std::string line = utf8ToCp1252Replacing(p.boxes[static_cast<std::size_t>(box - 1)].typed, kUnrepresentable);
    const ChoiceSet chosen = choicesNamed(choices, line).value_or(0);
    for (std::size_t i = 0; i < given.size(); ++i) given[i].count += ((chosen >> i) & 1u) != 0 ? 1 : 0;
    nothing.count += chosen == 0 ? 1 : 0;
  }
  if (nothing.count > 0) given.push_back(std::move(nothing));
  return given;
}

void summarise(ClassResults& r, const PlayModel& model, MatchRules rules) {
  const int boxCount = model.boxCount();
  r.rightPerQuestion.assign(static_cast<std::size_t>(r.questions), 0);
  r.scoreCounts.assign(static_cast<std::size_t>(r.questions) + 1, 0);
  for (const PupilResult& p : r.pupils) {
    r.scoreCounts[static_cast<std::size_t>(std::clamp(p.score, 0, r.questions))]++;
    for (int q = 0; q < r.questions; ++q) {
      bool right = true;
      for (int a = 1; a <= r.answersPerQuestion; ++a) {
        right = right && p.boxes[static_cast<std::size_t>(q * r.answersPerQuestion + a - 1)].right;
      }
      r.rightPerQuestion[static_cast<std::size_t>(q)] += right ? 1 : 0;
    }
  }
  for (int box = 1; box <= boxCount; ++box) {
    BoxSummary s;
    s.box = box;
    s.question = (box - 1) / r.answersPerQuestion + 1;
    s.answer = (box - 1) % r.answersPerQuestion + 1;
    if (const ChoiceParts* choices = model.choicesOf(box)) {
      s.choices = true;
      s.answers = choicesGiven(r, box, *choices);
      std::stable_sort(s.answers.begin(), s.answers.end(), [](const GivenAnswer& a, const GivenAnswer& b) {
        if (a.right != b.right) return !a.right;
        return a.count > b.count;
      });
    } else {
      s.answers = givenAnswers(r, box, rules);
    }
    r.boxes.push_back(std::move(s));
  }
}

// A cell as a spreadsheet reads it back: a leading apostrophe for what
// would start a formula, quotes around what holds a separator, a quote or a
// line end.
std::string csvCell(std::string_view text) {
  std::string cell;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) cell += '\'';
  cell += text;
  if (cell.find_first_of(";\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string boxHeading(const ClassResults& r, int box) {
  const int q = (box - 1) / r.answersPerQuestion + 1;
  std::string heading = "Q" + std::to_string(q);
  if (r.answersPerQuestion == 2) heading += (box - 1) % 2 == 0 ? "a" : "b";
  return heading;
}

// A JSON text written value by value. Texts are UTF-8 (names from the file
// system are made valid before they come here); control characters, quotes
// and backslashes are escaped.
struct JsonOut {
  std::string out;
  JsonOut& raw(std::string_view s) {
    out += s;
    return *this;
  }
  JsonOut& number(std::int64_t n) {
    out += std::to_string(n);
    return *this;
  }
  JsonOut& text(std::string_view s) {
    appendJsonString(out, s);
    return *this;
  }
};

}  // namespace

std::string quizIdentity(std::span<const Resource> resources) {
  // Each resource unpacked; the plain bytes outlive the spans handed on.
  std::vector<std::uint8_t> plain[2];
  std::optional<std::span<const std::uint8_t>> parts[2];
  const std::uint16_t ids[2] = {kIdentityDescriptionId, kIdentityCodesId};
  for (int i = 0; i < 2; ++i) {
    const auto it = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
      return r.type == ResourceId::of(MIRVO_PATCH_TYPE) && r.name == ResourceId::of(ids[i]);
    });
    if (it == resources.end()) continue;
    const bool unpacked = lzw::unpack(it->data, plain[i]) == lzw::kOk;
    parts[i] = unpacked ? std::span<const std::uint8_t>(plain[i]) : std::span<const std::uint8_t>(it->data);
  }
  return quizVersionIdentity(parts[0], parts[1]);
}

std::string quizFamily(const QuizContent& quiz) {
  const PlayQuiz play = PlayQuiz::from(quiz);
  return quizFamilyIdentity(quiz.title, static_cast<std::size_t>(PlayModel(play).boxCount()));
}

std::string quizFamily(std::span<const Resource> resources) {
  const auto it = std::find_if(resources.begin(), resources.end(), [](const Resource& r) {
    return r.type == ResourceId::of(MIRVO_PATCH_TYPE) && r.name == ResourceId::of(MIRVO_DESCRIPTION_ID);
  });
  std::vector<std::uint8_t> plain;
  QuizContent quiz;
  if (it == resources.end() || lzw::unpack(it->data, plain) != lzw::kOk || readDescription(plain, quiz) != ReadStatus::Ok) {
    return {};
  }
  return quizFamily(quiz);
}

ClassResults judgeClass(const QuizContent& quiz, std::string_view identity, std::span<const HandedFile> files,
                        std::span<const std::string> ownSheetNames) {
  const PlayQuiz play = PlayQuiz::from(quiz);
  const PlayModel emptyModel(play);  // what each box holds and takes
  ClassResults r;
  r.questions = play.questionCount;
  r.answersPerQuestion = emptyModel.answersPerQuestion();
  // The bytes of each file read -> its name; hashed, as a class's files
  // share long beginnings that an ordered map would compare again and again.
  std::unordered_map<std::string_view, std::string> seen;
  const std::vector<std::string> sheetNames = sheetNamesOf(files, ownSheetNames);
  const JudgedQuiz judged{identity, quizFamily(quiz), cp1252ToUtf8(quiz.title),
                          static_cast<std::size_t>(emptyModel.boxCount())};
  for (const HandedFile& f : files) {
    const std::string name = validUtf8(withFolder(f));
    const std::string_view bytes(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
    if (const auto it = seen.find(bytes); it != seen.end()) {
      r.leftOut.push_back({name, message(MessageId::ResultsSameAs, it->second)});
      continue;
    }
    const ReadFile read = readHanded(f.bytes, judged, emptyModel);
    if (read.error) {
      r.leftOut.push_back({name, *read.error});
      continue;
    }
    seen.emplace(bytes, name);
    PupilResult pupil = judgePupil(play, read);
    pupil.pupil = pupilName(f, read, sheetNames);
    pupil.file = name;
    pupil.index = static_cast<std::size_t>(&f - files.data());
    r.otherVersions += pupil.otherVersion ? 1 : 0;
    r.pupils.push_back(std::move(pupil));
  }
  summarise(r, emptyModel, quiz.answerOptions.rules());
  return r;
}

std::string durationText(std::int64_t seconds) {
  const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds < 60) return std::to_string(seconds) + " s";
  if (seconds < 3600) return std::to_string(seconds / 60) + " min " + two(seconds % 60) + " s";
  return std::to_string(seconds / 3600) + " h " + two(seconds / 60 % 60) + " min";
}

std::string classCsv(const ClassResults& r) {
  // The time in whole seconds, a number a spreadsheet sums; each box's
  // verdict beside what the pupil typed in it, so a verdict can be checked
  // (and an answer accepted) from the file alone.
  std::string csv = "\xEF\xBB\xBF";
  csv += "\xC3\x89l\xC3\xA8ve;Score;Sur;Code;Justes du premier coup;Temps (s)";  // Élève
  const int boxCount = r.questions * r.answersPerQuestion;
  for (int box = 1; box <= boxCount; ++box) {
    const std::string heading = boxHeading(r, box);
    csv += ";" + heading + ";" + heading + " r\xC3\xA9ponse";  // réponse
  }
  csv += "\r\n";
  for (const PupilResult& p : r.pupils) {
    csv += csvCell(p.pupil) + ";" + std::to_string(p.score) + ";" + std::to_string(r.questions) + ";" +
           csvCell(p.rewardCode) + ";" + (p.rightFirstTime ? std::to_string(*p.rightFirstTime) : "") + ";" +
           (p.seconds ? std::to_string(*p.seconds) : "");
    for (const PupilBox& b : p.boxes) csv += ";" + csvCell(b.verdict) + ";" + csvCell(b.typed);
    csv += "\r\n";
  }
  return csv;
}

std::string classJson(const ClassResults& r, std::string_view identity, std::string_view csv, Language language) {
  // Written straight out: a class of hundreds is tens of thousands of
  // values, which a tree of JSON nodes would allocate one by one.
  JsonOut o;
  o.raw("{\"identity\":").text(identity).raw(",\"questions\":").number(r.questions);
  o.raw(",\"answersPerQuestion\":").number(r.answersPerQuestion).raw(",\"pupils\":[");
  for (std::size_t i = 0; i < r.pupils.size(); ++i) {
    const PupilResult& p = r.pupils[i];
    o.raw(i ? ",{" : "{").raw("\"pupil\":").text(p.pupil).raw(",\"file\":").text(p.file);
    o.raw(",\"index\":").number(static_cast<std::int64_t>(p.index));
    o.raw(",\"kind\":").text(p.kind == HandedKind::Results ? "results" : "sheet");
    if (p.otherVersion) o.raw(",\"otherVersion\":true");
    o.raw(",\"score\":").number(p.score).raw(",\"code\":").text(p.rewardCode);
    if (p.rightFirstTime) o.raw(",\"rightFirstTime\":").number(*p.rightFirstTime);
    if (p.seconds) o.raw(",\"seconds\":").number(*p.seconds).raw(",\"time\":").text(durationText(*p.seconds));
    o.raw(",\"boxes\":[");
    for (std::size_t k = 0; k < p.boxes.size(); ++k) {
      const PupilBox& b = p.boxes[k];
      o.raw(k ? ",{" : "{").raw("\"typed\":").text(b.typed).raw(",\"verdict\":").text(b.verdict);
      o.raw(",\"tone\":").text(b.tone).raw(",\"right\":").raw(b.right ? "true" : "false");
      if (b.wrongTries) o.raw(",\"wrongTries\":").number(*b.wrongTries);
      o.raw("}");
    }
    o.raw("]}");
  }
  o.raw("],\"otherVersions\":").number(r.otherVersions);
  if (r.otherVersions > 0) {
    o.raw(",\"otherVersionsNote\":").text(renderMessage(message(MessageId::ResultsOtherVersions, r.otherVersions), language));
  }
  o.raw(",\"leftOut\":[");
  for (std::size_t i = 0; i < r.leftOut.size(); ++i) {
    o.raw(i ? ",{" : "{").raw("\"file\":").text(r.leftOut[i].file).raw(",\"reason\":").text(renderMessage(r.leftOut[i].reason, language)).raw("}");
  }
  o.raw("],\"boxes\":[");
  for (std::size_t i = 0; i < r.boxes.size(); ++i) {
    const BoxSummary& s = r.boxes[i];
    o.raw(i ? ",{" : "{").raw("\"box\":").number(s.box).raw(",\"question\":").number(s.question);
    o.raw(",\"answer\":").number(s.answer).raw(",\"heading\":").text(boxHeading(r, s.box));
    if (s.choices) o.raw(",\"choices\":true");
    o.raw(",\"answers\":[");
    for (std::size_t k = 0; k < s.answers.size(); ++k) {
      const GivenAnswer& a = s.answers[k];
      o.raw(k ? ",{" : "{").raw("\"text\":").text(a.text).raw(",\"verdict\":").text(a.verdict);
      o.raw(",\"tone\":").text(a.tone).raw(",\"right\":").raw(a.right ? "true" : "false");
      o.raw(",\"count\":").number(a.count).raw("}");
    }
    o.raw("]}");
  }
  const auto numbers = [&](const std::vector<int>& list) {
    o.raw("[");
    for (std::size_t i = 0; i < list.size(); ++i) o.raw(i ? "," : "").number(list[i]);
    o.raw("]");
  };
  o.raw("],\"rightPerQuestion\":");
  numbers(r.rightPerQuestion);
  o.raw(",\"scoreCounts\":");
  numbers(r.scoreCounts);
  // The page's verdict colours, so the table paints a verdict as the pupil saw it.
  o.raw(",\"tones\":{\"right\":").text(cssColour(toneColour(Tone::Right)));
  o.raw(",\"wrong\":").text(cssColour(toneColour(Tone::Wrong)));
  o.raw(",\"anagram\":").text(cssColour(toneColour(Tone::Anagram)));
  o.raw(",\"hint\":").text(cssColour(toneColour(Tone::Hint))).raw("},\"csv\":").text(csv).raw("}");
  return std::move(o.out);
}

}  // namespace mirvo::authoring
