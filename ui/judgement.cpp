/*
 * Connects the play model to the question panel's controls. The model lives in the panel's state
 * from attachPlayModel until detachPlayModel. judgeAnswerBox reads the current text of every box
 * in the judged box's question, lets the model judge, then writes the verdict, explanation, answer
 * picture and tries into the panel. It can also refresh the header's score and reward code.
 */
#include "ui/judgement.h"

#include <functional>
#include <memory>
#include <string>

#include "appearance/picture_fit.h"
#include "evaluation/answer_matcher.h"
#include "evaluation/verdict_words.h"
#include "media/picture_loader_win.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/choice_buttons.h"
#include "ui/panel_state.h"
#include "ui/picture_box.h"

namespace mirvo {

namespace {

// Text longer than kTextSlotSize is cut to fit the buffer.
std::string readControl(HWND parent, int id) {
  char text[kTextSlotSize] = {};
  GetDlgItemTextA(parent, id, text, sizeof text);
  return text;
}

void showAnswerPicture(HWND panel, int position) {
  // position counts questions from 0 while control ids count from 1, hence the +1.
  HWND pictureBox = GetDlgItem(panel, kPictureBoxBase + position + 1);
  // Without a picture box (text and media layouts) a loaded bitmap would
  // have no owner; do not load one.
  if (!pictureBox) return;
  // The bitmap is fitted to a square of kPictureBoxSize; no resource means no change.
  HBITMAP picture = loadFittedPicture(nullptr, MIRVO_ANSWER_PICTURE_BASE + position + 1, MIRVO_MEDIA_TYPE,
                                      kPictureBoxSize, kPictureBoxSize);
  if (!picture) return;
  setPictureBitmap(pictureBox, picture);
  // A text card gives way to the answer picture, in the picture's place.
  if (HWND card = GetDlgItem(panel, kTextCardBase + position + 1)) {
    ShowWindow(card, SW_HIDE);
    // SW_SHOWNA shows the box without taking activation from the control being typed in.
    ShowWindow(pictureBox, SW_SHOWNA);
  }
}

}  // namespace

void attachPlayModel(HWND questionPanel, const Quiz& quiz) {
  if (QuestionPanelState* state = attachPanelState(questionPanel)) {
    // Replaces any model already attached; nothing happens if the panel state cannot be attached.
    state->playModel = std::make_unique<PlayModel>(PlayQuiz::from(quiz.content));
  }
}

void detachPlayModel(HWND questionPanel) {
  if (QuestionPanelState* state = panelStateOf(questionPanel)) state->playModel.reset();
}

PlayModel* playModelOf(HWND questionPanel) {
  const QuestionPanelState* state = panelStateOf(questionPanel);
  return state != nullptr ? state->playModel.get() : nullptr;
}

std::string_view verdictOf(HWND questionPanel, int box) {
  const PlayModel* model = playModelOf(questionPanel);
  return model != nullptr ? model->verdict(box) : verdict::kNothingTyped;
}

std::string boxLine(HWND questionPanel, PlayModel& model, int box) {
  const ChoiceParts* choices = model.choicesOf(box);
  // A typed question: the line is the edit control's text.
  if (choices == nullptr) return readControl(questionPanel, kAnswerBoxBase + box);
  // Stores the ticked buttons in the model first, so typed() then returns the line they make.
  model.setChosen(box, tickedChoices(questionPanel, box, *choices));
  return std::string(model.typed(box));
}

Judgement judgeInModel(PlayModel& model, int boxId, const std::function<std::string(int box)>& textOf) {
  // Every box of the question as it reads now: F1 may have changed the
  // others since they were judged, and the exactness test looks at them all.
  const int position = answerSlotFor(model.answersPerQuestion(), boxId).questionPosition;
  for (int j = 1; j <= model.answersPerQuestion(); ++j) {
    const int k = model.boxOf(position, j);
    model.setTyped(k, textOf(k));
  }
  // The model counts boxes from 1, not by control id.
  return model.judge(boxId - kAnswerBoxBase);
}

void judgeAnswerBox(Quiz& quiz, HWND questionPanel, int boxId, ScoreUpdate update) {
  PlayModel* model = playModelOf(questionPanel);
  if (model == nullptr) return;
  const Judgement judged =
      judgeInModel(*model, boxId, [questionPanel, model](int k) { return boxLine(questionPanel, *model, k); });
  const int explanationLabel = kExplanationLabelBase + judged.questionPosition + 1;
  if (judged.showExplanation) {
    if (const PlayQuestion* q = model->questionAt(judged.questionPosition)) {
      SetDlgItemTextA(questionPanel, explanationLabel, q->explanation.c_str());
    }
  }
  const int box = boxId - kAnswerBoxBase;
  // Records the attempt with the text and whether it was right; these tries are what the results
  // file counts as wrong tries.
  if (QuestionPanelState* state = panelStateOf(questionPanel)) state->tries.judged(box, model->typed(box), model->boxRight(box));
  if (judged.showAnswerPicture) showAnswerPicture(questionPanel, judged.questionPosition);
  // Applied after the reveal steps, so a judgement that asks to clear the explanation leaves the
  // label empty.
  if (judged.clearExplanation) SetDlgItemTextA(questionPanel, explanationLabel, "");
  // Verdict views are of string literals, so data() is zero-terminated.
  SetDlgItemTextA(questionPanel, boxId + kResultLabelOffset, judged.verdict.data());
  // ScoreUpdate::Later leaves the header to a single recountScore by the caller.
  if (update == ScoreUpdate::Now) recountScore(quiz, questionPanel);
}

void recountScore(const Quiz& quiz, HWND questionPanel) {
  const PlayModel* model = playModelOf(questionPanel);
  if (model == nullptr) return;
  // Writes into the header panel kept on the quiz, not into the question panel.
  SetDlgItemTextA(quiz.headerPanel, kScoreLabelId, model->scoreText().c_str());
  SetDlgItemTextA(quiz.headerPanel, kCodeBoxId, std::string(model->rewardCode()).c_str());
}

}  // namespace mirvo
