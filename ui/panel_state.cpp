/*
 * Keeps the question panel's state as one object stored on the panel as a window property; lookup,
 * attach-once and release all go through that one property name.
 */
#include "ui/panel_state.h"

#include "evaluation/play_model.h"
#include "ui/deferred_pictures.h"
#include "ui/panel_rows.h"
#include "ui/window_state.h"

namespace mirvo {

namespace {

constexpr char kStateProperty[] = "mirvo.questionPanel";

}  // namespace

// Defined here, where PlayModel, DeferredPictures and PanelRows are complete, because the
// unique_ptr members need them to be destroyed.
QuestionPanelState::QuestionPanelState() = default;
QuestionPanelState::~QuestionPanelState() = default;

QuestionPanelState* panelStateOf(HWND panel) { return windowState<QuestionPanelState>(panel, kStateProperty); }

QuestionPanelState* attachPanelState(HWND panel) {
  // An existing state is returned rather than replaced, so attaching twice keeps it.
  if (QuestionPanelState* state = panelStateOf(panel)) return state;
  return attachWindowState(panel, kStateProperty, std::make_unique<QuestionPanelState>());
}

void releasePanelState(HWND panel) { detachWindowState<QuestionPanelState>(panel, kStateProperty); }

}  // namespace mirvo
