#include "ui/panel_state.h"

#include "evaluation/play_model.h"
#include "ui/deferred_pictures.h"
#include "ui/panel_rows.h"

namespace mirvo {

namespace {

constexpr char kStateProperty[] = "mirvo.questionPanel";

}  // namespace

QuestionPanelState::QuestionPanelState() = default;
QuestionPanelState::~QuestionPanelState() = default;

QuestionPanelState* panelStateOf(HWND panel) {
  return static_cast<QuestionPanelState*>(GetPropA(panel, kStateProperty));
}

QuestionPanelState* attachPanelState(HWND panel) {
  if (QuestionPanelState* state = panelStateOf(panel)) return state;
  auto state = std::make_unique<QuestionPanelState>();
  if (!SetPropA(panel, kStateProperty, state.get())) return nullptr;
  return state.release();
}

void releasePanelState(HWND panel) { delete static_cast<QuestionPanelState*>(RemovePropA(panel, kStateProperty)); }

}  // namespace mirvo
