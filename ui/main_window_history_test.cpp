// The history kept between sessions, seen from the window: the kept lines
// come back styled after a restart, bad files and unwritable places are
// told in the status bar, and the File menu's Clear, Save as and Keep do
// what they say. Every test starts with an empty data folder of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_store.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/warning_bar.h"

namespace vrel {
namespace {

std::string ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

void WriteAll(const QString& path, std::string_view data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(data.data(), static_cast<qint64>(data.size()));
}

// The lines of the history box, as styled runs.
using RunLines = std::vector<std::vector<TextRun>>;

// Kept lines as the history box draws them.
RunLines Drawn(const std::vector<HistoryLine>& lines) {
  RunLines runs;
  for (const HistoryLine& line : lines) runs.push_back(HistoryRuns(line));
  return runs;
}

// The window's history line by line as its log writes them, kept lines
// too (the core's log holds only the lines of this session).
RunLines WindowLines(const MainWindow& dlg) {
  const HistoryModel& model = dlg.HistoryBox()->Model();
  RunLines lines;
  for (int row = 0; row < model.rowCount(); ++row) lines.push_back(model.Runs(row));
  return lines;
}

// The lines' text, each ended by '\n', and the format of character pos.
std::string TextOf(const RunLines& lines) {
  std::string text;
  for (const auto& line : lines) {
    for (const TextRun& run : line) text += run.text;
    text += '\n';
  }
  return text;
}
CharFormat FormatAt(const RunLines& lines, std::size_t pos) {
  std::size_t at = 0;
  for (const auto& line : lines) {
    for (const TextRun& run : line) {
      if (pos < at + run.text.size()) return run.format;
      at += run.text.size();
    }
    ++at;  // the '\n'
  }
  return kDefaultFormat;
}

// Answers the next modal dialog once it is up.
void WhenDialogShows(std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      answer(dialog);
    }
  });
  poll->start();
}

class HistoryKeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName())
        .remove(QStringLiteral("History"));
    m_path = HistoryStore::DefaultPath();
    ASSERT_FALSE(m_path.isEmpty());
    RemoveFileInTheWay();
  }
  void TearDown() override { RemoveFileInTheWay(); }
  // What a test put in place of the data folder.
  void RemoveFileInTheWay() const {
    const QString folder = QFileInfo(m_path).path();
    if (QFileInfo(folder).isFile()) QFile::remove(folder);
  }

  // A key, with what it gives written to the kept file and said.
  static void Click(MainWindow& dlg, KeyId id) {
    dlg.Key(id)->click();
    WaitForEquals(dlg);
    Written(dlg);
  }
  static void Written(MainWindow& dlg) {
    EXPECT_TRUE(dlg.FlushHistory(10000));
    QCoreApplication::processEvents();  // the writer's note
  }

  // a [op] b = on the classic keypad: one new history line.
  static void Calculate(MainWindow& dlg, KeyId a, KeyId op, KeyId b) {
    Click(dlg, KeyId::kReset);
    Click(dlg, a);
    Click(dlg, KeyId::kModeSwitch);
    Click(dlg, op);
    Click(dlg, KeyId::kModeSwitch);
    Click(dlg, b);
    Click(dlg, KeyId::kEquals);
  }

  static QAction* Action(MainWindow& dlg, const char* name) {
    auto* action = dlg.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The lines of the kept file, as the next window would load them.
  std::vector<HistoryLine> Kept() const { return HistoryStore(m_path).Load().lines; }

  QString m_path;
};

