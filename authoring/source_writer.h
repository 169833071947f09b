#pragma once
// Quiz sources written from a quiz content: what `mirvo inspect` and
// `mirvo import` give back, and the studio's document turned into TOML.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/quiz_source.h"

namespace mirvo::authoring {

// Media names that inspect gives to question n's files, by their content.
std::string mediaFileName(int question, MediaRole role, QuizType type, std::span<const std::uint8_t> bytes);

// A TOML text in quotes, escapes where a "..." text needs them.
std::string tomlStringUtf8(std::string_view utf8);

// A source that reads back to `quiz` (leadByte and reveal-pair second fields
// excepted, which sources do not carry); media[i] names are written as given.
// `note` becomes a leading comment when not empty.
std::string writeQuizSource(const QuizContent& quiz, const std::vector<MediaFile>& media, std::string_view note);

}  // namespace mirvo::authoring
