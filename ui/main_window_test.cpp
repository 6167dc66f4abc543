// The calculator window on the offscreen platform: real keys clicked with
// the mouse, the keyboard, the layouts and their stored setting, the text
// boxes' refusal of the mouse, tool tips, message boxes, help and About.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "res/pictures.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/about_dialog.h"
#include "ui/help_window.h"
#include "ui/history_view.h"
#include "ui/key_texts.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"
#include "ui/split_key_button.h"
#include "ui/tool_tips.h"
#include "vrel_version.h"

namespace vrel {
namespace {

constexpr CharFormat kNumber{kNumberHeight, kRed, true};
constexpr CharFormat kOperation{kOperationHeight, kBlue, true};

QPoint LeftHalfCentre(const SplitKeyButton* key) {
  return key->LeftHalf().center();
}
QPoint RightHalfCentre(const SplitKeyButton* key) {
  return key->RightHalf().center();
}

// A text box (or the history log) as drawn.
struct BoxReader {
  std::function<std::vector<TextRun>()> runs;
  std::string Text() const {
    std::string text;
    for (const TextRun& run : runs()) text += run.text;
    return text;
  }
  CharFormat FormatAt(long pos) const {
    long at = 0;
    for (const TextRun& run : runs()) {
      if (pos < at + static_cast<long>(run.text.size())) return run.format;
      at += static_cast<long>(run.text.size());
    }
    return kDefaultFormat;
  }
};

// Formats of [begin, end) of a box, one per character.
std::vector<CharFormat> Formats(const BoxReader& box, long begin, long end) {
  std::vector<CharFormat> formats;
  for (long i = begin; i < end; ++i) formats.push_back(box.FormatAt(i));
  return formats;
}

// Answers the next modal window with its default button, after handing it
// to inspect.
void AnswerNextModal(std::function<void(QWidget*)> inspect) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    inspect(modal);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->accept();
    }
  });
  timer->start();
}

// The next widget the Tab key reaches from w.
QWidget* NextTabStop(QWidget* w) {
  QWidget* next = w->nextInFocusChain();
  while (next != w && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenWindow(1); }

  void OpenWindow(const QVariant& storedLayout) {
    dlg.reset();
    QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName())
        .setValue(QString::fromLatin1(Settings::kLayoutKey), storedLayout);
    dlg = std::make_unique<MainWindow>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }

  // Clicks a key with the mouse at its centre.
  void Click(int controlId) {
    QAbstractButton* key = dlg->Key(controlId);
    ASSERT_NE(key, nullptr);
    ASSERT_FALSE(key->isHidden());
    QTest::mouseClick(key, Qt::LeftButton);
  }
  void ClickDigit(int digit) { Click(kIdDigit0 + digit); }

  std::string Line() { return ExpressionText().Text(); }
  const CalcCore& Core() { return dlg->State(); }
  BoxReader ExpressionText() const {
    return BoxReader{[box = dlg->ExpressionBox()] { return BoxRuns(*box); }};
  }
  BoxReader HistoryText() const {
    return BoxReader{[box = dlg->HistoryBox()] { return BoxRuns(*box); }};
  }

  std::unique_ptr<MainWindow> dlg;
};

TEST_F(MainWindowTest, SettingsAreKeptAwayFromTheUsers) {
  const QSettings settings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName());
  // A private folder under the temporary directory, never ~/.config.
  EXPECT_TRUE(settings.fileName().startsWith(QDir::tempPath()))
      << settings.fileName().toStdString();
}

