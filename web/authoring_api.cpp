// The authoring core for pages that make quizzes (the studio), compiled to
// WebAssembly: the very functions `mirvo check`, `build`, `inspect` and
// `export` call, behind a small C API. The page hands over the source text
// and its media files by name, and reads back diagnostics, executables and
// sources; it never checks or writes a quiz itself.
//
// Texts cross the boundary as UTF-8 with their length; bytes as a pointer
// and a size. What a call produces stays valid until the next call that
// produces the same kind of thing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/class_results.h"
#include "authoring/json_text.h"
#include "authoring/message_record.h"
#include "authoring/nearest_word.h"
#include "authoring/question_export.h"
#include "authoring/question_import.h"
#include "authoring/quiz_source.h"
#include "authoring/scorm_package.h"
#include "authoring/source_document.h"
#include "authoring/text_encoding.h"

namespace {

using namespace mirvo::authoring;

// Which preparation a picture kept by the studio came from: raised whenever
// preparePicture would give other bytes or facts for the same file, or its
// reason is kept another way, so that a studio never hands back a picture an
// older one prepared otherwise. 3: the reason kept as a message's record (by
// the identifier's name; 2 kept its number, which other messages shift).
constexpr int kPreparedPictureVersion = 3;

// A picture prepared for a check, by the media it came from (a number that
// changes when the bytes under a name change) and how it was asked for.
struct PreparedKey {
  std::uint64_t given = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
  bool keepAsGiven = false;
  auto operator<=>(const PreparedKey&) const = default;
};

struct Session {
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> media;  // by the name the source gives
  // Which bytes each name holds: the same number while the same bytes are
  // handed over again (the studio gives the whole set after any change).
  std::map<std::string, std::uint64_t, std::less<>> given;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> previousMedia;
  std::map<std::string, std::uint64_t, std::less<>> previousGiven;
  std::uint64_t lastGiven = 0;
  std::map<PreparedKey, PreparedPicture> prepared;
  std::uint64_t decodes = 0;                      // pictures prepared from their bytes, not handed back
  std::vector<std::pair<std::string, const PreparedPicture*>> listed;  // the last list of prepared pictures
  std::string text;                    // the last text produced (report, message, source, page data)
  std::vector<std::uint8_t> output;    // the last executable built
  std::vector<MediaFile> inspected;    // the media of the last executable read
  SourceDocument document;             // the studio's document, handed over key by key
  std::string documentNote;            // the comment atop its source; empty: the studio's own
  std::vector<HandedFile> handedIn;    // a class's results files and sheets, judged again on every call
  ImportResult imported;               // the quizzes the last import made, with their media
  Language language = Language::French;  // what every message returned is rendered in
};

Session& session() {
  static Session s;
  return s;
}

std::string_view textOf(const char* utf8, int size) {
  return utf8 == nullptr || size <= 0 ? std::string_view() : std::string_view(utf8, static_cast<std::size_t>(size));
}

std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, int size) {
  return data == nullptr || size <= 0 ? std::span<const std::uint8_t>() : std::span(data, static_cast<std::size_t>(size));
}

// Prepares a picture of the session's media once for as long as its bytes
// stay; what no name holds any more is forgotten.
SourceOptions sessionOptions() {
  SourceOptions options;
  options.preparePicture = [](std::string_view name, std::span<const std::uint8_t> bytes, Rgb background,
                              bool keepAsGiven) {
    Session& s = session();
    const auto given = s.given.find(name);
    if (given == s.given.end()) {
      ++s.decodes;
      return preparePicture(bytes, background, keepAsGiven);
    }
    const PreparedKey key{given->second, background.red, background.green, background.blue, keepAsGiven};
    if (const auto it = s.prepared.find(key); it != s.prepared.end()) return it->second;
    std::erase_if(s.prepared, [&](const auto& entry) {
      return std::none_of(s.given.begin(), s.given.end(), [&](const auto& g) { return g.second == entry.first.given; });
    });
    ++s.decodes;
    return s.prepared.emplace(key, preparePicture(bytes, background, keepAsGiven)).first->second;
  };
  return options;
}

