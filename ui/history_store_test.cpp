// The history file: lines survive a reload with their styles, a crash's cut
// line is dropped, foreign files are set aside, an unusable place costs one
// note, two processes append without losing or mixing lines.
#include "ui/history_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "evaluate/presentation.h"
#include "test_support/widget_test_support.h"
#include "ui/history_writer.h"

namespace vrel {
namespace {

// A history line standing for a text: an evaluation whose first number
// spells the text's bytes, three digits each, so TextOf reads it back.
HistoryLine Line(const std::string& text) {
  std::string number = "1";
  for (const char c : text) {
    const int b = static_cast<unsigned char>(c);
    number += static_cast<char>('0' + b / 100);
    number += static_cast<char>('0' + b / 10 % 10);
    number += static_cast<char>('0' + b % 10);
  }
  HistoryLine line;
  line.typed = {number, "1", "0"};
  line.rewritten = RewrittenTerms(CommittedTerms{line.typed, true});
  line.results = {ResultValue{"5", {5.0}}, ResultValue{"?", {std::nullopt}}};
  return line;
}

std::string TextOf(const HistoryLine& line) {
  std::string text;
  const std::string& number = line.typed.at(0);
  for (std::size_t i = 1; i + 2 < number.size(); i += 3) {
    text += static_cast<char>((number[i] - '0') * 100 + (number[i + 1] - '0') * 10 +
                              (number[i + 2] - '0'));
  }
  return text;
}

// The second writer of the two-process test is this test program started
// again with VREL_HISTORY_WRITER="<file>|<tag>|<count>|<go-file>": it waits
// for the go-file, appends its lines and ends before any test runs.
[[maybe_unused]] const bool kWriterChild = [] {
  const QByteArray request = qgetenv("VREL_HISTORY_WRITER");
  if (request.isEmpty()) return false;
  const QList<QByteArray> parts = request.split('|');
  if (parts.size() != 4) std::_Exit(3);
  const QString go = QString::fromUtf8(parts[3]);
  for (int waited = 0; !QFile::exists(go); ++waited) {
    if (waited > 20000) std::_Exit(4);
    QThread::usleep(500);
  }
  HistoryStore store(QString::fromUtf8(parts[0]));
  const int count = parts[2].toInt();
  for (int i = 0; i < count; ++i) {
    const std::string text = parts[1].toStdString() + "-" + std::to_string(i);
    if (!store.Append(Line(text))) std::_Exit(5);
    // Two windows: lines come at a person's pace, not in a tight loop.
    QThread::usleep(1000);
  }
  std::_Exit(0);
}();

std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

void WriteBytes(const QString& path, std::string_view bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

std::string FileOf(const std::vector<HistoryLine>& lines) {
  std::string file(HistoryStore::kHeader);
  for (const HistoryLine& line : lines) file += EncodeHistoryLine(line) + "\n";
  return file;
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  // The folder does not exist yet: Append creates it.
  QString Path() const { return m_dir.filePath(QStringLiteral("data/vrel/history")); }

  QTemporaryDir m_dir;
};

TEST(HistoryLineFormat, WritesOneReadableLine) {
  const HistoryLine line = *EvaluationFromNotation("1234567 [2] 1000 = 1234567000 ; 4");
  EXPECT_EQ(EncodeHistoryLine(line), "1234567 [2] 1000 = 1234567000 ; 4");
  EXPECT_EQ(DecodeHistoryLine(EncodeHistoryLine(line)), line);
  // Results keep every digit, so a line reads back to the same values.
  const HistoryLine third = *EvaluationFromNotation("1 [2] 3 [o/1 0.7] = 0.3333333333333333 ; ?");
  EXPECT_EQ(EncodeHistoryLine(third), "1 [2] 3 [o/1 0.7] = 0.3333333333333333 ; ?");
}

TEST(HistoryLineFormat, RefusesLinesNoEvaluationWrites) {
  for (const char* text : {"", "hello", "2 [3] 4", "2 [3] 4 = 16", "2 [3] 4 = 16 ; ?\t",
                           "2 [3] 4 = 16\r ; ?", "2 [3] 4 = x ; ?"}) {
    EXPECT_FALSE(DecodeHistoryLine(text)) << text;
  }
  EXPECT_FALSE(
      DecodeHistoryLine("2 [3] " + std::string(HistoryStore::kMaxLineBytes, '4') + " = 16 ; ?"));
}

TEST(HistoryLineFormat, Version1LinesRefuseWhatTheyCouldNotHaveWritten) {
  const char* const bad[] = {
      "0160 000000ff 0 x",            // leading zero
      "0 000000ff 0 x",               // no size
      "32768 000000ff 0 x",           // too large
      "-5 000000ff 0 x",              // negative
      "160 000000FF 0 x",             // capital hex
      "160 0000ff 0 x",               // short colour
      "160 000000ff 2 x",             // not a flag
      "160 000000ff 0",               // no space before the text
      "160  000000ff 0 x",            // two spaces
      "160 000000ff 0 x\t",           // a tab with no run after it
      "160 000000ff 0 a\\q",          // unknown escape
      "160 000000ff 0 a\\",           // escape cut
      "160 000000ff 0 \\x4",          // hex escape cut
      "160 000000ff 0 \\x4G",         // not hex
      "160 000000ff 0 a\rb",          // raw control byte
      "160 000000ff 0 \xff",          // raw byte that is not UTF-8
      "160 000000ff 0 \xc0\x80",      // overlong form
      "160 000000ff 0 \xed\xa0\x80",  // surrogate
      "160 000000ff 0 \xc3",          // cut sequence
      "hello",
  };
  for (const char* text : bad) EXPECT_FALSE(DecodeVersion1Line(text)) << text;
  EXPECT_FALSE(
      DecodeVersion1Line("160 000000ff 0 " + std::string(HistoryStore::kMaxLineBytes, 'x')));
}

// A version-1 file held results of six digits: converted, they stay six
// digits (not a value written as if exact), and a later rewrite of the
// file copies them as they stand.
TEST_F(HistoryStoreTest, Version1ResultsKeepTheDigitsTheyWereWrittenWith) {
  // As an earlier version drew it: the results in six digits.
  WriteBytes(Path(),
             "vrel-history 1\n"
             "300 000000ff 1 -8888880\t200 00ff0000 1 2\t300 000000ff 1 1000000 = -8888880\t"
             "200 00ff0000 1 2\t300 000000ff 1 1000000\t200 00ff0000 1 2\t"
             "300 000000ff 1  = -8.88888e+012\t200 00ff0000 1 4\n");

  HistoryStore store(Path());
  const auto loaded = store.Load();
  ASSERT_EQ(loaded.lines.size(), 1u) << loaded.note.text().toStdString();
  EXPECT_EQ(loaded.lines[0].results[0].Number(), -8.88888e12);
  const std::string converted = ReadBytes(Path());
  EXPECT_EQ(converted,
            std::string(HistoryStore::kHeader) + "-8888880 [2] 1000000 = -8.88888e+012 ; 4\n");

  // A damaged line makes Load rewrite the file: the line stays as written.
  WriteBytes(Path(), converted + "damaged\n");
  EXPECT_EQ(store.Load().lines.size(), 1u);
  EXPECT_EQ(ReadBytes(Path()), converted);
}

TEST_F(HistoryStoreTest, LinesSurviveAReloadWithTheirStyles) {
  const std::vector<HistoryLine> lines = {
      Line("2343"),
      Line(""),
      Line("tab\there, line\r\nbreak, back\\slash"),
      Line("\xc3\xa9\xf0\x9f\x98\x80 \xff\x80\xc3 \xed\xa0\x80"),
      *EvaluationFromNotation("1 [0.7] 2 [o/1 0.7] = 0.3333333333333333 ; 1.25; ?"),
  };
  {
    HistoryStore store(Path());
    EXPECT_TRUE(store.Load().lines.empty());
    for (const HistoryLine& line : lines) EXPECT_TRUE(store.Append(line));
    EXPECT_EQ(store.TakeNote().text(), QString());
  }
  HistoryStore store(Path());
  const auto loaded = store.Load();
  EXPECT_EQ(loaded.lines, lines);
  EXPECT_EQ(loaded.note.text(), QString());

  const std::string bytes = ReadBytes(Path());
  EXPECT_EQ(bytes, FileOf(lines));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HistoryStoreTest, ALineTheFormatCannotHoldIsRefused) {
  HistoryStore store(Path());
  HistoryLine unreadable = Line("x");
  unreadable.results.clear();  // a line without results cannot be read back
  EXPECT_FALSE(store.Append(unreadable));
  EXPECT_FALSE(store.Append(Line(std::string(HistoryStore::kMaxLineBytes / 3, 'x'))));
  // The note says what happens next: later lines are saved.
  const QString note = store.TakeNote().text();
  EXPECT_TRUE(note.contains(QStringLiteral("Later lines are kept"))) << note.toStdString();
  EXPECT_FALSE(note.contains(QStringLiteral("new lines stay in the window"))) << note.toStdString();
  EXPECT_TRUE(store.Append(Line("1")));
  EXPECT_EQ(store.Load().lines, std::vector<HistoryLine>{Line("1")});
}

TEST_F(HistoryStoreTest, AnExistingFileIsMadePrivateAtTheFirstWrite) {
  WriteBytes(Path(), FileOf({Line("1")}));
  ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0644), 0);
  HistoryStore store(Path());
  store.Load();
  EXPECT_TRUE(store.Append(Line("2")));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HistoryStoreTest, ACutLastLineIsDroppedAtEveryByte) {
  const std::vector<HistoryLine> lines = {Line("1"), Line("22"), Line("333\t\\")};
  const std::string whole = FileOf(lines);
  const std::size_t lastStart = FileOf({lines[0], lines[1]}).size();
  for (std::size_t cut = lastStart; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    WriteBytes(Path(), whole.substr(0, cut));
    HistoryStore store(Path());
    const auto loaded = store.Load();
    EXPECT_EQ(loaded.lines, std::vector<HistoryLine>(lines.begin(), lines.begin() + 2));
    EXPECT_EQ(loaded.note.text().isEmpty(), cut == lastStart);
    // The piece is gone from the file, so the next line is not glued to it.
    EXPECT_EQ(ReadBytes(Path()), whole.substr(0, lastStart));
    EXPECT_TRUE(store.Append(Line("4")));
    EXPECT_EQ(HistoryStore(Path()).Load().lines,
              (std::vector<HistoryLine>{lines[0], lines[1], Line("4")}));
  }
  // A cut inside the header: a file being created; it starts anew.
  for (std::size_t cut = 0; cut < HistoryStore::kHeader.size(); ++cut) {
    WriteBytes(Path(), whole.substr(0, cut));
    HistoryStore store(Path());
    const auto loaded = store.Load();
    EXPECT_TRUE(loaded.lines.empty());
    EXPECT_EQ(loaded.note.text(), QString());
    EXPECT_TRUE(store.Append(Line("4")));
    EXPECT_EQ(ReadBytes(Path()), FileOf({Line("4")})) << cut;
  }
}

TEST_F(HistoryStoreTest, AppendCutsAPieceLeftByAnotherProcessThatCrashed) {
  const std::string whole = FileOf({Line("1"), Line("22")});
  HistoryStore store(Path());
  WriteBytes(Path(), whole.substr(0, whole.size() - 3));
  EXPECT_TRUE(store.Append(Line("3")));
  EXPECT_EQ(ReadBytes(Path()), FileOf({Line("1"), Line("3")}));
}

// A damaged line costs that line only: the others load, the original file
// is kept whole as history.bad, the note counts the lines skipped, and the
// file goes on without them.
TEST_F(HistoryStoreTest, DamagedLinesAreSkippedAndTheOriginalIsKept) {
  std::vector<HistoryLine> fifty;
  std::string fiftyFile = FileOf({});
  for (int i = 0; i < 50; ++i) {
    if (i == 20) {
      fiftyFile += "garbage\n";
      continue;
    }
    fifty.push_back(Line(std::to_string(i)));
    fiftyFile += EncodeHistoryLine(fifty.back()) + "\n";
  }
  const std::string overLong = "160 00000000 0 " + std::string(70000, 'x') + "\n";
  const std::string body1 = EncodeHistoryLine(Line("1")) + "\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<HistoryLine> good;
    int skipped;
  } cases[] = {
      {"one damaged among fifty", fiftyFile, fifty, 1},
      {"damaged last complete line", FileOf({Line("0")}) + "garbage\n", {Line("0")}, 1},
      {"over-long and damaged",
       FileOf({Line("0")}) + overLong + "\\q\n" + body1,
       {Line("0"), Line("1")},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    WriteBytes(path, c.bytes);
    HistoryStore store(path);
    const auto loaded = store.Load();
    EXPECT_EQ(loaded.lines, c.good);
    EXPECT_TRUE(loaded.note.text().contains(QStringLiteral("%1 damaged").arg(c.skipped)))
        << loaded.note.text().toStdString();
    EXPECT_TRUE(loaded.note.text().contains(QDir::toNativeSeparators(path + ".bad")))
        << loaded.note.text().toStdString();
    EXPECT_EQ(ReadBytes(path + ".bad"), c.bytes);
    EXPECT_EQ(ReadBytes(path), FileOf(c.good));
    // Mended once: the next start says nothing.
    const auto again = HistoryStore(path).Load();
    EXPECT_EQ(again.lines, c.good);
    EXPECT_EQ(again.note.text(), QString());
  }
}

TEST_F(HistoryStoreTest, AFileThatIsNotOursIsMovedAside) {
  std::mt19937 random(7);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string binary(4096, '\0');
  binary[100] = '\xff';
  const std::string good = EncodeHistoryLine(Line("1")) + "\n";
  const struct {
    const char* name;
    std::string bytes;
    bool newer;
  } cases[] = {
      {"random bytes", noise, false},
      {"binary", binary, false},
      {"newer version", "vrel-history 3\n" + good, true},
      {"much newer version", "vrel-history 1000000\n", true},
      {"no version", "vrel-history\n" + good, false},
      {"other name", "VREL-HISTORY 1\n" + good, false},
      {"text", "hello\nworld\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    WriteBytes(path, c.bytes);
    WriteBytes(path + QStringLiteral(".bad"), "earlier");
    HistoryStore store(path);
    const auto loaded = store.Load();
    EXPECT_TRUE(loaded.lines.empty());
    EXPECT_TRUE(loaded.note.text().contains(QDir::toNativeSeparators(path + ".bad.1")))
        << loaded.note.text().toStdString();
    EXPECT_EQ(loaded.note.text().contains(QStringLiteral("newer")), c.newer);
    EXPECT_EQ(ReadBytes(path + ".bad.1"), c.bytes);
    EXPECT_EQ(ReadBytes(path + ".bad"), "earlier");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(store.Append(Line("2")));
    EXPECT_EQ(HistoryStore(path).Load().lines, std::vector<HistoryLine>{Line("2")});
  }
}

TEST_F(HistoryStoreTest, AppendSetsAsideAFilePutThereAfterLoad) {
  HistoryStore store(Path());
  store.Load();
  WriteBytes(Path(), "someone else's\n");
  EXPECT_TRUE(store.Append(Line("1")));
  EXPECT_TRUE(store.TakeNote().text().contains(QStringLiteral("history.bad")));
  EXPECT_EQ(ReadBytes(Path() + ".bad"), "someone else's\n");
  EXPECT_EQ(ReadBytes(Path()), FileOf({Line("1")}));
}

// Each place: Load and Append do not throw, Append says false, and the user
// hears of it once.
TEST_F(HistoryStoreTest, AnUnusablePlaceGivesOneNote) {
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    std::function<QString(const QString&)> make;  // returns the history path
    bool rootCanWrite;
  } places[] = {
      {"a folder in the file's place",
       [](const QString& dir) {
         QDir(dir).mkpath(QStringLiteral("history"));
         return dir + QStringLiteral("/history");
       },
       false},
      {"a file in the folder's place",
       [](const QString& dir) {
         WriteBytes(dir + QStringLiteral("/vrel"), "x");
         return dir + QStringLiteral("/vrel/history");
       },
       false},
      {"a read-only folder",
       [](const QString& dir) {
         QDir(dir).mkpath(QStringLiteral("ro"));
         QFile::setPermissions(dir + QStringLiteral("/ro"), QFile::ReadOwner | QFile::ExeOwner);
         return dir + QStringLiteral("/ro/history");
       },
       true},
      {"no folder at all", [](const QString&) { return QString(); }, false},
  };
  for (const auto& place : places) {
    if (root && place.rootCanWrite) continue;  // permissions do not stop root
    for (bool load : {true, false}) {
      SCOPED_TRACE(std::string(place.name) + (load ? " after Load" : " without Load"));
      QTemporaryDir dir;
      HistoryStore store(place.make(dir.path()));
      int notes = 0;
      if (load) {
        const auto loaded = store.Load();
        EXPECT_TRUE(loaded.lines.empty());
        notes += !loaded.note.text().isEmpty();
      }
      for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(store.Append(Line("1")));
        notes += !store.TakeNote().text().isEmpty();
      }
      EXPECT_FALSE(store.Clear());
      notes += !store.TakeNote().text().isEmpty();
      EXPECT_EQ(notes, 1);
      QFile::setPermissions(dir.path() + QStringLiteral("/ro"),
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
}

// A file that cannot grow (a full disk): the line is refused whole, nothing
// of it stays in the file, and the next append that fits works.
TEST_F(HistoryStoreTest, AFullDiskLeavesNoPieceOfTheLine) {
  HistoryStore store(Path());
  ASSERT_TRUE(store.Append(Line("1")));
  const std::string before = ReadBytes(Path());

  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = before.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool appended = store.Append(Line("a line longer than ten bytes"));
  const bool appendedAgain = store.Append(Line("another"));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(appended);
  EXPECT_FALSE(appendedAgain);
  EXPECT_NE(store.TakeNote().text(), QString());
  EXPECT_EQ(store.TakeNote().text(), QString());
  EXPECT_EQ(ReadBytes(Path()), before);
  EXPECT_TRUE(store.Append(Line("2")));
  EXPECT_EQ(store.Load().lines, (std::vector<HistoryLine>{Line("1"), Line("2")}));
}

// A lock is taken over only from a process that has ended, however young;
// a live owner's lock is kept however old, and waited for at every save.
TEST_F(HistoryStoreTest, ALockIsTakenOverOnlyFromAnEndedProcess) {
  QDir().mkpath(QFileInfo(Path()).absolutePath());
  const QString lockPath = Path() + ".lock";
  const pid_t ended = ::fork();
  if (ended == 0) std::_Exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  WriteBytes(lockPath, QStringLiteral("%1\n%2\n%3\n")
                           .arg(ended)
                           .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                           .toStdString());
  HistoryStore store(Path());
  EXPECT_TRUE(store.Append(Line("1")));

  QLockFile held(lockPath);
  ASSERT_TRUE(held.tryLock(0));
  // Older than any age at which a lock might be thought forgotten.
  const struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), old, 0), 0);
  EXPECT_FALSE(store.Append(Line("2")));
  EXPECT_TRUE(store.TakeNote().text().contains(QStringLiteral("lock")));