TEST_F(MainWindowTest, WindowAtStart) {
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vrel"));
  // 879 x 600 where the screen has room (look_test.cpp); this screen is
  // 800 pixels wide, so the window takes its width less room for a frame.
  const QRect available = dlg->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(dlg->frameGeometry()));
  EXPECT_EQ(dlg->centralWidget()->size().boundedTo(QSize(879, 600)), dlg->centralWidget()->size());
  EXPECT_EQ(QApplication::focusWidget(), dlg->Key(kIdReset));
  EXPECT_EQ(dlg->Key(kIdModeSwitch)->text(), QStringLiteral("P\nA"));
  EXPECT_EQ(dlg->Key(kIdMinus)->text(), QString(QChar(0x2014)));
  EXPECT_EQ(dlg->State().Expression().CaretFormat(), kNumber);  // the first digit is red, 20 pt
  EXPECT_FALSE(dlg->PictureId().has_value());
  // Tab order follows the keypad's template order, ending in the two boxes.
  const std::vector<QWidget*> order = {
      dlg->Key(kIdReset),       dlg->Key(kIdEquals),    dlg->Key(1000),
      dlg->Key(1001),           dlg->Key(1002),         dlg->Key(1003),
      dlg->Key(1004),           dlg->Key(1005),         dlg->Key(1006),
      dlg->Key(1007),           dlg->Key(1008),         dlg->Key(1009),
      dlg->Key(kIdModeSwitch),  dlg->Key(kIdMinus),     dlg->Key(kIdInverse),
      dlg->Key(kIdLeftInverse), dlg->Key(kIdOSlashOne), dlg->Key(kIdBackspace),
      dlg->Key(kIdPoint),       dlg->ExpressionBox(),   dlg->HistoryBox()};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    EXPECT_EQ(NextTabStop(order[i]), order[i + 1]) << "after " << i;
  }
  // Every control lies inside the window and no two keys overlap.
  const QRect client = dlg->centralWidget()->rect();
  for (int id = kIdDigit0; id <= kIdEquals; ++id) {
    const QRect a = dlg->Key(id)->geometry();
    EXPECT_TRUE(client.contains(a)) << id;
    for (int other = id + 1; other <= kIdEquals; ++other) {
      EXPECT_FALSE(a.intersects(dlg->Key(other)->geometry())) << id << " and " << other;
    }
  }
}

TEST_F(MainWindowTest, FullEvaluationByClicks) {
  ClickDigit(2);
  Click(kIdModeSwitch);
  ClickDigit(3);
  Click(kIdModeSwitch);
  ClickDigit(4);
  EXPECT_EQ(Line(), "234");
  EXPECT_EQ(Formats(ExpressionText(), 0, 3),
            (std::vector<CharFormat>{kNumber, kOperation, kNumber}));
  Click(kIdEquals);

  const std::string line = "234 = 2343 = 16? ";
  ASSERT_EQ(Line(), line);
  const BoxReader expression = ExpressionText();
  EXPECT_EQ(expression.FormatAt(1), kOperation);
  EXPECT_EQ(Formats(expression, 13, 15), (std::vector<CharFormat>{kNumber, kNumber}));  // 16
  EXPECT_EQ(Formats(expression, 15, 17), (std::vector<CharFormat>{kOperation, kOperation}));

  // The history holds the same line 100 twips smaller, and a line break.
  const BoxReader history = HistoryText();
  ASSERT_EQ(history.Text(), line + "\n");
  for (long i = 0; i < static_cast<long>(line.size()); ++i) {
    CharFormat expected = expression.FormatAt(i);
    expected.height -= 100;
    EXPECT_EQ(history.FormatAt(i), expected) << "at " << i;
  }
  EXPECT_EQ(Core().ResultShown(), 1);

  ASSERT_EQ(dlg->PictureId(), 167);
  const QPixmap expected = FormulaPixmap(167, PictureLanguage::kEnglish, dlg->devicePixelRatioF(),
                                         dlg->palette().color(QPalette::WindowText));
  const QPixmap shown = dlg->PictureControl()->pixmap();
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(shown.toImage(), expected.toImage());
  EXPECT_EQ(dlg->PictureControl()->size(), QPixmap(PictureResource(167)).size());

  // The next digit starts afresh: the picture goes, the history stays.
  ClickDigit(5);
  EXPECT_EQ(Line(), "5");
  EXPECT_FALSE(dlg->PictureId().has_value());
  EXPECT_TRUE(dlg->PictureControl()->pixmap().isNull());
  EXPECT_EQ(history.Text(), line + "\n");
}

