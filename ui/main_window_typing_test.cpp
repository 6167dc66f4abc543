// Expressions typed and pasted as people write them (2+3, 6/3, 2 [4] 3),
// keys typed while "=" runs, Up and Down through earlier expressions, the
// first-use hint, and the thin spaces that tell terms apart without colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <memory>
#include <string>

#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/equals_runner.h"
#include "ui/help_window.h"
#include "ui/history_view.h"
#include "ui/link_label.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"

namespace vrel {
namespace {

std::unique_ptr<RecordingDlg> OpenWindow(int layout = 1) {
  auto dlg = OpenRecordingWindow(layout);
  dlg->Key(KeyId::kReset)->setFocus();
  return dlg;
}

// Typed on the keyboard wherever the focus is, then Return.
void TypeAndReturn(const QString& text) {
  QTest::keyClicks(QApplication::focusWidget(), text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The number result: the red text after the line's last "= ".
std::string NumberResult(const MainWindow& dlg) {
  const auto runs = dlg.State().Expression().Runs();
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    const std::size_t at = it->text.rfind("= ");
    if (at != std::string::npos) return it->text.substr(at + 2);
  }
  return {};
}

TEST(Typing, OperatorsOnTheKeyboardGiveTheUsualResults) {
  const std::pair<const char*, const char*> cases[] = {
      {"2+3", "5"}, {"7-2", "5"}, {"6/3", "2"}, {"2^10", "1024"}, {"-2^2", "4"}, {"3,5*2", "7"}};
  for (const int layout : {1, 2}) {
    auto dlg = OpenWindow(layout);
    for (const auto& [text, result] : cases) {
      SCOPED_TRACE(std::string(text) + " / layout " + std::to_string(layout));
      TypeAndReturn(QString::fromUtf8(text));
      EXPECT_EQ(NumberResult(*dlg), result) << dlg->State().Expression().Text();
      EXPECT_TRUE(dlg->messages.empty());
    }
  }
}

TEST(Typing, ARefusedCharacterChangesNothingAndSaysWhatWorks) {
  auto dlg = OpenWindow();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2+"));
  const std::string line = dlg->State().Expression().Text();
  for (const auto& [typed, id] :
       {std::pair{QStringLiteral("+"), TypingNoteId::kTwoOperations},
        std::pair{QStringLiteral("x"), TypingNoteId::kUnknownCharacter}}) {
    dlg->statusBar()->clearMessage();
    QTest::keyClicks(QApplication::focusWidget(), typed);
    EXPECT_EQ(dlg->State().Expression().Text(), line);
    const std::string detail = id == TypingNoteId::kUnknownCharacter ? "x" : "";
    EXPECT_EQ(dlg->statusBar()->currentMessage().toStdString(),
              TypingNoteText({id, detail}, dlg->State().MessageLanguage()));
  }
  EXPECT_TRUE(dlg->messages.empty());  // no modal box
  // The letters of the keys stay their shortcuts: P switches the mode.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
  EXPECT_EQ(dlg->State().NumberMode(), 0);
}

TEST(Typing, PastedOperatorsAndEqualsEvaluate) {
  auto dlg = OpenWindow();
  EXPECT_TRUE(dlg->PasteText(QStringLiteral("6\u00F73=")));
  EXPECT_EQ(NumberResult(*dlg), "2");
  EXPECT_TRUE(dlg->PasteText(QStringLiteral("3,5+1")));
  EXPECT_EQ(dlg->State().Tokens(), (std::vector<std::string>{"3.5", "1"}));
  EXPECT_EQ(dlg->State().CurrentToken(), "1");
  EXPECT_FALSE(dlg->PasteText(QStringLiteral("2++3")));
  EXPECT_TRUE(dlg->statusBar()->currentMessage().startsWith(QStringLiteral("Cannot paste")));
}

// Each line of the history log in the readable notation.
std::vector<std::string> HistoryNotation(const MainWindow& dlg) {
  std::vector<std::string> lines;
  for (const auto& runs : dlg.State().History().Lines()) lines.push_back(ReadableNotation(runs));
  return lines;
}

TEST(Typing, EveryFormReadsTheSameInAnyLineOfTheWindow) {
  // A lost sign or reciprocal changes each answer; typed as the second and
  // third line, after a line, an Escape and a refused "=".
  const std::pair<const char*, const char*> forms[] = {{"-5*2", "-10"},     {"-2^3", "-8"},
                                                       {"1/3", "0.333333"}, {"5^1/3", "1.70998"},
                                                       {"5/1/3", "15"},     {"5^-1/3", "0.584804"}};
  auto dlg = OpenWindow();
  for (const auto& [form, result] : forms) {
    for (const char* before : {"7+1\n", "9-4\x1b", "2+\n"}) {
      SCOPED_TRACE(std::string(form) + " after " + before);
      for (const char c : std::string_view(before)) {
        if (c == '\n') {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (c == '\x1b') {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
          QTest::keyClicks(QApplication::focusWidget(), QString(QChar(c)));
        }
      }
      for (int line = 2; line <= 3; ++line) {
        TypeAndReturn(QString::fromUtf8(form));
        EXPECT_EQ(NumberResult(*dlg), result) << "line " << line;
      }
    }
  }
}

class TowerNote : public LanguageWindowTest {};

TEST_F(TowerNote, TypingTheTowerOperatorPutsNothingInAndSaysBothReadings) {
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    SwitchTo(language);
    QWidget* focus = dlg->Key(KeyId::kReset);
    focus->setFocus();
    for (const char* typed : {"2^^", "2^^^"}) {
      SCOPED_TRACE(typed);
      QTest::keyClick(focus, Qt::Key_Escape);
      dlg->statusBar()->clearMessage();
      QTest::keyClicks(focus, QString::fromUtf8(typed));
      const std::string note = TypingNoteText({TypingNoteId::kTower, ""}, language);
      if (std::string_view(typed) == "2^^") {
        EXPECT_EQ(dlg->State().Expression().Text(), "2");
        EXPECT_EQ(dlg->statusBar()->currentMessage().toStdString(), note);
      } else {
        EXPECT_EQ(dlg->State().Tokens(), (std::vector<std::string>{"2", "3"}));  // ^ again
      }
    }
    // Rank 4 typed as [4] is the tower grouped from the left.
    QTest::keyClick(focus, Qt::Key_Escape);
    QTest::keyClicks(focus, QStringLiteral("2[4]4"));
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(NumberResult(*dlg), "256");
  }
}

// A slow "=" (the evaluation goes on in the background: no quick wait) and
// one that takes its time on its own.
class TypeAhead : public ::testing::Test {
 protected:
  void SetUp() override { EqualsRunner::SetQuickWait(0); }
  void TearDown() override { EqualsRunner::SetQuickWait(m_saved); }

 private:
  int m_saved = EqualsRunner::QuickWait();
};

TEST_F(TypeAhead, SixtyLinesTypedAt20MsAKeyAllLand) {
  auto dlg = OpenWindow();
  std::vector<std::string> expected;
  for (int i = 201; i <= 260; ++i) {
    const QString line = QStringLiteral("%1+7").arg(i);
    for (const QChar c : line) QTest::keyClick(QApplication::focusWidget(), c.toLatin1(), {}, 20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, {}, 20);
    expected.push_back(std::to_string(i) + " [1] 7 = " + std::to_string(i + 7));
    if (i == 230) {
      // A long one in between: every key after it waits for it.
      for (const QChar c : QStringLiteral("1.0001[5]99999999"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1(), {}, 20);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, {}, 20);
      expected.push_back("");
    }
  }
  ASSERT_TRUE(WaitForEquals(*dlg));
  const std::vector<std::string> lines = HistoryNotation(*dlg);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (expected[i].empty()) continue;
    EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i] << " for " << expected[i];
  }
  EXPECT_EQ(dlg->messages.size(), 1u);  // the long one's
}

TEST_F(TypeAhead, KeysClicksAndPastesWaitInOrder) {
  auto dlg = OpenWindow();
  // Given at once behind a long "=": the loop never runs between them, so
  // everything waits for it, and each "=" after it for its own.
  TypeAndReturn(QStringLiteral("1.0001[5]99999999"));
  ASSERT_TRUE(dlg->Evaluating());
  TypeAndReturn(QStringLiteral("-4*3"));
  dlg->Key(KeyId::kDigit9)->click();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-1"));
  dlg->Key(KeyId::kEquals)->click();
  QApplication::clipboard()->setText(QStringLiteral("1/4+1="));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QApplication::clipboard()->setText(QStringLiteral("0"));  // the paste took its own text
  EXPECT_TRUE(dlg->PasteText(QStringLiteral("-2^3=")));
  ASSERT_TRUE(WaitForEquals(*dlg));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return HistoryNotation(*dlg).size() == 5u && !dlg->Evaluating(); }));
  const std::vector<std::string> lines = HistoryNotation(*dlg);
  const char* expected[] = {"1.0001 [5] 99999999", "-4 [2] 3 = -12", "9 [o1] 1 = 8",
                            "1/4 [1] 1 = 1.25", "-2 [3] 3 = -8"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i];
}

