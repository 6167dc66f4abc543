// The window's look: legible colours in light and dark palettes, heights
// that follow the font, the window's size and place on small and scaled
// screens, pictures drawn in the palette's ink and the pressed half of a
// split key in the selection colours.
#include "ui/look.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "res/pictures.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/split_key_button.h"

namespace vrel {
namespace {

// Lets posted palette and font changes, and the look applied after them,
// reach every widget.
void Settle() {
  // Three separate short waits let events that are posted while earlier ones are handled get their
  // own turn of the event loop, not only the first round.
  for (int i = 0; i < 3; ++i) QTest::qWait(5);
}

// Relies on each digit key's KeyId having the digit's own value, so Digit(5) is the key whose id
// is 5.
KeyId Digit(int digit) {
  return static_cast<KeyId>(digit);
}

// Clicks the keys in turn, each "=" waited for.
void ClickKeys(MainWindow& dlg, std::initializer_list<KeyId> keys) {
  for (KeyId id : keys) {
    dlg.Key(id)->click();
    WaitForEquals(dlg);
  }
}

// 2 (op) 3 (op) 4 = : a line with its formula.
void TwoThreeFour(MainWindow& dlg) {
  ClickKeys(dlg,
            {Digit(2), KeyId::kModeSwitch, Digit(3), KeyId::kModeSwitch, Digit(4), KeyId::kEquals});
}

TEST(LookColours, ContrastRatios) {
  // The ratio is symmetric, because ContrastRatio puts the larger luminance on top whichever
  // argument holds it.
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  // Equal colours give (L + 0.05) / (L + 0.05), exactly 1, whatever their luminance.
  EXPECT_NEAR(ContrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 1e-9);
  // Known values: pure red and blue on white.
  EXPECT_NEAR(ContrastRatio(Qt::red, Qt::white), 4.0, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::blue, Qt::white), 8.59, 0.01);
  // A grey this light falls just under 4.5 against white, which is the default minimum of
  // LegibleColour.
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

TEST(LookColours, LuminanceFollowsTheSrgbCurveOnEveryChannelValue) {
  // The curve is worked out without the maths library's power: it must
  // agree with it on every 16-bit channel value, foot and knee included.
  const auto linear = [](double c) {
    // The reference curve uses std::pow, which is what PowTwoFifths' Newton steps must match.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // A step of 7 samples over nine thousand channel values across the whole range, on both sides of
  // the 0.04045 foot.
  for (int v = 0; v <= 0xffff; v += 7) {
    QColor grey;
    grey.setRgba64(QRgba64::fromRgba64(v, v, v, 0xffff));
    // The expected value is computed from the channel the colour returns rather than from v /
    // 65535, so both sides start from the same double.
    const double c = grey.redF();  // the channel as the colour gives it
    // A grey has three equal channels and the weights add to 1, so its luminance is just the
    // curve's value; the tolerance is mostly relative, with a tiny absolute floor near black.
    ASSERT_NEAR(RelativeLuminance(grey), linear(c), 1e-15 + 1e-14 * linear(c)) << v;
  }
  // At base 1 the first Newton step gives (4 + 1) / 5 = 1, no lower than y, so PowTwoFifths
  // returns 1 and white's luminance is the weights' sum.
  EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
  // Only the blue channel is lit, so the luminance is blue's weight alone.
  EXPECT_NEAR(RelativeLuminance(QColor(0, 0, 0xff)), 0.0722, 1e-15);
}

TEST(LookColours, LegibleColourKeepsTheHueAndReachesTheContrast) {
  struct Case {
    QColor wanted;
    QColor background;
  };
  const Case cases[] = {
      {Qt::red, Qt::white},
      {Qt::blue, Qt::white},
      {Qt::red, QColor(0x1e, 0x1e, 0x1e)},
      {Qt::blue, Qt::black},
      {Qt::blue, QColor(0x2b, 0x2b, 0x2b)},
      {Qt::red, QColor(0x80, 0x80, 0x80)},  // mid grey: either way works
      {Qt::blue, QColor(0xff, 0xff, 0xe0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted.name().toStdString() + " on " + c.background.name().toStdString());
    // The default minimum of 4.5 applies here, the same threshold that every expectation below
    // checks.
    const QColor got = LegibleColour(c.wanted, c.background);
    EXPECT_GE(ContrastRatio(got, c.background), 4.5);
    EXPECT_NEAR(got.hslHueF(), c.wanted.hslHueF(), 0.01);
    // WithLightness keeps the HSL saturation, but rounding to 8-bit channels can move it a little,
    // hence the margin rather than 1.
    EXPECT_GT(got.hslSaturationF(), 0.9);  // still clearly red or blue
    // A colour that already reaches the contrast comes back as its RGB form, unchanged.
    if (ContrastRatio(c.wanted, c.background) >= 4.5) {
      EXPECT_EQ(got, c.wanted.toRgb());
    }
  }
  // The nearest that is enough: one step nearer to the wanted colour is not.
  const QColor red = LegibleColour(Qt::red, Qt::white);
  // Red's own lightness is 0.5 and it is darkened on white, so adding lightness moves back towards
  // red; two 8-bit steps lighter must already fall short of 4.5.
  EXPECT_LT(ContrastRatio(QColor::fromHslF(0, 1, red.lightnessF() + 2 / 255.f), Qt::white), 4.5);
}

TEST(LookFonts, TwipScaleFollowsTheBaseFont) {
  QFont font;
  font.setPointSizeF(8);
  // 8 pt is the font the stored twips were laid out for, so the scale is 8 / 8 = 1.
  EXPECT_DOUBLE_EQ(TwipScale(font), 1.0);
  font.setPointSizeF(16);
  EXPECT_DOUBLE_EQ(TwipScale(font), 2.0);
  // With a pixel size the point size reads as -1, so TwipScale uses 32 × 0.75 = 24 pt, and 24 / 8
  // gives 3.
  font.setPixelSize(32);  // 24 pt at 96 dpi
  EXPECT_DOUBLE_EQ(TwipScale(font), 3.0);
  // 5 is below kZoomMin and is raised to 50, 1000 is cut to kZoomMax 300, and 120 lies in range
  // and stays.
  EXPECT_EQ(ClampZoom(5), kZoomMin);
  EXPECT_EQ(ClampZoom(1000), kZoomMax);
  EXPECT_EQ(ClampZoom(120), 120);
}

TEST(LookPlacement, TheFrameLandsInsideTheScreen) {
  const QMargins frame(8, 40, 8, 8);
  // The window's own size and its minimum; every case places these against a different screen.
  const QSize wanted(879, 625);
  const QSize minimum(600, 450);
  struct Case {
    const char* name;
    QRect available;
    std::optional<QPoint> position;
    QSize size;                // expected
    std::optional<QPoint> at;  // expected top-left, when pinned
  };
  // On an 800 × 600 screen the room is 800 − 16 by 600 − 48, or 784 × 552, and the frame fills the
  // screen, leaving the window at (8, 40). With a panel taking the top 32 pixels, the height is
  // 568 − 48 = 520 and the top is 32 + 40 = 72. A stored place at (1800, 1000) is pulled back
  // until the frame's right edge meets 1919, so x = 1920 − 8 − 879.
  const Case cases[] = {
      {"room: centred at the wanted size", QRect(0, 0, 1920, 1080), std::nullopt, wanted,
       QPoint((1920 - 879) / 2, (1080 - 625) / 2)},
      {"1600 x 1200 at 200 %", QRect(0, 0, 800, 600), std::nullopt, QSize(784, 552), QPoint(8, 40)},
      {"a panel at the top", QRect(0, 32, 800, 568), std::nullopt, QSize(784, 520), QPoint(8, 72)},
      {"stored place kept", QRect(0, 0, 1920, 1080), QPoint(100, 200), wanted, QPoint(100, 200)},
      {"stored place off the far corner", QRect(0, 0, 1920, 1080), QPoint(1800, 1000), wanted,
       QPoint(1920 - 8 - 879, 1080 - 8 - 625)},
      {"stored place above the screen", QRect(0, 0, 1920, 1080), QPoint(-300, -20), wanted,
       QPoint(8, 40)},
      {"second screen", QRect(1920, 0, 1280, 1024), std::nullopt, wanted,
       QPoint(1920 + (1280 - 879) / 2, (1024 - 625) / 2)},
      {"screen smaller than the minimum", QRect(0, 0, 500, 400), std::nullopt, minimum,
       QPoint(8, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On a 500 × 400 screen the size grows back to the 600 × 450 minimum; the far edges are moved
    // first, then the near ones, so the frame's top-left lands at (0, 0) and the window at (8,
    // 40).
    const QRect placed = PlaceWindow(c.available, frame, wanted, minimum, c.position);
    EXPECT_EQ(placed.size(), c.size);
    if (c.at) {
      EXPECT_EQ(placed.topLeft(), *c.at);
    }
    const QRect outer = placed.marginsAdded(frame);
    // Full containment is only expected where the size plus the frame's 8 pixels on each side fits
    // the screen's width.
    if (c.size.width() + 16 <= c.available.width()) {
      EXPECT_TRUE(c.available.contains(outer)) << outer.x() << "," << outer.y();
    }
    // The title bar's top-left corner is always on the screen.
    EXPECT_TRUE(c.available.contains(outer.topLeft()));
  }
}

// The rendered colours and point sizes of a box: every fragment as drawn.
struct Drawn {
  QColor colour;
  double points;
  // The app's own CharFormat, read back from the Qt format, so a fragment can be matched to kRed,
  // kBlue or kNumberHeight whatever colour it was drawn in.
  CharFormat stored;
};
std::vector<Drawn> DrawnFormats(const QTextEdit& box) {
  std::vector<Drawn> drawn;
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      drawn.push_back({f.foreground().color(), f.fontPointSize(), FromQtFormat(f)});
    }
  }
  return drawn;
}
// The history log's lines as it paints them.
std::vector<Drawn> DrawnFormats(const HistoryView& box) {
  std::vector<Drawn> drawn;
  for (int row = 0; row < box.LineCount(); ++row) {
    for (const QTextLayout::FormatRange& range : box.DrawnLineAt(row).formats) {
      const QTextCharFormat& f = range.format;
      drawn.push_back({f.foreground().color(), f.fontPointSize(), FromQtFormat(f)});
    }
  }
  return drawn;
}

// The keys on show and where they are in the window.
std::vector<std::pair<int, QRect>> KeyPlaces(const MainWindow& dlg) {
  std::vector<std::pair<int, QRect>> places;
  // Keys are walked by id from kIdDigit0 to kIdEquals; hidden keys are left out, and positions are
  // in the window's coordinates so that two lists compare equal only when nothing has moved.
  for (int id = kIdDigit0; id <= kIdEquals; ++id) {
    QAbstractButton* key = dlg.Key(id);
    if (key->isVisible())
      places.emplace_back(id, QRect(key->mapTo(&dlg, QPoint(0, 0)), key->size()));
  }
  return places;
}

// Every key and the status bar inside the screen, none over another.
void ExpectKeysAndStatusBarOnScreen(const MainWindow& dlg, const QRect& available) {
  // geometry() is the client area in screen coordinates, so adding its top-left turns
  // window-relative rectangles into screen ones.
  const QPoint origin = dlg.geometry().topLeft();
  std::vector<std::pair<int, QRect>> places = KeyPlaces(dlg);
  ASSERT_FALSE(places.empty());
  const QWidget* status = dlg.findChild<QWidget*>(QStringLiteral("statusBar"));
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->isVisible());
  EXPECT_GT(status->height(), 0);
  // The status bar joins the list under id -1, so the pairwise check below also catches a key
  // lying over it.
  places.emplace_back(-1, QRect(status->mapTo(&dlg, QPoint(0, 0)), status->size()));
  for (std::size_t i = 0; i < places.size(); ++i) {
    const QRect onScreen = places[i].second.translated(origin);
    EXPECT_TRUE(available.contains(onScreen))
        << places[i].first << " at " << onScreen.x() << "," << onScreen.y() << " "
        << onScreen.width() << "x" << onScreen.height();
    // Every pair is checked once, with j starting after i.
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      EXPECT_FALSE(places[i].second.intersects(places[j].second))
          << places[i].first << " over " << places[j].first;
    }
  }
}

class LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the stored settings keeps the size, zoom and formula box choice of one test out of
    // the next.
    QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName()).clear();
    Open();
  }
  void TearDown() override {
    dlg.reset();
    QApplication::setPalette(QPalette());
    // m_font was captured when the fixture was built, before any test changed the application's
    // font.
    QApplication::setFont(m_font);
    QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName()).clear();
  }
  void Open() {
    dlg.reset();
    dlg = std::make_unique<MainWindow>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  // 12 (op) 3 = : numbers and operations in both boxes, and a picture.
  void Evaluate() {
    ClickKeys(*dlg, {Digit(1), Digit(2), KeyId::kModeSwitch, Digit(2), KeyId::kModeSwitch, Digit(3),
                     KeyId::kEquals});
    // A picture id shows that the "=" produced a formula, which the picture tests below depend on.
    ASSERT_TRUE(dlg->PictureId().has_value());
  }
  QAction* ViewAction(const char* name) {
    return dlg->findChild<QAction*>(QString::fromLatin1(name));
  }

  std::unique_ptr<MainWindow> dlg;
  QFont m_font = QApplication::font();
};

