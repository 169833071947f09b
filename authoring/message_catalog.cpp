// Every message a quiz maker can read, in English and in French. French is
// the written French of the studio: ’ in prose, a space before : ; ? !
// as the studio's own texts have it, and the quotes the English uses around what the author typed.
// TOML keys and their values stay as the source writes them (`answer`,
// accents = "ignore").
//
// {1}, {2}… are the arguments; {1|one|many} picks a form by argument 1's
// number. Both texts of a message use the same arguments.
#include "authoring/messages.h"

namespace mirvo::authoring {

namespace {

using enum MessageId;

constexpr CatalogText kCatalog[] = {
    {Untranslated, "{1}", "{1}"},

    // check: the file as a whole
    {FileIsUtf16, "the file is UTF-16: save it as UTF-8 (in Notepad: Save as, Encoding UTF-8)",
     "le fichier est en UTF-16 : enregistrez-le en UTF-8 (dans le Bloc-notes "
     ": Enregistrer sous, Encodage UTF-8)"},
    {FileNotUtf8,
     "the file is not UTF-8 (byte {1} here; an accent saved as Latin-1 or Windows-1252?): save it as UTF-8 (in "
     "Notepad: Save as, Encoding UTF-8)",
     "le fichier n’est pas en UTF-8 (octet {1} ici ; un accent enregistré en Latin-1 ou Windows-1252 "
     "?) : enregistrez-le en UTF-8 (dans le Bloc-notes : Enregistrer sous, Encodage UTF-8)"},

    // check: the quiz's keys
    {NoTitle, "the quiz has no title (title = \"...\")", "le quiz n’a pas de titre (title = \"...\")"},
    {NoQuestion, "the quiz has no [[question]]", "le quiz n’a aucune [[question]]"},
    {QuestionNoAnswer, "question {1} has no answer", "la question {1} n’a pas de réponse"},

    {ProblemWarning, "warning: {1}", "avertissement : {1}"},

    // command line
};

}  // namespace

std::span<const CatalogText> messageCatalog() { return kCatalog; }

}  // namespace mirvo::authoring
