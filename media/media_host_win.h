#pragma once
// Audio and video playback through the media player control. One MediaHost
// (the player's is in its AppState) lives from start-up to shutdown: prepareMediaHost fills its library and
// COM half, the question panel's creation adds the player, the play and stop
// buttons drive it, and cleanUpMedia and releaseMediaHost empty it again.

#include <windows.h>
#include <unknwn.h>
#include <wmp.h>

#include <cstddef>
#include <span>

#include "quiz/quiz_content.h"
#include "win/scoped_handles.h"

namespace mirvo {

struct Quiz;

typedef HRESULT(WINAPI* AttachControlFunction)(IUnknown* control, HWND host, IUnknown** container);

// Room for the quiz's 512-byte media prefix, "mirvo", a question number and
// the extension.
inline constexpr std::size_t kClipFileNameSize = 512 + 32;

struct MediaHost {
  LoadedLibrary atlModule;
  AttachControlFunction attachControl = nullptr;  // null when atl.dll lacks the export
  bool comInitialized = false;                    // only then is CoUninitialize ours to call
  HWND playerHost = nullptr;                      // child 9900 of the question panel
  ComPtr<IWMPPlayer> player;
  ComPtr<IWMPControls> controls;
  ComPtr<IUnknown> container;  // the host's control site, from the attach
  // Shared icons from LoadIconA: the panel's layout puts them on its buttons;
  // nothing releases them.
  HICON playIcon = nullptr;
  HICON stopIcon = nullptr;
  int currentClip = 0;                      // question of the last play press
  char lastClipFile[kClipFileNameSize] = {};  // last name handed to the player
};

// Start-up, before the main window exists: atl.dll and COM, media quizzes only.
void prepareMediaHost(MediaHost& host, const Quiz& quiz);
// First step of the question panel's creation, media quizzes only. False when
// there is no player: the question panel then lays out nothing.
bool createMediaPlayer(MediaHost& host, const Quiz& quiz, HWND questionPanel);
// The question panel's WM_COMMAND: play buttons 6001-6096, stop buttons
// 7001-7096, compared with the whole wParam. True when it acted; the panel's
// procedure returns FALSE either way.
bool onPanelMediaCommand(MediaHost& host, const Quiz& quiz, HWND questionPanel, WPARAM wParam);
// False when nothing plays (no clip resource, or it could not be written).
bool playClip(MediaHost& host, const Quiz& quiz, int question);
void stopClip(MediaHost& host, const Quiz& quiz);
// "%smirvo%d.mp3" (audio) or "%smirvo%d.avi" (video): writer, player, stop
// button and clean-up all name a question's clip through this one function.
void clipFileName(std::span<char, kClipFileNameSize> name, const char* prefix, int question, QuizType kind);
// Writes "IMG" resource `resourceId` (400 + n) to the clip file of question n.
// False, after telling the player why where it matters, when no complete
// file exists afterwards.
bool writeClipFile(const Quiz& quiz, int resourceId, QuizType kind);
// Shutdown, while the windows still exist: a media quiz stops its clip and
// deletes clip files 1 to 96; any other quiz does nothing.
void cleanUpMedia(MediaHost& host, const Quiz& quiz);
// Shutdown, once the windows are gone (the window holding the player host
// lets go of the player with it): releases our references to the player,
// then COM and the library, while COM is still there for the player's
// teardown. Nothing when no media host was prepared.
void releaseMediaHost(MediaHost& host);

}  // namespace mirvo
