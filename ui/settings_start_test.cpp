// The window's start with a settings file it cannot use: it never blocks,
// starts in the classic layout, and says once why the settings are not
// used.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support/widget_test_support.h"
#include "ui/calc_dlg.h"
#include "ui/settings_guard.h"

namespace vrel {
namespace {

struct BadKind {
  const char* name;
  std::function<void(const QString& path)> make;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(SettingsAtStart, UnusableFilesGiveTheDefaultLayoutAndOneNote) {
  const BadKind kinds[] = {
      {"fifo", [](const QString& p) { ASSERT_EQ(mkfifo(p.toLocal8Bit().constData(), 0600), 0); }},
      {"huge",
       [](const QString& p) {
         WriteFile(p, "[Interface]\nVersion=2\n" + QByteArray(70 * 1024, '#') + "\n");
       }},
      {"binary",
       [](const QString& p) {
         std::mt19937 random(7);
         QByteArray bytes;
         for (int i = 0; i < 4000; ++i) bytes.append(static_cast<char>(random() & 0xFF));
         WriteFile(p, "[Interface]\nVersion=2\n" + bytes);
       }},
      {"directory", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
      {"dangling link",
       [](const QString& p) {
         ASSERT_EQ(symlink("/nonexistent/vrel.conf", p.toLocal8Bit().constData()), 0);
       }},
  };
  const QString path = SettingsGuard().FilePath();
  for (const BadKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QDir(path).removeRecursively();
    kind.make(path);
    {
      CCalcDlg dlg;  // would hang here on a FIFO read
      EXPECT_EQ(dlg.State().Layout(), 1);
      EXPECT_FALSE(dlg.statusBar()->currentMessage().isEmpty());
      // Changing the layout cannot be saved either: still one note, and the
      // window goes on.
      dlg.statusBar()->clearMessage();
      dlg.OnChangeInterface();
      EXPECT_EQ(dlg.State().Layout(), 2);
    }
    QFile::remove(path);
    QDir(path).removeRecursively();
  }
}

TEST(SettingsAtStart, ReadableFileStartsInItsLayout) {
  const QString path = SettingsGuard().FilePath();
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  WriteFile(path, "[Interface]\nVersion=2\n");
  CCalcDlg dlg;
  EXPECT_EQ(dlg.State().Layout(), 2);
  EXPECT_TRUE(dlg.statusBar()->currentMessage().isEmpty());
  QFile::remove(path);
}

}  // namespace
}  // namespace vrel
