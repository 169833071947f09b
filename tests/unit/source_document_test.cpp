// The studio's document: a source read into keys and values and written back
// as TOML, whatever the author wrote (sound or not), with the line of every
// key so that a problem lands beside its field.
#include "authoring/source_document.h"
#include "tests/unit/english_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace mirvo::authoring {
namespace {

// Every kind of value, keys in no particular order, an unknown key and a
// question with mistakes: what is written reads back to the same document.
constexpr const char* kSource = R"(codes = ["un", "deux"]
title = "Quiz \"é\"\nligne"
answers = 2
shuffle = true
layout = "picture"

[[question]]
answer2 = "France"
answer = "Paris"
accept = []
accept2 = ["Fr", "FR"]
media = "img/a b.jpg"
"odd key" = 1.5

[[question]]
text = "😀"
)";

TEST(SourceDocument, ReadsAndWritesEveryValueInKeyOrder) {
  SourceDocument doc;
  Message error;
  ASSERT_TRUE(readSourceDocument(kSource, doc, error)) << error;
  const WrittenDocument written = writeSourceDocument(doc);
  EXPECT_EQ(written.text,
            "title = \"Quiz \\\"é\\\"\\nligne\"\nlayout = \"picture\"\nanswers = 2\ncodes = [\"un\", \"deux\"]\n"
            "shuffle = true\n\n[[question]]\nanswer = \"Paris\"\nanswer2 = \"France\"\naccept = []\n"
            "accept2 = [\"Fr\", \"FR\"]\nmedia = \"img/a b.jpg\"\n\"odd key\" = 1.5\n\n[[question]]\n"
            "text = \"😀\"\n");
  SourceDocument again;
  ASSERT_TRUE(readSourceDocument(written.text, again, error)) << error;
  EXPECT_EQ(writeSourceDocument(again).text, written.text);
  // A note goes first, as a comment, and moves every key down a line.
  const WrittenDocument noted = writeSourceDocument(doc, "made here");
  EXPECT_EQ(noted.text, "# made here\n" + written.text);
  EXPECT_EQ(noted.fields.front().line, 2u);

  // Each key's line, and each question's [[question]] line.
  const struct {
    std::uint32_t line;
    int question;
    const char* key;
  } expected[] = {{1, 0, "title"},   {2, 0, "layout"},  {3, 0, "answers"}, {4, 0, "codes"},  {5, 0, "shuffle"},
                  {7, 1, ""},        {8, 1, "answer"},  {9, 1, "answer2"}, {10, 1, "accept"}, {11, 1, "accept2"},
                  {12, 1, "media"},  {13, 1, "odd key"}, {15, 2, ""},      {16, 2, "text"}};
  ASSERT_EQ(written.fields.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(written.fields[i].line, expected[i].line) << i;
    EXPECT_EQ(written.fields[i].question, expected[i].question) << i;
    EXPECT_EQ(written.fields[i].key, expected[i].key) << i;
  }
}

TEST(SourceDocument, RefusesWhatItCannotShow) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"title = \"open\n", ""},  // the text is no TOML: check explains
      {"title = \"t\"\n[question]\nanswer = \"a\"\n", "\"question\" holds a table, which the studio cannot show"},
      {"[[question]]\nanswer = { a = 1 }\n", "\"answer\" holds a table, which the studio cannot show"},
  };
  for (const auto& c : cases) {
    SourceDocument doc;
    Message error;
    EXPECT_FALSE(readSourceDocument(c.source, doc, error)) << c.source;
    if (*c.error) {
      EXPECT_EQ(english(error), c.error);
    }
    EXPECT_FALSE(english(error).empty());
  }
}

}  // namespace
}  // namespace mirvo::authoring