MediaReader sessionMedia() {
  return [](std::string_view name) {
    const auto& media = session().media;
    const auto it = media.find(name);
    // Lent, not copied: the session's media stay as they are for the whole check.
    if (it != media.end()) return MediaBytes::borrowed(it->second);
    // What a missing file reads as on the command line, so the studio's
    // message matches `mirvo check`'s word for word.
    MediaBytes missing = MediaBytes::missing(message(MessageId::NoSuchFile));
    for (const auto& [given, bytes] : media) {
      if (sameIgnoringCase(given, name)) missing.sameButCase = given;
    }
    return missing;
  };
}

// {"line":4,"warning":true,"message":"…"}
void appendProblemJson(std::string& json, const SourceProblem& p) {
  json += "{\"line\":" + std::to_string(p.line) + ",\"warning\":" + (p.warning ? "true" : "false") + ",\"message\":";
  appendJsonString(json, renderMessage(p.message, session().language));
  if (!p.key.empty()) {
    json += ",\"key\":";
    appendJsonString(json, p.key);
  }
  if (p.item > 0) json += ",\"item\":" + std::to_string(p.item);
  json += "}";
}

// {"ok":true,"errors":0,"warnings":1,"cut":false,"count":"1 warning",
//  "problems":[{"line":4,"warning":true,"message":"…"}],"questions":3,"media":2}
std::string reportJson(const CheckedSource& checked) {
  const SourceReport& r = checked.report;
  std::string json = "{\"ok\":";
  json += checked.ok() ? "true" : "false";
  json += ",\"errors\":" + std::to_string(r.errors() + (checked.resourceError ? 1 : 0));
  json += ",\"warnings\":" + std::to_string(r.warnings());
  json += ",\"cut\":";
  json += r.cut ? "true" : "false";
  json += ",\"count\":";
  const std::optional<Message> count = problemCount(r, Strictness::WarningsPass);
  appendJsonString(json, count ? renderMessage(*count, session().language) : std::string());
  json += ",\"problems\":[";
  bool first = true;
  for (const SourceProblem& p : r.problems) {
    if (!first) json += ",";
    appendProblemJson(json, p);
    first = false;
  }
  if (checked.resourceError) {
    json += first ? "{" : ",{";
    json += "\"line\":0,\"warning\":false,\"message\":";
    appendJsonString(json, renderMessage(*checked.resourceError, session().language));
    json += "}";
  }
  json += "],\"questions\":" + std::to_string(checked.source.content.questions.size());
  json += ",\"media\":" + std::to_string(checked.source.media.size()) + "}";
  return json;
}

// Messages as a JSON list of strings, in the session's language.
std::string notesJson(const std::vector<Message>& notes) {
  std::string json = "[";
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (i) json += ",";
    appendJsonString(json, renderMessage(notes[i], session().language));
  }
  return json + "]";
}

// What the page carries of a checked source, as `mirvo export` puts it in
// for a page of its own (no learning platform).
PageQuiz pageQuizOf(CheckedSource& checked) {
  PageQuiz page;
  page.patches = pagePatches(checked.resources);
  page.type = checked.source.content.type;
  page.media = std::move(checked.source.media);
  return page;
}

DocumentTable& documentTable() {
  SourceDocument& d = session().document;
  return d.questions.empty() ? d.quiz : d.questions.back();
}

DocumentValue& documentEntry(const char* key, int keySize) {
  DocumentTable& table = documentTable();
  table.push_back({std::string(textOf(key, keySize)), {}});
  return table.back().value;
}

void appendJsonValue(std::string& json, const DocumentValue& v) {
  switch (v.kind) {
    case DocumentValue::Kind::Text: appendJsonString(json, v.text); break;
    case DocumentValue::Kind::Number: json += std::to_string(v.number); break;
    case DocumentValue::Kind::Raw:
      json += "{\"raw\":";
      appendJsonString(json, v.text);
      json += "}";
      break;
    case DocumentValue::Kind::List:
      json += "[";
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) json += ",";
        appendJsonString(json, v.items[i]);
      }
      json += "]";
      break;
  }
}