  // The next save waits again, and gets the lock once it is given back.
  std::thread release([&held] {
    QThread::msleep(300);
    held.unlock();
  });
  EXPECT_TRUE(store.Append(Line("3")));
  release.join();
  EXPECT_EQ(store.Load().lines, (std::vector<HistoryLine>{Line("1"), Line("3")}));
}

// A disk that takes no more bytes: the note gives the disk's own reason,
// not the lock file where the failure first shows.
TEST_F(HistoryStoreTest, AFullDiskIsNamedAsSuchNotAsTheLock) {
  HistoryStore store(Path());
  ASSERT_TRUE(store.Append(Line("1")));
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit none = old;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  const bool appended = store.Append(Line("2"));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(appended);
  const QString note = store.TakeNote().text();
  EXPECT_TRUE(note.contains(qt_error_string(EFBIG))) << note.toStdString();
  EXPECT_FALSE(note.contains(QStringLiteral(".lock"))) << note.toStdString();
  EXPECT_EQ(QDir(QFileInfo(Path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("history")});
}

TEST_F(HistoryStoreTest, TwoProcessesAppendingAtOnceLoseAndMixNothing) {
  constexpr int kEach = 500;
  const QString go = m_dir.filePath(QStringLiteral("go"));
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  std::vector<std::unique_ptr<QProcess>> writers;
  for (const char* tag : {"A", "B"}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VREL_HISTORY_WRITER"),
               QStringLiteral("%1|%2|%3|%4").arg(Path(), QLatin1String(tag)).arg(kEach).arg(go));
    process->setProcessEnvironment(env);
    process->start(self, {QStringLiteral("--gtest_list_tests")});
    ASSERT_TRUE(process->waitForStarted());
    writers.push_back(std::move(process));
  }
  WriteBytes(go, "");
  for (auto& writer : writers) {
    ASSERT_TRUE(writer->waitForFinished(120000));
    EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer->exitCode(), 0);
  }

  const auto loaded = HistoryStore(Path()).Load();
  EXPECT_EQ(loaded.note.text(), QString());
  ASSERT_EQ(loaded.lines.size(), 2u * kEach);
  std::map<std::string, int> next;
  int switches = 0;
  std::string previous;
  for (const HistoryLine& line : loaded.lines) {
    const std::string text = TextOf(line);
    const std::string tag = text.substr(0, text.find('-'));
    // Each writer's lines in its own order, none missing.
    EXPECT_EQ(text, tag + "-" + std::to_string(next[tag]++));
    switches += !previous.empty() && previous != tag;
    previous = tag;
  }
  EXPECT_EQ(next["A"], kEach);
  EXPECT_EQ(next["B"], kEach);
  RecordProperty("WriterSwitches", switches);
}

