// What export puts into the page: the quiz with each picture's size where the
// page's script reads it first, the media's bytes at the end of the page.
#include <gtest/gtest.h>

#include <string>

#include "authoring/authoring.h"
#include "authoring/base64.h"

#include "tests/unit/test_pictures.h"

namespace mirvo::authoring {
namespace {

// The quiz JSON replaces @MIRVO_QUIZ@ and the media JSON replaces @MIRVO_MEDIA@, and the tags
// around the markers show where each part lands.
const std::string kTemplate = "<head>@MIRVO_QUIZ@</head><script></script><tail>@MIRVO_MEDIA@</tail>";

PageQuiz quizOf(QuizType type, std::vector<MediaFile> media) {
  PageQuiz quiz;
  quiz.type = type;
  quiz.media = std::move(media);
  return quiz;
}

// Gives the form the media JSON uses for each file: its MIME type, then its bytes in base64.
std::string dataUrl(const char* mime, const std::vector<std::uint8_t>& bytes) {
  return std::string("data:") + mime + ";base64," + base64Encode(bytes);
}

// Sizes are [width, height] per question number and role ("question" or "answer"), and the media's
// bytes are keyed the same way. A picture whose size cannot be read gets [0,0] and the type
// application/octet-stream.
TEST(PageQuiz, PicturesSizesComeFirstAndTheirBytesLast) {
  const auto jpeg = testPicture("q180x349.jpg");
  const auto gif = testPicture("q180x135.gif");
  // The header gives no size: the page measures it once it has the bytes.
  const auto noSize = testPicture("garbage.bin");
  const PageQuiz quiz = quizOf(QuizType::Picture, {{1, MediaRole::Question, "a.jpg", jpeg},
                                                   {1, MediaRole::AnswerPicture, "b.gif", gif},
                                                   {3, MediaRole::AnswerPicture, "c.jpg", noSize}});
  const std::string page = assemblePage(kTemplate, quiz);
  EXPECT_EQ(page, "<head>{\"patch\":{},\"pictures\":{\"1\":{\"question\":[180,349],\"answer\":[180,135]},"
                  "\"3\":{\"answer\":[0,0]}}}</head><script></script><tail>{\"1\":{\"question\":\"" +
                      dataUrl("image/jpeg", jpeg) + "\",\"answer\":\"" + dataUrl("image/gif", gif) +
                      "\"},\"3\":{\"answer\":\"" + dataUrl("application/octet-stream", noSize) + "\"}}</tail>");
}

// In an audio quiz, the question clip goes only into the media part, with no size, and the answer
// picture appears in neither part.
TEST(PageQuiz, ClipsHaveNoSizeAndAnswerPicturesOnlyShowInTheGrid) {
  const std::vector<std::uint8_t> clip = {'I', 'D', '3', 4};
  const PageQuiz quiz = quizOf(QuizType::Audio, {{2, MediaRole::Question, "a.mp3", clip},
                                                 {2, MediaRole::AnswerPicture, "b.gif", testPicture("q180x135.gif")}});
  EXPECT_EQ(pageQuizJson(quiz), "{\"patch\":{},\"pictures\":{}}");
  EXPECT_EQ(pageMediaJson(quiz), "{\"2\":{\"question\":\"" + dataUrl("audio/mpeg", clip) + "\"}}");
}

// If either marker is missing, or the media marker comes before the quiz marker, the page is an
// empty string.
TEST(PageQuiz, ATemplateWithoutBothMarkersInOrderMakesNoPage) {
  const PageQuiz quiz = quizOf(QuizType::Text, {});
  for (const std::string& broken : {std::string("@MIRVO_QUIZ@ only"), std::string("@MIRVO_MEDIA@ only"),
                                    std::string("@MIRVO_MEDIA@ before @MIRVO_QUIZ@")}) {
    EXPECT_EQ(assemblePage(broken, quiz), "") << broken;
  }
}

}  // namespace
}  // namespace mirvo::authoring
