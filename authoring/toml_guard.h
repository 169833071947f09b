#pragma once
// What stands between a quiz source and the TOML parser: the file's encoding
// checked first, the typing mistakes said in the author's words before the
// parser sees them (and the characters toml++ would stumble on kept from it),
// and the parser's own errors put in those words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "authoring/quiz_source.h"

namespace mirvo::authoring {

struct TomlHazard {
  std::uint32_t line = 0;  // 0: none
  Message what;
};

// `safe` receives what toml++ may parse, lines where they were; a hazard's
// line is 0 when there is none.
TomlHazard prepareForToml(std::string_view text, std::string& safe);

// A file saved in another encoding than UTF-8, said before anything else:
// every other message would be about its symptoms.
std::optional<SourceProblem> encodingProblem(std::string_view text);

// toml++'s description of a syntax error, in the words of someone writing a
// quiz.
Message syntaxInAuthorWords(std::string_view description);

// The source up to the start of line `line`.
std::string_view linesBefore(std::string_view text, std::uint32_t line);

}  // namespace mirvo::authoring