// {"title":"…","answers":2,"codes":["a"],"shuffle":{"raw":"true"}}
void appendJsonTable(std::string& json, const DocumentTable& table) {
  json += "{";
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i) json += ",";
    appendJsonString(json, table[i].key);
    json += ":";
    appendJsonValue(json, table[i].value);
  }
  json += "}";
}

// A file name without its last extension, as the command line takes a
// path's stem: "bank.gift" -> "bank", ".gift" -> ".gift".
std::string stemOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || fileName == "..") return std::string(fileName);
  return std::string(fileName.substr(0, dot));
}

const char* give(std::string text) {
  session().text = std::move(text);
  return session().text.c_str();
}

}  // namespace

extern "C" {

void* mirvo_author_alloc(int size) { return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr; }
void mirvo_author_free(void* p) { std::free(p); }

// The media files the next source reads, by the name it gives them
// ("media/q01.jpg"); adding a name again replaces its bytes, and removing it
// takes it out. Bytes handed over again unchanged (under a name they already
// stand under, or given again after a clear) keep their number, so the
// pictures prepared from them are not decoded again. A page hands over only
// the names whose bytes changed: a photo added to a quiz of a hundred others
// copies that photo alone.
void mirvo_author_media_clear() {
  Session& s = session();
  s.previousMedia = std::move(s.media);
  s.previousGiven = std::move(s.given);
  s.media.clear();
  s.given.clear();
}
void mirvo_author_media_add(const char* name, int nameSize, const std::uint8_t* data, int size) {
  Session& s = session();
  const std::span<const std::uint8_t> bytes = bytesOf(data, size);
  const std::string key(textOf(name, nameSize));
  const auto equalTo = [&](const std::vector<std::uint8_t>& held) {
    return std::equal(held.begin(), held.end(), bytes.begin(), bytes.end());
  };
  if (const auto now = s.media.find(key); now != s.media.end() && equalTo(now->second)) return;
  const auto before = s.previousMedia.find(key);
  const bool same = before != s.previousMedia.end() && equalTo(before->second);
  s.given[key] = same ? s.previousGiven[key] : ++s.lastGiven;
  s.media[key] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  if (same) s.previousMedia.erase(before);
}
void mirvo_author_media_remove(const char* name, int nameSize) {
  Session& s = session();
  const std::string_view key = textOf(name, nameSize);
  if (const auto it = s.media.find(key); it != s.media.end()) s.media.erase(it);
  if (const auto it = s.given.find(key); it != s.given.end()) s.given.erase(it);
}

// The pictures prepared from the media now given, so that the studio can
// keep them beside those media and hand them back another day instead of
// decoding every photo of a quiz again: a JSON list, in the order
// mirvo_author_prepared_data(i) gives their bytes:
// [{"name":"…","red":255,"green":255,"blue":255,"keep":false,"ok":true,"why":"",
//   "format":1,"width":4032,"height":3024,"converted":true,"storedWidth":…,"storedHeight":…}]
// Each picture is handed back with mirvo_author_prepared_add after the
// media: under the same name, for the same bytes.
const char* mirvo_author_prepared_list() {
  Session& s = session();
  s.listed.clear();
  std::string json = "[";
  for (const auto& [name, number] : s.given) {
    for (const auto& [key, picture] : s.prepared) {
      if (key.given != number) continue;
      if (!s.listed.empty()) json += ",";
      s.listed.emplace_back(name, &picture);
      json += "{\"name\":";
      appendJsonString(json, name);
      json += ",\"red\":" + std::to_string(key.red) + ",\"green\":" + std::to_string(key.green) +
              ",\"blue\":" + std::to_string(key.blue) + ",\"keep\":" + (key.keepAsGiven ? "true" : "false") +
              ",\"ok\":" + (picture.ok ? "true" : "false") + ",\"why\":";
      appendJsonString(json, messageRecord(picture.why));
      json += ",\"format\":" + std::to_string(static_cast<int>(picture.format)) +
              ",\"width\":" + std::to_string(picture.width) + ",\"height\":" + std::to_string(picture.height) +
              ",\"converted\":" + (picture.converted ? "true" : "false") +
              ",\"storedWidth\":" + std::to_string(picture.storedWidth) +
              ",\"storedHeight\":" + std::to_string(picture.storedHeight) + "}";
    }
  }
  json += "]";
  return give(std::move(json));
}
// Nothing (0) for an index the last list did not give.
const std::uint8_t* mirvo_author_prepared_data(int i) {
  const auto& listed = session().listed;
  return i >= 0 && static_cast<std::size_t>(i) < listed.size() ? listed[static_cast<std::size_t>(i)].second->bytes.data()
                                                                 : nullptr;
}
int mirvo_author_prepared_size(int i) {
  const auto& listed = session().listed;
  return i >= 0 && static_cast<std::size_t>(i) < listed.size()
             ? static_cast<int>(listed[static_cast<std::size_t>(i)].second->bytes.size())
             : 0;
}
// A picture listed another time, for the bytes given now under `name`
// (nothing when no media has that name).
void mirvo_author_prepared_add(const char* name, int nameSize, int red, int green, int blue, int keep, int ok,
                               const char* why, int whySize, int format, int width, int height, int converted,
                               int storedWidth, int storedHeight, const std::uint8_t* data, int size) {
  Session& s = session();
  const auto given = s.given.find(textOf(name, nameSize));
  constexpr int kLargestFormat = static_cast<int>(PictureFormat::Bmp);
  if (given == s.given.end() || format < 0 || format > kLargestFormat) return;
  const PreparedKey key{given->second, static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                        static_cast<std::uint8_t>(blue), keep != 0};
  PreparedPicture picture;
  picture.ok = ok != 0;
  const std::optional<Message> reason = messageFromRecord(textOf(why, whySize));
  if (!reason) return;  // kept by another studio: prepared again
  picture.why = *reason;
  picture.format = static_cast<PictureFormat>(format);
  picture.width = width;
  picture.height = height;
  picture.converted = converted != 0;
  picture.storedWidth = storedWidth;
  picture.storedHeight = storedHeight;
  const std::span<const std::uint8_t> bytes = bytesOf(data, size);
  picture.bytes.assign(bytes.begin(), bytes.end());
  s.prepared.insert_or_assign(key, std::move(picture));
}
int mirvo_author_prepared_version() { return kPreparedPictureVersion; }
// Whether the player and the page show a question's own text in layout
// `layout` ("picture"), the question having a picture or not: 1 or 0, and
// -1 for a layout the core does not know (its problem says so).
int mirvo_author_question_text_shown(const char* layout, int layoutSize, int hasPicture) {
  const std::optional<mirvo::QuizType> type = layoutNamed(textOf(layout, layoutSize));
  if (!type) return -1;
  return mirvo::showsQuestionText(*type, hasPicture != 0) ? 1 : 0;
}

// The most questions a quiz holds: the studio lets no more in.
int mirvo_author_max_questions() { return mirvo::kMaxQuestions; }
// How many choices a choice question holds, at least and at most: the
// studio's list of choices offers no fewer and no more.
int mirvo_author_min_choices() { return static_cast<int>(mirvo::kMinChoices); }
int mirvo_author_max_choices() { return static_cast<int>(mirvo::kMaxChoices); }
// How many pictures this session decoded and prepared from their bytes
// (rather than keeping one it had or was handed back).
int mirvo_author_pictures_decoded() { return static_cast<int>(session().decodes); }

// Checks a source as `mirvo check` does; answers its report as JSON.
const char* mirvo_author_check(const char* text, int size) {
  return give(reportJson(checkSource(textOf(text, size), sessionMedia(), sessionOptions(), CheckFor::Report)));
}

// Builds the quiz executable from a source and a player as `mirvo build`
// does. 0 when built (mirvo_author_output has it); 1 when the source has
// errors (the message is the report's JSON); 2 when the player cannot take
// the quiz (the message says why).
int mirvo_author_build(const char* text, int size, const std::uint8_t* player, int playerSize) {
  Session& s = session();
  s.output.clear();
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  const PeEditResult r = buildQuizExecutable(bytesOf(player, playerSize), std::move(checked.resources), s.output);
  if (!r.ok()) {
    s.output.clear();
    give(renderMessage(describe(r), s.language));
    return 2;
  }
  give({});
  return 0;
}
const std::uint8_t* mirvo_author_output() { return session().output.data(); }
int mirvo_author_output_size() { return static_cast<int>(session().output.size()); }

// Reads a quiz executable back as `mirvo inspect` does. 0 when read: the
// message is the source text and the media are listed below; else 1 and the
// message says why.
int mirvo_author_inspect(const std::uint8_t* data, int size) {
  Session& s = session();
  s.inspected.clear();
  ReadQuiz read;
  Message error;
  if (!readQuizExecutable(bytesOf(data, size), read, error)) {
    give(renderMessage(error, s.language));
    return 1;
  }
  give(inspectedSource(read.quiz));
  s.inspected = std::move(read.quiz.media);
  return 0;
}
int mirvo_author_inspected_count() { return static_cast<int>(session().inspected.size()); }
const char* mirvo_author_inspected_name(int i) {
  const auto& media = session().inspected;
  return i >= 0 && i < static_cast<int>(media.size()) ? media[static_cast<std::size_t>(i)].name.c_str() : "";
}
const std::uint8_t* mirvo_author_inspected_data(int i) {
  const auto& media = session().inspected;
  return i >= 0 && i < static_cast<int>(media.size()) ? media[static_cast<std::size_t>(i)].bytes.data() : nullptr;
}
int mirvo_author_inspected_size(int i) {
  const auto& media = session().inspected;
  return i >= 0 && i < static_cast<int>(media.size()) ? static_cast<int>(media[static_cast<std::size_t>(i)].bytes.size())
                                                       : 0;
}

// The media of a source as the quiz stores them (a photo converted to the
// JPEG the player shows, the others as given), listed as
// mirvo_author_inspect lists an executable's: what a light source carries,
// building to the same quiz. 0 when read; 1 when the source has errors.
int mirvo_author_stored_media(const char* text, int size) {
  Session& s = session();
  s.inspected.clear();
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions(), CheckFor::Report);
  if (!checked.parsed) return 1;
  s.inspected = std::move(checked.source.media);
  return 0;
}

