// Spreadsheets saved as CSV or TSV and flashcard apps' plain-text exports:
// one question a line (a quoted field may hold line breaks), columns apart by
// a tab, a semicolon or a comma. A header row names the columns; without one
// they are the question, the answer, then accepted answers.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "authoring/html_text.h"
#include "authoring/question_import.h"
#include "authoring/text_encoding.h"

namespace mirvo::authoring {
namespace {

struct Record {
  std::uint32_t line = 0;
  std::vector<std::string> fields;
};

constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};
// Enough lines to tell a separator by, few enough to stay quick.
constexpr std::size_t kLinesToDetect = 20;

// Fields as spreadsheets quote them: a field that starts with a quote runs
// to the next lone quote, "" standing for one quote.
std::vector<Record> recordsOf(std::string_view text, char separator, std::uint32_t firstLine, std::size_t limit) {
  std::vector<Record> records;
  std::uint32_t line = firstLine;
  std::size_t i = 0;
  while (i < text.size() && records.size() < limit) {
    Record r;
    r.line = line;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (quoted) {
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          line += c == '\n';
          field += c;
        }
      } else if (c == '"' && field.empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else if (c == separator) {
        r.fields.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
      } else if (c == '\n') {
        ++line;
        ++i;
        break;
      } else if (c != '\r') {
        field += c;
      }
    }
    r.fields.push_back(std::move(field));
    const bool blank = std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) {
      return f.find_first_not_of(" \t") == std::string::npos;
    });
    if (!blank) records.push_back(std::move(r));
  }
  return records;
}

// The separator that splits the first lines into the same number of
// columns, two or more; else the one that gives the first line the most.
char detectSeparator(std::string_view text) {
  char best = '\t';
  std::size_t bestColumns = 0;
  for (char s : kSeparators) {
    const std::vector<Record> sample = recordsOf(text, s, 1, kLinesToDetect);
    if (sample.empty()) continue;
    const std::size_t columns = sample.front().fields.size();
    const bool even = std::all_of(sample.begin(), sample.end(), [&](const Record& r) { return r.fields.size() == columns; });
    if (columns >= 2 && even) return s;
    if (columns > bestColumns) best = s, bestColumns = columns;
  }
  return best;
}

enum class Column { Ignored, Question, Answer, Accept, Explanation, Media };

// A header's name, lower case and without accents, as people write them in
// English and French.
Column columnNamed(std::string name) {
  for (const auto& [accented, plain] : {std::pair{"\xC3\xA9", "e"}, {"\xC3\x89", "e"}, {"\xC3\xA8", "e"}}) {
    for (std::size_t at = name.find(accented); at != std::string::npos; at = name.find(accented)) {
      name.replace(at, 2, plain);
    }
  }
  name = lowerAscii(name);
  const auto trimmedAt = name.find_last_not_of(" \t");
  name = name.substr(0, trimmedAt == std::string::npos ? 0 : trimmedAt + 1);
  name = name.substr(std::min(name.size(), name.find_first_not_of(" \t")));
  const auto any = [&](std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), name) != words.end();
  };
  const auto startsAny = [&](std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return name.starts_with(w); });
  };
  if (any({"question", "text", "texte", "term", "terme", "front", "recto", "prompt", "enonce"})) return Column::Question;
  if (any({"answer", "reponse", "definition", "back", "verso", "solution"})) return Column::Answer;
  if (startsAny({"accept", "also accept", "alternative", "autre reponse", "autres reponses", "variante"})) {
    return Column::Accept;
  }
  if (any({"explanation", "explication", "feedback", "commentaire", "remarque"})) return Column::Explanation;
  if (any({"media", "picture", "image", "photo", "file", "fichier"})) return Column::Media;
  return Column::Ignored;
}

// The settings a flashcard app writes atop its export ("#separator:tab",
// "#html:true", "#tags column:3"): what they say and the lines they take.
struct FileHeader {
  char separator = 0;
  bool html = false;
  std::vector<std::size_t> ignoredColumns;  // from 0
  std::size_t lines = 0;
  std::size_t bytes = 0;
};

