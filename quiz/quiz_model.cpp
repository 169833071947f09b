/*
 * Builds a quiz's brushes and fonts from its document and gives question texts by position; Quiz
 * moves the document in first, then builds its paint from that copy.
 */
#include "quiz/quiz_model.h"

#include <utility>

namespace mirvo {

namespace {

HFONT createPlainFont(LONG height, LONG weight) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  return CreateFontIndirectA(&font);
}

}  // namespace

QuizPaint::QuizPaint(const QuizContent& content)
    : backgroundColour(RGB(content.backgroundRed, content.backgroundGreen, content.backgroundBlue)),
      background(CreateSolidBrush(backgroundColour)),
      wrong(CreateSolidBrush(kWrongColour)),
      right(CreateSolidBrush(kRightColour)),
      anagram(CreateSolidBrush(kAnagramColour)),
      hint(CreateSolidBrush(kHintColour)),
      questionLabel(CreateSolidBrush(kQuestionLabelColour)),
      answerFont(createPlainFont(15, 100)),
      scoreFont(createPlainFont(25, 400)) {}

// paint reads the member content, not the moved-from document, which works only while content is
// declared before paint.
Quiz::Quiz(QuizContent document) : content(std::move(document)), paint(content) {}

const char* Quiz::questionText(int position) const {
  // Any out-of-range position, such as 3 in a three-question quiz, gives an empty text rather than
  // an index past the vector.
  if (position < 0 || position >= questionCount()) return "";
  return content.questions[static_cast<std::size_t>(position)].questionText.c_str();
}

}  // namespace mirvo