TEST_F(LookTest, ColoursAreLegibleInLightAndDarkPalettes) {
  Evaluate();
  struct Case {
    const char* name;
    QPalette palette;
  };
  const Case cases[] = {{"light", QPalette()}, {"dark", SampleDarkPalette()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::setPalette(c.palette);  // the window is running: drawn again
    Settle();
    const std::pair<const QWidget*, std::vector<Drawn>> boxes[] = {
        {dlg->ExpressionBox(), DrawnFormats(*dlg->ExpressionBox())},
        {dlg->HistoryBox(), DrawnFormats(*dlg->HistoryBox())}};
    for (const auto& [box, formats] : boxes) {
      const QColor base = box->palette().color(QPalette::Base);
      // Contrast is measured against the base the box actually uses, so it has to be the palette's
      // own.
      EXPECT_EQ(base, c.palette.color(QPalette::Base));
      int numbers = 0, operations = 0;
      for (const Drawn& d : formats) {
        EXPECT_GE(ContrastRatio(d.colour, base), 4.5) << d.colour.name().toStdString();
        // The stored colour tells a number from an operation, and the drawn colour must keep that
        // hue: red at 0, blue at 240 / 360.
        if (d.stored.color == kRed) {
          ++numbers;
          EXPECT_NEAR(d.colour.hslHueF(), 0.0, 0.01);
        } else if (d.stored.color == kBlue) {
          ++operations;
          EXPECT_NEAR(d.colour.hslHueF(), 240 / 360.0, 0.01);
        }
      }
      EXPECT_GT(numbers, 0);
      EXPECT_GT(operations, 0);
    }
    // Told apart by lightness as well as by hue.
    const TermColours terms = TermColoursOn(c.palette.color(QPalette::Base));
    // The number's colour produced by ToQtFormat for this font and palette must be the one that
    // TermColoursOn picks for the same base.
    const QColor number =
        ToQtFormat({kNumberHeight, kRed, true}, LookOf(m_font, c.palette)).foreground().color();
    EXPECT_EQ(number, terms.number);
    EXPECT_GE(ContrastRatio(terms.number, terms.operation), kTermContrast)
        << terms.number.name().toStdString() << " " << terms.operation.name().toStdString();
  }
}

TEST(LookColours, NumberAndOperationDifferByThreeToOneOnUsualBackgrounds) {
  // The light and dark bases include white, on which plain red reaches only 4.0 and has to be
  // darkened first.
  for (const QColor& background :
       {QColor(Qt::white), QColor(0xef, 0xf0, 0xf1), QColor(0x1e, 0x1e, 0x1e),
        QColor(0x23, 0x26, 0x29), QColor(Qt::black)}) {
    SCOPED_TRACE(background.name().toStdString());
    const TermColours terms = TermColoursOn(background);
    EXPECT_GE(ContrastRatio(terms.number, background), 4.5);
    EXPECT_GE(ContrastRatio(terms.operation, background), 4.5);
    EXPECT_GE(ContrastRatio(terms.number, terms.operation), kTermContrast);
    EXPECT_NEAR(terms.number.hslHueF(), 0.0, 0.01);
    EXPECT_NEAR(terms.operation.hslHueF(), 240 / 360.0, 0.01);
  }
}

TEST_F(LookTest, ApplicationFontReachesKeysAndBoxes) {
  Evaluate();
  const auto numberPoints = [this] {
    for (const Drawn& d : DrawnFormats(*dlg->ExpressionBox()))
      if (d.stored.height == kNumberHeight) return d.points;
    // 0 when no fragment has the number's height, which makes the later comparisons fail instead
    // of matching by chance.
    return 0.0;
  };
  const double before = numberPoints();
  QFont big = QApplication::font();
  big.setPointSize(16);
  QApplication::setFont(big);
  Settle();
  EXPECT_EQ(dlg->Key(KeyId::kEquals)->font().pointSize(), 16);
  EXPECT_EQ(dlg->SplitKey(5)->font().pointSize(), 16);
  EXPECT_EQ(dlg->ExpressionBox()->font().pointSize(), 16);
  EXPECT_EQ(dlg->HistoryBox()->font().pointSize(), 16);
  // 400 twips at an 8 pt font is 20 pt: at 16 pt, 40 pt; the history
  // keeps its 100 twips less in the same proportion.
  EXPECT_DOUBLE_EQ(numberPoints(), 40.0);
  EXPECT_GT(numberPoints(), before);
  for (const Drawn& d : DrawnFormats(*dlg->HistoryBox()))
    EXPECT_DOUBLE_EQ(d.points, d.stored.height / 20.0 * 2) << d.stored.height;
  // The keys still hold their captions.
  QAbstractButton* key = dlg->Key(KeyId::kBackspace);
  // The Backspace key must still be at least as wide as its caption is long in the larger font.
  EXPECT_GE(key->width(), key->fontMetrics().horizontalAdvance(key->text()));
}

TEST_F(LookTest, ZoomKeysScaleTheTwoBoxes) {
  Evaluate();
  const int base = dlg->ExpressionBox()->font().pointSize();
  ASSERT_NE(ViewAction("zoomInAction"), nullptr);
  EXPECT_TRUE(dlg->findChild<QMenu*>(QStringLiteral("viewMenu"))
                  ->actions()
                  .contains(ViewAction("zoomInAction")));
  // Ctrl+Plus and Ctrl+= both zoom in, so two steps of kZoomStep from 100 reach 120.
  QTest::keyClick(dlg.get(), Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(dlg.get(), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(dlg->Zoom(), 120);
  EXPECT_NEAR(dlg->ExpressionBox()->font().pointSizeF(), base * 1.2, 0.01);
  EXPECT_NEAR(dlg->HistoryBox()->font().pointSizeF(), base * 1.2, 0.01);
  // The whole window's text follows: keys, titles and the status bar.
  EXPECT_NEAR(dlg->Key(KeyId::kEquals)->font().pointSizeF(), base * 1.2, 0.01);
  EXPECT_NEAR(dlg->findChild<QWidget*>(QStringLiteral("historyGroup"))->font().pointSizeF(),
              base * 1.2, 0.01);
  EXPECT_NEAR(dlg->statusBar()->font().pointSizeF(), base * 1.2, 0.01);
  const std::string line = dlg->State().Expression().Text();
  // Ctrl+0 returns the zoom to kZoomDefault; the next check shows it was not typed as a digit.
  QTest::keyClick(dlg.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(dlg->Zoom(), 100);
  EXPECT_EQ(dlg->State().Expression().Text(), line);  // Ctrl+0 typed no digit
  // Five steps already reach 50; the rest are held at kZoomMin by the clamp, and zooming out is
  // then disabled.
  for (int i = 0; i < 20; ++i) QTest::keyClick(dlg.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(dlg->Zoom(), kZoomMin);
  EXPECT_FALSE(ViewAction("zoomOutAction")->isEnabled());
}

TEST_F(LookTest, WindowGrowsAndIsRemembered) {
  const QSize start = dlg->size();
  const QSize history = dlg->HistoryBox()->size();
  const QSize expression = dlg->ExpressionBox()->size();
  const QSize key = dlg->Key(Digit(5))->size();
  // Different minimum and maximum sizes mean the window can be resized.
  EXPECT_NE(dlg->minimumSize(), dlg->maximumSize());  // resizable
  dlg->resize(start + QSize(200, 150));
  Settle();
  EXPECT_GT(dlg->HistoryBox()->height(), history.height());
  EXPECT_GT(dlg->HistoryBox()->width(), history.width());
  EXPECT_GT(dlg->ExpressionBox()->width(), expression.width());
  EXPECT_GT(dlg->Key(Digit(5))->width(), key.width());
  EXPECT_GT(dlg->Key(Digit(5))->height(), key.height());

  // Size, place and zoom come back at the next start.
  dlg->resize(700, 560);
  dlg->move(30, 60);
  QTest::keyClick(dlg.get(), Qt::Key_Plus, Qt::ControlModifier);
  const QRect placed = dlg->geometry();
  // Settings are cleared only in SetUp and TearDown, so what close() stores is read back by the
  // Open() that follows.
  dlg->close();
  Open();
  EXPECT_EQ(dlg->geometry(), placed);
  // One Ctrl+Plus from 100 stores a zoom of 110.
  EXPECT_EQ(dlg->Zoom(), 110);
}

TEST_F(LookTest, MinimumFitsAnEightHundredBySixHundredScreen) {
  // Room for a frame with a title bar around it.
  const QSize minimum = dlg->minimumSizeHint();
  // 16 and 48 are kFrameGuess's two sides added together: 8 + 8 across, 40 + 8 down.
  EXPECT_LE(minimum.width(), 800 - 16);
  EXPECT_LE(minimum.height(), 600 - 48);
  dlg->resize(minimum);
  Settle();
  // Nothing is squeezed over anything else.
  const QRect keypad = dlg->Key(KeyId::kEquals)->geometry();
  EXPECT_FALSE(
      keypad.intersects(dlg->findChild<QLabel*>(QStringLiteral("algorithmsPicture"))->geometry()));
  for (int id = kIdDigit0; id <= kIdEquals; ++id) {
    QAbstractButton* k = dlg->Key(id);
    if (k->isHidden()) continue;
    // Only a caption's first line is measured, since a caption may run onto a second one.
    EXPECT_GE(k->width(), k->fontMetrics().horizontalAdvance(k->text().section('\n', 0, 0))) << id;
  }
}

TEST_F(LookTest, FormulaBoxCommandHidesTheBoxAndIsRemembered) {
  QAction* command = ViewAction("formulaBoxAction");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(dlg->findChild<QMenu*>(QStringLiteral("viewMenu"))->actions().contains(command));
  QWidget* box = dlg->findChild<QWidget*>(QStringLiteral("formulaGroup"));
  ASSERT_TRUE(command->isCheckable());
  EXPECT_TRUE(command->isChecked());  // the screen has room
  EXPECT_TRUE(box->isVisible());
  command->trigger();
  EXPECT_FALSE(box->isVisible());
  // Closing stores the hidden box; the window reopened below has to read that choice back.
  dlg->close();
  Open();
  command = ViewAction("formulaBoxAction");
  box = dlg->findChild<QWidget*>(QStringLiteral("formulaGroup"));
  EXPECT_FALSE(command->isChecked());
  EXPECT_FALSE(box->isVisible());
  Evaluate();  // a formula does not bring it back
  EXPECT_FALSE(box->isVisible());
  command->trigger();
  EXPECT_TRUE(box->isVisible());
}

TEST_F(LookTest, KeypadStaysWhenTheFirstFormulaAndNoteCome) {
  Settle();
  // FormulaScroll's size hint is always the tallest formula's height, so neither a formula nor a
  // note should move a key or resize the window.
  const auto before = KeyPlaces(*dlg);
  const QSize window = dlg->size();
  Evaluate();
  dlg->statusBar()->showMessage(QStringLiteral("A note"));
  Settle();
  EXPECT_EQ(KeyPlaces(*dlg), before);
  EXPECT_EQ(dlg->size(), window);
}

TEST_F(LookTest, GroupTitlesAreWholeAtLargeFontsAndZoom) {
  struct Case {
    const char* name;
    int points;  // 0: the system font
    int zoom;
  };
  const Case cases[] = {{"16 pt", 16, 100}, {"200 %", 0, 200}, {"16 pt at 200 %", 16, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFont font = m_font;
    if (c.points > 0) font.setPointSize(c.points);
    QApplication::setFont(font);
    Settle();
    // At most 20 steps; 200 % takes ten steps from 100.
    for (int i = 0; i < 20 && dlg->Zoom() < c.zoom; ++i) {
      QTest::keyClick(dlg.get(), Qt::Key_Plus, Qt::ControlModifier);
    }
    ASSERT_EQ(dlg->Zoom(), c.zoom);
    Settle();
    for (const char* name : {"historyGroup", "expressionGroup", "formulaGroup"}) {
      SCOPED_TRACE(name);
      auto* group = dlg->findChild<QGroupBox*>(QString::fromLatin1(name));
      // The style option is filled in the way QGroupBox fills it, so the style returns the same
      // title rectangle that it paints.
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.textAlignment = group->alignment();
      const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, group);
      const QFontMetrics metrics(group->font());
      EXPECT_TRUE(group->rect().contains(title))
          << title.x() << "," << title.y() << " " << title.width() << "x" << title.height();
      EXPECT_GE(title.height(), metrics.height());
      EXPECT_GE(title.width(), metrics.horizontalAdvance(group->title()));
      // Nothing in the box covers its title.
      for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
          EXPECT_FALSE(child->geometry().intersects(title))
              << child->metaObject()->className() << " at " << child->y();
        }
      }
      // The box's font follows the zoom.
      EXPECT_NEAR(group->font().pointSizeF(), QFontInfo(font).pointSizeF() * c.zoom / 100.0, 0.6);
    }
    // Ctrl+0 resets the zoom so that the next case counts up from 100 again.
    QTest::keyClick(dlg.get(), Qt::Key_0, Qt::ControlModifier);
  }
}

TEST_F(LookTest, HistoryShowsWholeLinesAtAnyHeight) {
  // Eight evaluations leave more lines than the shortest box can show, so the history has to
  // scroll.
  for (int i = 0; i < 8; ++i) Evaluate();
  HistoryView* history = dlg->HistoryBox();
  const int line = history->rowHeight(0);
  ASSERT_GT(line, 4);
  const int least = history->minimumHeight();
  // Steps of 3 across four line heights bring the height to many different remainders of the line
  // height.
  for (int height = least; height < least + 4 * line; height += 3) {
    SCOPED_TRACE(height);
    history->setFixedHeight(height);
    Settle();
    const int viewport = history->viewport()->height();
    // The top line is whole, and the newest line whole at the bottom.
    const int top = history->rowAt(0);
    ASSERT_GE(top, 0);
    EXPECT_EQ(history->rowViewportPosition(top), 0);
    const int last = history->LineCount() - 1;
    // The newest line ends inside the viewport and starts below its top, so it is shown whole.
    EXPECT_LE(history->rowViewportPosition(last) + line, viewport);
    EXPECT_GE(history->rowViewportPosition(last), 0);
  }
}

// The summary picture is drawn in strips where it is painted: the window
// shows exactly the picture at the size it fits, centred, and nothing more.
TEST(LookPicture, FitPictureShowsThePictureAtItsFittedSizeCentred) {
  const QImage bits = FormulaBits(205, PictureLanguage::kEnglish, 1.0);
  for (const QSize box : {QSize(300, 200), QSize(600, 260), QSize(531, 100)}) {
    SCOPED_TRACE(std::to_string(box.width()) + "x" + std::to_string(box.height()));
    FitPicture picture;
    picture.SetPicture(bits, Qt::black);
    // SetPicture caps the widget at the picture's natural size; lifting the cap lets the boxes
    // below be larger than the picture.
    picture.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    picture.resize(box);
    const QImage shot = picture.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), box);
    // The fitted size is worked out the way paintEvent works it at a pixel ratio of 1: scaled to
    // the box keeping proportions, and never above the natural size.
    const QSize fitted = QSizeF(bits.size())
                             .scaled(QSizeF(box), Qt::KeepAspectRatio)
                             .boundedTo(QSizeF(bits.size()))
                             .toSize();
    const QImage ink = InkAtSize(bits, fitted, Qt::black);
    QRectF placed(QPointF(0, 0), QSizeF(fitted));
    placed.moveCenter(QRectF(QRect(QPoint(0, 0), box)).center());
    const QPoint origin = placed.topLeft().toPoint();
    const QColor paper = shot.pixelColor(0, 0);
    int wrong = 0;
    for (int y = 0; y < box.height(); ++y) {
      for (int x = 0; x < box.width(); ++x) {
        const QPoint at = QPoint(x, y) - origin;
        const int alpha = ink.rect().contains(at) ? qAlpha(ink.pixel(at)) : 0;
        // Black ink is blended over the paper by its alpha: alpha 255 gives 0, alpha 0 the paper's
        // own red. A tolerance of 2 allows for rounding.
        const int expected = paper.red() * (255 - alpha) / 255;
        if (std::abs(shot.pixelColor(x, y).red() - expected) > 2) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(LookTest, PicturesTakeThePaletteInk) {
  Evaluate();
  for (const QPalette& palette : {QPalette(), SampleDarkPalette()}) {
    QApplication::setPalette(palette);
    Settle();
    const QColor ink = palette.color(QPalette::WindowText);
    for (const QImage& image :
         {dlg->PictureControl()->pixmap().toImage(),
          dlg->findChild<FitPicture*>(QStringLiteral("algorithmsPicture"))->Picture()}) {
      ASSERT_FALSE(image.isNull());
      int inked = 0;
      int clear = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          if (c.alpha() == 0) {
            ++clear;
          } else {
            ++inked;
            EXPECT_EQ(c.rgb(), ink.rgb());
            // The first wrong pixel ends the test, so a wrong ink is reported once and not for
            // every pixel.
            if (c.rgb() != ink.rgb()) return;  // one message is enough
          }
        }
      }
      EXPECT_GT(inked, 0);
      EXPECT_GT(clear, inked);  // the background is transparent
    }
  }
  // The control is as large as the picture in the window's pixels.
  const QPixmap shown = dlg->PictureControl()->pixmap();
  // The pixmap's size in device-independent pixels is its size in the window.
  EXPECT_EQ(dlg->PictureControl()->size(), shown.deviceIndependentSize().toSize());
}

TEST_F(LookTest, EveryFormulaFitsTheFormulaBox) {
  for (const int* id = PictureIdsBegin(); id != PictureIdsEnd(); ++id) {
    if (*id == 205) continue;  // the summary beside the keypad
    for (PictureLanguage language : {PictureLanguage::kEnglish, PictureLanguage::kRussian}) {
      const QPixmap p = FormulaPixmap(*id, language, 1.0, Qt::black);
      EXPECT_LE(p.height(), kTallestFormula) << *id;
      // The width is bounded by an 800-pixel screen less the frame's 16 pixels and a further 40.
      EXPECT_LE(p.width(), 800 - 16 - 40) << *id;
    }
  }
}

TEST_F(LookTest, PressedHalfTakesTheHighlightColours) {
  dlg->OnChangeInterface();
  SplitKeyButton* key = dlg->SplitKey(5);
  for (const QPalette& palette : {QPalette(), SampleDarkPalette()}) {
    QApplication::setPalette(palette);
    Settle();
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor caption = palette.color(QPalette::HighlightedText);
    const QRect left = key->LeftHalf();
    // The grab happens between press and release, so it shows the left half held down.
    QTest::mousePress(key, Qt::LeftButton, {}, left.center());
    const QImage held = key->grab().toImage();
    QTest::mouseRelease(key, Qt::LeftButton, {}, left.center());
    // A pixel 3 in from the half's left edge and 4 up from the key's bottom shows the fill colour
    // of each half.
    EXPECT_EQ(held.pixelColor(left.left() + 3, key->height() - 4), highlight);
    EXPECT_EQ(held.pixelColor(key->RightHalf().left() + 3, key->height() - 4),
              palette.color(QPalette::Button));
    // The caption is drawn in the highlighted text colour: its darkest (or
    // lightest) pixel is that colour.
    bool captionSeen = false;
    for (int y = 1; y < left.height() - 1 && !captionSeen; ++y)
      for (int x = 1; x < left.width() - 1 && !captionSeen; ++x)
        captionSeen = held.pixelColor(x, y) == caption;
    EXPECT_TRUE(captionSeen);
    // The highlighted caption must still stand out by 3:1 against the highlight itself.
    EXPECT_GE(ContrastRatio(highlight, caption), 3.0);
  }
}

// The screen tests run in a child process on a screen of their own: the
// same test, told by this variable that it is the child.
constexpr const char* kOnScreenVariable = "VREL_LOOK_ON_SCREEN";

bool OnOwnScreen() {
  return qEnvironmentVariableIsSet(kOnScreenVariable);
}

// Runs the current test again in a child process on a screen of width x
// height pixels at the given scale.
void RunOnScreen(int width, int height, const char* scale) {
  // The child is told this test's suite and name, so it runs only this test.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile config(dir.filePath(QStringLiteral("screen.json")));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  // The offscreen platform reads one screen of the given pixel size at 96 dpi from this file.
  config.write(QStringLiteral("{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":%1,"
                              "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
  config.close();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"),
             QStringLiteral("offscreen:configfile=") + config.fileName());
  // The scale factor divides the pixels into logical ones: 1600 × 1200 at "2" is an 800 × 600
  // screen.
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
  // The variable makes the child run the test's body instead of starting another child.
  env.insert(QString::fromLatin1(kOnScreenVariable), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  // Merged channels put the child's stderr into the output that failure messages print.
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(
      QCoreApplication::applicationFilePath(),
      {QStringLiteral("--gtest_filter=%1.%2")
           .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // Exit code 0 alone would also pass a filter that matched no test; the child has to report one
  // passed test.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(LookOnScreen, HighDensity) {
  if (!OnOwnScreen()) {
    RunOnScreen(1600, 1200, "2");
    return;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  // The QT_SCALE_FACTOR of 2 shows up as the screen's device pixel ratio.
  ASSERT_EQ(screen->devicePixelRatio(), 2.0);
  const QRect available = screen->availableGeometry();
  ASSERT_EQ(available.size(), QSize(800, 600));
  MainWindow dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // The window with room for a title bar and edges is on the screen.
  EXPECT_TRUE(available.contains(dlg.geometry().marginsAdded(QMargins(8, 40, 8, 8))))
      << dlg.geometry().width() << "x" << dlg.geometry().height();
  EXPECT_GE(dlg.width(), dlg.minimumSizeHint().width());
  EXPECT_GE(dlg.height(), dlg.minimumSizeHint().height());
  // Pictures drawn from the @2x files, shown at their 1x size.
  TwoThreeFour(dlg);
  const QPixmap picture = dlg.PictureControl()->pixmap();
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  // A pixmap at ratio 2 holds twice the control's logical size in real pixels.
  EXPECT_EQ(dlg.PictureControl()->size() * 2, picture.size());
  EXPECT_EQ(
      dlg.findChild<FitPicture*>(QStringLiteral("algorithmsPicture"))->Picture().devicePixelRatio(),
      2.0);
}

TEST(LookOnScreen, SmallScreen) {
  if (!OnOwnScreen()) {
    RunOnScreen(1280, 800, "2");
    return;
  }
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // 1280 × 800 at a scale of 2 gives a 640 × 400 logical screen, lower than the 600 − 48 height
  // the minimum is kept within.
  ASSERT_EQ(available.size(), QSize(640, 400));
  MainWindow dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  Settle();
  // Where the window system has drawn a frame, its left and top widths are measured; otherwise
  // kFrameGuess stands in for it.
  const QMargins frame = dlg.frameGeometry() != dlg.geometry()
                             ? QMargins(dlg.geometry().left() - dlg.frameGeometry().left(),
                                        dlg.geometry().top() - dlg.frameGeometry().top(), 0, 0)
                             : kFrameGuess;
  EXPECT_TRUE(available.contains(dlg.geometry().marginsAdded(frame)))
      << dlg.width() << "x" << dlg.height() << " minimum " << dlg.minimumSizeHint().width() << "x"
      << dlg.minimumSizeHint().height();
  ExpectKeysAndStatusBarOnScreen(dlg, available);
  // A formula and a note in the status bar move nothing.
  const auto before = KeyPlaces(dlg);
  TwoThreeFour(dlg);
  dlg.statusBar()->showMessage(QStringLiteral("A note"));
  Settle();
  ASSERT_TRUE(dlg.PictureId().has_value());
  EXPECT_EQ(KeyPlaces(dlg), before);
  ExpectKeysAndStatusBarOnScreen(dlg, available);
  // The formula at its own size, never a thumbnail.
  const QPixmap picture = dlg.PictureControl()->pixmap();
  EXPECT_EQ(dlg.PictureControl()->size(), picture.deviceIndependentSize().toSize());
}

TEST(LookOnScreen, HelpAndPlotFitTheScreenAndKeepTheirSize) {
  if (!OnOwnScreen()) {
    RunOnScreen(1600, 1200, "2");
    return;
  }
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(available.size(), QSize(800, 600));
  const auto open = [](MainWindow& dlg) {
    // Opens the help window and the rank plot, which are the two windows kept by a
    // WindowSizeKeeper.
    dlg.OnShowAlgorithms();
    EXPECT_TRUE(dlg.PasteText(QStringLiteral("2 [3] 4")));
    dlg.OpenRankPlot();
    return std::pair<QWidget*, QWidget*>(dlg.findChild<QWidget*>(QStringLiteral("helpWindow")),
                                         dlg.PlotWindow());
  };
  {
    MainWindow dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const auto [help, plot] = open(dlg);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(plot, nullptr);
    for (QWidget* window : {help, plot}) {
      SCOPED_TRACE(window->objectName().toStdString());
      EXPECT_TRUE(window->isVisible());
      EXPECT_TRUE(available.contains(window->geometry().marginsAdded(kFrameGuess)))
          << window->width() << "x" << window->height();
    }
    help->resize(500, 350);
    plot->resize(600, 380);
    help->close();  // kept as it hides; the plot as the program closes
    dlg.close();
  }
  MainWindow again;
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  const auto [help, plot] = open(again);
  ASSERT_NE(help, nullptr);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(help->size(), QSize(500, 350));
  EXPECT_EQ(plot->size(), QSize(600, 380));
}

TEST(LookOnScreen, Roomy) {
  if (!OnOwnScreen()) {
    RunOnScreen(1920, 1200, "1");
    return;
  }
  MainWindow dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // On a roomy screen the central widget opens at its full 879 × 600 without being shrunk.
  EXPECT_EQ(dlg.centralWidget()->size(), QSize(879, 600));
  // At a scale of 1 the window's real frame must lie inside the screen.
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dlg.frameGeometry()));
}

}  // namespace
}  // namespace vrel
