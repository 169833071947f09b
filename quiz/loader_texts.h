#pragma once
// What the player says when a quiz's resources cannot be read, and what it
// shows before (or instead of) a description: Windows-1252 texts the player's
// loader shows in message boxes and the web page shows as the player would.

namespace mirvo {

// Texts of the loader's message boxes (caption kLoaderCaption).
inline constexpr char kLoaderCaption[] = "Mirvo";
inline constexpr char kDescriptionUnreadable[] = "Erreur dans le d\xE9" "cryptage des reponses";
inline constexpr char kCodesMissing[] = "Codes non trouv\xE9s.";
inline constexpr char kCodesEmpty[] = "Codes non renseign\xE9s.";
inline constexpr char kCodesUnreadable[] = "Erreur dans le d\xE9" "cryptage des codes";
// A damaged "PATCH" 106: the quiz then plays by the plain rules.
inline constexpr char kOptionsUnreadable[] = "Erreur dans le d\xE9" "cryptage des options de r\xE9ponse";
// A damaged "PATCH" 108: every question then plays as typed.
inline constexpr char kKindsUnreadable[] = "Erreur dans le d\xE9" "cryptage des choix de r\xE9ponse";
// Shown by the codec when it cannot allocate its result buffer.
inline constexpr char kCodecMemoryMessage[] = "Impossible d'allouer la memoire";
inline constexpr char kCodecMemoryCaption[] = "information";

// What the player shows before, or instead of, a description.
inline constexpr char kUnreadQuizTitle[] = "nom du mirvo";
inline constexpr char kUnreadQuizCreator[] = " createur";

}  // namespace mirvo