TEST_F(HistoryKeepTest, LinesSurviveARestartWithTheirStylesAndGoOnGrowing) {
  RunLines before;
  {
    MainWindow dlg;
    EXPECT_TRUE(WindowLines(dlg).empty());
    Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
    Calculate(dlg, KeyId::kDigit5, KeyId::kDigit1, KeyId::kDigit7);
    before = WindowLines(dlg);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(Drawn(Kept()), before);
  }
  MainWindow dlg;
  // In the history: copy, save and the screen reader see the kept lines.
  EXPECT_EQ(WindowLines(dlg), before);
  // And drawn as they were shown: the text and each character's format.
  const std::string text = TextOf(before);
  ASSERT_EQ(BoxText(*dlg.HistoryBox()), text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') continue;
    ASSERT_EQ(BoxFormatAt(*dlg.HistoryBox(), static_cast<long>(i)), FormatAt(before, i))
        << "at " << i;
  }

  Calculate(dlg, KeyId::kDigit6, KeyId::kDigit2, KeyId::kDigit3);
  const RunLines after = WindowLines(dlg);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(Drawn(Kept()), after);
  EXPECT_TRUE(dlg.statusBar()->currentMessage().isEmpty())
      << dlg.statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(dlg.Warnings()->text().isEmpty()) << dlg.Warnings()->text().toStdString();
}

TEST_F(HistoryKeepTest, ALongHistoryShowsItsNewestLinesFirstAndStaysScrolledToThem) {
  // More lines than the box draws at once, each different.
  std::string file(HistoryStore::kHeader);
  std::vector<HistoryLine> lines;
  for (int i = 0; i < 617; ++i) {
    lines.push_back(*EvaluationFromNotation(std::to_string(i) + " [3] 4 = 1 ; ?"));
    file += EncodeHistoryLine(lines.back()) + "\n";
  }
  WriteAll(m_path, file);

  MainWindow dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(WindowLines(dlg), Drawn(lines));
  HistoryView* box = dlg.HistoryBox();
  QScrollBar* bar = box->verticalScrollBar();
  // At once: every line, the newest in view and the view at its end.
  EXPECT_EQ(BoxText(*box), TextOf(Drawn(lines)));
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  const QRect newest = box->visualRect(box->model()->index(box->LineCount() - 1, 0));
  EXPECT_TRUE(box->viewport()->rect().contains(newest)) << newest.y();
  EXPECT_FALSE(box->viewport()->rect().contains(box->visualRect(box->model()->index(0, 0))));
  // Scrolled up by the user it stays there; a new line brings the end back.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, newest.center());
  QTest::keyClick(box, Qt::Key_PageUp);  // to the top of the view
  QTest::keyClick(box, Qt::Key_PageUp);  // and a page further
  const int up = bar->value();
  EXPECT_LT(up, bar->maximum());
  box->resize(box->width(), box->height() + 10);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), up);
  Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), bar->maximum());

  // "=" while the older lines are drawn keeps everything in order.
  MainWindow other;
  other.show();
  Calculate(other, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
  // The kept lines, the one "=" above kept them, and its own.
  const RunLines shown = WindowLines(other);
  ASSERT_EQ(shown.size(), lines.size() + 2);
  EXPECT_EQ(shown.back(), other.State().History().Lines().back());
  EXPECT_EQ(BoxText(*other.HistoryBox()), TextOf(shown));
}

