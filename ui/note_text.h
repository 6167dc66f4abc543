// A note for the user (a file that cannot be read, a history set aside),
// kept as what is to be said rather than in words: read again after the
// user changes the language, the same note reads in the new one.
#pragma once

#include <QMetaType>
#include <QString>
#include <optional>
#include <vector>

namespace vrel {

class NoteText {
 public:
  NoteText() = default;
  // The program's words as lupdate takes them (QT_TRANSLATE_NOOP or
  // QT_TRANSLATE_N_NOOP); n picks the plural form of a %n text.
  NoteText(const char* context, const char* source, int n = -1);
  // Words said as they are: a file name, the system's description of an
  // error. An empty text is an empty note.
  static NoteText Plain(const QString& text);

  // Fills the next place marker (%1, %L1, ...) when the note is read, in
  // the order given, as QString::arg does.
  NoteText& arg(const NoteText& value);
  NoteText& arg(const QString& value);
  NoteText& arg(qlonglong value);

  // Follows this note with `more`: on a line of its own, or after a space.
  NoteText& addLine(const NoteText& more);
  NoteText& addSentence(const NoteText& more);

  bool isEmpty() const { return m_parts.empty(); }
  // The note in the language installed now.
  QString text() const;

 private:
  struct Part {
    const char* context = nullptr;  // null: plain or number
    const char* source = nullptr;
    int n = -1;
    QString plain;
    std::optional<qlonglong> number;
    std::vector<NoteText> args;
    QString separator;  // before this part, after the one before it
  };
  NoteText& follow(const NoteText& more, const QString& separator);

  std::vector<Part> m_parts;
};

}  // namespace vrel

Q_DECLARE_METATYPE(vrel::NoteText)