// Lines past the limit are never dropped: the older ones move to the day's
// archive beside the file, and the note names it.
TEST_F(HistoryStoreTest, OlderLinesMoveToTheArchive) {
  std::vector<HistoryLine> lines;
  for (std::size_t i = 0; i < HistoryStore::kMaxLines + 50; ++i)
    lines.push_back(Line(std::to_string(i)));
  const std::vector<HistoryLine> newest(lines.end() - HistoryStore::kMaxLines, lines.end());
  const std::vector<HistoryLine> oldest(lines.begin(), lines.begin() + 50);
  const QString archive = Path() + QLatin1Char('-') + QDate::currentDate().toString(Qt::ISODate);

  // Exactly the limit: the file stays as it is.
  WriteBytes(Path(), FileOf(newest));
  EXPECT_EQ(HistoryStore(Path()).Load().lines, newest);
  EXPECT_EQ(ReadBytes(Path()), FileOf(newest));
  EXPECT_FALSE(QFile::exists(archive));

  // Above it: the oldest go to the archive.
  WriteBytes(Path(), FileOf(lines) + "cut piece");
  ::chmod(QFile::encodeName(Path()).constData(), 0644);
  HistoryStore store(Path());
  const auto loaded = store.Load();
  EXPECT_EQ(loaded.lines, newest);
  EXPECT_TRUE(loaded.note.text().contains(QDir::toNativeSeparators(archive)))
      << loaded.note.text().toStdString();
  EXPECT_EQ(ReadBytes(Path()), FileOf(newest));
  EXPECT_EQ(ReadBytes(archive), FileOf(oldest));
  EXPECT_EQ(store.ArchivePaths(), QStringList{archive});
  EXPECT_EQ(store.ReadArchives(), oldest);
  for (const QString& file : {Path(), archive}) {
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file.toStdString();
  }

  // Said once; a second pass the same day adds to the same archive.
  EXPECT_EQ(HistoryStore(Path()).Load().note.text(), QString());
  EXPECT_TRUE(store.Append(Line("new")));
  EXPECT_EQ(store.Load().lines.back(), Line("new"));
  std::vector<HistoryLine> expected = oldest;
  expected.push_back(newest.front());
  EXPECT_EQ(store.ReadArchives(), expected);

  // An archive of an earlier day comes before it.
  const QString earlier = Path() + QStringLiteral("-2001-01-01");
  WriteBytes(earlier, FileOf({Line("ancient")}) + "garbage\n");
  NoteText note;
  expected.insert(expected.begin(), Line("ancient"));
  EXPECT_EQ(store.ReadArchives(&note), expected);
  EXPECT_TRUE(note.text().contains(QStringLiteral("1 damaged"))) << note.text().toStdString();
}

