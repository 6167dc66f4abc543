// Saves a picture of the calculator window in each layout, after a short
// evaluation, for checking the look by eye:
//   vrel-screenshots DIR   writes DIR/classic.png and DIR/split.png
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <clocale>
#include <cstdio>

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
  vrel::CalcCore& core = dialog.Core();
  for (const char* step : {"2", "P", "3", "P", "4", "=", "1", "2", "P", "5"}) {
    if (*step == 'P') {
      core.OnModeSwitch();
    } else if (*step == '=') {
      core.OnEquals();
    } else {
      core.OnDigit(vrel::kIdDigit0 + (*step - '0'));
    }
  }
  QTest::qWait(50);
  const QString classic = dir + QStringLiteral("/classic.png");
  if (!dialog.grab().save(classic)) return 1;

  dialog.OnChangeInterface();
  QTest::qWait(50);
  const QString split = dir + QStringLiteral("/split.png");
  if (!dialog.grab().save(split)) return 1;
  std::printf("%s\n%s\n", qPrintable(classic), qPrintable(split));
  return 0;
}
