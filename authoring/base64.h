#pragma once
// Base64 (RFC 4648, with padding), for bytes carried inside texts: the page's
// data: addresses and the pictures of the question-bank XML files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo::authoring {

std::string base64Encode(std::span<const std::uint8_t> bytes);
// Blanks and line breaks between digits are skipped, as files wrap them;
// nullopt for any other character, a wrong padding or a cut digit group.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace mirvo::authoring
