// Saves a picture of the calculator window in each layout, after a short
// evaluation, for checking the look by eye:
//   vrel-screenshots DIR [--prefix NAME] [--dark] [--font POINTS]
// writes DIR/NAME-hint.png (the empty window with its first-use hint),
// DIR/NAME-classic.png, DIR/NAME-split.png, DIR/NAME-long-line.png,
// DIR/NAME-typed.png (2 [1.5] 4 = typed on the keyboard, the terms apart by
// their thin spaces) and DIR/NAME-typed-line.png (its expression line alone),
// DIR/NAME-history-whole.png (a long history line, current, shown whole),
// DIR/NAME-help-ranks.png and NAME-help-root.png (the help's table of the
// ranks and the super-root, English and Russian: NAME-help-ranks-ru.png),
// NAME "light" unless given, and the About box as DIR/NAME-about.png.
// --dark sets a dark palette, --font the application font's size; the
// screen's scale comes from the environment (QT_SCALE_FACTOR).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/about_dialog.h"
#include "ui/help_window.h"
#include "ui/history_view.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/split_key_button.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QStandardPaths::setTestModeEnabled(true);  // never the user's settings
  QString dir = QStringLiteral("screenshots");
  QString prefix = QStringLiteral("light");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dark") == 0) {
      QApplication::setPalette(vrel::SampleDarkPalette());
    } else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
      QFont font = QApplication::font();
      font.setPointSize(std::atoi(argv[++i]));
      QApplication::setFont(font);
    } else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc) {
      prefix = QString::fromLocal8Bit(argv[++i]);
    } else {
      dir = QString::fromLocal8Bit(argv[i]);
    }
  }
  QDir().mkpath(dir);
  const QString base = dir + QLatin1Char('/') + prefix + QLatin1Char('-');

  // Every run starts from an empty history: the pictures show what this
  // run typed, not what runs before it kept.
  const auto forgetHistory = [] {
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
  };
  forgetHistory();
  vrel::WriteStoredLayout(1);
  vrel::MainWindow dialog;
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  QTest::qWait(50);
  const QString hint = base + QStringLiteral("hint.png");
  if (!dialog.grab().save(hint)) return 1;
  auto press = [&dialog](vrel::KeyId id) {
    dialog.Key(id)->click();
    static_cast<void>(QTest::qWaitFor([&dialog] { return !dialog.Evaluating(); }, 60000));
  };
  for (const char* step : {"1", "2", "P", "2", "P", "5", "=", "2", "P", "3", "P", "4", "="}) {
    if (*step == 'P') {
      press(vrel::KeyId::kModeSwitch);
    } else if (*step == '=') {
      press(vrel::KeyId::kEquals);
    } else {
      press(static_cast<vrel::KeyId>((*step - '0')));
    }
  }
  QTest::qWait(50);
  const QString classic = base + QStringLiteral("classic.png");
  if (!dialog.grab().save(classic)) return 1;

  dialog.OnChangeInterface();
  // The split keys with the left half of 5 held down.
  vrel::SplitKeyButton* five = dialog.SplitKey(5);
  QTest::mousePress(five, Qt::LeftButton, {}, five->LeftHalf().center());
  QTest::qWait(50);
  const QString split = base + QStringLiteral("split.png");
  const bool saved = dialog.grab().save(split);
  QTest::mouseRelease(five, Qt::LeftButton, {}, five->LeftHalf().center());
  if (!saved) return 1;
  // A line longer than the box: its scroll bar shows and the end stays in view.
  for (int i = 0; i < 50; ++i) press(static_cast<vrel::KeyId>(i % 10));
  QTest::qWait(50);
  const QString longLine = base + QStringLiteral("long-line.png");
  if (!dialog.grab().save(longLine)) return 1;
  dialog.OnChangeInterface();
  press(vrel::KeyId::kReset);
  QWidget* focus = dialog.Key(vrel::KeyId::kReset);
  focus->setFocus();
  QTest::keyClicks(focus, QStringLiteral("2 [1.5] 4"));
  QTest::keyClick(focus, Qt::Key_Return);
  QTest::qWait(50);
  const QString typed = base + QStringLiteral("typed.png");
  if (!dialog.grab().save(typed)) return 1;
  const QString typedLine = base + QStringLiteral("typed-line.png");
  if (!dialog.ExpressionBox()->grab().save(typedLine)) return 1;
  // A line longer than the history box, current: read whole, wrapped.
  QTest::keyClicks(focus, QStringLiteral("123456789012345678901234567890*-98765432109876543210"));
  QTest::keyClick(focus, Qt::Key_Return);
  static_cast<void>(QTest::qWaitFor([&dialog] { return !dialog.Evaluating(); }, 60000));
  vrel::HistoryView* history = dialog.HistoryBox();
  history->setCurrentIndex(history->model()->index(history->LineCount() - 1, 0));
  QTest::qWait(50);
  const QString historyWhole = base + QStringLiteral("history-whole.png");
  if (!dialog.grab().save(historyWhole)) return 1;

  QStringList helpShots;
  for (const char* language : {"en", "ru"}) {
    vrel::HelpWindow help;
    help.resize(860, 500);
    help.ShowPage(vrel::HelpPage::kHelp, QString::fromLatin1(language));
    help.show();
    if (!QTest::qWaitForWindowExposed(&help)) return 1;
    const QString suffix = std::strcmp(language, "en") == 0 ? QString() : QStringLiteral("-ru");
    // The table of the ranks from its top; the super-root's formula found
    // by its text, the same in both languages.
    for (const auto& [where, name] :
         {std::pair{"ranks", "help-ranks"}, std::pair{"X [4] P2 = P1", "help-root"}}) {
      if (std::strcmp(name, "help-ranks") == 0) {
        help.browser()->scrollToAnchor(QString::fromLatin1(where));
      } else {
        help.browser()->find(QString::fromLatin1(where));
      }
      QTest::qWait(50);
      const QString shot = base + QString::fromLatin1(name) + suffix + QStringLiteral(".png");
      if (!help.grab().save(shot)) return 1;
      helpShots << shot;
    }
  }

  forgetHistory();
  vrel::WriteStoredLayout(1);
  vrel::AboutDialog about(&dialog);
  about.show();
  if (!QTest::qWaitForWindowExposed(&about)) return 1;
  const QString aboutBox = base + QStringLiteral("about.png");
  if (!about.grab().save(aboutBox)) return 1;
  for (const QString& saved :
       {hint, classic, split, longLine, typed, typedLine, historyWhole, aboutBox}) {
    std::printf("%s\n", qPrintable(saved));
  }
  for (const QString& saved : helpShots) std::printf("%s\n", qPrintable(saved));
  return 0;
}
