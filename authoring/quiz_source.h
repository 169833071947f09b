#pragma once
// Quiz sources: the TOML file a quiz maker writes (UTF-8), read into the
// quiz content and the list of media files to embed, and written back from a
// quiz content for `mirvo inspect`.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/messages.h"
#include "authoring/pictures.h"
#include "quiz/quiz_content.h"

namespace mirvo::authoring {

// The keys a source may give, in the order the writers put them.
inline constexpr std::array<std::string_view, 16> kQuizKeys = {
    "title", "creator", "explanation", "layout", "answers", "reveal", "background", "columns",
    "codes", "accents", "case",        "typos",  "order",   "window", "website",    "question"};
inline constexpr std::array<std::string_view, 14> kQuestionKeys = {
    "text", "choices", "answer", "shuffle", "answer2", "accept", "accept2", "accents", "case", "explanation",
    "media", "alt",
    "answer_picture", "answer_alt"};

enum class MediaRole { Question, AnswerPicture };

struct MediaFile {
  int question = 0;  // 1-based
  MediaRole role = MediaRole::Question;
  std::string name;                 // as the source writes it: UTF-8, folders separated by /
  std::vector<std::uint8_t> bytes;  // read and checked by parseQuizSource
};

// One thing wrong with a source. A warning is a quiz that builds but that
// the player would show or judge other than the author meant.
// An error refuses the source; a warning refuses it only where warnings
// are errors (--strict); a note says what was done (a picture stored as
// JPEG) and refuses nothing.
enum class Severity { Error, Warning, Note };

// Whether warnings refuse a source as errors do (`--strict`).
enum class Strictness { WarningsPass, WarningsRefuse };

struct SourceProblem {
  SourceProblem() = default;
  SourceProblem(std::uint32_t line, Severity severity, Message message, std::string key = {}, int item = 0)
      : line(line), warning(severity == Severity::Warning), message(std::move(message)), key(std::move(key)),
        item(item) {}

  std::uint32_t line = 0;  // 1-based; 0 for the file as a whole
  bool warning = false;
  Message message;
  // What it is about where its line does not say it, for an editor to take
  // the author there: the key a question lacks ("answer"), or the key of a
  // list and which of its items (from 1; 0 for none).
  std::string key;
  int item = 0;
};

struct QuizSource {
  QuizContent content;
  std::vector<MediaFile> media;
  // What became of each picture stored otherwise than given ("file:line:
  // note:" lines for check), in line order.
  std::vector<SourceProblem> pictureNotes;
};

// Prepares the picture a source names (preparePicture's work). A front end
// that checks the same source again and again (the studio, on every
// keystroke) gives one that keeps what it prepared: decoding every photo of
// a large quiz each time is what a check would otherwise spend its time on.
using PicturePreparer =
    std::function<PreparedPicture(std::string_view name, std::span<const std::uint8_t> bytes, Rgb background, bool keepAsGiven)>;

struct SourceOptions {
  // Store every JPEG and GIF as it is, however large (PNG and BMP are then
  // refused): what `--keep-pictures` asks.
  bool keepPictures = false;
  // None: preparePicture itself.
  PicturePreparer preparePicture;
};


// More than this many and the author gains nothing from the rest: the first
// ones usually explain them.
inline constexpr std::size_t kMaxSourceProblems = 50;

struct SourceReport {
  std::vector<SourceProblem> problems;  // in line order
  bool cut = false;                     // more were found than kMaxSourceProblems
  std::size_t errors() const;
  std::size_t warnings() const;
};

// "file:line: message", "file:line: warning: message", or "file: message"
// for the file as a whole, in that language.
std::string describeProblem(const std::string& fileName, const SourceProblem& problem, Language language);

// A media file as the front end found it under the name the source gives:
// its bytes, or why there are none, in words that follow "cannot read the
// media file "NAME": " ("no such file or directory").
struct MediaBytes {
  std::optional<std::vector<std::uint8_t>> bytes;
  Message why;
  // When there are no bytes: a file whose name differs from the one asked
  // for only in letter case ("img/p3.jpg" for "img/P3.jpg"), which Windows
  // would have opened and other systems do not.
  std::string sameButCase = {};
  // Bytes the reader keeps and lends instead, valid until the read that
  // asked for them returns (the studio's media, which a check never
  // changes): a phone's photo is not copied at every keystroke only to be
  // replaced by the picture prepared from it.
  std::optional<std::span<const std::uint8_t>> lent = {};

  static MediaBytes found(std::vector<std::uint8_t> bytes) {
    MediaBytes m;
    m.bytes = std::move(bytes);
    return m;
  }
  static MediaBytes borrowed(std::span<const std::uint8_t> bytes) {
    MediaBytes m;
    m.lent = bytes;
    return m;
  }
  static MediaBytes missing(Message why) {
    MediaBytes m;
    m.why = std::move(why);
    return m;
  }
};
// The command line reads names against the source's folder; the studio
// looks them up among the files it was given.
using MediaReader = std::function<MediaBytes(std::string_view name)>;

// Reads and checks `text` as a quiz source whose media files come from
// `media`, finding as many problems as it can in one pass. True when there is
// no error (warnings allowed); `out` is filled only then.
bool parseQuizSource(std::string_view text, const MediaReader& media, QuizSource& out, SourceReport& report,
                     const SourceOptions& options = {});

// The layout a source's `layout = "…"` names, or none for a word it does not know.
std::optional<QuizType> layoutNamed(std::string_view word);

}  // namespace mirvo::authoring
