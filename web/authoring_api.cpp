// The authoring core for pages that make quizzes (the studio), compiled to
// WebAssembly: the very functions `mirvo check`, `build`, `inspect` and
// `export` call, behind a small C API. The page hands over the source text
// and its media files by name, and reads back diagnostics, executables and
// sources; it never checks or writes a quiz itself.
//
// Texts cross the boundary as UTF-8 with their length; bytes as a pointer
// and a size. What a call produces stays valid until the next call that
// produces the same kind of thing.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/nearest_word.h"

namespace {

using namespace mirvo::authoring;

// What a missing file reads as on the command line, so the studio's message
// matches `mirvo check`'s word for word.
constexpr std::string_view kNoSuchFile = "no such file or directory";

struct Session {
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> media;  // by the name the source gives
  std::string text;                    // the last text produced (report, message, source, page data)
  std::vector<std::uint8_t> output;    // the last executable built
  std::vector<MediaFile> inspected;    // the media of the last executable read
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

MediaReader sessionMedia() {
  return [](std::string_view name) {
    const auto& media = session().media;
    const auto it = media.find(name);
    if (it != media.end()) return MediaBytes{it->second, {}, {}};
    MediaBytes missing{std::nullopt, std::string(kNoSuchFile), {}};
    for (const auto& [given, bytes] : media) {
      if (sameIgnoringCase(given, name)) missing.sameButCase = given;
    }
    return missing;
  };
}

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
}

// {"ok":true,"errors":0,"warnings":1,"cut":false,"count":"1 warning",
//  "problems":[{"line":4,"warning":true,"message":"…"}],"questions":3,"media":2}
std::string reportJson(const CheckedSource& checked) {
  const SourceReport& r = checked.report;
  std::string json = "{\"ok\":";
  json += checked.ok() ? "true" : "false";
  json += ",\"errors\":" + std::to_string(r.errors() + (checked.resourceError.empty() ? 0 : 1));
  json += ",\"warnings\":" + std::to_string(r.warnings());
  json += ",\"cut\":";
  json += r.cut ? "true" : "false";
  json += ",\"count\":";
  appendJsonString(json, problemCount(r, false));
  json += ",\"problems\":[";
  bool first = true;
  for (const SourceProblem& p : r.problems) {
    json += first ? "{" : ",{";
    json += "\"line\":" + std::to_string(p.line) + ",\"warning\":" + (p.warning ? "true" : "false") + ",\"message\":";
    appendJsonString(json, p.message);
    json += "}";
    first = false;
  }
  if (!checked.resourceError.empty()) {
    json += first ? "{" : ",{";
    json += "\"line\":0,\"warning\":false,\"message\":";
    appendJsonString(json, checked.resourceError);
    json += "}";
  }
  json += "],\"questions\":" + std::to_string(checked.source.content.questions.size());
  json += ",\"media\":" + std::to_string(checked.source.media.size()) + "}";
  return json;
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
// ("media/q01.jpg"); adding a name again replaces its bytes.
void mirvo_author_media_clear() { session().media.clear(); }
void mirvo_author_media_add(const char* name, int nameSize, const std::uint8_t* data, int size) {
  const std::span<const std::uint8_t> bytes = bytesOf(data, size);
  session().media[std::string(textOf(name, nameSize))] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Checks a source as `mirvo check` does; answers its report as JSON.
const char* mirvo_author_check(const char* text, int size) {
  return give(reportJson(checkSource(textOf(text, size), sessionMedia())));
}

// Builds the quiz executable from a source and a player as `mirvo build`
// does. 0 when built (mirvo_author_output has it); 1 when the source has
// errors (the message is the report's JSON); 2 when the player cannot take
// the quiz (the message says why).
int mirvo_author_build(const char* text, int size, const std::uint8_t* player, int playerSize) {
  Session& s = session();
  s.output.clear();
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  const PeEditResult r = buildQuizExecutable(bytesOf(player, playerSize), std::move(checked.resources), s.output);
  if (!r.ok()) {
    s.output.clear();
    give(describe(r));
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
  std::string error;
  if (!readQuizExecutable(bytesOf(data, size), read, error)) {
    give(error);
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

// The quiz data the exported page carries, from a source, as `mirvo export`
// puts it in. 0 when made (the message is the JSON); 1 when the source has
// errors (the message is the report's JSON). A video quiz's films go in as
// given: the caller gives films browsers play.
int mirvo_author_page_quiz(const char* text, int size) {
  CheckedSource checked = checkSource(textOf(text, size), sessionMedia());
  if (!checked.ok()) {
    give(reportJson(checked));
    return 1;
  }
  PageQuiz page{pagePatches(checked.resources), checked.source.content.type, std::move(checked.source.media), {}};
  give(pageQuizJson(page));
  return 0;
}

// The last text produced, and its length in bytes.
const char* mirvo_author_message() { return session().text.c_str(); }
int mirvo_author_message_size() { return static_cast<int>(session().text.size()); }

}  // extern "C"
