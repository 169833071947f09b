#pragma once
// Quizzes that the Wine tests write in code: a question count and the
// records a test looks at. Questions past the records repeat the last one
// (empty questions when there is none), so a test of a long layout names
// only the records it reads back.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "quiz/quiz_content.h"

namespace mirvo::testing {

struct QuizSpec {
  QuizType type = QuizType::Text;
  int questionCount = 2;
  int answersPerQuestion = 1;
  RevealMode revealMode = RevealMode::None;
  std::string title, creator, quizExplanation, columnLabel1, columnLabel2;
  std::vector<QuestionContent> records;
  std::vector<std::string> rewardCodes;
  std::uint8_t red = 90, green = 95, blue = 150;

  void addQuestion(std::string answer1, std::string answer2, std::string text, std::string explanation = {}) {
    records.push_back({std::move(answer1), std::move(answer2), std::move(text), std::move(explanation), {}});
  }

  QuizContent content() const {
    QuizContent c;
    c.type = type;
    c.answersPerQuestion = answersPerQuestion;
    c.revealMode = revealMode;
    c.title = title;
    c.creator = creator;
    c.quizExplanation = quizExplanation;
    c.columnLabel1 = columnLabel1;
    c.columnLabel2 = columnLabel2;
    c.backgroundRed = red;
    c.backgroundGreen = green;
    c.backgroundBlue = blue;
    for (int k = 0; k < questionCount; ++k) {
      c.questions.push_back(records.empty() ? QuestionContent{}
                                            : records[std::min<std::size_t>(k, records.size() - 1)]);
    }
    c.rewardCodes = rewardCodes;
    return c;
  }
};

}  // namespace mirvo::testing
