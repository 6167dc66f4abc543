// The window draws its calculator's state: the same key scripts through
// the headless calculator (driven by key words) and through the real
// window, its keys clicked with the mouse. After every key the window's
// boxes show exactly its models' text, runs and caret, the picture is the
// model's, and the two calculators hold the same state and messages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "evaluate/calculator.h"
#include "res/pictures.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/split_key_button.h"

namespace vrel {
namespace {

int NamedKey(std::string_view word) {
  struct Named {
    std::string_view word;
    int id;
  };
  static constexpr Named kNamed[] = {
      {"-", kIdMinus},     {"PA", kIdModeSwitch},  {"AC", kIdReset},      {"BkSp", kIdBackspace},
      {"1/X", kIdInverse}, {"oX", kIdLeftInverse}, {"o/1", kIdOSlashOne}, {"=", kIdEquals},
  };
  for (const Named& named : kNamed) {
    if (named.word == word) return named.id;
  }
  return 0;
}

// One key word on the window: a half named by "n" or "o" is pressed with the
// mouse; a digit or point without one is clicked as the space bar would,
// keeping the half of its last press.
void ClickWord(RecordingDlg& dlg, const std::string& word) {
  if (word == "layout") {
    dlg.OnChangeInterface();
    return;
  }
  if (const int id = NamedKey(word); id != 0) {
    QAbstractButton* key = dlg.Key(id);
    ASSERT_FALSE(key->isHidden()) << word;
    QTest::mouseClick(key, Qt::LeftButton);
    WaitForEquals(dlg);
    return;
  }
  if (word[0] == '.' || (word[0] >= '0' && word[0] <= '9')) {
    const int index = word[0] == '.' ? static_cast<int>(KeyId::kPoint) : word[0] - '0';
    SplitKeyButton* key = dlg.SplitKey(index);
    if (word.size() == 1) {
      key->click();
    } else {
      const QPoint at = word[1] == 'n' ? key->LeftHalf().center() : key->RightHalf().center();
      QTest::mouseClick(key, Qt::LeftButton, {}, at);
    }
    return;
  }
  FAIL() << "no key " << word;
}

// The box shows the model: its text, its runs and its caret.
template <typename Box>
void ExpectDrawn(const TextBoxModel& model, const Box& widget, bool caret, const char* box) {
  SCOPED_TRACE(box);
  ASSERT_EQ(BoxText(widget), model.Text());
  std::vector<TextRun> runs = model.Runs();
  EXPECT_EQ(BoxRuns(widget), runs);
  if constexpr (std::is_base_of_v<QTextEdit, Box>) {
    if (caret) {
      EXPECT_EQ(widget.textCursor().position(), model.SelEnd());
    }
  }
}

void ExpectSame(HeadlessCalculator& headless, RecordingDlg& dlg) {
  const CalcCore& shown = dlg.State();
  ExpectDrawn(shown.Expression(), *dlg.ExpressionBox(), true, "expression");
  ExpectDrawn(shown.History(), *dlg.HistoryBox(), false, "history");
  EXPECT_EQ(dlg.PictureId(), shown.Picture());
  // The picture on show is that resource, at its own size.
  const QPixmap picture = dlg.PictureControl()->pixmap();
  if (const std::optional<int> id = dlg.PictureId()) {
    const QImage expected = FormulaPixmap(*id, PictureLanguage::kEnglish, dlg.devicePixelRatioF(),
                                          dlg.palette().color(QPalette::WindowText))
                                .toImage();
    ASSERT_FALSE(expected.isNull()) << "picture " << *id;
    EXPECT_EQ(picture.toImage(), expected) << "picture " << *id;
    EXPECT_EQ(dlg.PictureControl()->size(), QImage(PictureResource(*id)).size());
  } else {
    EXPECT_TRUE(picture.isNull());
  }
  EXPECT_EQ(dlg.Key(kIdModeSwitch)->text().toStdString(), shown.ModeCaption());
  EXPECT_EQ(dlg.Key(kIdModeSwitch)->isHidden(), shown.Layout() == 2);
  EXPECT_EQ(dlg.Key(kIdPoint)->width(),
            shown.Layout() == 2 ? dlg.Key(kIdDigit0)->width() : dlg.Key(kIdModeSwitch)->width());

  // The window's calculator went the same way as the headless one.
  // The same boxes; the window's captions name its own program.
  ASSERT_EQ(dlg.messages.size(), headless.Messages().size());
  for (std::size_t i = 0; i < dlg.messages.size(); ++i) {
    const CalcMessage& w = dlg.messages[i];
    const CalcMessage& h = headless.Messages()[i];
    EXPECT_EQ(w.text, h.text);
    EXPECT_EQ(w.icon, h.icon);
    EXPECT_EQ(w.caption, w.id == MessageId::kCountError
                             ? h.caption
                             : QCoreApplication::applicationName().toStdString());
  }
  const CalcCore& a = headless.State();
  EXPECT_EQ(shown.Expression().Runs(), a.Expression().Runs());
  EXPECT_EQ(shown.History().Runs(), a.History().Runs());
  EXPECT_EQ(shown.Picture(), a.Picture());
  EXPECT_EQ(shown.Tokens(), a.Tokens());
  EXPECT_EQ(shown.CurrentToken(), a.CurrentToken());
  EXPECT_EQ(shown.NumberMode(), a.NumberMode());
  EXPECT_EQ(shown.ResultShown(), a.ResultShown());
  EXPECT_EQ(shown.Layout(), a.Layout());
  for (int key = 0; key < static_cast<int>(kSplitKeyCount); ++key) {
    EXPECT_EQ(shown.SplitHalf(static_cast<KeyId>(key)), a.SplitHalf(static_cast<KeyId>(key)))
        << "key " << key;
    EXPECT_EQ(dlg.SplitKey(key)->IsSplit(), a.Layout() == 2) << "key " << key;
  }
}

class WindowConformance : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowConformance, SameAsTheHeadlessCalculator) {
  WriteStoredLayout(1);
  RecordingDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  HeadlessCalculator headless(1, dlg.State().MessageLanguage());  // the window's language