// The quiz data the exported page carries, from a source, as `mirvo export`
// puts it in. 0 when made (the message is the JSON); 1 when the source has
// errors (the message is the report's JSON). A video quiz's films go in as
// given: the caller gives films browsers play.
int mirvo_author_page_quiz(const char* text, int size) {
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  give(pageQuizJson(pageQuizOf(checked)));
  return 0;
}

// The studio's document, handed over key by key: the quiz's keys, then for
// each question mirvo_author_doc_question and its keys. A list is opened
// empty and given its texts one by one.
void mirvo_author_doc_clear() {
  session().document = SourceDocument{};
  session().documentNote.clear();
}
// The comment the document's source starts with, in place of the studio's
// own (an imported quiz keeps the one `mirvo import` wrote).
void mirvo_author_doc_note(const char* text, int size) { session().documentNote = std::string(textOf(text, size)); }
void mirvo_author_doc_question() { session().document.questions.emplace_back(); }
void mirvo_author_doc_text(const char* key, int keySize, const char* text, int size) {
  documentEntry(key, keySize).text = std::string(textOf(text, size));
}
void mirvo_author_doc_number(const char* key, int keySize, double number) {
  DocumentValue& v = documentEntry(key, keySize);
  v.kind = DocumentValue::Kind::Number;
  v.number = static_cast<std::int64_t>(number);
}
void mirvo_author_doc_raw(const char* key, int keySize, const char* text, int size) {
  DocumentValue& v = documentEntry(key, keySize);
  v.kind = DocumentValue::Kind::Raw;
  v.text = std::string(textOf(text, size));
}
void mirvo_author_doc_list(const char* key, int keySize) { documentEntry(key, keySize).kind = DocumentValue::Kind::List; }
void mirvo_author_doc_item(const char* text, int size) {
  DocumentTable& table = documentTable();
  if (!table.empty() && table.back().value.kind == DocumentValue::Kind::List) {
    table.back().value.items.emplace_back(textOf(text, size));
  }
}
// The document as its source text: {"source":"…","fields":[[line,question,"key"],…]}.
// Its first line is a comment, so that what `check` says of the source as a
// whole (on line 1) is not taken for a problem of the first key.
const char* mirvo_author_doc_write() {
  constexpr std::string_view kStudioNote = "A quiz source written by the mirvo studio: mirvo build builds it as it is.";
  const Session& s = session();
  const WrittenDocument written = writeSourceDocument(s.document, s.documentNote.empty() ? kStudioNote : s.documentNote);
  std::string json = "{\"source\":";
  appendJsonString(json, written.text);
  json += ",\"fields\":[";
  for (std::size_t i = 0; i < written.fields.size(); ++i) {
    const FieldLine& f = written.fields[i];
    json += (i ? ",[" : "[") + std::to_string(f.line) + "," + std::to_string(f.question) + ",";
    appendJsonString(json, f.key);
    json += "]";
  }
  return give(json + "]}");
}
// A source text as a document: 0 and {"quiz":{…},"questions":[{…},…],
// "note":"…"} (note: the comment on its first line, if any), or 1 and why it
// cannot be edited.
int mirvo_author_doc_read(const char* text, int size) {
  SourceDocument document;
  Message error;
  if (!readSourceDocument(textOf(text, size), document, error)) {
    give(renderMessage(error, session().language));
    return 1;
  }
  std::string json = "{\"quiz\":";
  appendJsonTable(json, document.quiz);
  json += ",\"questions\":[";
  for (std::size_t i = 0; i < document.questions.size(); ++i) {
    if (i) json += ",";
    appendJsonTable(json, document.questions[i]);
  }
  const std::string_view source = textOf(text, size);
  constexpr std::string_view kComment = "# ";
  std::string_view note;
  if (source.starts_with(kComment)) {
    note = source.substr(kComment.size(), source.find('\n') - kComment.size());
    if (note.ends_with('\r')) note.remove_suffix(1);
  }
  json += "],\"note\":";
  appendJsonString(json, note);
  give(json + "}");
  return 0;
}

