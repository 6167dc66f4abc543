// The keyboard, the clipboard and long evaluations in the window: every
// key's shortcuts do what a click does, copy and paste use the readable
// notation, and "=" can be cancelled without a trace.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/equals_runner.h"
#include "ui/history_view.h"
#include "ui/key_texts.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/split_key_button.h"

namespace vrel {
namespace {

std::unique_ptr<RecordingDlg> OpenWindow(int layout = 1) {
  return OpenRecordingWindow(layout);
}

void Type(RecordingDlg& dlg, std::string_view words) {
  std::string word;
  for (std::size_t i = 0; i <= words.size(); ++i) {
    if (i < words.size() && words[i] != ' ') {
      word += words[i];
      continue;
    }
    if (word.empty()) continue;
    const auto parsed = ParseKeyWord(word);
    ASSERT_TRUE(parsed.has_value()) << word;
    if (parsed->layoutCommand) {
      dlg.OnChangeInterface();
    } else {
      dlg.Key(parsed->key)->click();
      WaitForEquals(dlg);
    }
    word.clear();
  }
}

// What a key changes: everything the user can see of the calculator.
struct Seen {
  std::vector<TextRun> line;
  std::vector<std::string> tokens;
  std::string current;
  int numberMode;
  int resultShown;
  std::size_t historyLines;
  std::optional<int> picture;
  bool operator==(const Seen&) const = default;
};

Seen SeenIn(const RecordingDlg& dlg) {
  const CalcCore& s = dlg.State();
  return {s.Expression().Runs(),      s.Tokens(), s.CurrentToken(), s.NumberMode(), s.ResultShown(),
          s.History().Lines().size(), s.Picture()};
}

// Types a key sequence at the widget with the focus.
void TypeSequence(const QKeySequence& sequence) {
  const QKeyCombination key = sequence[0];
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

TEST(Keyboard, EveryShortcutDoesWhatTheClickDoes) {
  // From a line with a term of each kind, so every key has work to do.
  constexpr std::string_view kStart = "1 2 PA 0 . 5";
  for (const KeyInfo& info : kKeys) {
    const auto shortcuts = KeyShortcuts(info);
    ASSERT_FALSE(shortcuts.isEmpty()) << info.word;
    auto clicked = OpenWindow();
    Type(*clicked, kStart);
    clicked->Key(info.id)->click();
    for (const QKeySequence& shortcut : shortcuts) {
      SCOPED_TRACE(std::string(info.word) + " by " + shortcut.toString().toStdString());
      auto typed = OpenWindow();
      Type(*typed, kStart);
      // Wherever the focus is: a key, the history box.
      typed->HistoryBox()->setFocus();
      TypeSequence(shortcut);
      EXPECT_TRUE(SeenIn(*typed) == SeenIn(*clicked));
      EXPECT_TRUE(typed->isVisible());
    }
  }
}

TEST(Keyboard, KeypadDigitsAndTheCommaType) {
  auto dlg = OpenWindow();
  dlg->Key(KeyId::kReset)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_4, Qt::KeypadModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
  EXPECT_EQ(dlg->State().CurrentToken(), "4.5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ShiftModifier);  // Shift+P is P
  EXPECT_EQ(dlg->State().NumberMode(), 0);
}

TEST(Keyboard, SplitLayoutTypesInTheHalfOfTheMode) {
  auto dlg = OpenWindow(2);
  SplitKeyButton* three = dlg->SplitKey(3);
  // The operation half of 3 clicked: the key remembers that half.
  QTest::mouseClick(three, Qt::LeftButton, {}, three->RightHalf().center());
  QTest::mouseClick(dlg->SplitKey(4), Qt::LeftButton, {}, dlg->SplitKey(4)->LeftHalf().center());
  ASSERT_EQ(dlg->State().NumberMode(), 1);
  dlg->Key(KeyId::kReset)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
  EXPECT_EQ(dlg->State().NumberMode(), 1);
  EXPECT_EQ(dlg->State().CurrentToken(), "43");
  // P still switches the mode, though its key is hidden; typing follows it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
  EXPECT_EQ(dlg->State().Tokens(), (std::vector<std::string>{"3", "43"}));
  EXPECT_EQ(dlg->State().CurrentToken(), "2");
  EXPECT_EQ(dlg->State().NumberMode(), 0);
}

TEST(Clipboard, CopyGivesTheReadableNotation) {
  auto dlg = OpenWindow();
  Type(*dlg, "2 PA 3 PA 4 =");
  dlg->CopyLine();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2 [3] 4 = 16 ; ?"));
  dlg->CopyResult();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("16"));
  Type(*dlg, "5 PA 1 PA 3 =");
  dlg->CopyHistory();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("2 [3] 4 = 16 ; ?\n5 [1] 3 = 8 ; 1\n"));
}

// With nothing on the line and no history, copy has nothing to give: the
// clipboard keeps what it held.
TEST(Clipboard, NothingToCopyLeavesTheClipboardAsItWas) {
  auto dlg = OpenWindow();
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  dlg->Key(KeyId::kReset)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  dlg->CopyHistory();
  dlg->CopyResult();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

// A note goes after ten seconds, or when a later paste answers it.
TEST(StatusNotes, ANoteGoesAfterTenSecondsOrWhenAPasteSucceeds) {
  auto dlg = OpenWindow();
  EXPECT_FALSE(dlg->PasteText(QStringLiteral("hello")));
  EXPECT_FALSE(dlg->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(dlg->PasteText(QStringLiteral("2 [3] 4")));
  EXPECT_TRUE(dlg->statusBar()->currentMessage().isEmpty());

  EXPECT_FALSE(dlg->PasteText(QStringLiteral("hello")));
  QTest::qWait(9000);
  EXPECT_FALSE(dlg->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->statusBar()->currentMessage().isEmpty(); }, 3000));
}

TEST(Clipboard, HistorySelectionCopiesItsLines) {
  auto dlg = OpenWindow();
  Type(*dlg, "2 PA 3 PA 4 = 5 PA 1 PA 3 = 2 PA 2 PA 2 =");
  HistoryView* history = dlg->HistoryBox();
  history->setFocus();
  // A click on the first line and Shift+Down: the two lines, whole.
  QTest::mouseClick(history->viewport(), Qt::LeftButton, {},
                    history->visualRect(history->model()->index(0, 0)).center());
  QTest::keyClick(history, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(history, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2 [3] 4 = 16 ; ?\n5 [1] 3 = 8 ; 1"));
  // A line apart from the others: the selected lines alone, oldest first.
  QTest::mouseClick(history->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    history->visualRect(history->model()->index(2, 0)).center());
  QTest::mouseClick(history->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    history->visualRect(history->model()->index(1, 0)).center());
  QTest::keyClick(history, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2 [3] 4 = 16 ; ?\n2 [2] 2 = 4 ; 4"));
}

TEST(Clipboard, PastedExpressionEvaluatesAsTyped) {
  auto dlg = OpenWindow();
  Type(*dlg, "2 PA 3 PA 4 =");
  const std::vector<TextRun> typedLine = dlg->State().Expression().Runs();

  auto fresh = OpenWindow();
  QApplication::clipboard()->setText(QStringLiteral("  2 [3] 4\t\n"));
  fresh->Key(KeyId::kReset)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(fresh->State().Expression().Text(), "234");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(fresh->State().Expression().Runs(), typedLine);
  // Pasting onto a shown result starts a new line.
  EXPECT_TRUE(fresh->PasteText(QStringLiteral("1/3 [2] 5")));
  EXPECT_EQ(fresh->State().Tokens(), (std::vector<std::string>{"1/3", "2"}));
  EXPECT_EQ(fresh->State().CurrentToken(), "5");
}

TEST(Clipboard, BadPastesChangeNothingAndSayWhy) {
  auto dlg = OpenWindow();
  Type(*dlg, "7 PA 2");
  const Seen before = SeenIn(*dlg);
  for (const QString& text : {QStringLiteral("hello"), QStringLiteral("1e+010"),
                              QString(1001, QLatin1Char('1')), QString()}) {
    SCOPED_TRACE(text.left(20).toStdString());
    dlg->statusBar()->clearMessage();
    EXPECT_FALSE(dlg->PasteText(text));
    EXPECT_TRUE(SeenIn(*dlg) == before);
    EXPECT_TRUE(dlg->statusBar()->currentMessage().startsWith(QStringLiteral("Cannot paste")))
        << dlg->statusBar()->currentMessage().toStdString();
  }
}

TEST(History, NewestLineInViewAfterAWrappedLine) {
  auto dlg = OpenWindow();
  for (int i = 0; i < 6; ++i) Type(*dlg, "2 PA 3 PA 4 =");
  std::string longNumber;
  for (int i = 0; i < 150; ++i) longNumber += std::to_string(1 + i % 9) + " ";
  Type(*dlg, longNumber + "PA 1 PA 2 =");
  QApplication::processEvents();
  const QScrollBar* bar = dlg->HistoryBox()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

// 1.0001 [5] 99999999 runs until it has spent its whole step allowance.
constexpr std::string_view kLongExpression = "1 . 0 0 0 1 PA 5 PA 9 9 9 9 9 9 9 9";

struct Snapshot {
  Seen seen;
  long caret;
  CharFormat caretFormat;
  bool operator==(const Snapshot&) const = default;
};

Snapshot SnapshotOf(const RecordingDlg& dlg) {
  return {SeenIn(dlg), dlg.State().Expression().SelEnd(), dlg.State().Expression().CaretFormat()};
}

// A long "=" with the window's own quick wait: it goes on in the background.
class LongEvaluation : public ::testing::Test {
 protected:
  void SetUp() override { EqualsRunner::SetQuickWait(EqualsRunner::kQuickWaitMs); }
  void TearDown() override { EqualsRunner::SetQuickWait(m_saved); }

 private:
  int m_saved = EqualsRunner::QuickWait();
};

// The longest gap between two turns of a 16 ms timer of the window while
// it waits for ms.
qint64 LongestTimerGap(int ms) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(16);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, clock.elapsed() - last);
    last = clock.elapsed();
  });
  tick.start();
  QTest::qWait(ms);
  return std::max(longest, clock.elapsed() - last);
}

TEST_F(LongEvaluation, WindowKeepsItsLoopAndEscapePutsEverythingBack) {
  auto dlg = OpenWindow();
  Type(*dlg, kLongExpression);
  dlg->OpenRankPlot();
  QWidget* plot = dlg->PlotWindow();
  ASSERT_NE(plot, nullptr);
  QTest::qWait(300);  // the plot drawn before the gaps are timed
  const Snapshot before = SnapshotOf(*dlg);
  QApplication::clipboard()->setText(QStringLiteral("2+3="));
  dlg->Key(KeyId::kEquals)->click();
  ASSERT_TRUE(dlg->Evaluating());
  // A window that waits on the evaluation misses every turn; a busy machine
  // only some: the best of three spells of 60 ms (the evaluation lasts
  // about half a second).
  EXPECT_LE(std::min({LongestTimerGap(60), LongestTimerGap(60), LongestTimerGap(60)}), 50);
  auto* bar = dlg->findChild<QProgressBar*>(QStringLiteral("evaluationProgress"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());

  // Keys, a paste and a click on the plot change nothing while it runs
  // (the keys and the paste wait for the result, and go with a cancel).
  QWidget* focus = QApplication::focusWidget();
  QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
  QApplication::sendEvent(focus, &digit);
  dlg->Key(KeyId::kDigit3)->click();
  EXPECT_TRUE(dlg->PasteText(QStringLiteral("2+3=")));
  EXPECT_TRUE(SnapshotOf(*dlg).seen == before.seen);
  TypeSequence(QKeySequence::Paste);
  // The plot lives in its own module: its signal is reached by name.
  ASSERT_TRUE(QMetaObject::invokeMethod(plot, "ExpressionChosen", Q_ARG(double, 2),
                                        Q_ARG(double, 3), Q_ARG(double, 4)));
  EXPECT_TRUE(dlg->Evaluating());

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(focus, &escape);
  EXPECT_FALSE(dlg->Evaluating());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(SnapshotOf(*dlg) == before);
  EXPECT_TRUE(dlg->messages.empty());
  EXPECT_EQ(dlg->ExpressionBox()->toPlainText().toStdString(), dlg->State().Expression().Text());
  // Nothing of the stopped evaluation lands later.
  QTest::qWait(100);
  EXPECT_TRUE(SnapshotOf(*dlg) == before);
  // The calculator goes on from there.
  dlg->Key(KeyId::kBackspace)->click();
  EXPECT_EQ(dlg->State().CurrentToken(), "9999999");
}

TEST_F(LongEvaluation, CancelByTheButtonAndAgain) {
  auto dlg = OpenWindow();
  Type(*dlg, kLongExpression);
  const Snapshot before = SnapshotOf(*dlg);
  for (int round = 0; round < 2; ++round) {
    dlg->Key(KeyId::kEquals)->click();
    ASSERT_TRUE(dlg->Evaluating());
    QTest::qWait(150);
    auto* cancel = dlg->findChild<QPushButton*>(QStringLiteral("cancelEvaluationButton"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(dlg->Evaluating());
    EXPECT_TRUE(SnapshotOf(*dlg) == before) << round;
    EXPECT_EQ(dlg->statusBar()->currentMessage(), QStringLiteral("Cancelled"));
  }
  EXPECT_TRUE(dlg->messages.empty());
}

TEST_F(LongEvaluation, QuitDuringItClosesAtOnce) {
  auto dlg = OpenWindow();
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  Type(*dlg, kLongExpression);
  dlg->Key(KeyId::kEquals)->click();
  ASSERT_TRUE(dlg->Evaluating());
  QTest::qWait(50);
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(dlg.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(dlg->isVisible());
  dlg.reset();
  EXPECT_LT(clock.elapsed(), 200);
}

TEST_F(LongEvaluation, WithoutCancelItEndsAsBefore) {
  auto dlg = OpenWindow();
  Type(*dlg, std::string(kLongExpression) + " =");
  ASSERT_TRUE(WaitForEquals(*dlg));
  ASSERT_EQ(dlg->messages.size(), 1u);
  EXPECT_EQ(dlg->messages[0].id, MessageId::kTooManySteps);
  EXPECT_EQ(dlg->State().ResultShown(), 1);
  EXPECT_EQ(dlg->State().History().Lines().size(), 1u);
  auto* bar = dlg->findChild<QProgressBar*>(QStringLiteral("evaluationProgress"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible());
}

}  // namespace
}  // namespace vrel
