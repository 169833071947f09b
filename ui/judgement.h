#pragma once
// Judging an answer box in the window: the play model (evaluation/
// play_model.h) decides verdict, reveal, score and reward code; this renders
// what it decided into the question panel and the header panel.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "evaluation/play_model.h"

namespace mirvo {

struct Quiz;

// When the header's score follows a judgement. The layout judges every
// restored answer before the panel is shown and writes the header once at
// the end, for a header nobody sees yet.
enum class ScoreUpdate { Now, Later };

// The question panel's play model, kept in the panel's state
// (ui/panel_state.h): made by attachPlayModel (the layout does, before it
// judges what the sheet restores), gone with detachPlayModel (the panel's
// WM_DESTROY). Null for a panel without one.
void attachPlayModel(HWND questionPanel, const Quiz& quiz);
void detachPlayModel(HWND questionPanel);
PlayModel* playModelOf(HWND questionPanel);
// "?" for a box of a panel without a model.
std::string_view verdictOf(HWND questionPanel, int box);

// What box k (from 1) holds on the panel: an answer box's text, or for a
// choice question the line of the choices its buttons tick (which the model
// then holds too).
std::string boxLine(HWND questionPanel, PlayModel& model, int box);

// The model's part of judgeAnswerBox, with the text of box k (counted from
// 1) from textOf: the layout judges so the restored answers of rows it
// creates later.
Judgement judgeInModel(PlayModel& model, int boxId, const std::function<std::string(int box)>& textOf);

// Reads box `boxId` (and the other boxes of its question) into the model,
// judges it, writes its verdict into the result label boxId + 1000, reveals
// or hides what the quiz's reveal mode shows for the question, and
// (ScoreUpdate::Now) writes score and reward code into the header.
void judgeAnswerBox(Quiz& quiz, HWND questionPanel, int boxId, ScoreUpdate update = ScoreUpdate::Now);
// Writes the model's " score / count" and reward code into the header panel.
void recountScore(const Quiz& quiz, HWND questionPanel);

}  // namespace mirvo