  std::istringstream words{std::string(GetParam())};
  std::string word;
  int position = 0;
  while (words >> word) {
    ++position;
    SCOPED_TRACE("key " + std::to_string(position) + " \"" + word + "\"");
    ASSERT_EQ(headless.Calc().PressWord(word), KeyWordResult::kDone);
    ClickWord(dlg, word);
    ExpectSame(headless, dlg);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    KeyScripts, WindowConformance,
    ::testing::Values(
        // Entry, mode switches and the road of one evaluation.
        "2 PA 3 PA 4 =", "PA 2 PA 3 PA 1 = 5 PA", "1 2 . 5 - - - BkSp BkSp BkSp BkSp BkSp",
        "2 PA 3 PA BkSp BkSp BkSp 7 PA PA PA",
        // Prefix keys: inverses, left inverses, the small "1" of o/1.
        "5 1/X - 1/X 1/X PA 3 oX - oX oX", "PA . 7 oX 1/X 5 - BkSp BkSp PA 2",
        "2 PA . 6 o/1 PA 3 =", "0 . 5 o/1 oX 1/X",
        // Evaluations with every kind of ending, and the count error.
        "2 =", "2 PA 3 PA 4 PA 5 PA 6 =", "5 PA 0 . 5 PA 2 =", "2 PA 2 . 5 PA 3 PA 2 . 5 =",
        "PA 2 PA 3 PA 3 =", "4 PA 1/X 2 PA 2 =", "2 PA 3 oX PA 4 =", "9 PA 4 PA 3 PA 4 =",
        "2 PA oX 5 PA 0 . 5 =", "1 PA 2 PA oX 3 PA 4 =", "2 PA 3 PA 4 = = = 1 PA 1 PA 1 =",
        // One evaluation of each case family, each with its own picture.
        "2 PA 0 . 8 PA 4 =", "2 PA 1 . 5 PA 4 =", "8 PA 3 1/X PA 2 =", "1 6 PA 4 1/X PA 2 =",
        "2 PA 2 . 5 PA 2 PA 2 . 5 =", "2 PA 3 . 5 PA 3 =", "PA 2 PA 0 . 5 oX PA 5 =",
        "PA 2 PA 4 1/X oX PA 5 =", "1 0 PA 1 . 2 5 PA 4 PA 0 . 8 o/1 =", "2 PA 1 . 5 oX PA 3 =",
        "2 PA 0 PA 5 PA 0 =", "3 oX PA 2 PA 4 PA 2 =",
        // The split layout, its halves and switching back in either mode.
        "layout 3o 2n 3o 4n =", "layout 5o 5 .n 5o 5 layout PA 2 =", "3 PA 4 layout 2n 1o layout",
        "layout 7 7n 7o AC 0o layout"));

}  // namespace
}  // namespace vrel
