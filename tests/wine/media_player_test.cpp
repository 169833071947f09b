// The media player of audio and video quizzes under Wine's own player
// control: the play and stop buttons' commands, the clip files they write and
// delete, where the film is shown, and the clean-up at exit. Each test runs
// in a scratch folder of its own, the current directory of the clip files.

#include <windows.h>
#include <wmp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/panel_layout.h"
#include "media/media_host_win.h"
#include "quiz/quiz_paint_win.h"
#include "recorded_messages.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"

namespace mirvo {
namespace {

using testing::MessageRecorder;
using testing::RecordedMessage;

// Reads in 4096-byte chunks until ReadFile fails or returns zero bytes. A missing file gives an
// empty string. The share flags let it open a clip the player may still hold open.
std::string readWholeFile(const std::string& name) {
  std::string bytes;
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

// CREATE_ALWAYS truncates an existing file. The ASSERT only returns from this helper, so the
// calling test goes on.
void writeWholeFile(const std::string& name, const std::string& bytes) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// Also true for a directory of that name.
bool fileExists(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Looks the id up among this executable's MIRVO_MEDIA_TYPE resources and returns an empty string
// when it is absent. The tests read question n's clip from 400 + n, for example 403 for question
// 3.
std::string resourceBytes(int id) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MIRVO_MEDIA_TYPE);
  if (found == nullptr) return {};
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return std::string(bytes, SizeofResource(nullptr, found));
}

// clipName(3, ".mp3") gives "mirvo3.mp3", the name the player writes for question 3.
std::string clipName(int question, const char* extension) {
  return "mirvo" + std::to_string(question) + extension;
}

// Each test drives the media host directly, inside a plain Static main window with a Static child
// panel.
class MediaQuiz : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[MAX_PATH];
    GetCurrentDirectoryA(sizeof dir, dir);
    home_ = dir;
    // The folder is named after the current test, so every test writes its clips by relative name
    // into a folder of its own.
    scratch_ = home_ + "\\media_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // An existing folder makes CreateDirectoryA fail, and that failure is ignored. Only the change
    // of directory is asserted.
    CreateDirectoryA(scratch_.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(scratch_.c_str()));
    mainWindow_ = CreateWindowExA(0, "Static", "media", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 800, nullptr,
                                  nullptr, nullptr, nullptr);
    panel_ = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 980, 760, mainWindow_, nullptr,
                             nullptr, nullptr);
  }

  void TearDown() override {
    // Skipped when the test already ran cleanUp, so the host is not cleaned up twice.
    if (!cleanedUp_) cleanUp();
    if (IsWindow(mainWindow_)) DestroyWindow(mainWindow_);
    SetCurrentDirectoryA(home_.c_str());
    // Whatever a test left behind, so the folder can go.
    WIN32_FIND_DATAA found;
    // Empties only one level of the folder. The "." and ".." entries also come back from the
    // search, and RemoveDirectoryA simply fails on them.
    HANDLE search = FindFirstFileA((scratch_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string path = scratch_ + "\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveDirectoryA(path.c_str());
        } else {
          DeleteFileA(path.c_str());
        }
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    // Clears a read-only attribute a test may have left on the folder before it is removed.
    SetFileAttributesA(scratch_.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(scratch_.c_str());
  }

  // The start-up half and the panel's first step, as the player runs them.
  void start(QuizType type) {
    quiz_.content.type = type;
    // The media host must be prepared before the player is created. start is meant to be called
    // once per host unless the host is released in between.
    prepareMediaHost(host_, quiz_);
    ASSERT_NE(host_.atlModule.get(), nullptr);
    ASSERT_TRUE(createMediaPlayer(host_, quiz_, panel_));
    ASSERT_TRUE(host_.player);
    ASSERT_TRUE(host_.controls);
  }

  // The id alone is the wParam, so the high word, the notification code, is zero, which is
  // BN_CLICKED.
  bool press(int id) { return onPanelMediaCommand(host_, quiz_, panel_, static_cast<WPARAM>(id)); }

  // The player's shutdown order: clips, windows, then the media host.
  void cleanUp() {
    cleanUpMedia(host_, quiz_);
    if (IsWindow(mainWindow_)) DestroyWindow(mainWindow_);
    releaseMediaHost(host_);
    cleanedUp_ = true;
  }

  // The file name the player was last pointed at.
  std::string playerUrl() const {
    BSTR url = nullptr;
    // No player, a failed call or a null URL all give an empty name.
    if (!host_.player || FAILED(host_.player->get_URL(&url)) || url == nullptr) return {};
    char narrow[kClipFileNameSize] = {};
    // Length -1 converts up to and including the terminator. The result is cut to
    // kClipFileNameSize bytes.
    WideCharToMultiByte(CP_ACP, 0, url, -1, narrow, sizeof narrow, nullptr, nullptr);
    SysFreeString(url);
    // The player may hand the name back as a full path or a file: URL.
    std::string text = narrow;
    // Keeps what follows the last slash or backslash: a full path ending in mirvo3.mp3 gives
    // "mirvo3.mp3".
    const std::size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
  }

  bool hostVisible() const { return IsWindowVisible(host_.playerHost) != FALSE; }

  // The quiz starts empty. The tests set only its type.
  Quiz quiz_{QuizContent{}};
  MediaHost host_;
  HWND mainWindow_ = nullptr;
  HWND panel_ = nullptr;
  bool cleanedUp_ = false;
  std::string home_;
  std::string scratch_;
};

TEST_F(MediaQuiz, PlayingAnotherQuestionDeletesTheFirstClipAndWritesTheNext) {
  start(QuizType::Audio);
  // The two clips must differ, or reading the wrong clip back could not be told apart.
  ASSERT_NE(resourceBytes(403), resourceBytes(405));

  EXPECT_TRUE(press(kPlayButtonBase + 3));
  EXPECT_EQ(readWholeFile("mirvo3.mp3"), resourceBytes(403));
  EXPECT_EQ(playerUrl(), "mirvo3.mp3");
  EXPECT_EQ(host_.currentClip, 3);

  EXPECT_TRUE(press(kPlayButtonBase + 5));
  EXPECT_FALSE(fileExists("mirvo3.mp3"));
  EXPECT_EQ(readWholeFile("mirvo5.mp3"), resourceBytes(405));
  EXPECT_EQ(playerUrl(), "mirvo5.mp3");
  EXPECT_EQ(host_.currentClip, 5);
  EXPECT_STREQ(host_.lastClipFile, "mirvo5.mp3");
  EXPECT_FALSE(hostVisible()) << "an audio quiz has no film to show";
}

TEST_F(MediaQuiz, PlayingTheSameQuestionAgainWritesItsClipAfresh) {
  start(QuizType::Audio);
  press(kPlayButtonBase + 3);
  // Spoil the file: only a rewrite from the resource brings the bytes back.
  press(kStopButtonBase + 3);
  writeWholeFile("mirvo3.mp3", "spoilt");
  press(kPlayButtonBase + 3);
  EXPECT_EQ(readWholeFile("mirvo3.mp3"), resourceBytes(403));
  // Pressing the question that is already current still writes its clip again from the resource.
  press(kPlayButtonBase + 3);
  EXPECT_EQ(readWholeFile("mirvo3.mp3"), resourceBytes(403));
  EXPECT_EQ(playerUrl(), "mirvo3.mp3");
}

TEST_F(MediaQuiz, AnyStopButtonStopsTheClipThatPlaysAndDeletesItsFile) {
  start(QuizType::Audio);
  press(kPlayButtonBase + 3);
  ASSERT_TRUE(fileExists("mirvo3.mp3"));
  // Stop button 5 while clip 3 plays: the stop acts on the current clip, not on the number of its
  // button.
  EXPECT_TRUE(press(kStopButtonBase + 5));
  EXPECT_FALSE(fileExists("mirvo3.mp3"));
  EXPECT_FALSE(fileExists("mirvo5.mp3"));
  WMPPlayState state = wmppsUndefined;
  host_.player->get_playState(&state);
  EXPECT_NE(state, wmppsPlaying);
}

TEST_F(MediaQuiz, StopBeforeAnyPlayStopsTheIdlePlayerAndDeletesClipZero) {
  start(QuizType::Audio);
  // currentClip starts at 0, so a stop before any play deletes mirvo0.mp3.
  writeWholeFile("mirvo0.mp3", "left over");
  EXPECT_TRUE(press(kStopButtonBase + 2));
  EXPECT_FALSE(fileExists("mirvo0.mp3"));
  EXPECT_EQ(playerUrl(), "");
}

TEST_F(MediaQuiz, OnlyClicksOfButtonsOneTo96AreActedOn) {
  start(QuizType::Audio);
  struct Row {
    WPARAM wParam;
    bool acted;
    const char* written;  // the clip file the command leaves, if any
  };
  // Out of range: base + 0 and base + 97. Not a click: a BN_SETFOCUS high word. Only base + 96
  // plays, from resource 496.
  const Row rows[] = {
      {kPlayButtonBase, false, nullptr},
      {kPlayButtonBase + 97, false, nullptr},
      {kStopButtonBase, false, nullptr},
      {kStopButtonBase + 97, false, nullptr},
      {MAKEWPARAM(kPlayButtonBase + 3, BN_SETFOCUS), false, nullptr},
      {MAKEWPARAM(kStopButtonBase + 3, BN_SETFOCUS), false, nullptr},
      {kPlayButtonBase + 96, true, "mirvo96.mp3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wParam);
    // Written again for each row. A row that ran a stop would delete it, and the next check would
    // fail.
    writeWholeFile("mirvo0.mp3", "a stop press would delete this");
    EXPECT_EQ(onPanelMediaCommand(host_, quiz_, panel_, row.wParam), row.acted);
    EXPECT_TRUE(fileExists("mirvo0.mp3"));
    EXPECT_FALSE(fileExists("mirvo3.mp3"));
    EXPECT_FALSE(fileExists("mirvo97.mp3"));
    if (row.written != nullptr) {
      EXPECT_EQ(readWholeFile(row.written), resourceBytes(496));
      EXPECT_EQ(playerUrl(), row.written);
    } else {
      EXPECT_EQ(playerUrl(), "");
    }
  }
}

TEST_F(MediaQuiz, CommandsOfATextQuizAreNotActedOn) {
  start(QuizType::Audio);
  // The type changes after start. It is put back at the end so that TearDown cleans up as for an
  // audio quiz.
  quiz_.content.type = QuizType::Text;
  writeWholeFile("mirvo0.mp3", "kept");
  EXPECT_FALSE(press(kPlayButtonBase + 3));
  EXPECT_FALSE(press(kStopButtonBase + 3));
  EXPECT_FALSE(fileExists("mirvo3.mp3"));
  EXPECT_TRUE(fileExists("mirvo0.mp3"));
  quiz_.content.type = QuizType::Audio;
}

TEST_F(MediaQuiz, AQuestionWithoutAClipPlaysNothingAndSaysNothing) {
  start(QuizType::Audio);
  MessageRecorder recorder;
  press(kPlayButtonBase + 3);
  // Pressing 7 still deletes clip 3, yet writes no file of its own, and currentClip moves to 7 all
  // the same.
  press(kPlayButtonBase + 7);
  EXPECT_FALSE(fileExists("mirvo3.mp3")) << "the previous clip is still deleted";
  EXPECT_FALSE(fileExists("mirvo7.mp3"));
  EXPECT_TRUE(recorder.messages().empty());
  EXPECT_EQ(host_.currentClip, 7);
}

// A clip file that cannot be made must not be handed to the player.
TEST_F(MediaQuiz, AClipFileThatCannotBeWrittenIsReportedAndNotPlayed) {
  struct Row {
    QuizType type;
    const char* name;
    RecordedMessage message;
  };
  // Audio is tried at question 3 with an .mp3 clip, video at question 4 with an .avi clip. Each
  // has its own message.
  const Row rows[] = {
      {QuizType::Audio, "mirvo3.mp3", {"Impossible d'\xE9" "crire le fichier audio.", "Information"}},
      {QuizType::Video, "mirvo4.avi", {"Impossible d'\xE9" "crire le fichier vid\xE9o.", "Information"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    start(row.type);
    // A folder of the clip's name is in the way, whoever runs the test.
    ASSERT_TRUE(CreateDirectoryA(row.name, nullptr));
    MessageRecorder recorder;
    const int question = row.type == QuizType::Video ? 4 : 3;
    press(kPlayButtonBase + question);
    const std::vector<RecordedMessage> expected{row.message};
    EXPECT_EQ(recorder.messages(), expected);
    EXPECT_EQ(playerUrl(), "");
    EXPECT_FALSE(hostVisible());
    EXPECT_EQ(host_.lastClipFile[0], '\0');
    RemoveDirectoryA(row.name);
    // Releases the host before the next row's start and gives that row a new panel. cleanedUp_
    // stays false, so TearDown runs cleanUp once more.
    cleanUpMedia(host_, quiz_);
    releaseMediaHost(host_);
    panel_ = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 980, 760, mainWindow_, nullptr, nullptr,
                             nullptr);
  }
}

TEST_F(MediaQuiz, AReadOnlyFolderGivesTheMessageAndPlaysNothing) {
  start(QuizType::Audio);
  SetFileAttributesA(scratch_.c_str(), FILE_ATTRIBUTE_READONLY);
  // The test can only run if the read-only attribute really blocks file creation for this user.
  // The probe checks that and skips the test otherwise.
  HANDLE probe = CreateFileA("probe", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    DeleteFileA("probe");
    SetFileAttributesA(scratch_.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this user can write into a read-only folder";
  }
  MessageRecorder recorder;
  press(kPlayButtonBase + 3);
  // The attribute is cleared at once, so the checks and TearDown below can touch the folder.
  SetFileAttributesA(scratch_.c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::vector<RecordedMessage> expected{{"Impossible d'\xE9" "crire le fichier audio.", "Information"}};
  EXPECT_EQ(recorder.messages(), expected);
  EXPECT_FALSE(fileExists("mirvo3.mp3"));
  EXPECT_EQ(playerUrl(), "");
}

TEST_F(MediaQuiz, AVideoQuizWritesItsAviAndShowsTheFilmOverTheQuestionsCell) {
  start(QuizType::Video);
  // Question 4 opens the second row; its play button where the layout puts it.
  const int secondRowTop = gridRowBottom(kFirstRowTop + kVideoAreaHeight, RevealMode::None);
  const GridCell cell = gridCell(QuizType::Video, 1, 4, secondRowTop, 0);
  const PanelRect button = playButtonRect(cell);
  // A real play button at the layout's place for question 4 inside the panel.
  CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_ICON, button.x, button.y, button.width, button.height,
                  panel_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlayButtonBase + 4)), nullptr, nullptr);
  ASSERT_FALSE(hostVisible());

  press(kPlayButtonBase + 4);
  EXPECT_EQ(readWholeFile("mirvo4.avi"), resourceBytes(404));
  EXPECT_FALSE(fileExists("mirvo4.mp3"));
  EXPECT_EQ(playerUrl(), "mirvo4.avi");
  EXPECT_TRUE(hostVisible());
  RECT host;
  GetWindowRect(host_.playerHost, &host);
  // Treats the RECT as two POINTs and maps them from screen coordinates to panel client
  // coordinates, so they compare with layout values.
  MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&host), 2);
  const PanelRect shown{host.left, host.top, host.right - host.left, host.bottom - host.top};
  // The film is expected over the cell, from its left edge to the end of its answer box, with the
  // height of the video area.
  const PanelRect videoArea{cell.x, secondRowTop, cell.answerOffset + cell.boxWidth, kVideoAreaHeight};
  EXPECT_EQ(shown, videoArea);

  press(kStopButtonBase + 4);
  EXPECT_FALSE(hostVisible());
  EXPECT_FALSE(fileExists("mirvo4.avi"));
}

