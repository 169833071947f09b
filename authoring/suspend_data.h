#pragma once
// The answer sheet as a learning platform keeps it between sessions
// (suspend_data): packed with the quiz codec and written in base64 behind a
// tag, so a pupil resumes on any computer. A sheet that does not fit the
// platform's limit even packed is not given at all: a cut one would come
// back as wrong answers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo::authoring {

// What every packed sheet starts with; a text without it is not ours.
inline constexpr std::string_view kSuspendDataTag = "mirvo1:";

// The text for `sheet`, or "" when it is longer than `limit` characters.
std::string packSuspendData(std::string_view sheet, std::size_t limit);
// The sheet back, or nullopt for a text that is not one packSuspendData wrote.
std::optional<std::string> unpackSuspendData(std::string_view text);

}  // namespace mirvo::authoring
