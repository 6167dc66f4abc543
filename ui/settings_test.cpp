// The settings owner: every key's default, the values read once and kept
// whatever later writes do, the old layout key moved to the new one, and
// the copy of a file whose lines a write would drop.
#include "ui/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>

#include "test_support/widget_test_support.h"
#include "ui/look.h"

namespace vrel {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While it lives, no file can grow past a few bytes: every save fails, for
// root as well.
class FailingWrites {
 public:
  FailingWrites() {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = m_old;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FailingWrites() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_handler);
  }

 private:
  struct rlimit m_old {};
  void (*m_handler)(int) = nullptr;
};

class SettingsTest : public ::testing::Test {
 protected:
  QString Path() const { return m_dir.filePath(QStringLiteral("vrel.conf")); }
  QTemporaryDir m_dir;
};

TEST_F(SettingsTest, DefaultsWithoutAFileAndValuesReadBack) {
  {
    Settings settings(Path());
    EXPECT_EQ(settings.Layout(), Settings::kDefaultLayout);
    EXPECT_EQ(settings.Language(), LanguageChoice::kSystem);
    EXPECT_EQ(settings.KeepHistory(), Settings::kDefaultKeepHistory);
    EXPECT_FALSE(settings.WindowSize().isValid());
    EXPECT_FALSE(settings.WindowPosition().has_value());
    EXPECT_FALSE(settings.WindowMaximized());
    EXPECT_EQ(settings.Zoom(), kZoomDefault);
    EXPECT_FALSE(settings.FormulaBox().has_value());
    EXPECT_FALSE(settings.HelpWindowSize().isValid());
    EXPECT_FALSE(settings.PlotWindowSize().isValid());
    EXPECT_EQ(settings.TakeNote().text(), QString());
    EXPECT_FALSE(QFile::exists(Path()));  // reading writes nothing

    settings.SetLayout(2);
    settings.SetLanguage(LanguageChoice::kRussian);
    settings.SetKeepHistory(false);
    settings.SetWindowPlacement(QSize(400, 300), QPoint(10, 20), true);
    settings.SetZoom(150);
    settings.SetFormulaBox(false);
    settings.SetHelpWindowSize(QSize(500, 350));
    settings.SetPlotWindowSize(QSize(600, 380));
  }
  const Settings again(Path());
  EXPECT_EQ(again.Layout(), 2);
  EXPECT_EQ(again.Language(), LanguageChoice::kRussian);
  EXPECT_FALSE(again.KeepHistory());
  EXPECT_EQ(again.WindowSize(), QSize(400, 300));
  EXPECT_EQ(again.WindowPosition(), QPoint(10, 20));
  EXPECT_TRUE(again.WindowMaximized());
  EXPECT_EQ(again.Zoom(), 150);
  EXPECT_EQ(again.FormulaBox(), false);
  EXPECT_EQ(again.HelpWindowSize(), QSize(500, 350));
  EXPECT_EQ(again.PlotWindowSize(), QSize(600, 380));
  const QSettings file(Path(), QSettings::NativeFormat);
  EXPECT_EQ(file.value(QString::fromLatin1(Settings::kLayoutKey)).toInt(), 2);
  EXPECT_EQ(file.value(QString::fromLatin1(Settings::kKeepHistoryKey)).toBool(), false);
}

TEST_F(SettingsTest, TheOldLayoutKeyIsReadOnceAndRemoved) {
  WriteFile(Path(), "[Interface]\nVersion=2\nLanguage=en\n");
  {
    Settings settings(Path());
    EXPECT_EQ(settings.Layout(), 2);
    EXPECT_EQ(settings.Language(), LanguageChoice::kEnglish);
  }
  const QSettings file(Path(), QSettings::NativeFormat);
  EXPECT_EQ(file.value(QStringLiteral("Interface/Layout")).toInt(), 2);
  EXPECT_FALSE(file.contains(QStringLiteral("Interface/Version")));
  EXPECT_EQ(file.value(QStringLiteral("Interface/Language")).toString(), QStringLiteral("en"));

  // The new key wins over an old one left beside it.
  WriteFile(Path(), "[Interface]\nLayout=1\nVersion=2\n");
  EXPECT_EQ(Settings(Path()).Layout(), 1);
  EXPECT_FALSE(
      QSettings(Path(), QSettings::NativeFormat).contains(QStringLiteral("Interface/Version")));
}