// A disk too full for the rewrite after the archive was written: the
// archive gives the lines back, so start after start neither copies them
// into it again nor loses any, and the note names the disk's reason.
TEST_F(HistoryStoreTest, TheArchiveIsWrittenOnceWhenTheRewriteFails) {
  std::vector<HistoryLine> lines;
  for (std::size_t i = 0; i < HistoryStore::kMaxLines + 50; ++i)
    lines.push_back(Line(std::to_string(i)));
  const std::vector<HistoryLine> newest(lines.end() - HistoryStore::kMaxLines, lines.end());
  std::vector<HistoryLine> archived{Line("earlier")};
  archived.insert(archived.end(), lines.begin(), lines.begin() + 50);
  const QString archive = Path() + QLatin1Char('-') + QDate::currentDate().toString(Qt::ISODate);
  WriteBytes(Path(), FileOf(lines));

  const auto loadOnAFullDisk = [&] {
    struct rlimit old;
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 256 * 1024;  // the archive fits, the rewritten file not
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    HistoryStore::LoadResult loaded = HistoryStore(Path()).Load();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return loaded;
  };
  for (int start = 0; start < 2; ++start) {
    const HistoryStore::LoadResult loaded = loadOnAFullDisk();
    EXPECT_EQ(loaded.lines, newest);
    EXPECT_TRUE(loaded.note.text().contains(qt_error_string(EFBIG)))
        << loaded.note.text().toStdString();
    EXPECT_FALSE(QFile::exists(archive)) << start;
    EXPECT_EQ(ReadBytes(Path()), FileOf(lines));
  }
  // An archive begun earlier that day is cut back to what it held.
  WriteBytes(archive, FileOf({Line("earlier")}));
  loadOnAFullDisk();
  EXPECT_EQ(ReadBytes(archive), FileOf({Line("earlier")}));

  // With room again the lines move, once.
  HistoryStore store(Path());
  EXPECT_EQ(store.Load().lines, newest);
  EXPECT_EQ(ReadBytes(Path()), FileOf(newest));
  EXPECT_EQ(store.ReadArchives(), archived);
}

