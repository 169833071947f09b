#include "authoring/question_export.h"

#include <algorithm>
#include <cstdio>

#include "authoring/base64.h"
#include "authoring/text_encoding.h"
#include "authoring/xml_writer.h"

namespace mirvo::authoring {
namespace {

// A two-answer question becomes one question a box, its column label (or
// "answer 2") saying which.
struct BankEntry {
  std::string text, answer, explanation;  // UTF-8
  std::vector<std::string> accept;
  const MediaFile* picture = nullptr;
  const ChoiceParts* choices = nullptr;  // a choice question's; null for a typed one
  CaseRule letterCase = CaseRule::Ignore;  // the question's, its own or the quiz's
};

// A choice question of two, "Vrai" then "Faux" (or "True" then "False"),
// picked in the written order: what both formats hold as true or false,
// which the import names back in the maker's language.
enum class Truth { NotTrueFalse, True, False };
Truth truthOf(const ChoiceParts& c) {
  // Both accepted is no true or false: the choices say it.
  const bool oneRight = (c.right & (c.right - 1)) == 0;
  if (c.texts.size() != 2 || c.mode != ChoiceMode::One || c.order != ChoiceOrder::Written || !oneRight) {
    return Truth::NotTrueFalse;
  }
  for (const Language language : {Language::French, Language::English}) {
    if (cp1252ToUtf8(c.texts[0]) == renderMessage(message(MessageId::ImportTrueWord), language) &&
        cp1252ToUtf8(c.texts[1]) == renderMessage(message(MessageId::ImportFalseWord), language)) {
      return c.right == 1 ? Truth::True : Truth::False;
    }
  }
  return Truth::NotTrueFalse;
}

bool isRight(const ChoiceParts& c, std::size_t i) { return ((c.right >> i) & 1u) != 0; }

// Each right choice's share of the marks where several are ticked: 50,
// 33.33333, 12.5, as platforms write them.
std::string shareOfMarks(const ChoiceParts& c) {
  int rights = 0;
  for (std::size_t i = 0; i < c.texts.size(); ++i) rights += isRight(c, i) ? 1 : 0;
  char number[32];
  std::snprintf(number, sizeof number, "%.5f", 100.0 / std::max(rights, 1));
  std::string share = number;
  share.erase(share.find_last_not_of('0') + 1);
  if (share.back() == '.') share.pop_back();
  return share;
}
// A wrong choice ticked where several are right takes all the marks away,
// as the player judges the question wrong.
constexpr std::string_view kWrongTicked = "-100";

std::vector<BankEntry> entriesOf(const QuizContent& quiz, std::span<const MediaFile> media) {
  std::vector<BankEntry> entries;
  const bool two = quiz.answersPerQuestion == 2;
  const bool explained = quiz.revealMode == RevealMode::ExplanationText || quiz.revealMode == RevealMode::TextAndPicture;
  for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
    const QuestionContent& q = quiz.questions[i];
    const int position = static_cast<int>(i);
    const MediaFile* picture = nullptr;
    for (const MediaFile& m : media) {
      if (m.question == position + 1 && m.role == MediaRole::Question && quiz.type == QuizType::Picture) picture = &m;
    }
    for (int box = 1; box <= (two ? 2 : 1); ++box) {
      BankEntry e;
      e.text = cp1252ToUtf8(q.questionText);
      if (two) {
        const std::string& label = box == 1 ? quiz.columnLabel1 : quiz.columnLabel2;
        const std::string which = label.empty() ? "answer " + std::to_string(box) : cp1252ToUtf8(label);
        e.text = e.text.empty() ? which : e.text + " (" + which + ")";
      }
      e.answer = cp1252ToUtf8(box == 1 ? q.answer1 : q.answer2);
      if (q.kind == QuestionKind::Choice) e.choices = &q.choices;
      for (const std::string& a : quiz.answerOptions.acceptedFor(position, box)) e.accept.push_back(cp1252ToUtf8(a));
      if (explained) e.explanation = cp1252ToUtf8(q.explanation);
      e.picture = picture;
      e.letterCase = quiz.answerOptions.rulesFor(position).letterCase;
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

// ~ = # { } : and \ stand for themselves only escaped; a line break is \n.
std::string giftEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') continue;
    if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string writeGift(const QuizContent& quiz, const std::vector<BankEntry>& entries) {
  std::string s = "// " + cp1252ToUtf8(quiz.title) + " (written by mirvo export)\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const BankEntry& e = entries[i];
    // A text that opens with "[" would be read as a format such as [html].
    s += "\n::Q" + std::to_string(i + 1) + "::" + (e.text.starts_with('[') ? "[plain]" : "") + giftEscaped(e.text);
    if (!e.choices) {
      s += " {=" + giftEscaped(e.answer);
      for (const std::string& a : e.accept) s += " =" + giftEscaped(a);
    } else if (const Truth truth = truthOf(*e.choices); truth != Truth::NotTrueFalse) {
      s += truth == Truth::True ? " {T" : " {F";
    } else {
      // "=" marks each right choice where one is picked (the answer and
      // those accepted beside it); where they are ticked, each right one
      // carries its share of the marks and each wrong one takes them away.
      // Every choice right: a "~" (with all the marks) after the first "="
      // keeps it a choice question, which "=" alone would not be.
      const ChoiceParts& c = *e.choices;
      const bool allRight = c.right == c.all();
      s += " {";
      for (std::size_t k = 0; k < c.texts.size(); ++k) {
        if (k) s += ' ';
        if (c.mode == ChoiceMode::One) s += !isRight(c, k) ? "~" : allRight && k > 0 ? "~%100%" : "=";
        else s += "~%" + (isRight(c, k) ? shareOfMarks(c) : std::string(kWrongTicked)) + "%";
        s += giftEscaped(cp1252ToUtf8(c.texts[k]));
      }
    }
    if (!e.explanation.empty()) s += " ####" + giftEscaped(e.explanation);
    s += "}\n";
  }
  return s;
}

std::string htmlEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

// Texts a question holds go in as <text> inside their own element.
XmlWriter::Node* texted(XmlWriter& xml, XmlWriter::Node* parent, const char* name, std::string_view value,
                        const char* format) {
  XmlWriter::Node* n = xml.element(parent, name);
  if (format) xml.attribute(n, "format", format);
  xml.element(n, "text", value);
  return n;
}

std::string pictureName(const MediaFile& m) {
  const std::size_t slash = m.name.rfind('/');
  return slash == std::string::npos ? m.name : m.name.substr(slash + 1);
}

// A true/false question's two answers, or a multiple-choice question's
// choices by fraction: 100 each right one (the answer and those accepted
// beside it) and 0 the others where one is picked; where several are ticked, each right one its share and each
// wrong one -100.
void writeChoices(XmlWriter& xml, XmlWriter::Node* q, const ChoiceParts& c, Truth truth) {
  const auto answer = [&](std::string_view text, std::string_view fraction, const char* format) {
    auto* a = texted(xml, q, "answer", text, format);
    xml.attribute(a, "fraction", fraction);
    texted(xml, a, "feedback", "", "html");
  };
  if (truth != Truth::NotTrueFalse) {
    answer("true", truth == Truth::True ? "100" : "0", "moodle_auto_format");
    answer("false", truth == Truth::False ? "100" : "0", "moodle_auto_format");
    return;
  }
  xml.element(q, "single", c.mode == ChoiceMode::One ? "true" : "false");
  xml.element(q, "shuffleanswers", c.order == ChoiceOrder::Shuffled ? "true" : "false");
  xml.element(q, "answernumbering", "abc");
  const std::string share = shareOfMarks(c);
  for (std::size_t k = 0; k < c.texts.size(); ++k) {
    const std::string_view right = c.mode == ChoiceMode::One ? "100" : std::string_view(share);
    const std::string_view wrong = c.mode == ChoiceMode::One ? "0" : kWrongTicked;
    answer("<p>" + htmlEscaped(cp1252ToUtf8(c.texts[k])) + "</p>", isRight(c, k) ? right : wrong, "html");
  }
}

std::string writeMoodleXml(const std::vector<BankEntry>& entries) {
  XmlWriter xml;
  auto* quiz = xml.element(nullptr, "quiz");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const BankEntry& e = entries[i];
    auto* q = xml.element(quiz, "question");
    const Truth truth = e.choices ? truthOf(*e.choices) : Truth::NotTrueFalse;
    xml.attribute(q, "type", !e.choices ? "shortanswer" : truth != Truth::NotTrueFalse ? "truefalse" : "multichoice");
    texted(xml, q, "name", e.text.empty() ? "Q" + std::to_string(i + 1) : e.text, nullptr);
    std::string html = "<p>" + htmlEscaped(e.text) + "</p>";
    if (e.picture) {
      // The name as a URL path: a blank or a % would break it.
      std::string url;
      for (char c : pictureName(*e.picture)) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b >= 0x7F || c == '%' || c == '"' || c == '#' || c == '?') {
          url += '%';
          url += kHex[b >> 4];
          url += kHex[b & 0xF];
        } else {
          url += c;
        }
      }
      html += "<p><img src=\"@@PLUGINFILE@@/" + url + "\" alt=\"\"></p>";
    }
    auto* text = texted(xml, q, "questiontext", html, "html");
    if (e.picture) {
      auto* file = xml.element(text, "file", base64Encode(e.picture->bytes));
      xml.attribute(file, "name", pictureName(*e.picture));
      xml.attribute(file, "path", "/");
      xml.attribute(file, "encoding", "base64");
    }
    texted(xml, q, "generalfeedback", e.explanation.empty() ? "" : "<p>" + htmlEscaped(e.explanation) + "</p>", "html");
    xml.element(q, "defaultgrade", "1");
    xml.element(q, "penalty", "0");
    xml.element(q, "hidden", "0");
    if (e.choices) {
      writeChoices(xml, q, *e.choices, truth);
      continue;
    }
    xml.element(q, "usecase", e.letterCase == CaseRule::Exact ? "1" : "0");
    std::vector<std::string> answers = {e.answer};
    answers.insert(answers.end(), e.accept.begin(), e.accept.end());
    for (const std::string& a : answers) {
      auto* answer = texted(xml, q, "answer", a, "moodle_auto_format");
      xml.attribute(answer, "fraction", "100");
      texted(xml, answer, "feedback", "", "html");
    }
  }
  return xml.print();
}

}  // namespace