// A save that fails keeps the values of the session: Keep=false stays false,
// and so does every other value read at the start.
TEST_F(SettingsTest, AFailedWriteNeverTurnsASettingBackToItsDefault) {
  const QByteArray content = "[History]\nKeep=false\n[Interface]\nLayout=2\n[Window]\nZoom=130\n";
  WriteFile(Path(), content);
  Settings settings(Path());
  {
    FailingWrites failing;
    settings.SetZoom(150);
    settings.SetLanguage(LanguageChoice::kRussian);
  }
  EXPECT_TRUE(settings.TakeNote().text().contains(QStringLiteral("cannot be saved")));
  EXPECT_FALSE(settings.KeepHistory());
  EXPECT_EQ(settings.Layout(), 2);
  EXPECT_EQ(settings.Zoom(), 150);
  EXPECT_EQ(settings.Language(), LanguageChoice::kRussian);
  EXPECT_EQ(ReadFile(Path()), content);
  // What could not be saved is not taken for stored by a later reader.
  EXPECT_EQ(Settings(Path()).Zoom(), 130);
  // Later writes that succeed again are saved.
  settings.SetKeepHistory(true);
  EXPECT_TRUE(Settings(Path()).KeepHistory());
}

TEST_F(SettingsTest, LinesAWriteWouldDropAreKeptInACopyFirst) {
  const QByteArray kinds[] = {
      "; my own note\n[History]\nKeep=false\n", "# another\n[History]\nKeep=false\n",
      "Keep=false\n[History]\nKeep=false\n",  // a key outside a section
  };
  for (const QByteArray& content : kinds) {
    SCOPED_TRACE(content.toStdString());
    QFile::remove(Path() + ".bak");
    WriteFile(Path(), content);
    Settings settings(Path());
    EXPECT_FALSE(settings.KeepHistory());
    // The copy is made at the start, where the note is seen, and only then.
    EXPECT_EQ(ReadFile(Path() + ".bak"), content);
    const QString note = settings.TakeNote().text();
    EXPECT_TRUE(note.contains(QDir::toNativeSeparators(Path() + ".bak"))) << note.toStdString();
    settings.SetZoom(120);
    EXPECT_FALSE(settings.TakeNote().text().contains(QStringLiteral(".bak")));
    // A later start with the copy unchanged says nothing again.
    EXPECT_EQ(Settings(Path()).TakeNote().text(), QString());
    settings.SetZoom(130);
    EXPECT_EQ(settings.TakeNote().text(), QString());  // said once
    EXPECT_EQ(Settings(Path()).Zoom(), 130);
  }
  // A file of plain settings gets no copy.
  QFile::remove(Path() + ".bak");
  WriteFile(Path(), "[History]\nKeep=false\n\n[Window]\nZoom=110\n");
  Settings plain(Path());
  plain.SetZoom(120);
  EXPECT_FALSE(QFile::exists(Path() + ".bak"));
  EXPECT_EQ(plain.TakeNote().text(), QString());
}

QString Snapshot(const Settings& s) {
  return QStringLiteral(
             "layout %1 language %2 digits %3 range %4 keep %5 size %6x%7 position %8 "
             "maximized %9 zoom %10 box %11 help %12x%13 plot %14x%15")
      .arg(s.Layout())
      .arg(static_cast<int>(s.Language()))
      .arg(static_cast<int>(s.ResultDigits()))
      .arg(static_cast<int>(s.Range()))
      .arg(s.KeepHistory())
      .arg(s.WindowSize().width())
      .arg(s.WindowSize().height())
      .arg(s.WindowPosition()
               ? QStringLiteral("%1,%2").arg(s.WindowPosition()->x()).arg(s.WindowPosition()->y())
               : QStringLiteral("none"))
      .arg(s.WindowMaximized())
      .arg(s.Zoom())
      .arg(s.FormulaBox() ? int(*s.FormulaBox()) : -1)
      .arg(s.HelpWindowSize().width())
      .arg(s.HelpWindowSize().height())
      .arg(s.PlotWindowSize().width())
      .arg(s.PlotWindowSize().height());
}