// Loading as text finds the same lines a full load reads, mends the file
// the same way (a cut last line, lines past the limit to the archive) and
// leaves damaged lines for the later check.
TEST_F(HistoryStoreTest, TextLoadFindsTheLinesAFullLoadReads) {
  std::vector<HistoryLine> many;
  for (std::size_t i = 0; i < HistoryStore::kMaxLines + 3; ++i)
    many.push_back(Line(std::to_string(i)));
  const std::vector<HistoryLine> three = {Line("1"), Line("22"), Line("333\t\\")};
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"plain", FileOf(three)},
      {"cut last line", FileOf(three) + "44"},
      {"header only", std::string(HistoryStore::kHeader)},
      {"past the limit", FileOf(many) + "cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(), c.file);
    const auto read = HistoryStore(Path()).Load();
    const std::string mended = ReadBytes(Path());
    for (const QString& archive : HistoryStore(Path()).ArchivePaths()) QFile::remove(archive);
    WriteBytes(Path(), c.file);
    const auto text = HistoryStore(Path()).Load(HistoryStore::LoadMode::kText);
    EXPECT_TRUE(text.lines.empty());
    ASSERT_EQ(text.kept.size(), read.lines.size());
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
      ASSERT_EQ(DecodeHistoryLine(text.kept.Line(i)), read.lines[i]) << i;
    }
    EXPECT_EQ(text.note.text(), read.note.text());
    EXPECT_EQ(ReadBytes(Path()), mended);
  }
  // A damaged line stays, found by UnreadableLines.
  WriteBytes(Path(), FileOf(three) + "bad line\n" +
                         FileOf({Line("5")}).substr(HistoryStore::kHeader.size()));
  const auto text = HistoryStore(Path()).Load(HistoryStore::LoadMode::kText);
  ASSERT_EQ(text.kept.size(), 5u);
  std::atomic<bool> stop{false};
  EXPECT_EQ(HistoryStore::UnreadableLines(text.kept, stop), std::vector<std::size_t>{3});
  stop = true;
  EXPECT_TRUE(HistoryStore::UnreadableLines(text.kept, stop).empty());
}