// The whole page `mirvo export` writes for a source: the page template with
// the quiz put in. 0 when made (the message is the page); 1 when the source
// has errors (the message is the report's JSON).
int mirvo_author_page(const char* text, int size, const char* pageTemplate, int templateSize) {
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  give(assemblePage(textOf(pageTemplate, templateSize), pageQuizOf(checked)));
  return 0;
}

// What the player answers when `typed` is typed in the box of answer
// `answer` (1 or 2) of question `question` of a source:
// {"verdict":"…","candidate":1,"judgedBy":"…","reveals":true}, or
// {"error":"…"} (the source has errors: the report's JSON is "report").
const char* mirvo_author_try(const char* text, int size, int question, int answer, const char* typed, int typedSize) {
  const CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) return give("{\"report\":" + reportJson(checked) + "}");
  const TriedAnswer tried = tryAnswer(checked.source.content, question, answer, textOf(typed, typedSize));
  std::string json = "{";
  if (tried.error) {
    json += "\"error\":";
    appendJsonString(json, renderMessage(*tried.error, session().language));
  } else {
    json += "\"verdict\":";
    appendJsonString(json, tried.verdict);
    json += ",\"candidate\":" + std::to_string(tried.candidate) + ",\"judgedBy\":";
    appendJsonString(json, tried.judgedBy);
    json += std::string(",\"reveals\":") + (tried.reveals ? "true" : "false");
  }
  return give(json + "}");
}