TEST_F(HistoryKeepTest, ABadOrUnusableFileIsToldAtStartAndTheCalculatorWorks) {
  struct Case {
    const char* name;
    const char* content;  // of the file; none: a folder in its place
    const char* note;     // part of the status-bar note at start
    bool keepsNewLines;   // "=" writes to a new history file
    std::size_t loaded;   // lines of it that load
  };
  const Case cases[] = {
      {"foreign", "not a history at all\n", "is not a history file", true, 0},
      {"newer", "vrel-history 9\n2\n", "newer version", true, 0},
      // The damaged line alone is skipped.
      {"damaged", "vrel-history 2\nbad line\n2 [3] 4 = 16 ; ?\n", "1 damaged line", true, 1},
      {"folder", nullptr, "it is a folder", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(QFileInfo(m_path).path()).removeRecursively();
    if (c.content != nullptr) {
      WriteAll(m_path, c.content);
    } else {
      QDir().mkpath(m_path);
    }
    MainWindow dlg;
    // Damaged lines are found once the window is up, the rest at start.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dlg.Warnings()->text().contains(QLatin1String(c.note)); }, 10000))
        << dlg.Warnings()->text().toStdString();
    EXPECT_EQ(WindowLines(dlg).size(), c.loaded);
    // A bad file is kept whole beside the new history.
    if (c.content != nullptr) {
      EXPECT_EQ(ReadAll(m_path + QStringLiteral(".bad")), c.content);
    }
    Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
    EXPECT_EQ(WindowLines(dlg).size(), c.loaded + 1);
    if (c.keepsNewLines) {
      EXPECT_EQ(Drawn(Kept()), WindowLines(dlg));
    }
  }
}

// The file an earlier version kept: its header and each line's runs as
// "<twips> <colour as 8 hex digits> <bold> <text>", tab between runs.
std::string Version1File(const RunLines& lines) {
  std::string file = "vrel-history 1\n";
  for (const auto& line : lines) {
    for (std::size_t r = 0; r < line.size(); ++r) {
      char head[40];
      std::snprintf(head, sizeof head, "%d %08x %c ", line[r].format.height,
                    static_cast<unsigned>(line[r].format.color), line[r].format.bold ? '1' : '0');
      if (r > 0) file += '\t';
      file += head + line[r].text;
    }
    file += '\n';
  }
  return file;
}

TEST_F(HistoryKeepTest, AVersion1FileIsReadOnceKeptBesideAndRewritten) {
  RunLines shown;
  {
    // The lines as "=" draws them, kept the old way.
    const QString elsewhere = m_path + QStringLiteral("-scratch");
    MainWindow dlg;
    Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
    Calculate(dlg, KeyId::kDigit5, KeyId::kDigit1, KeyId::kDigit7);
    shown = WindowLines(dlg);
  }
  const std::string old = Version1File(shown);
  WriteAll(m_path, old);

  MainWindow dlg;
  // The same lines, drawn as they were.
  EXPECT_EQ(WindowLines(dlg), shown);
  EXPECT_TRUE(dlg.Warnings()->text().contains(QStringLiteral("history.v1")))
      << dlg.Warnings()->text().toStdString();
  EXPECT_EQ(ReadAll(m_path + QStringLiteral(".v1")), old);
  const std::string now = ReadAll(m_path);
  EXPECT_EQ(now, std::string(HistoryStore::kHeader) + "2 [3] 4 = 16 ; ?\n5 [1] 7 = 12 ; 1\n");
  // Once: the next start reads version 2 quietly.
  Calculate(dlg, KeyId::kDigit6, KeyId::kDigit2, KeyId::kDigit3);
  MainWindow again;
  EXPECT_EQ(WindowLines(again).size(), 3u);
  EXPECT_FALSE(again.Warnings()->text().contains(QStringLiteral("older version")));
}

TEST_F(HistoryKeepTest, AnUnwritablePlaceIsToldOnceAndEqualsGoesOn) {
  const QString folder = QFileInfo(m_path).path();
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* note;  // part of the one note
    bool atStart;      // told at start, else at the first "="
  };
  const Case cases[] = {
      // A file stands where the data folder should be.
      {"no folder",
       [&] {
         QDir().mkpath(QFileInfo(folder).path());
         WriteAll(folder, "in the way");
       },
       "cannot be used", true},
      // The file could be read, but its lock cannot be made.
      {"no lock", [&] { QDir().mkpath(m_path + QStringLiteral(".lock")); }, "cannot be saved",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveFileInTheWay();
    QDir(folder).removeRecursively();
    c.prepare();
    MainWindow dlg;
    // In the warning bar, which stays until dismissed.
    QString note = dlg.Warnings()->text();
    EXPECT_EQ(note.isEmpty(), !c.atStart) << note.toStdString();
    Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
    if (!c.atStart) note = dlg.Warnings()->text();
    EXPECT_TRUE(note.contains(QLatin1String(c.note))) << note.toStdString();
    EXPECT_FALSE(dlg.Warnings()->isHidden());
    // Once: the next lines go on quietly, in the window.
    dlg.Warnings()->dismissButton()->click();
    Calculate(dlg, KeyId::kDigit5, KeyId::kDigit3, KeyId::kDigit2);
    Calculate(dlg, KeyId::kDigit6, KeyId::kDigit1, KeyId::kDigit2);
    EXPECT_TRUE(dlg.Warnings()->text().isEmpty()) << dlg.Warnings()->text().toStdString();
    EXPECT_TRUE(dlg.statusBar()->currentMessage().isEmpty())
        << dlg.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(WindowLines(dlg).size(), 3u);
  }
}

TEST_F(HistoryKeepTest, ClearAsksEachTimeAndClearsWindowAndFileOnlyOnYes) {
  MainWindow dlg;
  Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
  Calculate(dlg, KeyId::kDigit3, KeyId::kDigit2, KeyId::kDigit3);
  const RunLines lines = WindowLines(dlg);
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    bool asked = false;
    WhenDialogShows([&](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      asked = true;
      box->button(answer)->click();
    });
    Action(dlg, "clearHistoryAction")->trigger();
    Written(dlg);
    EXPECT_TRUE(asked);
    if (answer == QMessageBox::No) {
      EXPECT_EQ(WindowLines(dlg), lines);
      EXPECT_EQ(Drawn(Kept()), lines);
    } else {
      EXPECT_TRUE(WindowLines(dlg).empty());
      EXPECT_TRUE(BoxText(*dlg.HistoryBox()).empty());
      EXPECT_TRUE(Kept().empty());
      EXPECT_EQ(ReadAll(m_path), HistoryStore::kHeader);
    }
  }
  // The history begins again.
  Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
  EXPECT_EQ(Drawn(Kept()), WindowLines(dlg));
  ASSERT_EQ(Kept().size(), 1u);
}

