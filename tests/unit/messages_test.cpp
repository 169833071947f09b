#include "authoring/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "authoring/message_record.h"
#include "authoring/quiz_source.h"

namespace mirvo::authoring {
namespace {

constexpr auto kMessageCount = static_cast<std::size_t>(MessageId::Count);

TEST(MessageCatalog, EveryMessageHasBothTextsWithTheSameArguments) {
  std::set<MessageId> seen;
  for (const CatalogText& t : messageCatalog()) {
    const auto id = static_cast<int>(t.id);
    SCOPED_TRACE("message " + std::to_string(id) + ": " + std::string(t.english));
    EXPECT_TRUE(seen.insert(t.id).second) << "given twice";
    EXPECT_LT(static_cast<std::size_t>(id), kMessageCount);
    EXPECT_FALSE(t.english.empty());
    EXPECT_FALSE(t.french.empty());
    const std::vector<int> used = placeholdersOf(t.english);
    EXPECT_EQ(used, placeholdersOf(t.french));
    // Arguments numbered from 1 with none left out: a message built with
    // fewer arguments than its text names would show an empty gap.
    for (std::size_t k = 0; k < used.size(); ++k) EXPECT_EQ(used[k], static_cast<int>(k) + 1);
  }
  EXPECT_EQ(seen.size(), kMessageCount) << "an identifier without its texts";
}

// Each message in each language, with numbered arguments: every argument
// shows and no placeholder is left over.
TEST(MessageCatalog, EveryMessageRendersInEachLanguage) {
  for (const CatalogText& t : messageCatalog()) {
    const std::vector<int> used = placeholdersOf(t.english);
    Message m;
    m.id = t.id;
    for (std::size_t k = 0; k < used.size(); ++k) m.args.push_back("<" + std::to_string(k + 7) + ">");
    for (const Language language : {Language::English, Language::French}) {
      const std::string shown = renderMessage(m, language);
      SCOPED_TRACE(shown);
      EXPECT_FALSE(shown.empty());
      EXPECT_TRUE(placeholdersOf(shown).empty());
      for (const std::string& arg : m.args) {
        // A plural-only argument ({1|a|b} without {1}) need not show itself.
        const std::string number = "{" + std::to_string(&arg - m.args.data() + 1) + "}";
        const std::string_view text = language == Language::French ? t.french : t.english;
        if (text.find(number) != std::string_view::npos) {
          EXPECT_NE(shown.find(arg), std::string::npos);
        }
      }
    }
  }
}

// What an import or an export says of a key is what it means for the quiz,
// the key itself in parentheses after it: « capitals count in the whole quiz
// (case = "exact") », never « the quiz has case = "exact" ».
TEST(MessageCatalog, ImportAndExportNotesSayKeysOnlyInParentheses) {
  const auto first = static_cast<int>(MessageId::ImportQuestionSkipped);
  const auto end = static_cast<int>(MessageId::ResultsNotResultsFile);
  for (const CatalogText& t : messageCatalog()) {
    const auto id = static_cast<int>(t.id);
    if (id < first || id >= end) continue;
    for (const std::string_view text : {t.english, t.french}) {
      SCOPED_TRACE(std::string(text));
      int depth = 0;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (depth > 0) continue;
        EXPECT_NE(text.substr(i, 3), " = ") << "a key's value outside parentheses";
        EXPECT_NE(text.substr(i, 7), "usecase") << "the bank's key outside parentheses";
      }
    }
  }
}

// Kept by the studio and said again another day, maybe by a studio whose
// catalog has more messages: by the identifier's name, with its arguments.
TEST(MessageRecord, EveryIdentifierHasItsOwnName) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    const auto id = static_cast<MessageId>(i);
    const std::string_view name = messageName(id);
    EXPECT_FALSE(name.empty()) << i;
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(messageNamed(name), id) << name;
  }
  EXPECT_EQ(messageName(MessageId::ImportCategoryNotKept), "ImportCategoryNotKept");
  EXPECT_EQ(messageNamed("Count"), std::nullopt);
}

TEST(MessageRecord, AMessageComesBackFromItsRecordAndSaysTheSame) {
  const Message count = message(MessageId::ImportCountWarnings,
                                message(MessageId::ImportCountSkipped, message(MessageId::ImportCount, 6), 6), 4);
  const Message skipped = message(MessageId::ImportSkippedKind, message(MessageId::KindOther, "ddimageortext"));
  for (const Message& m : {count, skipped, message(MessageId::ImportCategoryNotKept, "Géographie \"1\""),
                           message(MessageId::ImportCategoryNotKept)}) {
    const std::string record = messageRecord(m);
    SCOPED_TRACE(record);
    const std::optional<Message> back = messageFromRecord(record);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, m);
    EXPECT_EQ(renderMessage(*back, Language::English), renderMessage(m, Language::English));
  }
  EXPECT_EQ(messageRecord(message(MessageId::ImportAcceptedTooMany, "Lyon", 9)),
            R"({"args":["Lyon","9"],"id":"ImportAcceptedTooMany"})");
  EXPECT_EQ(renderMessage(*messageFromRecord(messageRecord(count)), Language::French),
            "6 questions importées, 6 ignorées, 4 avertissements");
}

