// The window in each language: at start-up from the locale or the stored
// choice, and switched from View > Language while it is open. Menus, tool
// tips, spoken names, the calculator's messages and Qt's own buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/settings_guard.h"
#include "ui/translator.h"

namespace vrel {
namespace {

// What the window shows in one language.
struct Texts {
  Language language;
  QString fileMenu;
  QString viewMenu;
  QString languageMenu;
  QString digitTip;   // the tool tip of key 1
  QString resetName;  // the reset key's accessible name
  QString message;    // the message of 2 PA 1 PA 3 PA 2 =
};

Texts ExpectedTexts(Language language) {
  if (language == Language::kRussian) {
    return {language,
            QString::fromUtf8("&Файл"),
            QString::fromUtf8("&Вид"),
            QString::fromUtf8("&Язык"),
            QString::fromUtf8("Цифра 1: цифра числа в режиме чисел (P), операции в режиме "
                              "операций (A). Операция 1 — сложение.\nКлавиатура: 1"),
            QString::fromUtf8("Очистить"),
            QString::fromUtf8("Неизвестный результат!")};
  }
  return {language,
          QStringLiteral("&File"),
          QStringLiteral("&View"),
          QStringLiteral("&Language"),
          QStringLiteral("Digit 1: a digit of the number in number mode (P), of the operation in "
                         "operation mode (A). Operation 1 is addition.\nKeyboard: 1"),
          QStringLiteral("Clear"),
          QStringLiteral("Unknown result!")};
}

class MainWindowLanguageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    dlg.reset();
    Store(LanguageChoice::kSystem);
    SetApplicationLanguage(Language::kEnglish);
  }

  static void Store(LanguageChoice choice) {
    SettingsGuard settings;
    WriteLanguageChoice(settings, choice);
  }
  static LanguageChoice Stored() { return ReadLanguageChoice(SettingsGuard()); }

  void OpenWindow() {
    WriteStoredLayout(1);
    dlg = std::make_unique<MainWindow>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }

  QMenu* Menu(const char* name) const { return dlg->findChild<QMenu*>(QString::fromLatin1(name)); }
  QAction* Action(const char* name) const {
    return dlg->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Types 2 PA 1 PA 3 PA 2 = on the window's keys and answers the message
  // box: its text and the text of its OK button.
  std::pair<QString, QString> UnknownResultMessage() {
    QString text;
    QString button;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer->stop();
      timer->deleteLater();
      text = box->text();
      button = box->button(QMessageBox::Ok)->text();
      box->button(QMessageBox::Ok)->click();
    });
    timer->start();
    for (KeyId key : {KeyId::kDigit2, KeyId::kModeSwitch, KeyId::kDigit1, KeyId::kModeSwitch,
                      KeyId::kDigit3, KeyId::kModeSwitch, KeyId::kDigit2, KeyId::kEquals}) {
      dlg->Key(key)->click();
      WaitForEquals(*dlg);
    }
    return {text, button};
  }

  void ExpectTexts(const Texts& expected) {
    SCOPED_TRACE(expected.language == Language::kRussian ? "Russian" : "English");
    ASSERT_NE(Menu("fileMenu"), nullptr);
    ASSERT_NE(Menu("languageMenu"), nullptr);
    EXPECT_EQ(Menu("fileMenu")->title(), expected.fileMenu);
    EXPECT_EQ(Menu("viewMenu")->title(), expected.viewMenu);
    EXPECT_EQ(Menu("languageMenu")->title(), expected.languageMenu);
    EXPECT_TRUE(Menu("viewMenu")->actions().contains(Menu("languageMenu")->menuAction()));
    EXPECT_EQ(dlg->Key(KeyId::kDigit1)->toolTip(), expected.digitTip);
    EXPECT_EQ(dlg->Key(KeyId::kReset)->accessibleName(), expected.resetName);
    // Key captions are symbols, the same in both languages; the P/A key
    // keeps the mode's caption.
    EXPECT_EQ(dlg->Key(KeyId::kBackspace)->text(), QStringLiteral("BkSp"));
    EXPECT_EQ(dlg->Key(KeyId::kInverse)->text(), QStringLiteral("1 / X"));
    EXPECT_EQ(dlg->Key(KeyId::kModeSwitch)->text(),
              QString::fromLatin1(dlg->State().ModeCaption()));
    EXPECT_EQ(dlg->State().MessageLanguage(), expected.language);
    EXPECT_EQ(ApplicationLanguage(), expected.language);

    const auto [message, button] = UnknownResultMessage();
    EXPECT_EQ(message, expected.message);
    EXPECT_EQ(button, QStringLiteral("OK"));  // Qt's Russian keeps "OK"
    EXPECT_EQ(dlg->State().ResultShown(), 1);
  }

  std::unique_ptr<MainWindow> dlg;
};

// CTest runs this test under a Russian and under an English locale too.
TEST_F(MainWindowLanguageTest, StartsInTheLocalesLanguage) {
  Store(LanguageChoice::kSystem);
  OpenWindow();
  ExpectTexts(ExpectedTexts(LanguageOfLocale(QLocale::system())));
  EXPECT_TRUE(Action("languageSystemAction")->isChecked());
}

