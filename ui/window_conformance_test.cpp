// The same key scripts through the headless calculator (a CalcCore over
// the model view, driven by PressWord) and through the real window, its
// keys clicked with the mouse: after every key both show the same
// characters in the same formats, the same picture, messages and state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include "entry/calc_core.h"
#include "entry/key_words.h"
#include "entry/model_view.h"
#include "res/pictures.h"
#include "ui/calc_dlg.h"
#include "ui/my_button.h"
#include "ui/widget_test_support.h"

namespace vrel {
namespace {

// The window with its message boxes answered at once and recorded.
class RecordingDlg : public CCalcDlg {
 public:
  void ShowMessage(std::string_view caption, std::string_view text, MsgIcon icon) override {
    messages.push_back(RecordedMessage{std::string(caption), std::string(text), icon});
  }
  std::vector<RecordedMessage> messages;
};

struct Headless {
  Headless() : core(view, QCoreApplication::applicationName().toStdString()) { core.InitDialog(1); }
  ModelView view;
  CalcCore core;
};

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
    return;
  }
  if (word[0] == '.' || (word[0] >= '0' && word[0] <= '9')) {
    const int index = word[0] == '.' ? kPointKeyIndex : word[0] - '0';
    CMyButton* key = dlg.SplitKey(index);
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

void ExpectSameBox(const TextBoxModel& model, RichEditText& widget, const char* box) {
  SCOPED_TRACE(box);
  ASSERT_EQ(widget.Text(), model.Text());
  for (long i = 0; i < model.GetTextLength(); ++i) {
    ASSERT_EQ(widget.FormatAt(i), model.Formats()[static_cast<std::size_t>(i)]) << "at " << i;
  }
  EXPECT_EQ(widget.CaretFormat(), model.CaretFormat());
  long ws = 0, we = 0, ms = 0, me = 0;
  widget.GetSel(ws, we);
  model.GetSel(ms, me);
  EXPECT_EQ(ws, ms);
  EXPECT_EQ(we, me);
}

void ExpectSame(Headless& headless, RecordingDlg& dlg) {
  ExpectSameBox(headless.view.ExpressionModel(), dlg.ExpressionText(), "expression");
  ExpectSameBox(headless.view.HistoryModel(), dlg.HistoryText(), "history");
  EXPECT_EQ(dlg.PictureId(), headless.view.Picture());
  // The picture on show is that resource, at its own size.
  const QPixmap shown = dlg.PictureControl()->pixmap();
  if (const std::optional<int> id = dlg.PictureId()) {
    const QImage expected(PictureResource(*id));
    ASSERT_FALSE(expected.isNull()) << "picture " << *id;
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_Mono),
              expected.convertToFormat(QImage::Format_Mono))
        << "picture " << *id;
    EXPECT_EQ(dlg.PictureControl()->size(), expected.size());
  } else {
    EXPECT_TRUE(shown.isNull());
  }
  EXPECT_EQ(dlg.messages, headless.view.Messages());
  const CalcCore& a = headless.core;
  CalcCore& b = dlg.Core();
  EXPECT_EQ(b.m_tokenList, a.m_tokenList);
  EXPECT_EQ(b.m_curToken, a.m_curToken);
  EXPECT_EQ(b.m_bNumberMode, a.m_bNumberMode);
  EXPECT_EQ(b.m_bResultShown, a.m_bResultShown);
  EXPECT_EQ(b.Layout(), a.Layout());
  for (int key = 0; key < kSplitKeyCount; ++key) {
    EXPECT_EQ(dlg.GetSplit(key), headless.view.GetSplit(key)) << "key " << key;
  }
  EXPECT_EQ(dlg.Key(kIdModeSwitch)->text().toStdString(), headless.view.ModeCaption());
  EXPECT_EQ(!dlg.Key(kIdModeSwitch)->isHidden(), headless.view.ModeKeyVisible());
  EXPECT_EQ(dlg.Key(kIdPoint)->width(), 33 + headless.view.PointKeyWidening() * 3 / 2);
}

class WindowConformance : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowConformance, SameAsTheHeadlessCalculator) {
  WriteStoredLayout(1);
  RecordingDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  Headless headless;

  std::istringstream words{std::string(GetParam())};
  std::string word;
  int position = 0;
  while (words >> word) {
    ++position;
    SCOPED_TRACE("key " + std::to_string(position) + " \"" + word + "\"");
    ASSERT_EQ(PressWord(headless.core, headless.view, word), KeyWordResult::kDone);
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