// The files a class handed in, one by one: the file's name, the folder it
// was found in, its bytes, and the pupil's name when the teacher gave one.
void mirvo_author_results_clear() { session().handedIn.clear(); }
void mirvo_author_results_add(const char* file, int fileSize, const char* folder, int folderSize,
                              const std::uint8_t* data, int size, const char* pupil, int pupilSize) {
  const std::span<const std::uint8_t> bytes = bytesOf(data, size);
  session().handedIn.push_back({std::string(textOf(file, fileSize)), std::string(textOf(folder, folderSize)),
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                std::string(textOf(pupil, pupilSize))});
}
// The class, judged against a source as `mirvo results` judges it: 0 and
// the class as JSON (its "csv" the bytes `mirvo results -o` writes), or 1
// and the report's JSON when the source has errors. `ownSheetNames` holds
// the names the quiz's own sheet takes, one a line.
int mirvo_author_results(const char* text, int size, const char* ownSheetNames, int namesSize) {
  const CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  std::vector<std::string> names;
  const std::string_view all = textOf(ownSheetNames, namesSize);
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = std::min(all.find('\n', at), all.size());
    if (end > at) names.emplace_back(all.substr(at, end - at));
    at = end + 1;
  }
  const std::string identity = quizIdentity(checked.resources);
  const ClassResults results = judgeClass(checked.source.content, identity, session().handedIn, names);
  give(classJson(results, identity, classCsv(results), session().language));
  return 0;
}

