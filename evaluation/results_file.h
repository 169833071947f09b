#pragma once
// The results file a pupil hands in (docs/results-format.md), as the player
// writes it: the same JSON and the same file name as the page's hand-in
// (web/page/handin.js), and the count of wrong tries behind each box.
// Every text here is UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

// How many other answers were judged in each box before it was first right:
// an answer judged again unchanged counts once, an empty one never.
class TryTally {
 public:
  // Box `box` (from 1) was judged holding `text`; `right` as the play model
  // counts it (a forgiven slip is right).
  void judged(int box, std::string_view text, bool right);
  int wrongTries(int box) const;

 private:
  struct Box {
    std::string last;
    bool right = false;
    int wrong = 0;
  };
  std::vector<Box> boxes_;  // slot 0 is box 1
};

struct ResultsBox {
  std::string answer;
  std::string verdict;
  int wrongTries = 0;
};

struct ResultsFile {
  std::string_view identity;  // the quiz's version (quiz/quiz_identity.h)
  std::string_view family;    // what its versions share
  std::string_view title;
  std::string_view pupil;
  std::string_view started;   // ISO 8601, UTC
  std::string_view handedIn;
  std::span<const ResultsBox> boxes;
};

// The file's text, laid out as the page lays it out.
std::string resultsFileJson(const ResultsFile& file);

// The name as typed, without the blanks around it (as the page trims it).
std::string pupilName(std::string_view typed);

// "Capitales - Léa.json": the title and the name, what Windows refuses in a
// name turned into blanks, each part at most 60 characters, "quiz" for a
// blank title or a name Windows keeps for a device.
std::string resultsFileName(std::string_view title, std::string_view pupil);

struct UtcTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};
// "2026-03-09T10:00:00.000Z".
std::string isoTimestamp(const UtcTime& time);

}  // namespace mirvo