TEST_F(MediaQuiz, AnAtlWithoutTheAttachFunctionStillGivesAPlayer) {
  quiz_.content.type = QuizType::Audio;
  prepareMediaHost(host_, quiz_);
  // A null attachControl must still yield a player that writes and plays clips.
  host_.attachControl = nullptr;
  ASSERT_TRUE(createMediaPlayer(host_, quiz_, panel_));
  press(kPlayButtonBase + 3);
  EXPECT_EQ(readWholeFile("mirvo3.mp3"), resourceBytes(403));
}

TEST_F(MediaQuiz, CleanUpDeletesClipsOneTo96AndReleasesEverything) {
  start(QuizType::Audio);
  press(kPlayButtonBase + 3);
  // Every .mp3 clip from 0 to 97 except 3, which the press already wrote. Only 1 to 96 are to go.
  for (int n = 0; n <= 97; ++n) {
    if (n != 3) writeWholeFile(clipName(n, ".mp3"), "clip");
  }
  writeWholeFile("mirvo5.avi", "another kind");
  cleanUp();
  for (int n = 1; n <= 96; ++n) EXPECT_FALSE(fileExists(clipName(n, ".mp3"))) << n;
  EXPECT_TRUE(fileExists("mirvo0.mp3"));
  EXPECT_TRUE(fileExists("mirvo97.mp3"));
  EXPECT_TRUE(fileExists("mirvo5.avi"));
  EXPECT_FALSE(IsWindow(mainWindow_));
  EXPECT_FALSE(host_.player);
  EXPECT_FALSE(host_.controls);
  EXPECT_EQ(host_.atlModule.get(), nullptr);
  // Cleaning up also resets the current clip to 0.
  EXPECT_EQ(host_.currentClip, 0);
}

TEST_F(MediaQuiz, CleanUpOfAVideoQuizDeletesAviClips) {
  start(QuizType::Video);
  // A video quiz deletes .avi clips and leaves the .mp3 file alone.
  for (int n : {1, 50, 96}) writeWholeFile(clipName(n, ".avi"), "clip");
  writeWholeFile("mirvo1.mp3", "another kind");
  cleanUp();
  for (int n : {1, 50, 96}) EXPECT_FALSE(fileExists(clipName(n, ".avi"))) << n;
  EXPECT_TRUE(fileExists("mirvo1.mp3"));
}

}  // namespace
}  // namespace mirvo
