/*
 * Tests KeypadPanel on a grid the fixture builds itself: one button per table entry, a
 * SplitKeyButton where the entry is splittable, placed six to a row in table order. Lookups,
 * layout switching and the pressed signal can then be checked without the main window. The tests
 * drive the panel through showLayout and real mouse clicks, and read the pressed signal through a
 * QSignalSpy.
 */
#include "ui/keypad_panel.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <tuple>
#include <vector>

#include "ui/split_key_button.h"

namespace vrel {
namespace {

// A keypad of its own, not the window's: the panel needs nothing but its
// grid and its keys.
class KeypadPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* grid = new QGridLayout(&host);
    KeypadPanel::Keys keys{};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      const KeyInfo& info = kKeys[i];
      QAbstractButton* key = info.splittable ? new SplitKeyButton(&host) : new QPushButton(&host);
      key->setObjectName(QString::fromLatin1(info.objectName.data(),
                                             static_cast<qsizetype>(info.objectName.size())));
      // The point and the P/A key side by side, as on the form.
      const int at = static_cast<int>(i);
      // Place follows the table index, six per row: index 7 lands at row 1, column 1.
      grid->addWidget(key, at / 6, at % 6);
      keys[i] = key;
    }
    panel = new KeypadPanel(grid, keys, &host);
    host.resize(600, 300);
    host.show();
    // The clicks and the isVisible checks below need the buttons actually shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  QWidget host;
  KeypadPanel* panel = nullptr;
};

TEST_F(KeypadPanelTest, AClickIsTheKeyAndTheHalfItHit) {
  QSignalSpy pressed(panel, &KeypadPanel::pressed);
  // Removes the newest emission from the spy, so the final count of zero shows that each click
  // emitted exactly one signal.
  const auto last = [&] {
    const QList<QVariant> args = pressed.takeLast();
    return std::make_tuple(args.at(0).value<KeyId>(), args.at(1).value<KeyHalf>());
  };
  // across is the fraction of the width to click at: 0.25 hits the number half and 0.75 the
  // operation half.
  const auto clickAt = [](QAbstractButton* key, double across) {
    QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(key->width() * across), key->height() / 2));
  };

  // Classic: whole keys, digits too.
  panel->showLayout(1, QStringLiteral("P\nA"));
  // In the classic layout even a click near the right edge is reported whole.
  clickAt(panel->key(KeyId::kDigit3), 0.8);
  EXPECT_EQ(last(), std::make_tuple(KeyId::kDigit3, KeyHalf::kWhole));
  clickAt(panel->key(KeyId::kReset), 0.5);
  EXPECT_EQ(last(), std::make_tuple(KeyId::kReset, KeyHalf::kWhole));

  // Split: each half of a digit or the point; the other keys stay whole.
  panel->showLayout(2, QStringLiteral("P\nA"));
  clickAt(panel->key(KeyId::kDigit3), 0.25);
  EXPECT_EQ(last(), std::make_tuple(KeyId::kDigit3, KeyHalf::kNumber));
  clickAt(panel->key(KeyId::kPoint), 0.75);
  EXPECT_EQ(last(), std::make_tuple(KeyId::kPoint, KeyHalf::kOperation));
  clickAt(panel->key(KeyId::kEquals), 0.25);
  EXPECT_EQ(last(), std::make_tuple(KeyId::kEquals, KeyHalf::kWhole));
  // A click from code hits no half.
  panel->key(KeyId::kDigit7)->click();
  EXPECT_EQ(last(), std::make_tuple(KeyId::kDigit7, KeyHalf::kWhole));
  // Five clicks and five takeLast calls leave no emissions behind.
  EXPECT_EQ(pressed.count(), 0);
}

TEST_F(KeypadPanelTest, TheLayoutSplitsTheDigitsAndHidesTheModeKey) {
  panel->showLayout(2, QStringLiteral("A"));
  for (int i = 0; i < static_cast<int>(kSplitKeyCount); ++i) {
    EXPECT_TRUE(panel->splitKey(i)->IsSplit()) << i;
  }
  EXPECT_FALSE(panel->key(KeyId::kModeSwitch)->isVisible());
  EXPECT_FALSE(panel->key(KeyId::kDigit1)->toolTip().isEmpty());
  // Kept to compare with the tip written after switching back to the classic layout.
  const QString splitTip = panel->key(KeyId::kDigit1)->toolTip();

  panel->showLayout(1, QStringLiteral("A"));
  for (int i = 0; i < static_cast<int>(kSplitKeyCount); ++i) {
    EXPECT_FALSE(panel->splitKey(i)->IsSplit()) << i;
  }
  EXPECT_TRUE(panel->key(KeyId::kModeSwitch)->isVisible());
  EXPECT_EQ(panel->key(KeyId::kModeSwitch)->text(), QStringLiteral("A"));
  // The tips follow the layout.
  EXPECT_NE(panel->key(KeyId::kDigit1)->toolTip(), splitTip);
}

TEST_F(KeypadPanelTest, KeysByIdByControlNumberAndBySplitIndex) {
  for (const KeyInfo& info : kKeys) {
    EXPECT_EQ(panel->key(info.controlId), panel->key(info.id)) << info.controlId;
  }
  // Control numbers run from 1000 to 1018, so 999 and 1019 both fall outside.
  EXPECT_EQ(panel->key(999), nullptr);
  EXPECT_EQ(panel->key(1019), nullptr);
  EXPECT_EQ(panel->splitKey(0), panel->key(KeyId::kDigit0));
  EXPECT_EQ(panel->splitKey(10), panel->key(KeyId::kPoint));
  // Both ends just past the 0-10 range return null.
  EXPECT_EQ(panel->splitKey(-1), nullptr);
  EXPECT_EQ(panel->splitKey(11), nullptr);
}

}  // namespace
}  // namespace vrel
