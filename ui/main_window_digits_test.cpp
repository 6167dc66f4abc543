// View > Digits: full precision writes the results' shortest exact digits
// in the line, the history and the copied text, and is remembered; results
// that are not numbers are said in a message in either choice.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <memory>
#include <string>

#include "entry/messages.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/settings_guard.h"

namespace vrel {
namespace {

class MainWindowDigitsTest : public ::testing::Test {
 protected:
  void SetUp() override { StoreDigits(QVariant()); }
  void TearDown() override {
    dlg.reset();
    StoreDigits(QVariant());
  }

  static void StoreDigits(const QVariant& value) {
    QSettings settings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName());
    if (value.isValid()) {
      settings.setValue(QString::fromLatin1(Settings::kDigitsKey), value);
    } else {
      settings.remove(QString::fromLatin1(Settings::kDigitsKey));
    }
  }
  static QVariant StoredDigits() {
    return QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName())
        .value(QString::fromLatin1(Settings::kDigitsKey));
  }

  void OpenWindow() {
    dlg.reset();
    WriteStoredLayout(1);
    dlg = std::make_unique<RecordingDlg>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }

  QAction* Action(const char* name) const {
    return dlg->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Typed on the keyboard, then Return; the line's text.
  std::string Evaluate(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return dlg->State().Expression().Text();
  }

  // Typed and evaluated; the number result, the red text after the line's
  // last "= ".
  std::string NumberResult(const char* text) {
    Evaluate(text);
    const auto runs = dlg->State().Expression().Runs();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      const std::size_t at = it->text.rfind("= ");
      if (at != std::string::npos) return it->text.substr(at + 2);
    }
    return {};
  }

  std::unique_ptr<RecordingDlg> dlg;
};

TEST_F(MainWindowDigitsTest, FullPrecisionWritesTheExactDigitsAndIsRemembered) {
  OpenWindow();
  QAction* classic = Action("digitsClassicAction");
  QAction* full = Action("digitsFullAction");
  ASSERT_NE(classic, nullptr);
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(classic->isChecked());
  EXPECT_EQ(classic->text(), QStringLiteral("&6 significant digits"));
  EXPECT_EQ(full->text(), QStringLiteral("&Full precision"));

  EXPECT_EQ(NumberResult("1234567*1000"), "1234570000");

  full->trigger();
  EXPECT_TRUE(full->isChecked());
  EXPECT_FALSE(classic->isChecked());
  EXPECT_EQ(StoredDigits().toString(), QStringLiteral("full"));
  EXPECT_EQ(NumberResult("1234567*1000"), "1234567000");
  const std::string line = dlg->State().Expression().Text();
  EXPECT_EQ(NumberResult("2^64"), "1.8446744073709552e+19");
  // The history keeps the lines as they were written, each in its digits.
  const auto history = dlg->State().History().Lines();
  ASSERT_EQ(history.size(), 3u);
  std::string second;
  for (const TextRun& run : history[1]) second += run.text;
  EXPECT_EQ(second, line);
  // Copy reads the line: the full digits.
  dlg->CopyLine();
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("= 1.8446744073709552e+19"), std::string::npos) << copied;

  // The next window starts with the stored choice; classic goes back.
  OpenWindow();
  EXPECT_TRUE(Action("digitsFullAction")->isChecked());
  EXPECT_EQ(NumberResult("1234567*1000"), "1234567000");
  Action("digitsClassicAction")->trigger();
  EXPECT_EQ(StoredDigits().toString(), QStringLiteral("classic"));
  EXPECT_EQ(NumberResult("1234567*1000"), "1234570000");
  EXPECT_TRUE(dlg->messages.empty());
}

TEST_F(MainWindowDigitsTest, AnUnknownStoredValueReadsAsClassic) {
  StoreDigits(QStringLiteral("all of them"));
  OpenWindow();
  EXPECT_TRUE(Action("digitsClassicAction")->isChecked());
  EXPECT_EQ(NumberResult("1234567*1000"), "1234570000");
}

// 0 / 0 and 5 / 0 show "?" and say what happened, whatever the digits.
TEST_F(MainWindowDigitsTest, NotANumberAndInfinityAreSaidInAMessage) {
  OpenWindow();
  for (const char* digits : {"digitsClassicAction", "digitsFullAction"}) {
    Action(digits)->trigger();
    const std::pair<const char*, MessageId> cases[] = {
        {"0/0", MessageId::kZeroByZero},
        {"5/0", MessageId::kDivisionByZero},
    };
    for (const auto& [text, id] : cases) {
      SCOPED_TRACE(std::string(digits) + " " + text);
      dlg->messages.clear();
      const std::string line = Evaluate(text);
      EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("inf"), std::string::npos) << line;
      EXPECT_NE(line.find("= ?"), std::string::npos) << line;
      ASSERT_EQ(dlg->messages.size(), 1u);
      EXPECT_EQ(dlg->messages[0].id, id);
      EXPECT_EQ(dlg->messages[0].text, MessageText(id, dlg->State().MessageLanguage()));
    }
  }
}

// View > Numbers beyond 1.8e308: "=" answers past the doubles, the status
// bar says the range is on, and the next window starts with it.
TEST_F(MainWindowDigitsTest, TheExtendedRangeAnswersPastTheDoublesAndIsRemembered) {
  QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName())
      .remove(QString::fromLatin1(Settings::kRangeKey));
  OpenWindow();
  QAction* range = Action("extendedRangeAction");
  ASSERT_NE(range, nullptr);
  EXPECT_FALSE(range->isChecked());
  EXPECT_EQ(NumberResult("2[5]4"), "?");
  const auto indicator = [this] {
    auto* label = dlg->findChild<QLabel*>(QStringLiteral("rangeIndicator"));
    return label != nullptr && label->isVisible();
  };
  EXPECT_FALSE(indicator());

  range->trigger();
  EXPECT_TRUE(indicator());
  dlg->messages.clear();
  EXPECT_EQ(NumberResult("2[5]4"), "3.2317e+616");
  EXPECT_TRUE(dlg->messages.empty());
  // Within the doubles nothing changes.
  EXPECT_EQ(NumberResult("2[3]10"), "1024");
  // An extended text pastes as one number, and "=" takes it.
  EXPECT_TRUE(dlg->PasteText(QStringLiteral("1.5e+400 [2] 2=")));
  ASSERT_TRUE(WaitForEquals(*dlg));
  EXPECT_EQ(dlg->HistoryBox()->Model().Notation(dlg->HistoryBox()->LineCount() - 1),
            "1.5e+400 [2] 2 = 3e+400 ; ?");

  OpenWindow();
  EXPECT_TRUE(Action("extendedRangeAction")->isChecked());
  EXPECT_TRUE(indicator());
  Action("extendedRangeAction")->trigger();
  EXPECT_FALSE(indicator());
  EXPECT_EQ(QSettings(QString::fromLatin1(kOrganisation), QCoreApplication::applicationName())
                .value(QString::fromLatin1(Settings::kRangeKey))
                .toString(),
            QStringLiteral("classic"));
  EXPECT_EQ(NumberResult("2[5]4"), "?");
}

}  // namespace
}  // namespace vrel
