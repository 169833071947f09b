#pragma once
// The player's quiz: the portable document, and the drawing objects the
// window procedures paint it with, made from it and released with it. Win32
// layer.

#include <windows.h>

#include "appearance/palette.h"
#include "quiz/quiz_content.h"
#include "win/scoped_handles.h"

namespace mirvo {

constexpr COLORREF colourRef(Rgb c) { return RGB(c.red, c.green, c.blue); }

// Brushes and fonts of one quiz. Panels borrow them; the windows that use
// them are destroyed before the quiz, so they are released at the end.
struct QuizPaint {
  explicit QuizPaint(const QuizContent& content);
  // The brush of a result label's tone; null for Tone::None.
  HBRUSH brushOf(Tone tone) const;

  COLORREF backgroundColour;
  ScopedBrush background;
  ScopedBrush wrong;
  ScopedBrush right;
  ScopedBrush anagram;
  ScopedBrush hint;
  ScopedBrush questionLabel;
  ScopedFont answerFont;
  ScopedFont scoreFont;
};

struct Quiz {
  explicit Quiz(QuizContent document);
  Quiz(const Quiz&) = delete;
  Quiz& operator=(const Quiz&) = delete;

  int questionCount() const { return static_cast<int>(content.questions.size()); }
  int answersPerQuestion() const { return content.answersPerQuestion == 2 ? 2 : 1; }
  int boxCount() const { return questionCount() * answersPerQuestion(); }
  // The text of the question at `position` (from 0); "" past the last.
  const char* questionText(int position) const;

  QuizContent content;
  QuizPaint paint;
  HWND headerPanel = nullptr;
  // Where clip files are written; empty: the current folder.
  char mediaPrefix[512] = {};
};

}  // namespace mirvo