TEST_F(HistoryKeepTest, SaveAsWritesReadableTextOrStyledHtmlByTheChosenKind) {
  MainWindow dlg;
  Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
  Calculate(dlg, KeyId::kDigit5, KeyId::kDigit1, KeyId::kDigit7);
  const RunLines lines = WindowLines(dlg);
  QTemporaryDir out;
  struct Case {
    int filter;  // 0 plain text, 1 HTML
    const char* name;
  };
  for (const Case c : {Case{0, "saved.txt"}, Case{1, "saved.html"}}) {
    SCOPED_TRACE(c.name);
    const QString path = out.filePath(QString::fromLatin1(c.name));
    WhenDialogShows([&](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      ASSERT_NE(dialog, nullptr);
      dialog->selectNameFilter(dialog->nameFilters().at(c.filter));
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();
    });
    Action(dlg, "saveHistoryAction")->trigger();
    const std::string saved = ReadAll(path);
    if (c.filter == 0) {
      EXPECT_EQ(saved, ReadableNotation(lines[0]) + "\n" + ReadableNotation(lines[1]) + "\n");
      EXPECT_EQ(saved.substr(0, 13), "2 [3] 4 = 16 ");
    } else {
      EXPECT_EQ(saved, HistoryAsHtml(Kept()).toStdString());
      // The number red and the operation blue, at their own sizes.
      EXPECT_NE(saved.find("color:#ff0000; font-weight:bold\">2<"), std::string::npos);
      EXPECT_NE(saved.find("color:#0000ff; font-weight:bold\">3<"), std::string::npos);
    }
    EXPECT_TRUE(dlg.statusBar()->currentMessage().contains(QFileInfo(path).fileName()));
  }
  // Nothing was added to the kept history by saving.
  EXPECT_EQ(Drawn(Kept()), lines);
}

