#pragma once
// Reads the quiz from the executable's own "PATCH" resources, or gives the
// demonstration quiz when the executable carries none. Win32 layer.

#include "quiz/quiz_content.h"

namespace mirvo {

// Texts of the loader's message boxes (caption kLoaderCaption), Windows-1252.
inline constexpr char kLoaderCaption[] = "Mirvo";
inline constexpr char kDescriptionUnreadable[] = "Erreur dans le d\xE9" "cryptage des reponses";
inline constexpr char kCodesMissing[] = "Codes non trouv\xE9s.";
inline constexpr char kCodesEmpty[] = "Codes non renseign\xE9s.";
inline constexpr char kCodesUnreadable[] = "Erreur dans le d\xE9" "cryptage des codes";
// A damaged "PATCH" 106: the quiz then plays by the plain rules.
inline constexpr char kOptionsUnreadable[] = "Erreur dans le d\xE9" "cryptage des options de r\xE9ponse";
// Shown by the codec when it cannot allocate its result buffer.
inline constexpr char kCodecMemoryMessage[] = "Impossible d'allouer la memoire";
inline constexpr char kCodecMemoryCaption[] = "information";

// Reports failures itself. A description that cannot be unpacked or read
// gives the player's first values (kUnreadQuizTitle…) and no question: none
// is claimed without a record behind it. Codes that cannot be read leave the
// quiz without codes.
QuizContent loadQuizContent();

// What the player shows before, or instead of, a description.
inline constexpr char kUnreadQuizTitle[] = "nom du mirvo";
inline constexpr char kUnreadQuizCreator[] = " createur";

}  // namespace mirvo
