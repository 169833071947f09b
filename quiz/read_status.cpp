// What a read status says, for the authoring tool's messages. In a file of
// its own: the player reports a damaged resource with its own words and
// links none of these texts.
#include <string_view>

#include "quiz/description_format.h"

namespace mirvo {

std::string_view describe(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: return "read";
    case ReadStatus::EndsEarly: return "the data ends early (a number, a \"|\" or a CR LF is missing)";
    case ReadStatus::FieldTooLong: return "a field or code is longer than 259 bytes";
    case ReadStatus::BadType: return "the layout type byte is outside 1 to 4";
    case ReadStatus::BadAnswerCount: return "the answers-per-question byte is neither 1 nor 2";
    case ReadStatus::TooManyQuestions: return "more than 96 questions";
    case ReadStatus::BadLineEnd: return "a code line ends with CR but no LF";
    case ReadStatus::UnknownVersion: return "the answer options or pictures' texts are of a version this program does not know";
    case ReadStatus::BadAccentRule: return "the accent byte is neither 0 (exact) nor 1 (ignore)";
    case ReadStatus::CountMismatch: return "the answer options or pictures' texts are for another number of questions than the quiz";
    case ReadStatus::EmptyField: return "an accepted answer is empty";
    case ReadStatus::UnusedAnswer: return "answers are accepted for answer 2 in a quiz of one answer per question";
    case ReadStatus::TrailingBytes: return "bytes follow the last question's accepted answers or pictures' texts";
    case ReadStatus::BadWindowSize: return "the window byte is neither 0 (fixed) nor 1 (fit)";
    case ReadStatus::BadRule: return "the case, typo or order byte is neither 0 nor 1";
    case ReadStatus::BadWebsite: return "the website is not an http or https address";
  }
  return "unknown read status";
}

}  // namespace mirvo
