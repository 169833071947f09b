#pragma once
// A quiz source as an editor holds it: the keys an author gave, each with
// the value as written, whether or not it is a sound quiz. The studio edits
// one and has it written as TOML here, so the source it checks, builds and
// lets you download is the very text `mirvo` would read; and an opened
// source comes back as one, every key kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/messages.h"

namespace mirvo::authoring {

struct DocumentValue {
  enum class Kind { Text, Number, List, Raw };
  Kind kind = Kind::Text;
  std::string text;                // Text: UTF-8; Raw: a TOML value as written (true, 1.5, a date...)
  std::int64_t number = 0;         // Number
  std::vector<std::string> items;  // List: UTF-8 texts
};

struct DocumentEntry {
  std::string key;
  DocumentValue value;
};
using DocumentTable = std::vector<DocumentEntry>;

struct SourceDocument {
  DocumentTable quiz;                    // every key but "question"
  std::vector<DocumentTable> questions;  // the [[question]] tables, in order
};

// Where a written key landed, so a problem `check` finds on a line can be
// shown beside the field it is about. question 0 is the quiz itself; an
// empty key is a question's [[question]] line.
struct FieldLine {
  std::uint32_t line = 0;
  int question = 0;
  std::string key;
};

struct WrittenDocument {
  std::string text;
  std::vector<FieldLine> fields;
};

// The source text: `note` as a first comment line when not empty, the
// quiz's keys, then one [[question]] table a question, each table's known
// keys in the order of kQuizKeys / kQuestionKeys and any other key after
// them, as given.
WrittenDocument writeSourceDocument(const SourceDocument& document, std::string_view note = {});

// An opened source as a document: texts, whole numbers and lists of texts
// as they are, any other value kept as its TOML text. False with `error`
// when the text is no TOML or holds a table where a value goes (the editor
// cannot show it); `check` says more about the former.
bool readSourceDocument(std::string_view text, SourceDocument& out, Message& error);

}  // namespace mirvo::authoring
