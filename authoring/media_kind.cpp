/*
 * Tells a clip's quiz type from the extension of its file name, compared in lower case.
 */
#include "authoring/media_kind.h"

#include "authoring/text_encoding.h"

namespace mirvo::authoring {

// Takes the extension with its dot from the last path part: "clips/a.b.MP3" gives ".MP3". A name
// with no dot, with a dot only at its start such as ".hidden", or "." and ".." give an empty view.
std::string_view extensionOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (file == "." || file == "..") return {};
  const std::size_t dot = file.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view{} : file.substr(dot);
}


QuizType clipKindOf(std::string_view name) {
  // Lower case first, so ".MP3" counts as audio; any other extension, or none, gives Text.
  const std::string ext = lowerAscii(extensionOf(name));
  if (ext == ".mp3") return QuizType::Audio;
  if (ext == ".avi") return QuizType::Video;
  return QuizType::Text;
}

}  // namespace mirvo::authoring
