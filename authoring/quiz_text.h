#pragma once
// The rules every text of a quiz meets on its way to the player (Windows-1252,
// no field separator, no control character where it cannot be shown or
// typed, a length the resources hold): shared by the source reader and the
// importers, so that an imported bank and a written source are refused alike.

#include <string>
#include <string_view>
#include <vector>

#include "authoring/messages.h"

namespace mirvo::authoring {

// What a text is for decides which control characters it may hold: a line
// break or a tab may be shown, but not typed into an answer box (Tab leaves
// it, Enter judges it).
enum class TextUse { Shown, Typed, Code };

// What keeps a UTF-8 text of the quiz from the player, in check's words with
// `name` leading ("answer: \"…\" (U+1F600) cannot be shown by the player…"):
// a character outside Windows-1252, a "|", a zero, a control character its
// use forbids, more than kMaxTextLength bytes. `out` gets its Windows-1252
// bytes.
std::vector<Message> quizTextProblems(std::string_view utf8, const Message& name, std::string& out,
                                      TextUse use = TextUse::Shown);

}  // namespace mirvo::authoring