TEST_F(MainWindowTest, SplitKeysTypeByTheHalfPressed) {
  dlg->OnChangeInterface();
  SplitKeyButton* three = dlg->SplitKey(3);
  ASSERT_EQ(SplitOf(*dlg, 3), 1);  // number mode: the number half

  // The right half of 3 in number mode switches to operations first.
  QTest::mouseClick(three, Qt::LeftButton, {}, RightHalfCentre(three));
  EXPECT_EQ(Core().NumberMode(), 0);
  EXPECT_EQ(Core().CurrentToken(), "3");
  EXPECT_EQ(ExpressionText().FormatAt(0), kOperation);

  // The left half of 2 goes back to numbers.
  SplitKeyButton* two = dlg->SplitKey(2);
  QTest::mouseClick(two, Qt::LeftButton, {}, LeftHalfCentre(two));
  EXPECT_EQ(Core().NumberMode(), 1);
  EXPECT_EQ(Core().Tokens(), std::vector<std::string>{"3"});
  EXPECT_EQ(Core().CurrentToken(), "2");

  // The half is fixed at the press: pressed left, released right is a number.
  SplitKeyButton* four = dlg->SplitKey(4);
  QTest::mousePress(four, Qt::LeftButton, {}, LeftHalfCentre(four));
  QTest::mouseMove(four, RightHalfCentre(four));
  QTest::mouseRelease(four, Qt::LeftButton, {}, RightHalfCentre(four));
  EXPECT_EQ(Core().NumberMode(), 1);
  EXPECT_EQ(Core().CurrentToken(), "24");

  // The point key is split too.
  SplitKeyButton* point = dlg->SplitKey(static_cast<int>(KeyId::kPoint));
  QTest::mouseClick(point, Qt::LeftButton, {}, RightHalfCentre(point));
  EXPECT_EQ(Core().NumberMode(), 0);
  EXPECT_EQ(Core().CurrentToken(), ".");
  EXPECT_EQ(Line(), "324.");
}

TEST_F(MainWindowTest, PressedHalfIsHighlighted) {
  dlg->OnChangeInterface();
  SplitKeyButton* key = dlg->SplitKey(5);
  const QColor face = key->palette().color(QPalette::Button);
  const QColor held = key->palette().color(QPalette::Highlight);
  ASSERT_NE(face, held);
  // A spot in each half clear of the captions.
  const QPoint leftSpot(key->LeftHalf().left() + 3, key->height() - 4);
  const QPoint rightSpot(key->RightHalf().left() + 3, key->height() - 4);

  struct Case {
    const char* name;
    bool pressRight;
    QColor left;
    QColor right;
  };
  const Case cases[] = {{"right half held", true, face, held},
                        {"left half held", false, held, face}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mousePress(key, Qt::LeftButton, {},
                      c.pressRight ? RightHalfCentre(key) : LeftHalfCentre(key));
    const QImage pressed = key->grab().toImage();
    EXPECT_EQ(pressed.pixelColor(leftSpot), c.left);
    EXPECT_EQ(pressed.pixelColor(rightSpot), c.right);
    QTest::mouseRelease(key, Qt::LeftButton, {},
                        c.pressRight ? RightHalfCentre(key) : LeftHalfCentre(key));
    const QImage released = key->grab().toImage();
    EXPECT_EQ(released.pixelColor(leftSpot), face);
    EXPECT_EQ(released.pixelColor(rightSpot), face);
  }
  // The frame is the grey pen; the operation half's caption of 2 is "2 (x)".
  EXPECT_EQ(key->grab().toImage().pixelColor(0, 0), QColor(127, 127, 127));
  EXPECT_EQ(dlg->SplitKey(2)->OperationCaption(), QStringLiteral("2 (x)"));
  EXPECT_EQ(dlg->SplitKey(1)->OperationCaption(), QStringLiteral("1 (+)"));
  EXPECT_EQ(dlg->SplitKey(3)->OperationCaption(), QStringLiteral("3 (^)"));
  EXPECT_EQ(dlg->SplitKey(4)->OperationCaption(), QStringLiteral("4"));
}

TEST_F(MainWindowTest, PlainKeysIgnoreTheHalves) {
  SplitKeyButton* three = dlg->SplitKey(3);
  QTest::mouseClick(three, Qt::LeftButton, {}, RightHalfCentre(three));
  EXPECT_EQ(SplitOf(*dlg, 3), 0);
  EXPECT_EQ(Core().NumberMode(), 1);
  EXPECT_EQ(Line(), "3");
}

