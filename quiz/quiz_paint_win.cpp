/*
 * Makes the brushes and fonts a quiz is painted with, and hands out the brush for a result tone.
 * QuizPaint takes the background from the document's colour bytes and the other brushes from
 * palette colours through colourRef. Quiz owns the document and builds its paint from its own
 * moved copy, so the drawing objects live as long as the quiz.
 */
#include "quiz/quiz_paint_win.h"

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
      wrong(CreateSolidBrush(colourRef(kWrongColour))),
      right(CreateSolidBrush(colourRef(kRightColour))),
      anagram(CreateSolidBrush(colourRef(kAnagramColour))),
      hint(CreateSolidBrush(colourRef(kHintColour))),
      questionLabel(CreateSolidBrush(colourRef(kQuestionLabelColour))),
      answerFont(createPlainFont(15, 100)),
      scoreFont(createPlainFont(25, 400)) {}

// Tone::None, like any value outside the listed cases, gets a null brush.
HBRUSH QuizPaint::brushOf(Tone tone) const {
  switch (tone) {
    case Tone::Right: return right.get();
    case Tone::Wrong: return wrong.get();
    case Tone::Anagram: return anagram.get();
    case Tone::Hint: return hint.get();
    case Tone::None: break;
  }
  return nullptr;
}

Quiz::Quiz(QuizContent document) : content(std::move(document)), paint(content) {}

const char* Quiz::questionText(int position) const {
  // Negative or too-large positions give an empty text, so callers need no bounds check of their
  // own.
  if (position < 0 || position >= questionCount()) return "";
  return content.questions[static_cast<std::size_t>(position)].questionText.c_str();
}

}  // namespace mirvo