FileHeader fileHeader(std::string_view text) {
  FileHeader h;
  while (h.bytes < text.size() && text[h.bytes] == '#') {
    const std::size_t nl = text.find('\n', h.bytes);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(h.bytes + 1, end - h.bytes - 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) break;  // a question that starts with "#"
    const std::string_view key = line.substr(0, colon), value = line.substr(colon + 1);
    if (key == "separator") {
      static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
          {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"space", ' '}}};
      const std::string lower = lowerAscii(value);
      for (const auto& [name, c] : kNamed) {
        if (lower == name) h.separator = c;
      }
      if (h.separator == 0 && value.size() == 1) h.separator = value[0];
    } else if (key == "html") {
      h.html = value == "true";
    } else if (key.ends_with(" column")) {
      const int column = std::atoi(std::string(value).c_str());
      if (column > 0) h.ignoredColumns.push_back(static_cast<std::size_t>(column - 1));
    }
    ++h.lines;
    h.bytes = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  return h;
}

}  // namespace

BankReading readDelimited(std::string_view utf8, char separator, const MediaReader& media) {
  BankReading out;
  const FileHeader header = fileHeader(utf8);
  const std::string_view body = utf8.substr(header.bytes);
  if (separator == 0) separator = header.separator != 0 ? header.separator : detectSeparator(body);
  std::vector<Record> records =
      recordsOf(body, separator, static_cast<std::uint32_t>(header.lines) + 1, static_cast<std::size_t>(-1));
  // The columns left once the app's own (note type, deck, tags) are set aside.
  for (Record& r : records) {
    std::vector<std::string> kept;
    for (std::size_t c = 0; c < r.fields.size(); ++c) {
      const auto& ignored = header.ignoredColumns;
      if (std::find(ignored.begin(), ignored.end(), c) == ignored.end()) kept.push_back(std::move(r.fields[c]));
    }
    r.fields = std::move(kept);
  }
  std::vector<Column> columns;
  bool named = false;
  if (!records.empty()) {
    for (const std::string& f : records.front().fields) columns.push_back(columnNamed(f));
    named = std::count(columns.begin(), columns.end(), Column::Answer) == 1 &&
                       std::count(columns.begin(), columns.end(), Column::Ignored) < static_cast<std::ptrdiff_t>(columns.size()) - 1;
    if (named) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c] == Column::Ignored) {
          out.notes.push_back({records.front().line, Severity::Warning,
                               message(MessageId::DelimitedColumnIgnored, records.front().fields[c])});
        }
      }
      records.erase(records.begin());
    } else {
      columns.assign({Column::Question, Column::Answer});
    }
  }
  const auto text = [&](const std::string& field) { return header.html ? plainTextOfHtml(field) : field; };
  for (const Record& r : records) {
    BankQuestion q;
    q.line = r.line;
    for (std::size_t c = 0; c < r.fields.size(); ++c) {
      const Column column = c < columns.size() ? columns[c] : named ? Column::Ignored : Column::Accept;
      const std::string value = text(r.fields[c]);
      switch (column) {
        case Column::Question: q.text = value; break;
        case Column::Answer: q.answer = value; break;
        case Column::Accept:
          if (value.find_first_not_of(" \t") != std::string::npos) q.accept.push_back(value);
          break;
        case Column::Explanation: q.explanation = value; break;
        case Column::Media:
          if (!value.empty()) {
            MediaBytes found = media ? media(value) : MediaBytes::missing(message(MessageId::NoMediaGiven));
            if (found.bytes || found.lent) {
              q.mediaName = value;
              q.media = found.bytes ? std::move(*found.bytes) : std::vector<std::uint8_t>(found.lent->begin(), found.lent->end());
            } else {
              out.notes.push_back({r.line, Severity::Warning, message(MessageId::ImportMediaUnreadable, value, found.why)});
            }
          }
          break;
        case Column::Ignored: break;
      }
    }
    out.questions.push_back(std::move(q));
  }
  return out;
}

}  // namespace mirvo::authoring