TEST(Typing, TheBoxOfAnEqualsDoesNotTakeTheNextLine) {
  // A fragment left behind gives the count error's box; the line typed on
  // into it lands after it, and its Return closes the box.
  WriteStoredLayout(1);
  MainWindow dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.Key(KeyId::kReset)->setFocus();
  bool boxSeen = false;
  QTimer typer;
  typer.setInterval(10);
  QObject::connect(&typer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || boxSeen) return;
    boxSeen = true;
    QTest::keyClicks(box, QStringLiteral("-15*3"));
    QTest::keyClick(box, Qt::Key_Return);
  });
  typer.start();
  QTest::keyClicks(dlg.Key(KeyId::kReset), QStringLiteral("00"));
  QTest::keyClick(dlg.Key(KeyId::kReset), Qt::Key_Return);
  typer.stop();
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const std::vector<std::string> lines = HistoryNotation(dlg);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("-15 [2] 3 = -45")) << lines[0];
}

TEST(Recall, UpAndDownWalkTheHistoryAndGiveBackTheLine) {
  auto dlg = OpenWindow();
  for (const char* line : {"-5*2", "1/3 [2] 6", "2+3"}) TypeAndReturn(QString::fromUtf8(line));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12-"));
  const std::string typing = TermsNotation(TypedTerms(dlg->State()));
  const auto line = [&] { return TermsNotation(TypedTerms(dlg->State())); };
  const auto key = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  key(Qt::Key_Up);
  EXPECT_EQ(line(), "2 [1] 3");
  key(Qt::Key_Up);
  EXPECT_EQ(line(), "1/3 [2] 6");
  key(Qt::Key_Up);
  EXPECT_EQ(line(), "-5 [2] 2");
  key(Qt::Key_Up);  // the oldest stays
  EXPECT_EQ(line(), "-5 [2] 2");
  key(Qt::Key_Down);
  EXPECT_EQ(line(), "1/3 [2] 6");
  key(Qt::Key_Down);
  key(Qt::Key_Down);  // past the newest: the line being typed
  EXPECT_EQ(line(), typing);
  key(Qt::Key_Down);
  EXPECT_EQ(line(), typing);
  // A recalled line is edited and evaluated as typed.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  key(Qt::Key_Return);
  EXPECT_EQ(NumberResult(*dlg), "20");
  // After an edit, Down does not walk on.
  const std::string after = line();
  key(Qt::Key_Down);
  EXPECT_EQ(line(), after);
}

