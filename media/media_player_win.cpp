// The media player control of an audio or video quiz: created by the program,
// hosted in a child of the question panel through the ATL hosting function,
// driven only by the panel's play and stop buttons.

#include <windows.h>
#include <wmp.h>

#include "appearance/video_area.h"
#include "media/media_host_win.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"

namespace mirvo {

namespace {

// Windows Media Player {6BF52A52-394A-11D3-B153-00C04F79FAA6}.
constexpr CLSID kMediaPlayerClass = {0x6BF52A52, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
// IWMPPlayer {6BF52A4F-394A-11D3-B153-00C04F79FAA6}.
constexpr IID kMediaPlayerInterface = {0x6BF52A4F, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
constexpr DWORD kPlayerClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;


// Text arguments of the player are BSTRs: a plain wide buffer would lack the
// length prefix that the callee (or a marshaller) may read.
class AnsiBstr {
 public:
  explicit AnsiBstr(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return;
    value_ = SysAllocStringLen(nullptr, static_cast<UINT>(length - 1));
    if (value_ != nullptr) MultiByteToWideChar(CP_ACP, 0, text, -1, value_, length);
  }
  ~AnsiBstr() { SysFreeString(value_); }
  AnsiBstr(const AnsiBstr&) = delete;
  AnsiBstr& operator=(const AnsiBstr&) = delete;
  BSTR get() const { return value_; }

 private:
  BSTR value_ = nullptr;
};

void hideVideo(MediaHost& host) {
  if (host.playerHost != nullptr) ShowWindow(host.playerHost, SW_HIDE);
}

// Anchored on the question's play button as it is now, so a scrolled panel
// still gets the film in the right cell.
void showVideoOver(MediaHost& host, HWND panel, int question) {
  HWND button = GetDlgItem(panel, kPlayButtonBase + question);
  if (host.playerHost == nullptr || button == nullptr) return;
  RECT place;
  GetWindowRect(button, &place);
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&place), 2);
  SetWindowPos(host.playerHost, HWND_TOP, place.left, place.top - kVideoAreaHeight, kVideoAreaWidth,
               kVideoAreaHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void releasePlayer(MediaHost& host) {
  // The controls and the site before the player they belong to.
  host.controls.reset();
  host.container.reset();
  host.player.reset();
}

}  // namespace

void prepareMediaHost(MediaHost& host, const Quiz& quiz) {
  if (!isMediaType(quiz.content.type)) return;
  host.atlModule.reset(LoadLibraryA("atl.dll"));
  if (!host.atlModule) return;
  // Without the export the player is still created, just never attached.
  host.attachControl = reinterpret_cast<AttachControlFunction>(
      reinterpret_cast<void*>(GetProcAddress(host.atlModule.get(), "AtlAxAttachControl")));
  // S_FALSE (already initialised) still has to be balanced at shutdown.
  host.comInitialized = SUCCEEDED(CoInitialize(nullptr));
}

bool createMediaPlayer(MediaHost& host, const Quiz& quiz, HWND questionPanel) {
  if (!isMediaType(quiz.content.type)) return false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  host.playIcon = LoadIconA(instance, MAKEINTRESOURCEA(MIRVO_PLAY_ICON));
  host.stopIcon = LoadIconA(instance, MAKEINTRESOURCEA(MIRVO_STOP_ICON));
  releasePlayer(host);

  // Created hidden and empty: an audio quiz never shows it, a video quiz
  // moves it over the cell being played.
  host.playerHost = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_BORDER, 0, 0, 0, 0, questionPanel,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlayerHostId)), instance,
                                         nullptr);

  const HRESULT created =
      CoCreateInstance(kMediaPlayerClass, nullptr, kPlayerClassContext, kMediaPlayerInterface, host.player.putVoid());
  if (created != S_OK || !host.player) {
    host.player.reset();
    return false;
  }
  IWMPPlayer* player = host.player.get();

  // The container is taken although nothing uses it: Wine's attach function
  // refuses a null out pointer and then hosts nothing, so no film is seen.
  if (host.attachControl != nullptr) host.attachControl(player, host.playerHost, host.container.put());
  if (FAILED(player->get_controls(host.controls.put()))) host.controls.reset();
  AnsiBstr none("none");
  player->put_uiMode(none.get());
  // The play button's own play call is the one start of a clip. Left on,
  // auto start would already start it when the URL is set, and a second
  // start of a clip the player could not open crashes Wine's player.
  ComPtr<IWMPSettings> settings;
  if (SUCCEEDED(player->get_settings(settings.put())) && settings) settings->put_autoStart(VARIANT_FALSE);
  return true;
}

bool onPanelMediaCommand(MediaHost& host, const Quiz& quiz, HWND questionPanel, WPARAM wParam) {
  if (!isMediaType(quiz.content.type)) return false;
  if (wParam > static_cast<WPARAM>(kPlayButtonBase) && wParam <= static_cast<WPARAM>(kPlayButtonBase + kMaxQuestions)) {
    const int question = static_cast<int>(wParam) - kPlayButtonBase;
    if (playClip(host, quiz, question) && quiz.content.type == QuizType::Video) showVideoOver(host, questionPanel, question);
    return true;
  }
  if (wParam > static_cast<WPARAM>(kStopButtonBase) && wParam <= static_cast<WPARAM>(kStopButtonBase + kMaxQuestions)) {
    stopClip(host, quiz);
    return true;
  }
  return false;
}

bool playClip(MediaHost& host, const Quiz& quiz, int question) {
  if (host.controls) host.controls->stop();
  hideVideo(host);
  if (host.lastClipFile[0] != '\0') DeleteFileA(host.lastClipFile);
  host.currentClip = question;
  // No caching: the clip is written again on every press, even the same one.
  if (!writeClipFile(quiz, MIRVO_QUESTION_MEDIA_BASE + question, quiz.content.type)) return false;
  clipFileName(host.lastClipFile, quiz.mediaPrefix, question, quiz.content.type);
  if (host.player) {
    AnsiBstr url(host.lastClipFile);
    host.player->put_URL(url.get());
  }
  if (host.controls) host.controls->play();
  return true;
}

void stopClip(MediaHost& host, const Quiz& quiz) {
  char name[kClipFileNameSize];
  clipFileName(name, quiz.mediaPrefix, host.currentClip, quiz.content.type);
  hideVideo(host);
  if (!host.controls) return;
  host.controls->stop();
  DeleteFileA(name);
}

void cleanUpMedia(MediaHost& host, const Quiz& quiz) {
  if (!isMediaType(quiz.content.type)) return;
  // A clip still playing is held open by the player and would survive its
  // deletion.
  if (host.controls) host.controls->stop();
  char name[kClipFileNameSize];
  for (int question = 1; question <= kMaxQuestions; ++question) {
    clipFileName(name, quiz.mediaPrefix, question, quiz.content.type);
    DeleteFileA(name);
  }
}

void releaseMediaHost(MediaHost& host) {
  releasePlayer(host);
  if (host.comInitialized) CoUninitialize();
  host.atlModule.reset();
  host = MediaHost{};
}

}  // namespace mirvo
