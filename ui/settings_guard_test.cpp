// The settings guard against settings files that are not what they should
// be: each is left as it is, the defaults are used, and one note tells.
#include "ui/settings_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vrel {
namespace {

const QString kKey = QStringLiteral("Interface/Version");

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A valid settings file with the layout 2 and, when wanted, padding
// comments up to the given size.
QByteArray StoredTwo(qsizetype size = 0) {
  QByteArray bytes = "[Interface]\nVersion=2\n";
  while (bytes.size() < size) bytes += "; " + QByteArray(70, 'x') + "\n";
  return bytes;
}

// What the user would see of the file afterwards: kind and content.
QByteArray Shape(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) return "link to " + info.symLinkTarget().toUtf8();
  if (info.isDir()) return "folder";
  if (!info.exists()) return "nothing";
  struct stat st {};
  if (stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) return "fifo";
  return "file " + ReadAll(path);
}

// Runs body as a user who is refused what the permissions refuse: root
// writes to read-only files, so as root the body runs in a child as nobody.
void WithoutPrivileges(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged part failed";
}

class SettingsGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // Open to the unprivileged user of WithoutPrivileges.
    chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    m_path = m_dir.filePath(QStringLiteral("vrel.conf"));
  }

  QTemporaryDir m_dir;
  QString m_path;
};

struct BadFile {
  const char* name;
  std::function<void(const QString& path)> make;
};

TEST_F(SettingsGuardTest, FileThatIsNotUsableIsLeftAloneWithOneNote) {
  const std::vector<BadFile> cases = {
      {"fifo", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0644), 0); }},
      {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"over 64 KB",
       [](const QString& path) { Write(path, StoredTwo(SettingsGuard::kMaxFileSize + 1)); }},
      {"binary garbage",
       [](const QString& path) {
         QByteArray bytes;
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) % 256);
         Write(path, "[Interface]\nVersion=2\n" + bytes);
       }},
      {"dangling link",
       [](const QString& path) { ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path)); }},
      {"link loop", [](const QString& path) { ASSERT_TRUE(QFile::link(path, path)); }},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(m_path);
    QDir(m_path).removeRecursively();
    c.make(m_path);
    const QByteArray before = Shape(m_path);

    SettingsGuard guard(m_path);
    EXPECT_EQ(guard.Value(kKey, 1).toInt(), 1);
    guard.SetValue(kKey, 2);
    guard.SetValue(kKey, 3);
    // Kept for the session.
    EXPECT_EQ(guard.Value(kKey, 1).toInt(), 3);
    const QString note = guard.TakeNote().text();
    EXPECT_TRUE(note.contains(m_path)) << note.toStdString();
    // Each says what it is: a loop is not a link to nothing.
    EXPECT_EQ(note.contains(QStringLiteral("link to nothing")),
              std::string_view(c.name) == "dangling link")
        << note.toStdString();
    EXPECT_EQ(note.contains(QStringLiteral("leads back to itself")),
              std::string_view(c.name) == "link loop")
        << note.toStdString();
    EXPECT_EQ(guard.TakeNote().text(), QString());
    EXPECT_EQ(Shape(m_path), before);
    EXPECT_FALSE(QFile::exists(m_path + QStringLiteral(".gone")));
  }
}

TEST_F(SettingsGuardTest, ReadOnlyFileIsReadAndNotedOnceWhenWritten) {
  Write(m_path, StoredTwo());
  chmod(QFile::encodeName(m_path).constData(), 0444);
  WithoutPrivileges([&] {
    SettingsGuard guard(m_path);
    EXPECT_EQ(guard.Value(kKey, 1).toInt(), 2);
    EXPECT_EQ(guard.TakeNote().text(), QString());
    guard.SetValue(kKey, 1);
    guard.SetValue(kKey, 2);
    guard.SetValue(kKey, 1);
    EXPECT_EQ(guard.Value(kKey, 2).toInt(), 1);
    EXPECT_FALSE(guard.TakeNote().text().isEmpty());
    EXPECT_EQ(guard.TakeNote().text(), QString());
    EXPECT_EQ(ReadAll(m_path), StoredTwo());
    // A later reader of the file sees what it holds, with no error.
    SettingsGuard later(m_path);
    EXPECT_EQ(later.Value(kKey, 1).toInt(), 2);
    EXPECT_EQ(later.TakeNote().text(), QString());
  });
}

TEST_F(SettingsGuardTest, ReadOnlyFolderGivesOneNoteAndNoFile) {
  const QString folder = m_dir.filePath(QStringLiteral("Tarvenic"));
  ASSERT_TRUE(QDir().mkpath(folder));
  chmod(QFile::encodeName(folder).constData(), 0555);
  const QString path = folder + QStringLiteral("/vrel.conf");
  WithoutPrivileges([&] {
    SettingsGuard guard(path);
    EXPECT_EQ(guard.Value(kKey, 1).toInt(), 1);
    EXPECT_EQ(guard.TakeNote().text(), QString());  // no file yet is no fault
    guard.SetValue(kKey, 2);
    guard.SetValue(kKey, 2);
    EXPECT_EQ(guard.Value(kKey, 1).toInt(), 2);
    EXPECT_FALSE(guard.TakeNote().text().isEmpty());
    EXPECT_EQ(guard.TakeNote().text(), QString());
    EXPECT_FALSE(QFile::exists(path));
  });
  chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST_F(SettingsGuardTest, NormalFileIsReadAndWrittenWithoutNotes) {
  {
    SettingsGuard guard(m_dir.filePath(QStringLiteral("Tarvenic/vrel.conf")));
    EXPECT_EQ(guard.Value(kKey, 1).toInt(), 1);
    guard.SetValue(kKey, 2);
    EXPECT_EQ(guard.TakeNote().text(), QString());
  }
  const QString written = m_dir.filePath(QStringLiteral("Tarvenic/vrel.conf"));
  EXPECT_EQ(QSettings(written, QSettings::IniFormat).value(kKey).toInt(), 2);
  EXPECT_EQ(SettingsGuard(written).Value(kKey, 1).toInt(), 2);

  // A link to a good file is followed, both ways.
  ASSERT_TRUE(QFile::link(written, m_path));
  SettingsGuard linked(m_path);
  EXPECT_EQ(linked.Value(kKey, 1).toInt(), 2);
  linked.SetValue(kKey, 1);
  EXPECT_EQ(SettingsGuard(written).Value(kKey, 2).toInt(), 1);
  EXPECT_EQ(linked.TakeNote().text(), QString());
}

TEST_F(SettingsGuardTest, UsersFileIsWhereQSettingsKeepsIt) {
  const QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                           QCoreApplication::applicationName());
  EXPECT_EQ(SettingsGuard().FilePath(), settings.fileName());
}

}  // namespace
}  // namespace vrel