TEST(FirstUseHint, ShowsOnAnEmptyWindowAndGoesAtTheFirstKey) {
  auto dlg = OpenWindow();
  QLabel* hint = dlg->Hint();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->text().contains(QStringLiteral("2 [3.5] 4")));
  EXPECT_TRUE(dlg->State().Expression().Text().empty());  // not in the model

  LinkLabel* link = dlg->HintLink();
  EXPECT_TRUE(link->isVisible());
  EXPECT_EQ(link->text(), QStringLiteral("How?"));
  // Greyed text and a link, each in its own colour and legible on the box.
  const QColor base = dlg->ExpressionBox()->palette().color(QPalette::Base);
  const QColor grey = hint->palette().color(hint->foregroundRole());
  const QColor blue = link->palette().color(link->foregroundRole());
  EXPECT_NE(grey, dlg->ExpressionBox()->palette().color(QPalette::Text));
  EXPECT_NE(grey, blue);
  EXPECT_GE(ContrastRatio(grey, base), 4.5);
  EXPECT_GE(ContrastRatio(blue, base), 4.5);
  EXPECT_TRUE(link->font().underline());
  // A press released off the link is taken back.
  QTest::mousePress(link, Qt::LeftButton);
  QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(dlg->findChild<HelpWindow*>(), nullptr);
  // A click opens the help at its first calculation.
  QTest::mouseClick(link, Qt::LeftButton);
  auto* help = dlg->findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_GT(help->browser()->verticalScrollBar()->value(), 0);
  help->close();

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_FALSE(link->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // AC: the line is empty again
  EXPECT_FALSE(hint->isVisible());

  // A window with a history has been used already.
  auto second = OpenWindow();
  second->PasteText(QStringLiteral("2+3="));
  second.reset();
  auto third = OpenWindow();
  EXPECT_GT(third->HistoryBox()->LineCount(), 0);
  EXPECT_FALSE(third->Hint()->isVisible());
}

