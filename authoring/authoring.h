#pragma once
// What every front end does with a quiz, in one place, so the command line
// and the studio cannot drift apart: check a source, build a quiz executable,
// read one back, and put a quiz into the exported page. Bytes and texts in,
// bytes, texts and diagnostics out; the front ends read and write the files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/pe_image.h"
#include "authoring/pe_resource_writer.h"
#include "authoring/quiz_resources.h"
#include "authoring/quiz_source.h"

namespace mirvo::authoring {

// A source as `check` sees it: every problem, and when there is no error the
// quiz with the resources a quiz executable carries.
struct CheckedSource {
  SourceReport report;
  QuizSource source;               // filled when the source has no error
  std::vector<Resource> resources; // filled when ok()
  std::optional<Message> resourceError;  // the quiz reads but does not fit the resources (texts too long to pack)
  bool parsed = false;             // no error in the source itself
  bool ok() const { return parsed && !resourceError; }
};
// What a check is for: what is built from it, or its report alone (the
// resources then hold the quiz's texts but not its media).
enum class CheckFor { Build, Report };
CheckedSource checkSource(std::string_view text, const MediaReader& media, const SourceOptions& options = {},
                          CheckFor use = CheckFor::Build);

// "2 errors, 1 warning", with what --strict and a cut list add; empty for a
// report without problems.
std::optional<Message> problemCount(const SourceReport& report, Strictness strictness);

// A copy of `player` (any player, or any quiz executable: its old quiz goes
// entirely) that carries `resources`.
PeEditResult buildQuizExecutable(std::span<const std::uint8_t> player, std::vector<Resource> resources,
                                 std::vector<std::uint8_t>& out);

// What a quiz executable carries, as inspect and export read it.
struct ReadQuiz {
  InspectedQuiz quiz;
  std::vector<Resource> patches;  // the "PATCH" resources the page carries, packed as the player reads them
};
// False with `error` ("the file ends inside its headers", "\"PATCH\" 104 does
// not unpack: ...") when the file is no executable or its quiz is damaged.
bool readQuizExecutable(std::span<const std::uint8_t> file, ReadQuiz& out, Message& error);

// The source inspect gives back for what readQuizExecutable found, with the
// demonstration quiz's note as its first line.
std::string inspectedSource(const InspectedQuiz& quiz);

// What the page needs of a quiz. A video quiz's films must already be in a
// form browsers play: the front end converts them (the command line with
// ffmpeg) before the page is assembled.
// A page packaged for a learning platform reports to its SCORM runtime.
struct PlatformReporting {
  std::string version;                // "1.2" or "2004"; empty: a page on its own
  std::optional<int> masteryPercent;  // the score that passes
};

struct PageQuiz {
  std::vector<Resource> patches;
  QuizType type = QuizType::Text;
  std::vector<MediaFile> media;
  PlatformReporting platform;
};
// The patches of a checked source, for the page.
std::vector<Resource> pagePatches(std::span<const Resource> resources);

// What the player answers when `typed` (UTF-8) is typed in the box of answer
// `answer` (1 or 2) of question `question` (1-based): its verdict, the
// candidate that judged it (0 the answer, i the i-th accepted one, with its
// text), and whether it reveals what the reveal mode shows. `error` says why
// the player could not hold what was typed.
struct TriedAnswer {
  std::string verdict;   // UTF-8
  std::size_t candidate = 0;
  std::string judgedBy;  // UTF-8
  bool reveals = false;
  std::optional<Message> error;
};
TriedAnswer tryAnswer(const QuizContent& quiz, int question, int answer, std::string_view typed);

// Where the quiz (a JSON object) goes into the page template, and where its
// media go: at the end of the page, so that the browser shows the answer
// boxes before it has read megabytes of pictures.
inline constexpr std::string_view kQuizMarker = "@MIRVO_QUIZ@";
inline constexpr std::string_view kMediaMarker = "@MIRVO_MEDIA@";

// {"patch":{"104":"…"},"pictures":{"3":{"question":[w,h],"answer":[w,h]}}}, a
// picture's size [0,0] when its header does not give it.
std::string pageQuizJson(const PageQuiz& quiz);
// {"3":{"question":"data:…","answer":"data:…"}}
std::string pageMediaJson(const PageQuiz& quiz);
// The page template with the quiz and its media put in at their markers.
std::string assemblePage(std::string_view pageTemplate, const PageQuiz& quiz);

}  // namespace mirvo::authoring
