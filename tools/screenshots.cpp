// Saves a picture of the calculator window in each layout, after a short
// evaluation, for checking the look by eye:
//   vrel-screenshots DIR   writes DIR/classic.png, DIR/split.png and
//                          DIR/long-line.png, and the About box as
//                          DIR/about.png
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <clocale>
#include <cstdio>

#include "ui/about_dlg.h"
#include "ui/calc_dlg.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QStandardPaths::setTestModeEnabled(true);  // never the user's settings
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(dir);

  vrel::WriteStoredLayout(1);
  vrel::CCalcDlg dialog;
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  auto press = [&dialog](vrel::KeyId id) { dialog.Key(id)->click(); };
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
  const QString classic = dir + QStringLiteral("/classic.png");
  if (!dialog.grab().save(classic)) return 1;

  dialog.OnChangeInterface();
  QTest::qWait(50);
  const QString split = dir + QStringLiteral("/split.png");
  if (!dialog.grab().save(split)) return 1;
  // A line longer than the box: its scroll bar shows and the end stays in view.
  for (int i = 0; i < 50; ++i) press(static_cast<vrel::KeyId>(i % 10));
  QTest::qWait(50);
  const QString longLine = dir + QStringLiteral("/long-line.png");
  if (!dialog.grab().save(longLine)) return 1;
  vrel::CAboutDlg about(&dialog);
  about.show();
  if (!QTest::qWaitForWindowExposed(&about)) return 1;
  const QString aboutBox = dir + QStringLiteral("/about.png");
  if (!about.grab().save(aboutBox)) return 1;
  std::printf("%s\n%s\n%s\n%s\n", qPrintable(classic), qPrintable(split), qPrintable(longLine),
              qPrintable(aboutBox));
  return 0;
}