TEST_F(MainWindowTest, LayoutSwitchTwiceRestoresTheKeypad) {
  QWidget* point = dlg->Key(kIdPoint);
  QWidget* mode = dlg->Key(kIdModeSwitch);
  const QRect pointAtStart = point->geometry();
  const QRect modeAtStart = mode->geometry();
  ASSERT_EQ(pointAtStart.width(), modeAtStart.width());

  dlg->OnChangeInterface();
  EXPECT_TRUE(mode->isHidden());
  // The point key covers the P/A key's place.
  EXPECT_EQ(point->geometry(), pointAtStart.united(modeAtStart));
  for (int key = 0; key < static_cast<int>(kSplitKeyCount); ++key)
    EXPECT_EQ(SplitOf(*dlg, key), 1) << key;

  // The mode and the tokens stay; the hidden P/A caption follows the mode.
  Click(kIdDigit0 + 7);
  QTest::mouseClick(dlg->SplitKey(8), Qt::LeftButton, {}, RightHalfCentre(dlg->SplitKey(8)));
  EXPECT_EQ(dlg->Key(kIdModeSwitch)->text(), QStringLiteral("A\nP"));

  dlg->OnChangeInterface();
  EXPECT_FALSE(mode->isHidden());
  EXPECT_EQ(point->geometry(), pointAtStart);
  for (int key = 0; key < static_cast<int>(kSplitKeyCount); ++key)
    EXPECT_EQ(SplitOf(*dlg, key), 0) << key;
  EXPECT_EQ(Line(), "78");
  EXPECT_EQ(Core().NumberMode(), 0);

  // In operation mode the switch splits the keys on their operation half.
  dlg->OnChangeInterface();
  EXPECT_EQ(SplitOf(*dlg, 0), 2);
}

TEST_F(MainWindowTest, MenuCommandSwitchesTheLayout) {
  auto* action = dlg->findChild<QAction*>(QStringLiteral("changeInterfaceAction"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("&Change interface"));
  action->trigger();
  EXPECT_EQ(Core().Layout(), 2);
  EXPECT_EQ(ReadStoredLayout(), 2);
  action->trigger();
  EXPECT_EQ(Core().Layout(), 1);
  EXPECT_EQ(ReadStoredLayout(), 1);
}

TEST_F(MainWindowTest, StoredLayoutIsReadAtStart) {
  struct Case {
    QVariant stored;
    int layout;      // at start
    QVariant after;  // the stored value afterwards
  };
  const Case cases[] = {
      {1, 1, 1},
      {2, 2, 2},
      // A value that is no layout gives the default and is left as it is.
      {7, 1, 7},
      {0, 1, 0},
      {-2, 1, -2},
      {QStringLiteral("x"), 1, QStringLiteral("x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    OpenWindow(c.stored);
    EXPECT_EQ(Core().Layout(), c.layout);
    EXPECT_EQ(dlg->Key(kIdModeSwitch)->isHidden(), c.layout == 2);
    // Split, the point key spans the P/A key's cell: as wide as a digit.
    EXPECT_EQ(dlg->Key(kIdPoint)->width(),
              c.layout == 2 ? dlg->Key(kIdDigit0)->width() : dlg->Key(kIdModeSwitch)->width());
    EXPECT_EQ(SplitOf(*dlg, 0), c.layout == 2 ? 1 : 0);
    const QSettings settings(QString::fromLatin1(kOrganisation),
                             QCoreApplication::applicationName());
    EXPECT_EQ(settings.value(QString::fromLatin1(Settings::kLayoutKey)).toString(),
              c.after.toString());
  }
}

TEST_F(MainWindowTest, MouseInTheExpressionLineLeavesTheCaret) {
  for (int digit : {1, 2, 3}) ClickDigit(digit);
  ReadOnlyTextBox* box = dlg->ExpressionBox();
  const int widgetCursor = box->textCursor().position();
  QWidget* viewport = box->viewport();
  dlg->Key(kIdEquals)->setFocus();

  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(3, 5));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, 5));
  QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(3, 5));
  QWheelEvent wheel(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);

  long start = 0, end = 0;
  dlg->State().Expression().GetSel(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(box->textCursor().position(), widgetCursor);
  EXPECT_FALSE(box->textCursor().hasSelection());
  ClickDigit(4);
  EXPECT_EQ(Line(), "1234");
}

