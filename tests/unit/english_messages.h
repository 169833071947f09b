#pragma once
// Messages in the tests' own language: the tests compare the English texts,
// and a failed assertion prints a message in it.

#include <ostream>
#include <string>

#include "authoring/messages.h"

namespace mirvo::authoring {

inline std::string english(const Message& m) { return renderMessage(m, Language::English); }

inline std::ostream& operator<<(std::ostream& out, const Message& m) { return out << english(m); }

}  // namespace mirvo::authoring
