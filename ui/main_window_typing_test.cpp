// Expressions typed and pasted as people write them (2+3, 6/3, 2^^3),
// the first-use hint, and the thin spaces that tell terms apart without
// colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <memory>
#include <string>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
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