TEST_F(MainWindowLanguageTest, StoredChoiceWinsOverTheLocale) {
  for (Language language : {Language::kRussian, Language::kEnglish}) {
    const bool russian = language == Language::kRussian;
    Store(russian ? LanguageChoice::kRussian : LanguageChoice::kEnglish);
    OpenWindow();
    ExpectTexts(ExpectedTexts(language));
    EXPECT_TRUE(Action(russian ? "languageRussianAction" : "languageEnglishAction")->isChecked());
    EXPECT_FALSE(Action("languageSystemAction")->isChecked());
  }
}

TEST_F(MainWindowLanguageTest, MenuSwitchesAtOnceAndIsRemembered) {
  Store(LanguageChoice::kSystem);
  OpenWindow();
  QAction* russian = Action("languageRussianAction");
  QAction* english = Action("languageEnglishAction");
  QAction* system = Action("languageSystemAction");
  ASSERT_NE(russian, nullptr);
  ASSERT_NE(english, nullptr);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(russian->text(), QString::fromUtf8("&Русский"));
  EXPECT_EQ(english->text(), QStringLiteral("&English"));

  russian->trigger();
  EXPECT_EQ(Stored(), LanguageChoice::kRussian);
  EXPECT_TRUE(russian->isChecked());
  EXPECT_FALSE(system->isChecked());
  ExpectTexts(ExpectedTexts(Language::kRussian));
  EXPECT_EQ(system->text(), QString::fromUtf8("&Как в системе"));
  // The posted LanguageChange comes later and changes nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(Menu("fileMenu")->title(), QString::fromUtf8("&Файл"));

  english->trigger();
  EXPECT_EQ(Stored(), LanguageChoice::kEnglish);
  ExpectTexts(ExpectedTexts(Language::kEnglish));
  EXPECT_EQ(system->text(), QStringLiteral("&System"));

  system->trigger();
  EXPECT_EQ(Stored(), LanguageChoice::kSystem);
  ExpectTexts(ExpectedTexts(LanguageOfLocale(QLocale::system())));

  // The next window starts in the language chosen last.
  russian->trigger();
  dlg.reset();
  SetApplicationLanguage(Language::kEnglish);
  OpenWindow();
  ExpectTexts(ExpectedTexts(Language::kRussian));
}

// One decimal sign in the window: the comma in Russian, the point in
// English, in the line, the history, the screen readers' text and the
// clipboard; what is copied pastes back.
TEST_F(MainWindowLanguageTest, NumbersShowTheLanguagesDecimalSign) {
  Store(LanguageChoice::kRussian);
  OpenWindow();
  EXPECT_EQ(dlg->Key(KeyId::kPoint)->text(), QStringLiteral(","));
  ASSERT_TRUE(dlg->PasteText(QStringLiteral("3,5+1.25=")));
  ASSERT_TRUE(WaitForEquals(*dlg));
  const QString line = dlg->ExpressionBox()->toPlainText();
  EXPECT_TRUE(line.contains(QStringLiteral("3,5"))) << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral("4,75"))) << line.toStdString();
  EXPECT_FALSE(line.contains(QLatin1Char('.'))) << line.toStdString();
  // The model keeps the point: only the drawing differs.
  EXPECT_NE(BoxText(*dlg->ExpressionBox()), dlg->State().Expression().Text());
  EXPECT_EQ(dlg->State().Expression().Text().size(), static_cast<std::size_t>(line.size()));

  ASSERT_EQ(dlg->HistoryBox()->LineCount(), 1);
  const QString drawn = dlg->HistoryBox()->DrawnLineAt(0).text;
  EXPECT_TRUE(drawn.contains(QStringLiteral("4,75"))) << drawn.toStdString();
  EXPECT_FALSE(drawn.contains(QLatin1Char('.'))) << drawn.toStdString();
  EXPECT_FALSE(dlg->HistoryBox()->Notation().contains(QLatin1Char('.')));

  dlg->CopyLine();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_EQ(copied, QString::fromUtf8("3,5 [1] 1,25 = 4,75 ; 1; ?")) << copied.toStdString();
  dlg->CopyResult();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4,75"));
  // A copied line pastes back as its terms.
  ASSERT_TRUE(dlg->PasteText(copied));
  dlg->Key(KeyId::kEquals)->click();
  ASSERT_TRUE(WaitForEquals(*dlg));
  ASSERT_EQ(dlg->HistoryBox()->LineCount(), 2);
  EXPECT_EQ(dlg->HistoryBox()->DrawnLineAt(1).text, drawn);

  // English draws the same lines with the point again.
  Action("languageEnglishAction")->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dlg->HistoryBox()->DrawnLineAt(0).text.contains(QStringLiteral("4.75")));
  EXPECT_TRUE(dlg->ExpressionBox()->toPlainText().contains(QStringLiteral("4.75")));
  EXPECT_EQ(dlg->Key(KeyId::kPoint)->text(), QStringLiteral("."));
  dlg->CopyResult();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4.75"));
}

}  // namespace
}  // namespace vrel
