#pragma once
// The process-wide state of the player: written during start-up, before the
// message loop, and only read afterwards (the media host also by the play and
// stop buttons). Nothing else is global.

#include <windows.h>

#include <string>

#include "media/media_host_win.h"
#include "quiz/quiz_paint_win.h"

namespace mirvo {


struct AppState {
  Quiz* quiz = nullptr;  // made by start-up, deleted last by shutdown
  HWND mainWindow = nullptr;
  HWND headerPanel = nullptr;
  HWND questionPanel = nullptr;
  ScopedBrush labelBrush;  // background of the version label
  MediaHost media;         // empty but for audio and video quizzes
  std::string started;     // when the player started (ISO 8601, UTC), for the results file
};

extern AppState app;

}  // namespace mirvo