TEST_F(MainWindowTest, HoveringEitherBoxLeavesTheFocus) {
  for (QAbstractScrollArea* box :
       std::initializer_list<QAbstractScrollArea*>{dlg->ExpressionBox(), dlg->HistoryBox()}) {
    dlg->Key(kIdEquals)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), dlg->Key(kIdEquals));
    QMouseEvent move(QEvent::MouseMove, QPointF(8, 8), box->viewport()->mapToGlobal(QPointF(8, 8)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
    EXPECT_EQ(QApplication::focusWidget(), dlg->Key(kIdEquals)) << box->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, HistoryScrollsToTheNewestLine) {
  for (int i = 0; i < 12; ++i) {
    ClickDigit(2);
    Click(kIdModeSwitch);
    ClickDigit(3);
    Click(kIdModeSwitch);
    ClickDigit(i % 10);
    Click(kIdEquals);
  }
  const std::string text = HistoryText().Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
  EXPECT_EQ(text.substr(0, 4), "230 ");  // oldest first
  const QScrollBar* bar = dlg->HistoryBox()->verticalScrollBar();
  // The view lays itself out and scrolls on later turns of the event loop.
  EXPECT_TRUE(
      QTest::qWaitFor([bar] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 5000))
      << bar->value() << " of " << bar->maximum();
}

TEST_F(MainWindowTest, ExpressionLineFollowsTheCaret) {
  for (int i = 0; i < 60; ++i) ClickDigit(i % 10);
  QApplication::processEvents();
  const QScrollBar* bar = dlg->ExpressionBox()->horizontalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  Click(kIdReset);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, EscapeClearsAndTheWindowStays) {
  ClickDigit(5);
  QTest::keyClick(dlg->Key(kIdReset), Qt::Key_Escape);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Line(), "");
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  auto* exit = dlg->findChild<QAction*>(QStringLiteral("exitAction"));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
  exit->trigger();
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MainWindowTest, MessageBoxShowsCaptionTextAndIcon) {
  QString caption, text, expression;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Records the next message box, which has only an OK button.
  const auto record = [&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    expression = box->informativeText();
    icon = box->icon();
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  };
  AnswerNextModal(record);
  ClickDigit(2);
  Click(kIdEquals);  // one term: the count error
  // Every box of "=" has the program's name as its title and says what
  // expression it is about.
  EXPECT_EQ(caption, QStringLiteral("Vrel"));
  EXPECT_EQ(expression, QStringLiteral("Expression: 2"));
  // The window adds how many terms there were (ui/main_window_help_test.cpp
  // has the counts and the Russian plurals).
  EXPECT_EQ(text,
            QStringLiteral("Error!\nAn expression has three or four terms; this one has 1 term."));
  EXPECT_EQ(icon, QMessageBox::Critical);

  // A message in the middle of "=": the calculator has no answer, so the
  // icon is information, and the evaluation goes on to write its line
  // afterwards.
  AnswerNextModal(record);
  for (int id : {1002, int{kIdModeSwitch}, 1001, int{kIdModeSwitch}, 1003, int{kIdModeSwitch}, 1002,
                 int{kIdEquals}}) {
    Click(id);
  }
  EXPECT_EQ(caption, QStringLiteral("Vrel"));
  EXPECT_EQ(expression, QStringLiteral("Expression: 2 [1] 3 [2]"));
  // In the window's language (ui/main_window_language_test.cpp has both).
  EXPECT_EQ(text,
            QString::fromUtf8(MessageText(MessageId::kUnknownResult, Core().MessageLanguage())));
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(Line(), "2132 = ?? ");
  EXPECT_EQ(HistoryText().Text(), "2132 = ?? \n");
  EXPECT_EQ(dlg->PictureId(), 184);
}

// A "?" beside a value is said in the status bar, not in a box that stops
// the user; a box is kept for an "=" that gives nothing.
TEST_F(MainWindowTest, UnknownBesideAValueIsSaidInTheStatusBar) {
  int boxes = 0;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&boxes] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->button(QMessageBox::Ok)->click();
    }
  });
  watch.start();
  const auto type = [this](const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(WaitForEquals(*dlg));
  };
  // 0.7 [1.5] 0.7: the number 0.945 and no operation for its rank.
  type("0.7[1.5]0.7");
  EXPECT_NE(Line().find("= 0.945"), std::string::npos) << Line();
  EXPECT_EQ(boxes, 0);
  const QString note = dlg->statusBar()->currentMessage();
  EXPECT_TRUE(note.contains(QStringLiteral("\"?\""))) << note.toStdString();
  EXPECT_TRUE(note.contains(
      QString::fromUtf8(MessageText(MessageId::kNotImplemented, Core().MessageLanguage()))))
      << note.toStdString();
  // Nothing to show: the box still says why.
  type("2[0.3]3");
  EXPECT_EQ(boxes, 1);
}