TEST(ThinSpaces, BetweenTermsAndAfterResultsOnlyInTheDrawing) {
  auto dlg = OpenWindow();
  TypeAndReturn(QStringLiteral("2 [1.5] 4"));
  const ReadOnlyTextBox& box = *dlg->ExpressionBox();
  // The box's text is the model's; the thin spaces are spacing, not text.
  EXPECT_EQ(BoxText(box), dlg->State().Expression().Text());

  const std::string text = dlg->State().Expression().Text();  // "21.54 = 21.541.5 = 71.88504; ?"
  const auto runs = dlg->State().Expression().Runs();
  std::vector<std::uint32_t> colours;
  for (const TextRun& run : runs) colours.insert(colours.end(), run.text.size(), run.format.color);
  int boundaries = 0;
  long pos = 0;
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      for (int i = 0; i < fragment.length(); ++i, ++pos) {
        const auto at = static_cast<std::size_t>(pos);
        const bool boundary = at + 1 < text.size() && colours[at] != colours[at + 1] &&
                              text[at] != ' ' && text[at + 1] != ' ';
        const double spacing = fragment.charFormat().fontLetterSpacing();
        SCOPED_TRACE("character " + std::to_string(pos));
        if (boundary) {
          ++boundaries;
          EXPECT_EQ(fragment.charFormat().fontLetterSpacingType(), QFont::AbsoluteSpacing);
          EXPECT_GT(spacing, 0.5);
          EXPECT_EQ(i, fragment.length() - 1);  // only the last character of its run
        } else {
          EXPECT_TRUE(spacing == 0 || spacing == 100) << spacing;
        }
      }
    }
  }
  // 2|1.5|4 twice typed and widened, 4|1.5, and 7|1.88504 after the result.
  EXPECT_EQ(boundaries, 6);
}

}  // namespace
}  // namespace vrel
