#pragma once
// The resources a quiz puts into the player ("PATCH" 104 and 105 packed,
// "PATCH" 106 packed when the quiz uses answer options, "IMG" 400 + n and
// 10400 + n as they are), and the quiz read back from them.

#include <span>
#include <string>
#include <vector>

#include "authoring/messages.h"
#include "authoring/pe_image.h"
#include "authoring/quiz_source.h"

namespace mirvo::authoring {

// Whether the media files' bytes go into the resources: a check that only
// reports leaves them out (they cannot make the resources fail, and an
// editor checking at every keystroke would copy a class's photos each time).
enum class MediaResources { Copied, LeftOut };

bool quizResources(const QuizSource& source, std::vector<Resource>& out, Message& error,
                   MediaResources media = MediaResources::Copied);

// What inspect finds in an executable's resources. Media names are the ones
// mediaFileName gives. Without a description, the player's demonstration quiz.
struct InspectedQuiz {
  QuizContent content;
  std::vector<MediaFile> media;
  bool demonstration = false;
  std::vector<Message> notes;  // what was left out or missing
};
bool readQuizResources(std::span<const Resource> resources, InspectedQuiz& out, Message& error);

}  // namespace mirvo::authoring