// A stored value that does not parse or is out of range gives its default,
// and one note names its key; a good value beside it is read as stored.
TEST_F(SettingsTest, AnUnusableValueGivesItsDefaultAndANoteNamingItsKey) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"Window", "Zoom", "abc"},
      {"Window", "Zoom", "1000"},
      {"Window", "Zoom", "-150"},
      {"Window", "Zoom", "49"},
      {"Interface", "Layout", "7"},
      {"Interface", "Layout", "-1"},
      {"Interface", "Layout", "0"},
      {"Interface", "Layout", "split"},
      {"Interface", "Version", "3"},
      {"Interface", "Language", "de"},
      {"Interface", "Digits", "many"},
      {"Interface", "Range", "huge"},
      {"History", "Keep", "maybe"},
      {"Window", "Size", "abc"},
      {"Window", "Size", "@Size(0 300)"},
      {"Window", "Position", "here"},
      {"Window", "Maximized", "2"},
      {"Window", "FormulaBox", "yes"},
      {"HelpWindow", "Size", "@Size(-5 10)"},
      {"PlotWindow", "Size", "12"},
  };
  const QString goodPath = m_dir.filePath(QStringLiteral("good.conf"));
  int index = 0;
  for (const Case& c : cases) {
    // A file of its own for each case: Qt's settings cache can take a file
    // rewritten at once to the same size for the one it read before.
    const QString path = m_dir.filePath(QStringLiteral("case%1.conf").arg(++index));
    const QString key = QStringLiteral("%1/%2").arg(QLatin1String(c.section), QLatin1String(c.key));
    SCOPED_TRACE(QStringLiteral("%1=%2").arg(key, QLatin1String(c.value)).toStdString());
    // The good value: one the bad one does not touch.
    const QByteArray good = key == QStringLiteral("Window/Maximized")
                                ? "[History]\nKeep=false\n"
                                : "[Window]\nMaximized=true\n";
    WriteFile(goodPath, good);
    WriteFile(path, good + "[" + c.section + "]\n" + c.key + "=" + c.value + "\n");
    Settings settings(path);
    EXPECT_EQ(Snapshot(settings), Snapshot(Settings(goodPath)));
    const QString note = settings.TakeNote().text();
    EXPECT_TRUE(note.contains(key)) << note.toStdString();
    EXPECT_EQ(note.count(QLatin1Char('/')),
              key.count(QLatin1Char('/')) + path.count(QLatin1Char('/')))
        << note.toStdString();
    EXPECT_EQ(settings.TakeNote().text(), QString());
  }
  // Values at their limits and in other letter cases are used as stored.
  WriteFile(Path(),
            "[Interface]\nLayout=2\nLanguage=RU\nDigits=Full\n[History]\nKeep=0\n"
            "[Window]\nZoom=300\nMaximized=TRUE\n");
  Settings edges(Path());
  EXPECT_EQ(edges.TakeNote().text(), QString());
  EXPECT_EQ(edges.Layout(), 2);
  EXPECT_EQ(edges.Language(), LanguageChoice::kRussian);
  EXPECT_EQ(edges.ResultDigits(), Digits::kFull);
  EXPECT_FALSE(edges.KeepHistory());
  EXPECT_EQ(edges.Zoom(), kZoomMax);
  EXPECT_TRUE(edges.WindowMaximized());
  // Two unusable values: still one note, naming both.
  WriteFile(Path(), "[Window]\nZoom=abc\n[Interface]\nLayout=7\n");
  const QString both = Settings(Path()).TakeNote().text();
  EXPECT_TRUE(both.contains(QStringLiteral("Window/Zoom")) &&
              both.contains(QStringLiteral("Interface/Layout")))
      << both.toStdString();
  // An unusable old layout is not carried over to the new key.
  WriteFile(Path(), "[Interface]\nVersion=9\n");
  { Settings moved(Path()); }
  EXPECT_FALSE(
      QSettings(Path(), QSettings::NativeFormat).contains(QStringLiteral("Interface/Layout")));
}

}  // namespace
}  // namespace vrel
