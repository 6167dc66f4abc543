/*
 * Keeps a note as a list of parts, each a translatable source, a plain text or a number, with its
 * own argument notes and the separator before it. This lets text() render the note again in
 * whatever language is installed. arg attaches values to the last part, follow appends another
 * note's parts, and text() translates each part and fills its markers in one pass, recursing into
 * argument notes.
 */
#include "ui/note_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace vrel {

NoteText::NoteText(const char* context, const char* source, int n) {
  Part part;
  part.context = context;
  part.source = source;
  part.n = n;
  m_parts.push_back(std::move(part));
}

NoteText NoteText::Plain(const QString& text) {
  NoteText note;
  if (!text.isEmpty()) {
    Part part;
    part.plain = text;
    note.m_parts.push_back(std::move(part));
  }
  return note;
}

NoteText& NoteText::arg(const NoteText& value) {
  // Only the last part takes arguments; on an empty note the value is dropped.
  if (!m_parts.empty()) m_parts.back().args.push_back(value);
  return *this;
}

NoteText& NoteText::arg(const QString& value) {
  // An empty text still fills its marker.
  NoteText plain;
  Part part;
  part.plain = value;
  plain.m_parts.push_back(std::move(part));
  return arg(plain);
}

NoteText& NoteText::arg(qlonglong value) {
  NoteText number;
  Part part;
  part.number = value;
  number.m_parts.push_back(std::move(part));
  return arg(number);
}

NoteText& NoteText::follow(const NoteText& more, const QString& separator) {
  const bool first = m_parts.empty();
  for (std::size_t i = 0; i < more.m_parts.size(); ++i) {
    m_parts.push_back(more.m_parts[i]);
    // Only the first appended part takes the separator, and gets none when this note was empty, so
    // a join never starts with a space or newline. An empty `more` adds nothing.
    if (i == 0) m_parts.back().separator = first ? QString() : separator;
  }
  return *this;
}

NoteText& NoteText::addLine(const NoteText& more) {
  return follow(more, QStringLiteral("\n"));
}

NoteText& NoteText::addSentence(const NoteText& more) {
  return follow(more, QStringLiteral(" "));
}

namespace {

// A place marker %1..%99, or %L1..%L99 for a number in the language's
// digit groups, at text[at]; its number, 0 when there is none.
int MarkerAt(const QString& text, qsizetype at, bool* localized, qsizetype* length) {
  if (text[at] != QLatin1Char('%')) return 0;
  qsizetype i = at + 1;
  *localized = i < text.size() && text[i] == QLatin1Char('L');
  if (*localized) ++i;
  int number = 0;
  const qsizetype first = i;
  // At most two digits are read, so %123 is marker 12 followed by the text 3. A lone % or %L gives
  // 0 and stays as written.
  while (i < text.size() && i - first < 2 && text[i].isDigit()) {
    number = number * 10 + text[i].digitValue();
    ++i;
  }
  *length = i - at;
  return number;
}

}  // namespace

QString NoteText::text() const {
  QString all;
  for (const Part& part : m_parts) {
    all += part.separator;
    // A number argument read through value.text() lands here and is written in plain digits
    // without grouping.
    if (part.number && part.context == nullptr) {
      all += QString::number(*part.number);
      continue;
    }
    const QString said = part.context != nullptr ? QCoreApplication::translate(
                                                       part.context, part.source, nullptr, part.n)
                                                 : part.plain;
    // As QString::arg: the first value fills the lowest marker, the next
    // the next lowest; in one pass, so a value's own "%1" (a file's name)
    // is never taken for a marker.
    std::vector<int> markers;
    bool localized = false;
    qsizetype length = 0;
    for (qsizetype at = 0; at < said.size(); ++at) {
      if (const int number = MarkerAt(said, at, &localized, &length); number > 0) {
        markers.push_back(number);
      }
    }
    std::sort(markers.begin(), markers.end());
    markers.erase(std::unique(markers.begin(), markers.end()), markers.end());
    for (qsizetype at = 0; at < said.size(); ++at) {
      const int number = MarkerAt(said, at, &localized, &length);
      // The slot is the marker's rank among the distinct markers: with %2 and %5 present, %5 takes
      // the second argument. A marker with no argument left stays as written.
      const auto slot = std::lower_bound(markers.begin(), markers.end(), number) - markers.begin();
      if (number == 0 || static_cast<std::size_t>(slot) >= part.args.size()) {
        all += said[at];
        continue;
      }
      const NoteText& value = part.args[static_cast<std::size_t>(slot)];
      const bool isNumber = value.m_parts.size() == 1 && value.m_parts.front().number &&
                            value.m_parts.front().context == nullptr;
      // Only %L with a lone number argument gets the locale's digit grouping, for example 100000
      // under %L1. Any other value is rendered by its own text(), so a nested note is translated
      // too.
      all +=
          isNumber && localized ? QLocale().toString(*value.m_parts.front().number) : value.text();
      // Skips the rest of the marker. The inserted value is never scanned again, which keeps a %1
      // inside a file name as literal text.
      at += length - 1;
    }
  }
  return all;
}

}  // namespace vrel
