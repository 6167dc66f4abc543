// What the user must act on stays in a bar at the top of the window until
// dismissed, read whole at the window's default width.
#include "ui/warning_bar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_store.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/settings_guard.h"

namespace vrel {
namespace {

// Every line of the label fits in its height at its width: nothing cut off.
bool ShownWhole(const QLabel* label) {
  return label->isVisible() && label->height() >= label->heightForWidth(label->width());
}

TEST(WarningBar, ShowsEachWarningOnceUntilDismissed) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* bar = new WarningBar(&window);
  column->addWidget(bar);
  column->addStretch();
  window.resize(300, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(bar->isVisible());
  bar->addWarning(NoteText());
  EXPECT_FALSE(bar->isVisible());

  const QString longText = QStringLiteral(
      "The settings cannot be saved in /home/someone/.config/Tarvenic/vrel.conf: the disk is "
      "full. Changes last until the window is closed.");
  bar->addWarning(NoteText::Plain(longText));
  bar->addWarning(NoteText::Plain(QStringLiteral("The kept history cannot be written.")));
  bar->addWarning(NoteText::Plain(longText));  // not repeated
  EXPECT_TRUE(bar->isVisible());
  // The icons, looked up only now, are there.
  EXPECT_FALSE(bar->dismissButton()->icon().isNull());
  const QList<QLabel*> labels = bar->findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](const QLabel* l) { return !l->pixmap().isNull(); }));
  EXPECT_EQ(bar->text(), longText + QStringLiteral("\nThe kept history cannot be written."));
  // Once laid out, every wrapped line is in view.
  EXPECT_TRUE(QTest::qWaitFor([bar] { return ShownWhole(bar->label()); }, 2000))
      << bar->label()->height() << " < " << bar->label()->heightForWidth(bar->label()->width());
  EXPECT_LE(bar->label()->width(), window.width());

  bar->dismissButton()->click();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(bar->text().isEmpty());
  // A later warning comes back alone.
  bar->addWarning(NoteText::Plain(QStringLiteral("Again.")));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->text(), QStringLiteral("Again."));
}

// A settings file that cannot be used is said in the bar, not in a note that
// goes after ten seconds, whole at the window's default size.
TEST(WarningBar, TheWindowSaysAnUnusableSettingsFileInTheBar) {
  const QString path = SettingsGuard().FilePath();
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  QDir().mkpath(path);  // a folder where the file should be
  {
    MainWindow dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QCoreApplication::sendPostedEvents();
    WarningBar* bar = dlg.Warnings();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().contains(QDir::toNativeSeparators(path))) << bar->text().toStdString();
    EXPECT_TRUE(dlg.statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([bar] { return ShownWhole(bar->label()); }, 2000));
    // Above the calculator's boxes.
    EXPECT_LT(bar->mapTo(&dlg, QPoint(0, 0)).y(),
              dlg.ExpressionBox()->mapTo(&dlg, QPoint(0, 0)).y());
    bar->dismissButton()->click();
    EXPECT_FALSE(bar->isVisible());
  }
  QDir(path).removeRecursively();
}

// A warning on show is said again in the language the user switches to,
// the reason inside it too; the file's name stays as it is.
using WarningLanguageTest = LanguageWindowTest;

TEST_F(WarningLanguageTest, AWarningOnShowFollowsTheLanguage) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("history"));
  ASSERT_TRUE(QDir().mkpath(folder));  // a folder where the history should be
  const NoteText note = HistoryStore(folder).Load().note;
  ASSERT_FALSE(note.isEmpty());
  WarningBar* bar = dlg->Warnings();
  bar->addWarning(note);
  const QString english = bar->text();
  EXPECT_TRUE(english.contains(QStringLiteral("it is a folder"))) << english.toStdString();

  SwitchTo(Language::kRussian);
  const QString russian = bar->text();
  EXPECT_TRUE(russian.contains(QChar(0x0438)) || russian.contains(QChar(0x0435)))
      << russian.toStdString();
  EXPECT_FALSE(russian.contains(QStringLiteral("cannot"))) << russian.toStdString();
  EXPECT_FALSE(russian.contains(QStringLiteral("it is a folder"))) << russian.toStdString();
  EXPECT_TRUE(russian.contains(QDir::toNativeSeparators(folder)));
  EXPECT_EQ(bar->accessibleDescription(), russian);

  SwitchTo(Language::kEnglish);
  EXPECT_EQ(bar->text(), english);
}

}  // namespace
}  // namespace vrel
