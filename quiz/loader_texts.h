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
// A damaged "PATCH" 108: the quiz then plays every question as typed.
inline constexpr char kKindsUnreadable[] = "Erreur dans le d\xE9" "cryptage des choix";
// An answer sheet whose line N names a choice its question lacks (a sheet of
// another version of the quiz) is not loaded: the first part, N, the second.
inline constexpr char kSheetChoiceRefused[] = "Feuille de r\xE9ponses non charg\xE9" "e : sa ligne ";
inline constexpr char kSheetChoiceRefusedEnd[] =
    " ne nomme aucun choix de sa question.\r\nElle reste telle quelle tant que les r\xE9ponses ne sont pas sauv\xE9" "es.";
// Shown by the codec when it cannot allocate its result buffer.
inline constexpr char kCodecMemoryMessage[] = "Impossible d'allouer la memoire";
inline constexpr char kCodecMemoryCaption[] = "information";

// What the player shows before, or instead of, a description.
inline constexpr char kUnreadQuizTitle[] = "nom du mirvo";
inline constexpr char kUnreadQuizCreator[] = " createur";

}  // namespace mirvo