// Past its limit the kept history moves older lines to an archive: the start
// says so, and Save history with its archives writes them before the rest.
TEST_F(HistoryKeepTest, ArchivedLinesAreToldAndSavedWithTheirArchives) {
  std::string file(HistoryStore::kHeader);
  const HistoryLine old = *EvaluationFromNotation("7 [3] 4 = 1 ; ?");
  for (std::size_t i = 0; i <= HistoryStore::kMaxLines; ++i) file += EncodeHistoryLine(old) + "\n";
  WriteAll(m_path, file);
  MainWindow dlg;
  const QStringList archives = HistoryStore(m_path).ArchivePaths();
  ASSERT_EQ(archives.size(), 1);
  EXPECT_TRUE(dlg.Warnings()->text().contains(QFileInfo(archives.front()).fileName()))
      << dlg.Warnings()->text().toStdString();
  EXPECT_EQ(WindowLines(dlg).size(), HistoryStore::kMaxLines);
  Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
  const RunLines lines = WindowLines(dlg);

  QTemporaryDir out;
  const QString path = out.filePath(QStringLiteral("all.txt"));
  auto* fileMenu = dlg.findChild<QMenu*>(QStringLiteral("fileMenu"));
  ASSERT_NE(fileMenu, nullptr);
  emit fileMenu->aboutToShow();
  QAction* saveAll = Action(dlg, "saveWholeHistoryAction");
  EXPECT_TRUE(saveAll->isVisible());
  WhenDialogShows([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    dialog->selectNameFilter(dialog->nameFilters().at(0));
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
  });
  saveAll->trigger();
  std::string expected = EvaluationNotation(old, Digits::kClassic) + "\n";  // the one archived line
  for (const auto& line : lines) expected += ReadableNotation(line) + "\n";
  EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(HistoryKeepTest, KeepingOffDeletesTheKeptFileWritesNothingAndIsRemembered) {
  {
    MainWindow dlg;
    QAction* keep = Action(dlg, "keepHistoryAction");
    ASSERT_TRUE(keep->isCheckable());
    EXPECT_TRUE(keep->isChecked());
    Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
    ASSERT_TRUE(QFileInfo::exists(m_path));
    keep->trigger();
    EXPECT_FALSE(keep->isChecked());
    EXPECT_FALSE(QFileInfo::exists(m_path));
    EXPECT_TRUE(dlg.statusBar()->currentMessage().contains(QLatin1String("deleted")));
    Calculate(dlg, KeyId::kDigit5, KeyId::kDigit1, KeyId::kDigit7);
    EXPECT_FALSE(QFileInfo::exists(m_path));
    // The window keeps its lines until it closes.
    EXPECT_EQ(WindowLines(dlg).size(), 2u);
  }
  // Off at the next start: a history there is neither read nor written.
  const std::string other = std::string(HistoryStore::kHeader) +
                            EncodeHistoryLine(*EvaluationFromNotation("9 [3] 4 = 1 ; ?")) + "\n";
  WriteAll(m_path, other);
  {
    MainWindow dlg;
    QAction* keep = Action(dlg, "keepHistoryAction");
    EXPECT_FALSE(keep->isChecked());
    EXPECT_TRUE(WindowLines(dlg).empty());
    Calculate(dlg, KeyId::kDigit2, KeyId::kDigit3, KeyId::kDigit4);
    EXPECT_EQ(ReadAll(m_path), other);
    // On again: kept from the next line on.
    keep->trigger();
    EXPECT_TRUE(keep->isChecked());
    Calculate(dlg, KeyId::kDigit5, KeyId::kDigit1, KeyId::kDigit7);
    const std::vector<HistoryLine> kept = Kept();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(HistoryRuns(kept.back()), WindowLines(dlg).back());
  }
  MainWindow dlg;
  EXPECT_TRUE(Action(dlg, "keepHistoryAction")->isChecked());
  EXPECT_EQ(WindowLines(dlg).size(), 2u);
}

TEST_F(HistoryKeepTest, TheFileMenuHoldsTheHistoryCommandsBeforeExit) {
  MainWindow dlg;
  auto* file = dlg.findChild<QMenu*>(QStringLiteral("fileMenu"));
  ASSERT_NE(file, nullptr);
  const QList<QAction*> actions = file->actions();
  const auto index = [&](const char* name) {
    return actions.indexOf(dlg.findChild<QAction*>(QString::fromLatin1(name)));
  };
  const auto save = index("saveHistoryAction"), saveAll = index("saveWholeHistoryAction"),
             clear = index("clearHistoryAction"), keep = index("keepHistoryAction"),
             exit = index("exitAction");
  EXPECT_GE(save, 0);
  EXPECT_EQ(saveAll, save + 1);
  EXPECT_EQ(clear, save + 2);
  EXPECT_EQ(keep, save + 3);
  EXPECT_LT(keep, exit);
  for (const QAction* action : actions) {
    if (!action->isSeparator()) {
      EXPECT_FALSE(action->text().isEmpty());
    }
  }
}

}  // namespace
}  // namespace vrel
