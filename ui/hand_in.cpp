/*
 * Lets the pupil hand in results from a modal dialog. It asks for a name and suggests a file name
 * from the quiz title and that name. After the standard Save dialog, it writes the results text
 * over the chosen file. resultsFileText builds that text: it reads every answer box of the
 * question panel, taking its verdict from the play model and its wrong tries from the panel state.
 * The typed name lives in a file-level buffer, so a second hand-in in the same run starts with it
 * filled in.
 */
#include "ui/hand_in.h"

#include <commdlg.h>

#include <iterator>
#include <vector>

#include "evaluation/results_file.h"
#include "quiz/quiz_identity.h"
#include "quiz/quiz_loader_win.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/judgement.h"
#include "ui/panel_state.h"
#include "ui/question_panel.h"

namespace mirvo {

namespace {

constexpr UINT kWindows1252 = 1252;
// As long a name as the page's field takes.
constexpr int kMaxPupilName = 100;

constexpr wchar_t kCaption[] = L"Rendre mes résultats";
constexpr wchar_t kExplanation[] =
    L"Ton nom et tes réponses vont dans un fichier que tu enregistres, puis que tu donnes à ton professeur. "
    L"Rien n’est envoyé.";
constexpr wchar_t kNameLabel[] = L"Ton &nom :";
constexpr wchar_t kSaveButton[] = L"Enregistrer mes résultats…";
constexpr wchar_t kCloseButton[] = L"Fermer";
constexpr wchar_t kNameMissing[] = L"Écris ton nom pour que ton professeur sache de qui sont ces résultats.";
constexpr wchar_t kSavedBefore[] = L"Fichier « ";
constexpr wchar_t kSavedAfter[] = L" » enregistré : donne-le à ton professeur.";
constexpr wchar_t kNotSaved[] = L"Le fichier n’a pas pu être enregistré : choisis un autre dossier.";
constexpr wchar_t kFilter[] = L"Résultats (*.json)\0*.json\0";

// Asks the API twice: first for the UTF-16 length, then to fill a buffer of that length. A failed
// conversion reports 0 and yields an empty string rather than an error.
std::wstring wideFrom(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Same two-pass pattern toward UTF-8; a length of 0 from the first call gives an empty result.
std::string utf8From(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  }
  return text;
}

// What the pupil typed, kept for the next hand-in of this run.
wchar_t typedName[kMaxPupilName + 1] = {};

std::wstring_view readName(HWND dialog) {
  // Reads straight into typedName, so the buffer always holds the latest text; the returned view
  // points into that global and is only valid until the next read.
  const UINT length = GetDlgItemTextW(dialog, MIRVO_HAND_IN_NAME, typedName, kMaxPupilName + 1);
  return {typedName, length};
}

void say(HWND dialog, const wchar_t* text) { SetDlgItemTextW(dialog, MIRVO_HAND_IN_SAID, text); }

// The standard Save dialog, the file named as the page names it; then the
// file written and the pupil told where it went.
void onSave(HWND dialog) {
  // The name is normalised by pupilName after conversion to UTF-8; a name that normalises to
  // nothing counts as missing.
  const std::string pupil = pupilName(utf8From(readName(dialog)));
  if (pupil.empty()) {
    say(dialog, kNameMissing);
    SetFocus(GetDlgItem(dialog, MIRVO_HAND_IN_NAME));
    return;
  }
  // Clears any earlier message so that a cancelled Save leaves no stale text.
  say(dialog, L"");
  // Quiz texts are Windows-1252; with no quiz loaded the suggested name is built from an empty
  // title.
  const std::string title = app.quiz != nullptr ? utf8FromCp1252(app.quiz->content.title) : std::string();
  const std::wstring suggested = wideFrom(CP_UTF8, resultsFileName(title, pupil));
  wchar_t path[MAX_PATH * 4] = {};
  // Copies at most one character fewer than the buffer holds, so the zero-initialised last element
  // keeps the path terminated even for an over-long suggestion.
  suggested.copy(path, std::size(path) - 1);
  OPENFILENAMEW save{};
  save.lStructSize = sizeof save;
  save.hwndOwner = dialog;
  save.lpstrFilter = kFilter;
  save.lpstrFile = path;
  save.nMaxFile = static_cast<DWORD>(std::size(path));
  save.lpstrDefExt = L"json";
  save.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetSaveFileNameW(&save)) return;  // cancelled
  // Any existing file is replaced only after the Save dialog asked about overwriting
  // (OFN_OVERWRITEPROMPT).
  if (!replaceFileContents(path, resultsFileText(app.questionPanel, pupil))) {
    say(dialog, kNotSaved);
    return;
  }
  std::wstring said = kSavedBefore;
  // nFileOffset points past the folder, so for "C:\\x\\quiz.json" with offset 5 only "quiz.json"
  // is shown; an offset outside the buffer falls back to the whole path.
  said += path + (save.nFileOffset < std::size(path) ? save.nFileOffset : 0);
  said += kSavedAfter;
  say(dialog, said.c_str());
}

INT_PTR CALLBACK handInProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextW(dialog, kCaption);
      SetDlgItemTextW(dialog, MIRVO_HAND_IN_TEXT, kExplanation);
      SetDlgItemTextW(dialog, MIRVO_HAND_IN_LABEL, kNameLabel);
      SetDlgItemTextW(dialog, IDOK, kSaveButton);
      SetDlgItemTextW(dialog, IDCANCEL, kCloseButton);
      SendDlgItemMessageW(dialog, MIRVO_HAND_IN_NAME, EM_LIMITTEXT, kMaxPupilName, 0);
      // Refills the field with the name kept from an earlier hand-in, empty on the first one.
      SetDlgItemTextW(dialog, MIRVO_HAND_IN_NAME, typedName);
      return TRUE;  // the focus on the name
    case WM_COMMAND:
      if (LOWORD(wParam) == MIRVO_HAND_IN_NAME && HIWORD(wParam) == EN_CHANGE) {
        // Reading on every change keeps typedName current even when the pupil closes without
        // saving.
        readName(dialog);
      } else if (LOWORD(wParam) == IDOK) {
        onSave(dialog);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      // Every WM_COMMAND counts as handled, including ones from controls not tested above.
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::string isoNow() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  // GetSystemTime gives UTC, passed field by field down to milliseconds.
  return isoTimestamp({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds});
}

// Goes through UTF-16 because Windows converts between code pages only through wide strings.
std::string utf8FromCp1252(std::string_view text) { return utf8From(wideFrom(kWindows1252, text)); }

std::string resultsFileText(HWND questionPanel, std::string_view pupil) {
  const Quiz* quiz = app.quiz;
  // No quiz means no boxes to describe, so the caller gets empty text.
  if (quiz == nullptr) return {};
  finishQuestionRows(questionPanel);
  PlayModel* model = playModelOf(questionPanel);
  const QuestionPanelState* state = panelStateOf(questionPanel);
  std::vector<ResultsBox> boxes;
  for (int k = 1; k <= quiz->boxCount(); ++k) {
    // Every box, as the sheet has one line for each; one the layout did not
    // make is empty.
    std::string text;
    if (model != nullptr && model->choicesOf(k) != nullptr) {
      text = boxLine(questionPanel, *model, k);
    } else {
      char typed[kTextSlotSize] = {};
      GetDlgItemTextA(questionPanel, kAnswerBoxBase + k, typed, sizeof typed);
      text = typed;
    }
    // Without a play model every box gets the verdict "?".
    const std::string_view verdict = model != nullptr ? model->verdict(k) : std::string_view("?");
    // Text and verdict are converted to UTF-8 here; the wrong-try count is 0 when the panel has no
    // state.
    boxes.push_back({utf8FromCp1252(text), utf8FromCp1252(verdict), state != nullptr ? state->tries.wrongTries(k) : 0});
  }
  const std::string identity = loadedQuizIdentity();
  const std::string family = quizFamilyIdentity(quiz->content.title, static_cast<std::size_t>(quiz->boxCount()));
  const std::string title = utf8FromCp1252(quiz->content.title);
  const std::string handedIn = isoNow();
  return resultsFileJson({identity, family, title, pupil, app.started, handedIn, boxes});
}

void handInResults(HWND owner) {
  // Modal: returns only after handInProc calls EndDialog, and no value comes back to the caller.
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(MIRVO_HAND_IN_TEMPLATE), owner, handInProc, 0);
}

}  // namespace mirvo
