// Question-bank XML files as learning platforms export them: <quiz> holding
// <question type="..."> elements. Short-answer, multiple-choice and
// true/false questions come in with their pictures; every other type is
// named and skipped. The XML is read by
// rapidxml, which gives no line numbers: a node's place in the buffer it
// parsed in place is counted back to a line of the untouched text.
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "authoring/base64.h"
#include "authoring/html_text.h"
#include "authoring/question_import.h"
#include "authoring/text_encoding.h"

namespace mirvo::authoring {
namespace {

using Node = rapidxml::xml_node<char>;

struct TypeName {
  std::string_view type;
  MessageId said;
};
constexpr std::array<TypeName, 8> kTypes = {{{"matching", MessageId::KindMatching},
                                              {"numerical", MessageId::KindNumerical},
                                              {"essay", MessageId::KindEssay},
                                              {"description", MessageId::KindDescription},
                                              {"cloze", MessageId::KindCloze},
                                              {"calculated", MessageId::KindCalculated},
                                              {"ddwtos", MessageId::KindDragAndDrop},
                                              {"gapselect", MessageId::KindSelectMissingWords}}};

constexpr std::string_view kPluginFile = "@@PLUGINFILE@@/";
constexpr double kFullMarks = 100.0;
constexpr double kFractionTolerance = 1e-6;

std::string attribute(const Node* n, const char* name) {
  const rapidxml::xml_attribute<char>* a = n->first_attribute(name);
  return a ? std::string(a->value(), a->value_size()) : std::string();
}

// The text of an element: its character data and CDATA sections, in order.
std::string textOf(const Node* n) {
  std::string out;
  if (!n) return out;
  for (const Node* c = n->first_node(); c; c = c->next_sibling()) {
    if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata) out.append(c->value(), c->value_size());
  }
  return out;
}

// <questiontext><text>…</text></questiontext> and the like.
std::string innerText(const Node* n, const char* child) {
  const Node* c = n ? n->first_node(child) : nullptr;
  return c ? textOf(c->first_node("text")) : std::string();
}

bool isHtmlFormat(const Node* n) {
  const std::string format = n ? attribute(n, "format") : std::string();
  return format != "plain_text" && format != "markdown";
}

// <single>, <shuffleanswers>: "true", "false", "1" or "0"; the platform's
// own default when the element is missing or says anything else.
bool flag(const Node* q, const char* child, bool missing) {
  const Node* n = q->first_node(child);
  if (!n) return missing;
  const std::string text = textOf(n);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return missing;
}

// A platform writes a flag as "true" or "false"; a missing one means its default.
constexpr bool kSingleByDefault = true;
constexpr bool kShuffledByDefault = true;

std::string readable(const Node* n, const char* child) {
  const Node* c = n->first_node(child);
  const std::string text = innerText(n, child);
  return isHtmlFormat(c) ? plainTextOfHtml(text) : text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file names a text's pictures refer to, %XX decoded, in order.
std::vector<std::string> pluginFiles(std::string_view html) {
  std::vector<std::string> names;
  for (std::size_t at = html.find(kPluginFile); at != std::string_view::npos; at = html.find(kPluginFile, at + 1)) {
    std::size_t end = at + kPluginFile.size();
    std::string name;
    for (; end < html.size() && std::string_view("\"' <>?#").find(html[end]) == std::string_view::npos; ++end) {
      if (html[end] == '%' && end + 2 < html.size() && hexDigit(html[end + 1]) >= 0 && hexDigit(html[end + 2]) >= 0) {
        name += static_cast<char>(hexDigit(html[end + 1]) * 16 + hexDigit(html[end + 2]));
        end += 2;
      } else {
        name += html[end];
      }
    }
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

class MoodleReader {
 public:
  explicit MoodleReader(std::string_view text) : text_(text), buffer_(text.begin(), text.end()) {
    buffer_.push_back('\0');
  }

  BankReading read() {
    rapidxml::xml_document<char> doc;
    try {
      doc.parse<rapidxml::parse_default>(buffer_.data());
    } catch (const rapidxml::parse_error& e) {
      out_.notes.push_back({lineOf(e.where<char>()), Severity::Error,
                            message(MessageId::XmlNotWellFormed, e.what())});
      return std::move(out_);
    }
    const Node* quiz = doc.first_node("quiz");
    if (!quiz) {
      out_.notes.push_back({1, Severity::Error, message(MessageId::XmlNoQuiz)});
      return std::move(out_);
    }
    for (const Node* q = quiz->first_node("question"); q; q = q->next_sibling("question")) question(q);
    return std::move(out_);
  }

 private:
  std::uint32_t lineOf(const char* p) const {
    if (p < buffer_.data() || p > buffer_.data() + text_.size()) return 0;
    const auto offset = static_cast<std::size_t>(p - buffer_.data());
    return static_cast<std::uint32_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) + 1;
  }
  std::uint32_t lineOf(const Node* n) const { return lineOf(n->name()); }
  void change(const Node* n, Message what) { out_.notes.push_back({lineOf(n), Severity::Warning, std::move(what)}); }

  void question(const Node* q) {
    const std::string type = attribute(q, "type");
    if (type == "category") {
      const std::string name = readable(q, "category");
      if (!name.empty()) out_.notes.push_back({lineOf(q), Severity::Warning, message(MessageId::ImportCategoryNotKept, name)});
      return;
    }
    if (type == "multichoice") return multichoice(q);
    if (type == "truefalse") return trueFalse(q);
    if (type != "shortanswer") {
      const auto known = std::find_if(kTypes.begin(), kTypes.end(), [&](const TypeName& t) { return t.type == type; });
      const Message said = known != kTypes.end() ? message(known->said) : message(MessageId::KindOther, type);
      out_.notes.push_back({lineOf(q), Severity::Error, message(MessageId::ImportSkippedKind, said)});
      return;
    }
    BankQuestion b = common(q);
    // Capitals that count make the whole quiz case = "exact" (see writeQuiz).
    if (const Node* u = q->first_node("usecase"); u && std::atoi(textOf(u).c_str()) == 1) b.caseMatters = true;
    for (const Node* a = q->first_node("answer"); a; a = a->next_sibling("answer")) {
      const std::string text = textOf(a->first_node("text"));
      const double fraction = std::strtod(attribute(a, "fraction").c_str(), nullptr);
      if (fraction < kFullMarks - kFractionTolerance) {
        change(a, message(MessageId::XmlFraction, text, attribute(a, "fraction")));
        continue;
      }
      if (text.find('*') != std::string::npos) {
        change(a, message(MessageId::XmlWildcard, text));
      }
      feedback(a, text);
      (b.answer.empty() ? b.answer : b.accept.emplace_back()) = text;
    }
    if (b.answer.empty()) {
      out_.notes.push_back({b.line, Severity::Error, message(MessageId::ImportNoFullMarks)});
      return;
    }
    out_.questions.push_back(std::move(b));
  }

  // What every type has: where it starts, its text, its general feedback
  // (the explanation) and its picture.
  BankQuestion common(const Node* q) {
    BankQuestion b;
    b.line = lineOf(q);
    b.text = readable(q, "questiontext");
    b.explanation = readable(q, "generalfeedback");
    picture(q, b);
    return b;
  }

  // An answer's own feedback has no place: the player has one explanation.
  void feedback(const Node* a, const std::string& text) {
    if (!plainTextOfHtml(innerText(a, "feedback")).empty()) change(a, message(MessageId::ImportFeedbackDropped, text));
  }

  // Answers by fraction: above 0 right, 0 or below wrong. In a question of
  // one answer a fraction between 0 and 100 is a partly right choice, which
  // the player counts as right; in one of several answers the right ones
  // share the marks, and that is simply what the pupil must tick.
  void multichoice(const Node* q) {
    BankQuestion b = common(q);
    b.kind = BankKind::Choice;
    b.mode = flag(q, "single", kSingleByDefault) ? ChoiceMode::One : ChoiceMode::Several;
    b.order = flag(q, "shuffleanswers", kShuffledByDefault) ? ChoiceOrder::Shuffled : ChoiceOrder::Written;
    for (const Node* a = q->first_node("answer"); a; a = a->next_sibling("answer")) {
      const std::string raw = textOf(a->first_node("text"));
      const std::string text = isHtmlFormat(a) ? plainTextOfHtml(raw) : raw;
      const std::string written = attribute(a, "fraction");
      const double fraction = std::strtod(written.c_str(), nullptr);
      const bool right = fraction > kFractionTolerance;
      if (right && b.mode == ChoiceMode::One && fraction < kFullMarks - kFractionTolerance) {
        change(a, message(MessageId::XmlPartialChoice, text, written));
      }
      feedback(a, text);
      b.choices.push_back({text, right, lineOf(a)});
    }
    out_.questions.push_back(std::move(b));
  }

  // Two answers, "true" and "false", the right one by its fraction.
  void trueFalse(const Node* q) {
    BankQuestion b = common(q);
    b.kind = BankKind::TrueFalse;
    b.choices = {BankChoice{}, BankChoice{}};  // named by the import in the maker's language
    b.choices[0].line = b.choices[1].line = b.line;
    for (const Node* a = q->first_node("answer"); a; a = a->next_sibling("answer")) {
      const std::string text = lowerAscii(collapseBlanks(textOf(a->first_node("text"))));
      if (text != "true" && text != "false") continue;
      BankChoice& c = b.choices[text == "true" ? 0 : 1];
      c.right = std::strtod(attribute(a, "fraction").c_str(), nullptr) > kFractionTolerance;
      c.line = lineOf(a);
      feedback(a, text);
    }
    out_.questions.push_back(std::move(b));
  }

  // The first picture the question's text shows, from the files embedded
  // beside it.
  void picture(const Node* q, BankQuestion& b) {
    const Node* text = q->first_node("questiontext");
    if (!text) return;
    const std::vector<std::string> names = pluginFiles(innerText(q, "questiontext"));
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) {
        change(text, message(MessageId::XmlPictureExtra, names[i]));
        continue;
      }
      const Node* file = text->first_node("file");
      while (file && attribute(file, "name") != names[i]) file = file->next_sibling("file");
      if (!file) {
        change(text, message(MessageId::XmlPictureMissing, names[i]));
        continue;
      }
      std::optional<std::vector<std::uint8_t>> bytes = base64Decode(textOf(file));
      if (!bytes || attribute(file, "encoding") != "base64") {
        change(file, message(MessageId::XmlPictureNotBase64, names[i]));
        continue;
      }
      b.mediaName = names[i];
      b.media = std::move(*bytes);
    }
  }

  std::string_view text_;
  std::vector<char> buffer_;
  BankReading out_;
};

}  // namespace

BankReading readMoodleXml(std::string_view utf8) { return MoodleReader(utf8).read(); }

}  // namespace mirvo::authoring
