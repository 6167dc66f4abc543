// Notes longer than the status bar's room end in an ellipsis left of the
// permanent widgets, with the whole note in the tool tip and in
// currentMessage().
#include "ui/note_status_bar.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "test_support/widget_test_support.h"

namespace vrel {
namespace {

TEST(NoteStatusBar, ALongNoteIsElidedWithItsWholeTextInTheToolTip) {
  const QString note = QStringLiteral(
      "Rank 4 here is the tower grouped from the left: 2 [4] 4 = ((2^2)^2)^2 = 256; type [4] "
      "for rank 4, as the help shows side by side with the other reading");
  QMainWindow window;
  auto* bar = new NoteStatusBar(&window);
  window.setStatusBar(bar);
  auto* permanent = new QLabel(QStringLiteral("Numbers beyond 1.8e308"), bar);
  bar->addPermanentWidget(permanent);
  window.resize(420, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  bar->showMessage(note);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->currentMessage(), note);
  EXPECT_EQ(bar->toolTip(), note);
  const QString shown = bar->ShownText();
  ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(note.startsWith(shown.chopped(1)));
  // It ends before the permanent widget begins.
  EXPECT_LE(6 + bar->fontMetrics().horizontalAdvance(shown), permanent->x());

  // Room enough: the note whole.
  window.resize(3000, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->ShownText(), note);

  // A note gone takes its tool tip with it.
  bar->clearMessage();
  EXPECT_TRUE(bar->toolTip().isEmpty());
}

}  // namespace
}  // namespace vrel
