// Notes kept as what to say: markers filled in order (a note inside a note
// included), plurals, and notes joined without stray separators.
#include "ui/note_text.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace vrel {
namespace {

TEST(NoteText, FillsMarkersInOrderAndJoinsNotes) {
  EXPECT_TRUE(NoteText::Plain(QString()).isEmpty());
  EXPECT_TRUE(NoteText().text().isEmpty());

  NoteText reason("HistoryStore", "it is a folder");
  NoteText note("HistoryStore", "The history in %1 cannot be used: %2.");
  note.arg(QStringLiteral("/tmp/a%1b")).arg(reason);
  // A marker-like text in a file's name is no marker: the reason still
  // lands in %2.
  EXPECT_EQ(note.text(),
            QStringLiteral("The history in /tmp/a%1b cannot be used: it is a folder."));

  NoteText counted("HistoryStore", "%n damaged line(s) of the history were skipped.", 3);
  EXPECT_EQ(counted.text(), QStringLiteral("3 damaged line(s) of the history were skipped."));
  NoteText limit("HistoryStore", "%L1 of %2");
  limit.arg(qlonglong{100000}).arg(QStringLiteral("x"));
  EXPECT_EQ(limit.text(), QLocale().toString(100000) + QStringLiteral(" of x"));

  NoteText joined;
  joined.addSentence(NoteText::Plain(QStringLiteral("One.")));  // no space before the first
  joined.addSentence(NoteText());                               // nothing to add
  joined.addSentence(NoteText::Plain(QStringLiteral("Two.")));
  joined.addLine(note);
  EXPECT_EQ(joined.text(), QStringLiteral("One. Two.\n") + note.text());
}

}  // namespace
}  // namespace vrel
