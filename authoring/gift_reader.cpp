// GIFT, the plain-text question format of learning platforms: questions
// apart by blank lines, answers in braces. Short-answer, multiple-choice and
// true/false questions become quiz questions; every other kind is named and
// skipped.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "authoring/html_text.h"
#include "authoring/question_import.h"

namespace mirvo::authoring {
namespace {

// An answer's weight when it gives none: "=" full marks, "~" none.
constexpr double kFullWeight = 100.0;

// Space, tab, carriage return and line feed; the carriage return lets the lines of CRLF files trim
// clean.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns a view into the same text, so offsets taken from the result can still be measured
// against the text it came from.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Where `what` starts in `s` from `from` on, not counting escaped characters
// (a "\" takes the character after it).
std::size_t findUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
  // A backslash skips the character after it, and matches are tried only at unescaped positions:
  // in "a\{b{" a search for "{" passes the escaped brace and returns 4.
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s.substr(i).starts_with(what)) return i;
  }
  return std::string_view::npos;
}

// \~ \= \# \{ \} \: \\ stand for the character; \n for a line break.
std::string unescaped(std::string_view s) {
  std::string out;
  // A backslash at the very end has nothing to escape and is kept. Otherwise "\n" becomes a line
  // break, and "\=" or any other escaped character becomes that character alone.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      out += s[i] == 'n' ? '\n' : s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

// Moodle is the default when no prefix is given, and only Html has its tags stripped by plain.
enum class TextFormat { Moodle, Html, Plain, Markdown };
struct FormatPrefix {
  std::string_view prefix;
  TextFormat format;
};
constexpr std::array<FormatPrefix, 4> kFormats = {{{"[html]", TextFormat::Html},
                                                   {"[moodle]", TextFormat::Moodle},
                                                   {"[plain]", TextFormat::Plain},
                                                   {"[markdown]", TextFormat::Markdown}}};

// One question's lines, joined, and where each line started in the file.
class Block {
 public:
  // Records the offset this line will start at and its number in the file, then appends the line
  // with a line break, so offsets in text() map back to lines of the file.
  void add(std::uint32_t line, std::string_view text) {
    starts_.push_back({text_.size(), line});
    text_ += text;
    text_ += '\n';
  }
  bool empty() const { return starts_.empty(); }
  void clear() {
    text_.clear();
    starts_.clear();
  }
  const std::string& text() const { return text_; }
  // Returns the number of the last line starting at or before offset: with starts (0, 4) and (10,
  // 5), offset 12 gives 5 and offset 3 gives 4. It relies on the starts rising, which add keeps by
  // appending.
  std::uint32_t lineAt(std::size_t offset) const {
    std::uint32_t line = starts_.empty() ? 0 : starts_.front().second;
    for (const auto& [start, number] : starts_) {
      if (start > offset) break;
      line = number;
    }
    return line;
  }

 private:
  std::string text_;
  std::vector<std::pair<std::size_t, std::uint32_t>> starts_;
};

// Reads a whole GIFT text into out_, one Block per question; read moves out_ away at its end, so
// each reader serves one text.
class GiftReader {
 public:
  BankReading read(std::string_view text) {
    Block block;
    int depth = 0;  // a blank line inside braces does not end the question
    std::uint32_t number = 0;
    // The bound includes text.size() so that a last line without a line break is still read. A
    // text ending in a line break yields one more, empty, line, which flushes the block like any
    // blank line.
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(at, end - at);
      at = end + 1;
      // Counted before the comment check so that the numbers stay those of the file's lines.
      ++number;
      const std::string_view t = trimmed(line);
      // Comment lines are dropped outright: they never end a question and their braces never count
      // toward depth.
      if (t.starts_with("//")) continue;
      if (t.empty() && depth == 0) {
        question(block);
        block.clear();
        continue;
      }
      block.add(number, line);
      // Escaped braces are skipped, and a '}' never takes depth below zero.
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') ++i;
        else if (line[i] == '{') ++depth;
        else if (line[i] == '}' && depth > 0) --depth;
      }
    }
    // The last question has no blank line after it to flush it.
    question(block);
    return std::move(out_);
  }

 private:
  // Both return void so that "return skip(...)" drops the question in one statement. skip notes an
  // Error for a question left out, change a Warning for one kept with losses.
  void skip(std::uint32_t line, Message what) { out_.notes.push_back({line, Severity::Error, std::move(what)}); }
  void change(std::uint32_t line, Message what) { out_.notes.push_back({line, Severity::Warning, std::move(what)}); }
  static Message kindOf(MessageId kind) { return message(MessageId::ImportSkippedKind, message(kind)); }

  std::string plain(std::string_view raw, TextFormat format) {
    // Escapes are undone first; then only HTML loses its tags, while the other formats are just
    // trimmed and keep their markup as written.
    const std::string text = unescaped(raw);
    return format == TextFormat::Html ? plainTextOfHtml(text) : std::string(trimmed(text));
  }

  void question(const Block& block) {
    if (block.empty()) return;
    std::string_view s = block.text();
    std::size_t i = 0;
    // A category line, with or without the question after it.
    if (trimmed(s).starts_with("$CATEGORY:")) {
      // Ten is the length of "$CATEGORY:", and the name runs to the end of its line. A block that
      // holds only the category line ends here, after its warning.
      const std::size_t at = s.find("$CATEGORY:");
      const std::size_t nl = s.find('\n', at);
      const std::string name(trimmed(s.substr(at + 10, nl == std::string_view::npos ? std::string_view::npos : nl - at - 10)));
      if (!name.empty()) out_.notes.push_back({block.lineAt(at), Severity::Warning, message(MessageId::ImportCategoryNotKept, name)});
      i = nl == std::string_view::npos ? s.size() : nl + 1;
      if (trimmed(s.substr(i)).empty()) return;
    }
    while (i < s.size() && isBlank(s[i])) ++i;
    // The line of the question's first non-blank character after any category, used for every note
    // about it.
    const std::uint32_t line = block.lineAt(i);
    std::string title;
    // A title sits between two "::" and is used only as the text of a question with no stem.
    if (s.substr(i).starts_with("::")) {
      const std::size_t close = findUnescaped(s, "::", i + 2);
      if (close == std::string_view::npos) return skip(line, message(MessageId::GiftTitleNotClosed));
      title = unescaped(trimmed(s.substr(i + 2, close - i - 2)));
      i = close + 2;
    }
    while (i < s.size() && isBlank(s[i])) ++i;
    TextFormat format = TextFormat::Moodle;
    // The first prefix that matches is taken and cut off the stem.
    for (const FormatPrefix& f : kFormats) {
      if (s.substr(i).starts_with(f.prefix)) {
        format = f.format;
        i += f.prefix.size();
        break;
      }
    }
    // Text with no answer braces is a description. The answers end at the first unescaped "}"
    // after the opening one.
    const std::size_t open = findUnescaped(s, "{", i);
    if (open == std::string_view::npos) return skip(line, message(MessageId::GiftDescription));
    const std::size_t close = findUnescaped(s, "}", open + 1);
    if (close == std::string_view::npos) return skip(line, message(MessageId::GiftBlockNotClosed));
    std::string_view body = s.substr(open + 1, close - open - 1);
    std::string_view feedback;
    // Whatever follows "####" inside the braces is general feedback, kept as the explanation.
    if (const std::size_t general = findUnescaped(body, "####"); general != std::string_view::npos) {
      feedback = body.substr(general + 4);
      body = body.substr(0, general);
    }
    const std::string_view answers = trimmed(body);
    BankQuestion q;
    q.line = line;
    // The question's text, once its answers are read: a missing-word
    // question keeps its place for the answer.
    const auto keep = [&](BankQuestion&& made) {
      // Text after the closing brace makes a missing-word question: "The {=sky} is blue." gives
      // the stem "The _____ is blue.".
      const std::string_view after = trimmed(s.substr(close + 1));
      std::string stem(trimmed(s.substr(i, open - i)));
      if (!after.empty()) stem += " _____ " + std::string(after);
      made.text = plain(stem, format);
      // A question with no stem falls back to its title.
      if (made.text.empty()) made.text = title;
      made.explanation = plain(feedback, format);
      out_.questions.push_back(std::move(made));
    };
    // Empty braces mean an essay and a leading '#' a numerical question; both are skipped by kind.
    if (answers.empty()) return skip(line, kindOf(MessageId::KindEssay));
    if (answers.front() == '#') return skip(line, kindOf(MessageId::KindNumerical));
    // Answers with neither '=' nor '~' must be a truth word, in any letter case, before any '#':
    // "{t}" and "{False#fb}" pass, while "{yes}" is skipped.
    if (answers.front() != '=' && answers.front() != '~') {
      static constexpr std::array<std::string_view, 4> kTruth = {"T", "F", "TRUE", "FALSE"};
      const std::size_t hash = findUnescaped(answers, "#");
      const std::string_view word = trimmed(answers.substr(0, hash));
      std::string upper(word);
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      if (std::find(kTruth.begin(), kTruth.end(), upper) == kTruth.end()) return skip(line, message(MessageId::GiftAnswersNoMark));
      // {T}, {FALSE}: two choices the import names in the maker's language.
      const bool isTrue = upper.front() == 'T';
      q.kind = BankKind::TrueFalse;
      // The first choice stands for true and the second for false; exactly one of the two is
      // marked right.
      q.choices = {BankChoice{{}, isTrue, line}, BankChoice{{}, !isTrue, line}};
      // {T#for a wrong answer#for a right one}: feedback the player has no place for.
      const std::string_view after = hash == std::string_view::npos ? std::string_view() : answers.substr(hash + 1);
      // Feedback counts only when something other than '#' and blanks follows the word.
      if (after.find_first_not_of("# \t\r\n") != std::string_view::npos) {
        change(line, message(MessageId::ImportFeedbackDropped, std::string(word)));
      }
      return keep(std::move(q));
    }
    // Each unescaped "=" or "~" starts an answer.
    struct Choice {
      char mark;
      std::string_view raw;
      std::size_t offset;
    };
    std::vector<Choice> choices;
    // answers is a view into s, since trimmed keeps views, so this is its offset in the block
    // text; offsets into s let lineAt find each answer's line.
    const std::size_t base = static_cast<std::size_t>(answers.data() - s.data());
    for (std::size_t k = 0; k < answers.size(); ++k) {
      if (answers[k] == '\\') {
        ++k;
        continue;
      }
      // A '=' or '~' behind a backslash is part of an answer's text, not a mark.
      if (answers[k] == '=' || answers[k] == '~') choices.push_back({answers[k], {}, base + k});
    }
    for (std::size_t c = 0; c < choices.size(); ++c) {
      const std::size_t from = choices[c].offset + 1;
      // Each answer runs from just after its mark to the next mark or to the end of the answers,
      // so any "%weight%" and "#feedback" stay in raw.
      const std::size_t to = c + 1 < choices.size() ? choices[c + 1].offset : base + answers.size();
      choices[c].raw = s.substr(from, to - from);
    }
    const auto has = [&](auto test) { return std::any_of(choices.begin(), choices.end(), test); };
    // An unescaped "->" in any answer marks a matching question, which is skipped whole.
    if (has([](const Choice& c) { return findUnescaped(c.raw, "->") != std::string_view::npos; })) {
      return skip(line, kindOf(MessageId::KindMatching));
    }
    // A "~" makes choices. With an "=" the pupil picks one; without, every
    // choice of a positive weight is one to tick.
    const bool choice = has([](const Choice& c) { return c.mark == '~'; });
    if (choice) {
      q.kind = BankKind::Choice;
      q.mode = has([](const Choice& c) { return c.mark == '='; }) ? ChoiceMode::One : ChoiceMode::Several;
    }
    for (const Choice& c : choices) {
      std::string_view raw = trimmed(c.raw);
      const std::uint32_t at = block.lineAt(c.offset);
      // Without a written weight, '=' is worth full marks and '~' nothing.
      double weight = c.mark == '=' ? kFullWeight : 0;
      std::string writtenWeight;
      // A weight between two '%' overrides the mark's: "~%50%Paris" gives weight 50 and the answer
      // "Paris". Without a closing '%' the text stays as written and writtenWeight stays empty.
      if (raw.starts_with('%')) {
        const std::size_t end = raw.find('%', 1);
        if (end != std::string_view::npos) {
          writtenWeight = std::string(raw.substr(1, end - 1));
          weight = std::strtod(writtenWeight.c_str(), nullptr);
          raw = trimmed(raw.substr(end + 1));
        }
      }
      // Feedback after an unescaped '#' is cut off, with a warning when it is not blank.
      const std::size_t hash = findUnescaped(raw, "#");
      const std::string answer = plain(raw.substr(0, hash), format);
      if (hash != std::string_view::npos && !trimmed(raw.substr(hash + 1)).empty()) {
        change(at, message(MessageId::ImportFeedbackDropped, answer));
      }
      if (choice) {
        // Any positive weight makes a choice right. In a pick-one question, a right choice below
        // full marks is still marked right, with a warning that its partial weight is lost.
        const bool right = weight > 0;
        if (right && q.mode == ChoiceMode::One && weight < kFullWeight) {
          change(at, message(MessageId::GiftPartialChoice, answer, writtenWeight));
        }
        q.choices.push_back({answer, right, at});
        continue;
      }
      // Short answers keep only entries with full marks, the first as the answer and the rest as
      // accepted answers: "=%50%colour" is dropped with a warning.
      if (weight != kFullWeight) {
        change(at, message(MessageId::GiftPartialCredit, answer, writtenWeight));
        continue;
      }
      (q.answer.empty() ? q.answer : q.accept.emplace_back()) = answer;
    }
    // A short-answer question with no full-mark answer at all is skipped.
    if (!choice && q.answer.empty()) return skip(line, message(MessageId::ImportNoFullMarks));
    keep(std::move(q));
  }

  // Questions and notes gathered over every block of one read.
  BankReading out_;
};

}  // namespace

// A fresh reader for each call, since read hands over its results.
BankReading readGift(std::string_view utf8) { return GiftReader().read(utf8); }

}  // namespace mirvo::authoring