// A box names the expression whatever its length: a 400-digit number wraps
// instead of widening the box past the screen, and a number too large for
// the classic range points to the setting that takes it.
TEST_F(MainWindowTest, MessageBoxWrapsALongExpression) {
  int width = 0;
  QString text;
  AnswerNextModal([&](QWidget* modal) {
    width = modal->width();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
  });
  QTest::keyClicks(QApplication::focusWidget(),
                   QString(400, QLatin1Char('9')) + QStringLiteral("*3"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_GT(width, 0);
  EXPECT_LT(width, 700);
  EXPECT_TRUE(text.contains(QStringLiteral("View > \"Numbers beyond 1.8e308\"")))
      << text.toStdString();
}

TEST_F(MainWindowTest, AboutBox) {
  QString title, text;
  bool hasIcon = false;
  AnswerNextModal([&](QWidget* modal) {
    title = modal->windowTitle();
    const auto* icon = modal->findChild<QLabel*>(QStringLiteral("iconLabel"));
    hasIcon = icon != nullptr && !icon->pixmap().isNull();
    if (auto* about = qobject_cast<AboutDialog*>(modal)) text = about->Text();
  });
  auto* about = dlg->findChild<QAction*>(QStringLiteral("aboutAction"));
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(dlg->findChild<QMenu*>(QStringLiteral("helpMenu"))->actions().contains(about));
  about->trigger();
  EXPECT_EQ(title, QStringLiteral("About Vrel"));
  EXPECT_TRUE(hasIcon);
  const QStringList lines = text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 5) << text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Vrel"));
  EXPECT_EQ(lines[1], QStringLiteral("Version " VREL_VERSION));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("A calculator for operations of real rank")));
  EXPECT_EQ(lines[3],
            QStringLiteral(
                "Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)."));
  EXPECT_TRUE(lines[4].contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
  EXPECT_TRUE(lines[4].contains(QStringLiteral("LICENSE")));
}

class UrlRecorder : public QObject {
  Q_OBJECT

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }

 public:
  std::vector<QUrl> urls;
};

// Help files in the working directory are not what the help shows: its
// pages are the program's own, in its own window, and no browser is asked.
TEST_F(MainWindowTest, HelpPagesOpenFromTheCurrentDirectory) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("help")));
  QFile page(dir.filePath(QStringLiteral("help/help.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();

  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  UrlRecorder recorder;
  const QStringList schemes{QStringLiteral("file"), QStringLiteral("qrc"), QStringLiteral("http"),
                            QStringLiteral("https")};
  for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
  for (const char* action : {"showAlgorithmsAction", "annotationAction", "helpAction"}) {
    dlg->findChild<QAction*>(QString::fromLatin1(action))->trigger();
  }
  for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
  QDir::setCurrent(previous);

  EXPECT_TRUE(recorder.urls.empty());
  const auto* help = dlg->findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->browser()->source(), HelpPageUrl(HelpPage::kHelp, QStringLiteral("en")));
  EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("How to use Vrel")));
}