// A file of questions (GIFT, question-bank XML, CSV, TSV or flashcard
// text) read as `mirvo import FILE` reads it: its format from its name and
// bytes, the quiz named after the file, media a spreadsheet names taken
// from the media given (by their path beside the file). Answers
// {"count":"…","countSaid":"…","refusal":"…","notes":[{line,warning,message,said}],
//  "quizzes":[{"fileName":"…","source":"…","questions":12,"media":["media/…"]}]};
// each quiz's media bytes are read with mirvo_author_imported_data/_size.
// countSaid and each note's said are the messages' records, for the studio
// to keep and say again in another language (mirvo_author_render).
const char* mirvo_author_import(const std::uint8_t* data, int size, const char* fileName, int fileNameSize, int split) {
  Session& s = session();
  const std::string_view name = textOf(fileName, fileNameSize);
  const std::span<const std::uint8_t> bytes = bytesOf(data, size);
  ImportOptions options;
  options.format = guessImportFormat(name, bytes);
  options.split = split != 0;
  options.name = stemOf(name);
  options.fromFile = std::string(name);
  options.media = sessionMedia();
  options.language = s.language;
  s.imported = importQuestions(bytes, options);
  const ImportResult& r = s.imported;
  const Message count = importCount(r);
  std::string json = "{\"count\":";
  appendJsonString(json, renderMessage(count, session().language));
  json += ",\"countSaid\":";
  appendJsonString(json, messageRecord(count));
  json += ",\"refusal\":";
  appendJsonString(json, r.refusal ? renderMessage(*r.refusal, session().language) : std::string());
  json += ",\"notes\":[";
  for (std::size_t i = 0; i < r.notes.size(); ++i) {
    if (i) json += ",";
    appendProblemJson(json, r.notes[i]);
    // The note's record, kept with the quiz and said again in the language shown then.
    json.pop_back();
    json += ",\"said\":";
    appendJsonString(json, messageRecord(r.notes[i].message));
    json += "}";
  }
  json += "],\"quizzes\":[";
  for (std::size_t i = 0; i < r.quizzes.size(); ++i) {
    const ImportedQuiz& q = r.quizzes[i];
    json += i ? ",{\"fileName\":" : "{\"fileName\":";
    appendJsonString(json, q.fileName);
    json += ",\"source\":";
    appendJsonString(json, q.source);
    json += ",\"questions\":" + std::to_string(q.questions) + ",\"media\":[";
    for (std::size_t m = 0; m < q.media.size(); ++m) {
      if (m) json += ",";
      appendJsonString(json, q.media[m].name);
    }
    json += "]}";
  }
  return give(json + "]}");
}
// The bytes of media file `m` of imported quiz `q` (nothing when there is none).
const std::uint8_t* mirvo_author_imported_data(int q, int m) {
  const auto& quizzes = session().imported.quizzes;
  if (q < 0 || static_cast<std::size_t>(q) >= quizzes.size()) return nullptr;
  const auto& media = quizzes[static_cast<std::size_t>(q)].media;
  return m >= 0 && static_cast<std::size_t>(m) < media.size() ? media[static_cast<std::size_t>(m)].bytes.data() : nullptr;
}
int mirvo_author_imported_size(int q, int m) {
  const auto& quizzes = session().imported.quizzes;
  if (q < 0 || static_cast<std::size_t>(q) >= quizzes.size()) return 0;
  const auto& media = quizzes[static_cast<std::size_t>(q)].media;
  return m >= 0 && static_cast<std::size_t>(m) < media.size() ? static_cast<int>(media[static_cast<std::size_t>(m)].bytes.size())
                                                               : 0;
}

