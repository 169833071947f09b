#pragma once
// A message kept to be said later, in whichever language is in use then:
// the studio keeps an import's notes with the quiz and a picture's reason
// beside the picture, and renders them again after a switch of language or
// in another session. The record names the identifier (its name in
// MessageId, which stays when identifiers are added before it) with its
// arguments, as JSON text:
//   {"id":"ImportCategoryNotKept","args":["Géographie"]}
//   {"id":"ImportSkippedKind","args":[{"id":"KindEssay","args":[]}]}

#include <optional>
#include <string>
#include <string_view>

#include "authoring/messages.h"

namespace mirvo::authoring {

// The identifier's name as written in MessageId ("ImportCaseMixed"); empty
// for no identifier.
std::string_view messageName(MessageId id);

// The identifier of that name; none for a name this build does not have
// (a message since removed, a record from elsewhere).
std::optional<MessageId> messageNamed(std::string_view name);

// The record of a message, and the message back from one: none when the
// text is no record or names an identifier this build does not have.
std::string messageRecord(const Message& m);
std::optional<Message> messageFromRecord(std::string_view record);

}  // namespace mirvo::authoring