TEST(MessageRecord, WhatIsNoRecordGivesNoMessage) {
  // The form a studio kept before (the identifier's number), the wrong shapes, an unknown name.
  for (const std::string_view text : {"", "12\x1f" "a", "[]", R"("ImportCount")", R"({"id":"ImportCount"})",
                                      R"({"id":7,"args":[]})", R"({"id":"NoSuchMessage","args":[]})",
                                      R"({"id":"ImportCount","args":[3]})", R"({"id":"ImportCount","args":["1"])"}) {
    EXPECT_EQ(messageFromRecord(text), std::nullopt) << text;
  }
  // Nested past any message of the catalog: refused, not followed down.
  std::string deep = R"({"id":"AsWritten","args":["x"]})";
  for (int i = 0; i < 1000; ++i) deep = R"({"id":"ImportQuestionSkipped","args":[)" + deep + "]}";
  EXPECT_EQ(messageFromRecord(deep), std::nullopt);
}

TEST(MessageCatalog, RendersArgumentsAndPluralsByLanguage) {
  struct Case {
    std::string_view text;
    std::vector<std::string> args;
    Language language;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"{1} {1|question|questions}", {"0"}, Language::English, "0 questions"},
      {"{1} {1|question|questions}", {"0"}, Language::French, "0 question"},
      {"{1} {1|question|questions}", {"1"}, Language::English, "1 question"},
      {"{1} {1|question|questions}", {"2"}, Language::French, "2 questions"},
      {"{2} of {1}", {"a", "b"}, Language::English, "b of a"},
      // Braces that start no placeholder stay: TOML's own { } and "{".
      {"a { } table, a \"{\" where a key goes, {x}", {}, Language::English,
       "a { } table, a \"{\" where a key goes, {x}"},
      // What the author typed is put in as it is, braces and all.
      {"answer \"{1}\"", {"{2}"}, Language::French, "answer \"{2}\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renderText(c.text, c.args, c.language), c.shown) << c.text;
  }
}

TEST(MessageCatalog, NestedMessagesTakeTheSameLanguage) {
  const Message inner = message(MessageId::NoTitle);
  const Message outer = message(MessageId::ProblemWarning, inner);
  EXPECT_EQ(renderMessage(outer, Language::English), "warning: the quiz has no title (title = \"...\")");
  EXPECT_EQ(renderMessage(outer, Language::French),
            "avertissement : le quiz n’a pas de titre (title = \"...\")");
}

// One and the same mistake, through check, in each language: the whole
// line as the command line and the studio show it.
TEST(MessageCatalog, CheckSaysTheSameMistakeInBothLanguages) {
  struct Case {
    std::string source;
    std::string english;
    std::string french;
  };
  const std::string head = "title = \"T\"\n[[question]]\ntext = \"Q\"\n";
  const std::vector<Case> cases = {
      {head, "q.toml:2: question 1 has no answer", "q.toml:2: la question 1 n’a pas de réponse"},
      // A text's name and the character, nested in the message.
      {head + "answer = \"a \U0001F431\"\n",
       "q.toml:4: answer: \"\U0001F431\" (U+1F431) cannot be shown by the player (it shows Windows-1252 characters only)",
       "q.toml:4: answer : \"\U0001F431\" (U+1F431) ne peut pas être montré par le lecteur (il ne montre que les "
       "caractères Windows-1252)"},
      // A warning, with its word in each language; an accepted answer named by its number.
      {head + "answer = \"a\"\naccept = [\"b\", \"A\"]\n",
       "q.toml:5: warning: accept 2 \"A\" is the answer itself, as the player judges it",
       "q.toml:5: avertissement : accept 2 \"A\" est la réponse elle-même, pour le lecteur"},
      // Choices joined in the language, the values as written.
      {"title = \"T\"\ncase = \"strict\"\n[[question]]\ntext = \"Q\"\nanswer = \"a\"\n",
       "q.toml:2: unknown case \"strict\" (ignore or exact)",
       "q.toml:2: valeur inconnue pour case : \"strict\" (ignore ou exact)"},
      // The parser's error in the author's words.
      {"title = \"T\"\nlayout = picture\n",
       "q.toml:2: a value that is neither a text nor a number: a text goes in quotes (layout = \"picture\"), a number "
       "goes without (answers = 2)",
       "q.toml:2: une valeur qui n’est ni un texte ni un nombre : un texte va entre guillemets (layout = \"picture\"), "
       "un nombre sans (answers = 2)"},
      // Plurals by each language's rule.
      {"title = \"T\"\ncodes = [\"x\", \"y\"]\n[[question]]\ntext = \"Q\"\nanswer = \"a\"\n",
       "q.toml:2: 2 codes for 1 question: at most one code per question",
       "q.toml:2: 2 codes pour 1 question : un code par question au plus"},
  };
  for (const Case& c : cases) {
    QuizSource out;
    SourceReport report;
    parseQuizSource(c.source, {}, out, report);
    ASSERT_FALSE(report.problems.empty()) << c.source;
    EXPECT_EQ(describeProblem("q.toml", report.problems.front(), Language::English), c.english);
    EXPECT_EQ(describeProblem("q.toml", report.problems.front(), Language::French), c.french);
  }
}

TEST(MessageCatalog, LanguageCodes) {
  EXPECT_EQ(languageFromCode("fr"), Language::French);
  EXPECT_EQ(languageFromCode("EN"), Language::English);
  for (const std::string_view other : {"", "de", "fr_FR", "english", "f"}) {
    EXPECT_EQ(languageFromCode(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace mirvo::authoring
