// View > Operations in brackets: on by default, the line and the history
// read as the notation writes them, with the colours and heights of the
// terms; off, the classic look the model holds. Remembered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <string>

#include "evaluate/presentation.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"

namespace vrel {
namespace {

std::string Joined(const std::vector<TextRun>& runs) {
  std::string text;
  for (const TextRun& run : runs) text += run.text;
  return text;
}

class MainWindowMarksTest : public ::testing::Test {
 protected:
  // The default: no stored choice.
  void SetUp() override { Settings().remove(QString::fromLatin1(Settings::kBracketsKey)); }
  void TearDown() override { dlg.reset(); }

  static QSettings Settings() {
    return QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName());
  }

  void Evaluate(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(WaitForEquals(*dlg));
  }
  QAction* Brackets() const {
    return dlg->findChild<QAction*>(QStringLiteral("operationBracketsAction"));
  }

  std::unique_ptr<RecordingDlg> dlg;
};

TEST_F(MainWindowMarksTest, OperationsAreInBracketsUntilViewTurnsThemOff) {
  dlg = OpenRecordingWindow();
  ASSERT_NE(Brackets(), nullptr);
  EXPECT_TRUE(Brackets()->isCheckable());
  EXPECT_TRUE(Brackets()->isChecked());

  // The line of interest comes after others, with values where a digit run
  // into an operation would show.
  Evaluate("1+2");
  Evaluate("42*6");
  Evaluate("2^0.5");
  const TextBoxModel& model = dlg->State().Expression();
  EXPECT_EQ(BoxText(*dlg->ExpressionBox()), "2 [3] 0.5 = 2 [3] 0.5 [3] = 1.41421 ; 1");
  // Each character drawn with the height and colour the model gives it,
  // the brackets with the operation's.
  EXPECT_EQ(BoxRuns(*dlg->ExpressionBox()), BracketOperations(model.Runs()).runs);
  EXPECT_EQ(dlg->ExpressionBox()->textCursor().position(),
            dlg->ExpressionBox()->document()->characterCount() - 1);
  HistoryView* history = dlg->HistoryBox();
  ASSERT_EQ(history->LineCount(), 3);
  EXPECT_EQ(history->DrawnLineAt(1).text.toStdString(), "42 [2] 6 = 42 [2] 6 [2] = 252 ; 4");
  EXPECT_EQ(history->DrawnLineAt(2).text.toStdString(), BoxText(*dlg->ExpressionBox()));

  // Typing shows the operation in brackets at once.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7-"));
  EXPECT_EQ(BoxText(*dlg->ExpressionBox()), "7 [o1]");

  Brackets()->trigger();
  EXPECT_FALSE(Brackets()->isChecked());
  EXPECT_EQ(BoxText(*dlg->ExpressionBox()), model.Text());
  EXPECT_EQ(history->DrawnLineAt(1).text.toStdString(),
            Joined(HistoryRuns(history->Model().Line(1))));
  EXPECT_FALSE(Settings().value(QString::fromLatin1(Settings::kBracketsKey)).toBool());
  // Copy writes the notation either way.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

  // Remembered by the next window, and on again from its menu.
  dlg = OpenRecordingWindow();
  EXPECT_FALSE(Brackets()->isChecked());
  Evaluate("5+3");
  EXPECT_EQ(BoxText(*dlg->ExpressionBox()), dlg->State().Expression().Text());
  Brackets()->trigger();
  EXPECT_EQ(BoxText(*dlg->ExpressionBox()), "5 [1] 3 = 5 [1] 3 [1] = 8 ; 1");
  EXPECT_TRUE(Settings().value(QString::fromLatin1(Settings::kBracketsKey)).toBool());
}

}  // namespace
}  // namespace vrel
