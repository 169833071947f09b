/*
 * Reads a quiz source into a plain document of keyed values and writes such a document back as
 * TOML text. Reading keeps strings, integers and lists of strings as values and prints any other
 * value back as it was read. Nested tables make readSourceDocument refuse the whole source.
 * Writing puts known keys first, in kQuizKeys or kQuestionKeys order, then unknown keys, and
 * records each field's line and question number so an editor can find it in the text.
 */
#include "authoring/source_document.h"

// Defined before the include so that the library's internal assertions compile to nothing.
#define TOML_ASSERT(expr) static_cast<void>(0)
#include <toml++/toml.h>

#include <algorithm>
#include <sstream>

#include "authoring/quiz_source.h"
#include "authoring/source_writer.h"
#include "authoring/toml_guard.h"

namespace mirvo::authoring {

namespace {

constexpr std::string_view kQuestionTable = "question";

bool isBareKey(std::string_view key) {
  // An empty key is never bare, so it is written quoted.
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string valueText(const DocumentValue& v) {
  switch (v.kind) {
    case DocumentValue::Kind::Text: return tomlStringUtf8(v.text);
    case DocumentValue::Kind::Number: return std::to_string(v.number);
    case DocumentValue::Kind::Raw: return v.text;
    case DocumentValue::Kind::List: {
      std::string s = "[";
      // Example: items a and b give ["a", "b"], each item quoted by tomlStringUtf8.
      for (std::size_t i = 0; i < v.items.size(); ++i) s += (i ? ", " : "") + tomlStringUtf8(v.items[i]);
      return s + "]";
    }
  }
  return {};
}

template <std::size_t N>
void writeTable(const DocumentTable& table, const std::array<std::string_view, N>& order, int question,
                WrittenDocument& out, std::uint32_t& line) {
  const auto known = [&](std::string_view key) { return std::find(order.begin(), order.end(), key) != order.end(); };
  const auto put = [&](const DocumentEntry& e) {
    const std::string value = valueText(e.value);
    out.text += (isBareKey(e.key) ? e.key : tomlStringUtf8(e.key)) + " = " + value + "\n";
    out.fields.push_back({line, question, e.key});
    // Advances past every line the value spans, so a value holding one line break moves `line` by
    // 2.
    line += static_cast<std::uint32_t>(std::count(value.begin(), value.end(), '\n')) + 1;
  };
  // Known keys come out in `order`; every entry with such a key is written, duplicates included,
  // in table order.
  for (const std::string_view key : order) {
    for (const DocumentEntry& e : table) {
      if (e.key == key) put(e);
    }
  }
  for (const DocumentEntry& e : table) {
    if (!known(e.key)) put(e);
  }
}

// The quiz's own table holds the questions' array, which is read apart.
enum class TableOf { Quiz, Question };

bool readTable(const toml::table& table, TableOf of, DocumentTable& out, Message& error) {
  for (auto&& [key, node] : table) {
    // Only the questions' array of tables is skipped; a plain value under that name is read like
    // any other key.
    if (of == TableOf::Quiz && key.str() == kQuestionTable && node.is_array_of_tables()) continue;
    DocumentEntry e{std::string(key.str()), {}};
    if (const auto* s = node.as_string()) {
      e.value.text = s->get();
    } else if (const auto* i = node.as_integer()) {
      e.value.kind = DocumentValue::Kind::Number;
      e.value.number = i->get();
    } else if (const auto* a = node.as_array();
               a && std::all_of(a->begin(), a->end(), [](const toml::node& n) { return n.is_string(); })) {
      e.value.kind = DocumentValue::Kind::List;
      for (const toml::node& item : *a) e.value.items.push_back(item.as_string()->get());
    } else if (node.is_table() || node.is_array_of_tables()) {
      error = message(MessageId::DocumentHoldsTable, e.key);
      return false;
    } else {
      e.value.kind = DocumentValue::Kind::Raw;
      std::ostringstream text;
      // Floats, booleans, dates and mixed arrays keep the text the library prints for them.
      node.visit([&](auto&& value) { text << value; });
      e.value.text = text.str();
    }
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace

WrittenDocument writeSourceDocument(const SourceDocument& document, std::string_view note) {
  WrittenDocument out;
  std::uint32_t line = 1;
  if (!note.empty()) {
    out.text = "# " + std::string(note) + "\n";
    line += 1;
  }
  writeTable(document.quiz, kQuizKeys, 0, out, line);
  for (std::size_t i = 0; i < document.questions.size(); ++i) {
    out.text += "\n[[question]]\n";
    line += 1;
    const int number = static_cast<int>(i) + 1;
    // Each question is recorded at its header line with an empty key. Without a note and with two
    // one-line quiz keys, the blank line is 3 and the header is 4.
    out.fields.push_back({line, number, {}});
    line += 1;
    writeTable(document.questions[i], kQuestionKeys, number, out, line);
  }
  return out;
}

bool readSourceDocument(std::string_view text, SourceDocument& out, Message& error) {
  // Cleared first, so a failure leaves only what was read before it.
  out = SourceDocument{};
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error& e) {
    error = syntaxInAuthorWords(e.description());
    return false;
  }
  if (!readTable(root, TableOf::Quiz, out.quiz, error)) return false;
  if (const toml::node* q = root.get(kQuestionTable); q && q->is_array_of_tables()) {
    // Each element of an array of tables is a table, so as_table is not null here.
    for (const toml::node& t : *q->as_array()) {
      DocumentTable table;
      if (!readTable(*t.as_table(), TableOf::Question, table, error)) return false;
      out.questions.push_back(std::move(table));
    }
  }
  return true;
}

}  // namespace mirvo::authoring
