#pragma once
// What the quiz format's readers, writers and codec answer, as messages a
// quiz maker reads: the format's code reports a status and leaves the words
// to the authoring core.

#include <cstdint>

#include "authoring/messages.h"
#include "quiz/description_format.h"

namespace mirvo::authoring {

Message statusMessage(ReadStatus status);
Message statusMessage(WriteStatus status);
// lzw::pack's or lzw::unpack's result: "-7 (bad stream: …)".
Message lzwResultMessage(std::int32_t result);

}  // namespace mirvo::authoring
