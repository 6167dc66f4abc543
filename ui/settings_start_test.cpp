// The window's start with a settings file it cannot use: it never blocks,
// starts in the classic layout, and says once why the settings are not
// used.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <functional>
#include <random>
#include <string>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_store.h"
#include "ui/main_window.h"
#include "ui/settings_guard.h"
#include "ui/warning_bar.h"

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
      MainWindow dlg;  // would hang here on a FIFO read
      EXPECT_EQ(dlg.State().Layout(), 1);
      // In the bar until dismissed, not in a passing note.
      EXPECT_FALSE(dlg.Warnings()->text().isEmpty());
      EXPECT_TRUE(dlg.statusBar()->currentMessage().isEmpty());
      // Changing the layout cannot be saved either: still one note, and the
      // window goes on.
      dlg.Warnings()->dismissButton()->click();
      dlg.OnChangeInterface();
      EXPECT_EQ(dlg.State().Layout(), 2);
    }
    QFile::remove(path);
    QDir(path).removeRecursively();
  }
}

// A settings file that cannot be written, holding Keep=false: the window
// keeps to it for the whole run, whatever fails to be saved.
TEST(SettingsAtStart, KeepOffHoldsWhenTheFileCannotBeWritten) {
  const QString path = SettingsGuard().FilePath();
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  WriteFile(path, "[History]\nKeep=false\n[Interface]\nLayout=2\n");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
  const QString history = HistoryStore::DefaultPath();
  QFile::remove(history);
  {
    // Permissions do not stop root: a file size limit stops every save.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    MainWindow dlg;
    EXPECT_EQ(dlg.State().Layout(), 2);
    dlg.OnChangeInterface();  // a save that fails
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(dlg.State().Layout(), 1);
    EXPECT_FALSE(dlg.Warnings()->text().isEmpty());

    for (const KeyId key : {KeyId::kDigit2, KeyId::kModeSwitch, KeyId::kDigit3, KeyId::kModeSwitch,
                            KeyId::kDigit4, KeyId::kEquals}) {
      dlg.Key(key)->click();
      WaitForEquals(dlg);
    }
    EXPECT_EQ(dlg.State().History().Lines().size(), 1u);
  }
  EXPECT_FALSE(QFile::exists(history));
  ::chmod(QFile::encodeName(path).constData(), 0644);
  QFile::remove(path);
}

TEST(SettingsAtStart, ReadableFileStartsInItsLayout) {
  const QString path = SettingsGuard().FilePath();
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  WriteFile(path, "[Interface]\nVersion=2\n");
  MainWindow dlg;
  EXPECT_EQ(dlg.State().Layout(), 2);
  EXPECT_TRUE(dlg.statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(dlg.Warnings()->text().isEmpty());
  QFile::remove(path);
}

}  // namespace
}  // namespace vrel