// A million lines: every one is still there, in the history or its archive.
TEST(HistoryStoreMillion, KeepsEveryLineAndSaysSo) {
  QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                        ? QStringLiteral("/dev/shm/vrel-history-million-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vrel-history-million-XXXXXX"));
  const QString path = dir.filePath(QStringLiteral("history"));
  constexpr int kCount = 1000000;
  const auto lineOf = [](int i) -> HistoryLine { return Line(std::to_string(i)); };
  std::string file(HistoryStore::kHeader);
  for (int i = 0; i < kCount; ++i) file += EncodeHistoryLine(lineOf(i)) + "\n";
  WriteBytes(path, file);
  file = {};

  HistoryStore store(path);
  const auto loaded = store.Load();
  ASSERT_EQ(loaded.lines.size(), HistoryStore::kMaxLines);
  EXPECT_EQ(loaded.lines.front(), lineOf(kCount - static_cast<int>(HistoryStore::kMaxLines)));
  EXPECT_EQ(loaded.lines.back(), lineOf(kCount - 1));
  const QStringList archives = store.ArchivePaths();
  ASSERT_EQ(archives.size(), 1);
  EXPECT_TRUE(loaded.note.text().contains(QDir::toNativeSeparators(archives.front())))
      << loaded.note.text().toStdString();
  const int archivedCount = kCount - static_cast<int>(HistoryStore::kMaxLines);
  EXPECT_TRUE(loaded.note.text().contains(QLocale().toString(archivedCount)))
      << loaded.note.text().toStdString();
  const std::vector<HistoryLine> archived = store.ReadArchives();
  ASSERT_EQ(archived.size(), static_cast<std::size_t>(archivedCount));
  for (int i = 0; i < archivedCount; ++i)
    ASSERT_EQ(archived[static_cast<std::size_t>(i)], lineOf(i));
  EXPECT_EQ(HistoryStore(path).Load().lines, loaded.lines);
}