TEST(ToolTips, TextsOfTheKeys) {
  struct Case {
    int layout;
    int id;
    const char* text;
  };
  const Case cases[] = {
      {1, 1000,
       "Digit 0: a digit of the number in number mode (P), of the operation in operation mode "
       "(A).\nKeyboard: 0"},
      {1, 1001,
       "Digit 1: a digit of the number in number mode (P), of the operation in operation mode "
       "(A). Operation 1 is addition.\nKeyboard: 1"},
      {2, 1003,
       "Left half: digit 3 of a number. Right half: digit 3 of an operation. Operation 3 is the "
       "power.\nKeyboard: 3"},
      {1, kIdPoint, "Decimal point\nKeyboard: . or ,"},
      {2, kIdPoint,
       "Left half: the point of a number. Right half: of an operation.\nKeyboard: . or ,"},
      {1, kIdMinus, "Change the sign of the term being typed.\nKeyboard: -"},
      {1, kIdInverse,
       "Reciprocal of the number in number mode (P), right inverse of the operation in operation "
       "mode (A).\nKeyboard: R"},
      {2, kIdInverse, "Reciprocal of a number, right inverse of an operation.\nKeyboard: R"},
      {1, kIdBackspace,
       "Remove the last character; a prefix goes with its term.\nKeyboard: Backspace"},
      {1, kIdReset, "Clear the expression (the history stays).\nKeyboard: Esc or Del"},
      {1, kIdEquals,
       "Work out the number result and the operation result.\nKeyboard: Return or Enter or ="},
      {1, kIdOSlashOne,
       "The left inverse of a rank from 0.5 up to (not including) 1, shown on the display as "
       "o/1.\nKeyboard: Shift+O"},
      {1, kIdModeSwitch,
       "Switch between number mode (P) and operation mode (A).\nKeyboard: P or A"},
  };
  for (const int layout : {1, 2}) {
    WriteStoredLayout(layout);
    MainWindow dlg;
    for (const Case& c : cases) {
      if (c.layout != layout) continue;
      EXPECT_EQ(dlg.Key(c.id)->toolTip().toStdString(), c.text) << c.id;
    }
    for (const KeyInfo& info : kKeys) {
      QAbstractButton* key = dlg.Key(info.id);
      EXPECT_EQ(key->toolTipDuration(), 5000) << info.controlId;
      // Each tip says what the key does and ends with its shortcuts.
      const QStringList lines = key->toolTip().split(QLatin1Char('\n'));
      ASSERT_EQ(lines.size(), 2) << info.controlId;
      EXPECT_EQ(lines[1], QStringLiteral("Keyboard: ") + KeyShortcutText(info)) << info.controlId;
      // The names are those QKeySequence gives the key's shortcuts.
      QStringList names;
      for (const QKeySequence& shortcut : KeyShortcuts(info)) {
        names << shortcut.toString(QKeySequence::NativeText);
      }
      EXPECT_EQ(KeyShortcutText(info), names.join(QStringLiteral(" or "))) << info.controlId;
      EXPECT_EQ(key->accessibleDescription(), key->toolTip()) << info.controlId;
      // The split keypad has no P/A key: its tips never send the user to it.
      if (layout == 2 && info.id != KeyId::kModeSwitch) {
        EXPECT_FALSE(lines[0].contains(QStringLiteral("(P)"))) << info.controlId;
        EXPECT_FALSE(lines[0].contains(QStringLiteral("mode"))) << info.controlId;
      }
    }
  }
  WriteStoredLayout(1);
}

TEST(ToolTips, WrapAt200PixelsKeepingTheirLineBreaks) {
  const QFontMetrics metrics(QToolTip::font());
  const QString text = KeyToolTip(Key(KeyId::kLeftInverse), 1);
  ASSERT_TRUE(text.contains(QLatin1Char('\n')));
  const QString wrapped = WrapTip(text, metrics, kTipWidth);
  for (const QString& line : wrapped.split(QLatin1Char('\n'))) {
    EXPECT_LE(metrics.horizontalAdvance(line), kTipWidth) << line.toStdString();
  }
  EXPECT_GT(wrapped.count(QLatin1Char('\n')), text.count(QLatin1Char('\n')));
  QString joined = wrapped;
  QString original = text;
  EXPECT_EQ(joined.replace(QLatin1Char('\n'), QLatin1Char(' ')),
            original.replace(QLatin1Char('\n'), QLatin1Char(' ')));
  // Short lines stay as they are; so does one word wider than the limit.
  EXPECT_EQ(WrapTip(QStringLiteral("Decimal point\nKeyboard: ."), metrics, kTipWidth),
            QStringLiteral("Decimal point\nKeyboard: ."));
  EXPECT_EQ(WrapTip(QStringLiteral("abcdefghijklmnop"), metrics, 10),
            QStringLiteral("abcdefghijklmnop"));
}

TEST_F(MainWindowTest, HoveringAKeyShowsItsWrappedTip) {
  QWidget* key = dlg->Key(kIdLeftInverse);
  const QPoint inside = key->rect().center();
  QHelpEvent help(QEvent::ToolTip, inside, key->mapToGlobal(inside));
  QApplication::sendEvent(key, &help);
  EXPECT_TRUE(QToolTip::isVisible());
  const QString tip = KeyToolTip(Key(KeyId::kLeftInverse), 1);
  EXPECT_TRUE(tip.endsWith(QStringLiteral("\nKeyboard: O")));
  EXPECT_EQ(QToolTip::text(), WrapTip(tip, QFontMetrics(QToolTip::font()), kTipWidth));
  QToolTip::hideText();
}

}  // namespace
}  // namespace vrel

#include "main_window_test.moc"