// The package `mirvo export --scorm 1.2|2004 [--mastery P]` writes for a
// source: `version` 12 or 2004, `mastery` -1 for none. 0 when made
// (mirvo_author_output has the zip); 1 when the source has errors (the
// message is the report's JSON); 2 when the package cannot be made (the
// message says why). A video quiz's films go in as given.
int mirvo_author_scorm(const char* text, int size, const char* pageTemplate, int templateSize, int version, int mastery) {
  Session& s = session();
  s.output.clear();
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  constexpr int kScorm12 = 12;
  const ScormVersion scorm = version == kScorm12 ? ScormVersion::V12 : ScormVersion::V2004;
  const std::optional<int> masteryPercent = mastery >= 0 ? std::optional<int>(mastery) : std::nullopt;
  const std::string title = cp1252ToUtf8(checked.source.content.title);
  PageQuiz page = pageQuizOf(checked);
  page.platform = {std::string(scormVersionName(scorm)), masteryPercent};
  const std::string html = assemblePage(textOf(pageTemplate, templateSize), page);
  Message error;
  if (!writeScormPackage(scorm, title, html, masteryPercent, s.output, error)) {
    s.output.clear();
    give(renderMessage(error, s.language));
    return 2;
  }
  give({});
  return 0;
}

// The questions of a source for a learning platform's question bank, as
// `mirvo export --format gift|moodle-xml` writes them: `format` 0 GIFT, 1
// question-bank XML. 0 when written (mirvo_author_output has the UTF-8
// text; the message is the JSON list of what the format cannot carry);
// 1 when the source has errors (the message is the report's JSON).
int mirvo_author_bank(const char* text, int size, int format) {
  Session& s = session();
  s.output.clear();
  const CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  const WrittenBank bank =
      writeQuestionBank(checked.source.content, checked.source.media, format == 0 ? BankFormat::Gift : BankFormat::MoodleXml);
  s.output.assign(bank.text.begin(), bank.text.end());
  give(notesJson(bank.notes));
  return 0;
}

// What each bank format cannot carry of a source, the notes
// mirvo_author_bank gives, without writing either bank (no picture is
// embedded): 0 with the message {"gift": [...], "moodle-xml": [...]}; 1
// when the source has errors (the message is the report's JSON).
int mirvo_author_bank_notes(const char* text, int size) {
  // The report's check: the notes need the media's roles, not their bytes copied into resources.
  const CheckedSource checked = checkSource(textOf(text, size), sessionMedia(), sessionOptions(), CheckFor::Report);
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  const mirvo::QuizContent& quiz = checked.source.content;
  const std::span<const MediaFile> media = checked.source.media;
  give("{\"gift\":" + notesJson(bankNotes(quiz, media, BankFormat::Gift)) +
       ",\"moodle-xml\":" + notesJson(bankNotes(quiz, media, BankFormat::MoodleXml)) + "}");
  return 0;
}

// A message kept as its record (messageRecord), in the session's language:
// the text, or nothing when the record names no message this build has.
const char* mirvo_author_render(const char* record, int size) {
  const std::optional<Message> m = messageFromRecord(textOf(record, size));
  return give(m ? renderMessage(*m, session().language) : std::string());
}

// The language of every message returned from now on: "fr" or "en"
// (anything else leaves it as it was). French until told.
void mirvo_author_set_language(const char* code, int size) {
  if (const std::optional<Language> language = languageFromCode(textOf(code, size))) session().language = *language;
}

// The last text produced, and its length in bytes.
const char* mirvo_author_message() { return session().text.c_str(); }
int mirvo_author_message_size() { return static_cast<int>(session().text.size()); }

}  // extern "C"