// Long lines reach the byte bound before the line limit: the same archive.
TEST(HistoryStoreHugeFile, KeepsItsEndAndArchivesTheRest) {
  // In memory when it can: 32 MB through the disk cost seconds that say
  // nothing about the reading.
  QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                        ? QStringLiteral("/dev/shm/vrel-history-huge-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vrel-history-huge-XXXXXX"));
  const auto Path = [&] { return dir.filePath(QStringLiteral("history")); };
  // Long lines, so that the file passes the byte bound with few of them.
  std::vector<HistoryLine> lines;
  std::string file(HistoryStore::kHeader);
  for (int i = 0; file.size() <= HistoryStore::kMaxKeptBytes + 200000; ++i) {
    lines.push_back(Line(std::to_string(i) + std::string(20000, 'x')));
    file += EncodeHistoryLine(lines.back()) + "\n";
  }
  WriteBytes(Path(), file);
  HistoryStore store(Path());
  const auto loaded = store.Load();
  ASSERT_FALSE(loaded.lines.empty());
  EXPECT_LT(loaded.lines.size(), lines.size());
  EXPECT_EQ(loaded.lines.back(), lines.back());
  EXPECT_EQ(loaded.lines.front(), lines[lines.size() - loaded.lines.size()]);
  EXPECT_EQ(HistoryStore(Path()).Load().lines, loaded.lines);
  EXPECT_LE(QFileInfo(Path()).size(), HistoryStore::kMaxKeptBytes);
  std::vector<HistoryLine> all = store.ReadArchives();
  all.insert(all.end(), loaded.lines.begin(), loaded.lines.end());
  EXPECT_EQ(all, lines);
}

// Another window holding the lock does not hold up the start: the history
// is read at once, and what needs the lock waits for a later start.
TEST_F(HistoryStoreTest, LoadDoesNotWaitForALiveLock) {
  const std::string whole = FileOf({Line("1"), Line("2")});
  WriteBytes(Path(), whole + "half a li");
  QLockFile held(Path() + ".lock");
  ASSERT_TRUE(held.tryLock(0));
  QElapsedTimer timer;
  timer.start();
  const auto loaded = HistoryStore(Path()).Load();
  EXPECT_LT(timer.elapsed(), 500);
  EXPECT_EQ(loaded.lines, (std::vector<HistoryLine>{Line("1"), Line("2")}));
  // The piece may be a line being written: left alone, and not called cut.
  EXPECT_EQ(loaded.note.text(), QString());
  EXPECT_EQ(ReadBytes(Path()), whole + "half a li");
  held.unlock();
  EXPECT_FALSE(HistoryStore(Path()).Load().note.text().isEmpty());
  EXPECT_EQ(ReadBytes(Path()), whole);
}

TEST_F(HistoryStoreTest, ClearKeepsOnlyTheHeader) {
  HistoryStore store(Path());
  EXPECT_TRUE(store.Clear());  // no file yet
  ASSERT_TRUE(store.Append(Line("1")));
  ASSERT_TRUE(store.Append(Line("2")));
  EXPECT_TRUE(store.Clear());
  EXPECT_EQ(ReadBytes(Path()), HistoryStore::kHeader);
  EXPECT_TRUE(store.Load().lines.empty());
  EXPECT_TRUE(store.Append(Line("3")));
  EXPECT_EQ(store.Load().lines, std::vector<HistoryLine>{Line("3")});
  EXPECT_EQ(store.TakeNote().text(), QString());
}

TEST(HistoryExport, HtmlKeepsColoursSizesAndWeights) {
  const std::vector<HistoryLine> lines = {*EvaluationFromNotation("2 [3] 4 = 16 ; ?"),
                                          *EvaluationFromNotation("2 [1] 3 = 5 ; ?")};
  const QString html = HistoryAsHtml(lines);
  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  // The line as the history box draws it: numbers red, operations blue,
  // 100 twips below the line's sizes.
  const QString expected = QStringLiteral(
      "<p style=\"margin:0; white-space:pre-wrap\">"
      "<span style=\"font-size:15pt; color:#ff0000; font-weight:bold\">2</span>"
      "<span style=\"font-size:10pt; color:#0000ff; font-weight:bold\">3</span>"
      "<span style=\"font-size:15pt; color:#ff0000; font-weight:bold\">4 = 2</span>");
  EXPECT_TRUE(html.contains(expected)) << html.toStdString();
  EXPECT_EQ(html.count(QStringLiteral("<p ")), 2);
  EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\n</html>\n")));
}

TEST(HistoryExport, SaveHistoryWritesWhatItSays) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out"));
  const std::vector<HistoryLine> lines = {Line("1"), Line("2<")};
  WriteBytes(path, "older content that is longer than the new one............");

  ASSERT_TRUE(SaveHistory(path, lines, HistoryExportFormat::Html, nullptr));
  EXPECT_EQ(QString::fromUtf8(ReadBytes(path)), HistoryAsHtml(lines));

  const auto notation = [](const HistoryLine& line) { return "[" + TextOf(line) + "]"; };
  ASSERT_TRUE(SaveHistory(path, lines, HistoryExportFormat::PlainText, notation));
  EXPECT_EQ(ReadBytes(path), "[1]\n[2<]\n");

  ASSERT_TRUE(SaveHistory(path, lines, HistoryExportFormat::PlainText, nullptr));
  EXPECT_EQ(ReadBytes(path),
            EncodeHistoryLine(lines[0]) + "\n" + EncodeHistoryLine(lines[1]) + "\n");

  // The archives' lines first.
  const std::vector<HistoryLine> archived = {Line("0")};
  ASSERT_TRUE(
      SaveHistory(path, lines, HistoryExportFormat::PlainText, notation, nullptr, &archived));
  EXPECT_EQ(ReadBytes(path), "[0]\n[1]\n[2<]\n");

  QString error;
  EXPECT_FALSE(SaveHistory(dir.path(), lines, HistoryExportFormat::PlainText, notation, &error));
  EXPECT_NE(error, QString());
  EXPECT_FALSE(SaveHistory(dir.filePath(QStringLiteral("no/such/folder/out")), lines,
                           HistoryExportFormat::Html, nullptr, &error));
}

