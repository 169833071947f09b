#pragma once
// "Rendre mes résultats": the pupil's name asked in a small dialog, then the
// results file (docs/results-format.md), the same as the page's hand-in,
// saved where the pupil chooses through the standard Save dialog. The
// answer sheet is left as it is.

#include <windows.h>

#include <string>
#include <string_view>

namespace mirvo {

// Opens the dialog over `owner`; returns once the pupil closes it.
void handInResults(HWND owner);

// The results file's text for the boxes of the question panel as they stand
// (app.quiz's), handed in by `pupil` (UTF-8).
std::string resultsFileText(HWND questionPanel, std::string_view pupil);

// Now, as the results file writes a time ("2026-03-09T10:12:05.500Z").
std::string isoNow();

// Windows-1252 (the player's texts) as UTF-8.
std::string utf8FromCp1252(std::string_view text);

}  // namespace mirvo