std::vector<Message> bankNotes(const QuizContent& quiz, std::span<const MediaFile> media, BankFormat format) {
  std::vector<Message> notes;
  const bool two = quiz.answersPerQuestion == 2;
  if (two) notes.push_back(message(MessageId::ExportTwoAnswersAsTwo));
  if (isMediaType(quiz.type)) notes.push_back(message(MessageId::ExportNoClips));
  for (const MediaFile& m : media) {
    if (m.role == MediaRole::AnswerPicture) {
      notes.push_back(message(MessageId::ExportNoAnswerPictures));
      break;
    }
  }
  if (std::any_of(quiz.rewardCodes.begin(), quiz.rewardCodes.end(), [](const std::string& c) { return !c.empty(); })) {
    notes.push_back(message(MessageId::ExportNoCodes));
  }
  const AnswerOptions& options = quiz.answerOptions;
  // A rule any question judges by, its own or the quiz's.
  const auto anyQuestion = [&](auto judgedBy) {
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
      if (judgedBy(options.rulesFor(static_cast<int>(i)))) return true;
    }
    return false;
  };
  const bool accentsIgnored = anyQuestion([](MatchRules r) { return r.accents == AccentRule::Ignore; });
  const bool capitalsCount = anyQuestion([](MatchRules r) { return r.letterCase == CaseRule::Exact; });
  if (accentsIgnored) notes.push_back(message(MessageId::ExportNoAccentsIgnored));
  if (options.typos == TypoRule::Forgive) notes.push_back(message(MessageId::ExportNoTyposForgiven));
  if (options.order == QuestionOrder::Shuffled) notes.push_back(message(MessageId::ExportNoShuffledOrder));
  if (!options.website.empty()) notes.push_back(message(MessageId::ExportNoWebsite));
  // GIFT has no way to say that capitals count; the XML's usecase does.
  if (format == BankFormat::Gift && capitalsCount) {
    notes.push_back(message(MessageId::ExportNoCaseExact));
  }
  if (format == BankFormat::Gift && quiz.type == QuizType::Picture) notes.push_back(message(MessageId::ExportNoPictures));
  // GIFT has no way to say that choices are drawn in a new order; the XML's shuffleanswers does.
  const auto shuffled = [](const QuestionContent& q) {
    return q.kind == QuestionKind::Choice && q.choices.order == ChoiceOrder::Shuffled;
  };
  if (format == BankFormat::Gift && std::any_of(quiz.questions.begin(), quiz.questions.end(), shuffled)) {
    notes.push_back(message(MessageId::AsWritten, "shuffle = true"));
  }
  return notes;
}

WrittenBank writeQuestionBank(const QuizContent& quiz, std::span<const MediaFile> media, BankFormat format) {
  const std::vector<BankEntry> entries = entriesOf(quiz, media);
  WrittenBank out;
  out.text = format == BankFormat::Gift ? writeGift(quiz, entries) : writeMoodleXml(entries);
  out.notes = bankNotes(quiz, media, format);
  return out;
}

}  // namespace mirvo::authoring