TEST(HistoryDefaultPath, LiesInTheApplicationDataFolder) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("share"))));
  const QString path = HistoryStore::DefaultPath();
  qputenv("HOME", oldHome);
  if (oldData.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldData);
  }
  EXPECT_TRUE(path.startsWith(home.path() + "/")) << path.toStdString();
  EXPECT_TRUE(path.endsWith(QStringLiteral("/history"))) << path.toStdString();
}

}  // namespace
}  // namespace vrel

namespace vrel {
namespace {

std::vector<std::string> TextsOf(const std::vector<HistoryLine>& lines) {
  std::vector<std::string> texts;
  for (const HistoryLine& line : lines) texts.push_back(TextOf(line));
  return texts;
}

// The writer thread keeps the order of appends and clears, and its owner
// going away writes what was still queued.
TEST_F(HistoryStoreTest, TheWriterKeepsTheOrderAndWritesEverythingBeforeItGoes) {
  {
    HistoryWriter writer(std::make_unique<HistoryStore>(Path()));
    writer.Append(Line("a"));
    writer.Append(Line("b"));
    writer.Clear();
    for (int i = 0; i < 200; ++i) writer.Append(Line(std::to_string(i)));
    ASSERT_TRUE(writer.Flush(HistoryWriter::kFlushWaitMs));
    const std::vector<std::string> texts = TextsOf(HistoryStore(Path()).Load().lines);
    ASSERT_EQ(texts.size(), 200u);
    EXPECT_EQ(texts.front(), "0");
    EXPECT_EQ(texts.back(), "199");
    for (int i = 0; i < 50; ++i) writer.Append(Line("x" + std::to_string(i)));
  }
  const std::vector<std::string> texts = TextsOf(HistoryStore(Path()).Load().lines);
  ASSERT_EQ(texts.size(), 250u);
  EXPECT_EQ(texts.back(), "x49");
}

// A window that keeps nothing new starts no writing thread: the thread
// comes with the first line, and a writer with nothing to write ends at once.
TEST_F(HistoryStoreTest, TheWriterStartsItsThreadWithTheFirstLine) {
  const auto threads = [] {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
  };
  const qsizetype before = threads();
  {
    HistoryWriter idle(std::make_unique<HistoryStore>(Path()));
    EXPECT_TRUE(idle.Flush(0));
    EXPECT_EQ(threads(), before);
  }
  HistoryWriter writer(std::make_unique<HistoryStore>(Path()));
  writer.Append(Line("a"));
  EXPECT_EQ(threads(), before + 1);
  ASSERT_TRUE(writer.Flush(HistoryWriter::kFlushWaitMs));
  EXPECT_EQ(TextsOf(HistoryStore(Path()).Load().lines), std::vector<std::string>{"a"});
}

// A writer stuck on another window's lock past the close wait is left
// behind; once the lock frees it writes nothing, so a history the user has
// given up (and deleted) is not made again.
TEST_F(HistoryStoreTest, AWriterLeftBehindWritesNothingMore) {
  QDir().mkpath(QFileInfo(Path()).absolutePath());
  QLockFile held(Path() + ".lock");
  ASSERT_TRUE(held.tryLock(0));
  const int before = HistoryWriter::ThreadsRunning();
  {
    HistoryWriter writer(std::make_unique<HistoryStore>(Path()), nullptr, 200);
    writer.Append(Line("late"));
  }
  EXPECT_EQ(HistoryWriter::ThreadsRunning(), before + 1);
  held.unlock();
  QElapsedTimer waited;
  waited.start();
  while (HistoryWriter::ThreadsRunning() > before && waited.elapsed() < 20000) QThread::msleep(5);
  EXPECT_EQ(HistoryWriter::ThreadsRunning(), before);
  EXPECT_FALSE(QFile::exists(Path()));
}

// A place that cannot be written is said once, on the owner's thread.
TEST_F(HistoryStoreTest, TheWriterSaysAFailureOnceOnItsOwnersThread) {
  WriteBytes(m_dir.filePath(QStringLiteral("data")), "x");  // a file where the folder goes
  HistoryWriter writer(std::make_unique<HistoryStore>(Path()));
  QStringList notes;
  bool onOwnerThread = true;
  QObject::connect(&writer, &HistoryWriter::Note, [&](const NoteText& note) {
    notes.append(note.text());
    onOwnerThread = onOwnerThread && QThread::currentThread() == writer.thread();
  });
  for (int i = 0; i < 3; ++i) writer.Append(Line("a"));
  ASSERT_TRUE(writer.Flush(HistoryWriter::kFlushWaitMs));
  QCoreApplication::processEvents();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(onOwnerThread);
}

}  // namespace
}  // namespace vrel
