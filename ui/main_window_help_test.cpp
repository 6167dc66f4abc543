// Help inside the program and the window for screen readers: the Help and
// File menus open the program's own help window on the right page in the
// interface language (no browser, any working directory), the count error
// says how many terms there were, and every control has a name, the text
// boxes speak the readable notation and the pictures say what they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "help/help_pages.h"
#include "res/pictures.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/accessible_texts.h"
#include "ui/help_window.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/settings_guard.h"
#include "ui/translator.h"

QT_BEGIN_NAMESPACE
// Failures show the texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vrel {
namespace {

class HelpTest : public LanguageWindowTest {
 protected:
  HelpWindow* Help() const {
    return dlg->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
  }
  // Presses keys by their script words ("PA", "=", digits).
  void Type(const std::vector<KeyId>& keys) {
    for (KeyId key : keys) {
      dlg->Key(key)->click();
      WaitForEquals(*dlg);
    }
  }
  static QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }
};

constexpr KeyId kPA = KeyId::kModeSwitch;
constexpr KeyId kEq = KeyId::kEquals;
constexpr KeyId k2 = KeyId::kDigit2;
constexpr KeyId k3 = KeyId::kDigit3;
constexpr KeyId k4 = KeyId::kDigit4;

TEST_F(HelpTest, MenusHoldTheHelpEntries) {
  const QMenu* help = dlg->findChild<QMenu*>(QStringLiteral("helpMenu"));
  ASSERT_NE(help, nullptr);
  QStringList entries;
  for (const QAction* action : help->actions()) {
    entries << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
  }
  EXPECT_EQ(entries,
            (QStringList{QStringLiteral("helpAction"), QStringLiteral("showAlgorithmsAction"),
                         QStringLiteral("annotationAction"), QStringLiteral("|"),
                         QStringLiteral("aboutAction")}));
  EXPECT_EQ(Action("helpAction")->text(), QStringLiteral("Vrel &Help"));
  EXPECT_EQ(Action("helpAction")->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(Action("aboutAction")->text(), QStringLiteral("&About Vrel"));
  EXPECT_EQ(Action("showAlgorithmsAction")->text(), QStringLiteral("&Show algorithms"));

  EXPECT_EQ(Action("annotationAction")->text(), QStringLiteral("A&nnotation"));

  // The help's entries live in Help only.
  for (const QAction* top : dlg->menuBar()->actions()) EXPECT_EQ(top->menu() != nullptr, true);
  const QMenu* file = dlg->findChild<QMenu*>(QStringLiteral("fileMenu"));
  EXPECT_FALSE(file->actions().contains(Action("annotationAction")));
  EXPECT_FALSE(file->actions().contains(Action("showAlgorithmsAction")));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vrel"));
}

// That no browser is asked for: main_window_test.cpp.
TEST_F(HelpTest, EveryEntryOpensTheHelpWindowOnItsPage) {
  // Started from a folder without the help files.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

  struct Case {
    const char* how;  // an action's name, or "F1"
    HelpPage page;
  };
  const Case cases[] = {{"F1", HelpPage::kHelp},
                        {"helpAction", HelpPage::kHelp},
                        {"annotationAction", HelpPage::kAnnotation},
                        {"showAlgorithmsAction", HelpPage::kHelp}};
  HelpWindow* first = nullptr;
  for (Language language : {Language::kEnglish, Language::kRussian}) {
    SwitchTo(language);
    const QString code =
        language == Language::kRussian ? QStringLiteral("ru") : QStringLiteral("en");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.how) + " " + code.toStdString());
      if (Help() != nullptr) Help()->hide();
      if (std::string(c.how) == "F1") {
        // F1 reaches the window that has the keyboard.
        dlg->activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != dlg.get(); ++i) QTest::qWait(10);
        ASSERT_EQ(QApplication::activeWindow(), dlg.get());
        QTest::keyClick(dlg->Key(KeyId::kReset), Qt::Key_F1);
      } else {
        Action(c.how)->trigger();
      }
      HelpWindow* help = Help();
      ASSERT_NE(help, nullptr);
      if (first == nullptr) first = help;
      EXPECT_EQ(help, first);  // one window, kept
      EXPECT_TRUE(help->isVisible());
      EXPECT_EQ(help->homeUrl(), HelpPageUrl(c.page, code));
      EXPECT_EQ(help->browser()->source(), HelpPageUrl(c.page, code));
      EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
      // Show algorithms is at the section on them, the others at the top.
      const QString top =
          help->browser()->cursorForPosition(QPoint(4, 4)).block().text().simplified();
      if (std::string(c.how) == "showAlgorithmsAction") {
        EXPECT_TRUE(top.startsWith(QStringLiteral("14. "))) << top.toStdString();
        EXPECT_GT(help->browser()->verticalScrollBar()->value(), 0);
      } else if (c.page == HelpPage::kHelp) {
        EXPECT_EQ(help->browser()->verticalScrollBar()->value(), 0);
      }
    }
  }
  EXPECT_EQ(dlg->findChildren<HelpWindow*>().size(), 1);

  // An open help window follows the interface language, on its page.
  Action("annotationAction")->trigger();
  SwitchTo(Language::kEnglish);
  EXPECT_EQ(Help()->homeUrl(), HelpPageUrl(HelpPage::kAnnotation, QStringLiteral("en")));
  QDir::setCurrent(previous);
}

// The text of the next message box, answered with OK.
class BoxReader {
 public:
  BoxReader() {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer->stop();
      timer->deleteLater();
      text = box->text();
      caption = box->windowTitle();
      icon = box->icon();
      box->button(QMessageBox::Ok)->click();
    });
    timer->start();
  }
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

TEST_F(HelpTest, CountErrorSaysHowManyTermsTheExpressionHad) {
  struct Case {
    std::vector<KeyId> keys;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {{kEq}, "this one has 0 terms.", "в этом — 0 членов."},
      {{k2, kEq}, "this one has 1 term.", "в этом — 1 член."},
      {{k2, kPA, k3, kEq}, "this one has 2 terms.", "в этом — 2 члена."},
      // P/A twice on a term reopens it: still two terms.
      {{k2, kPA, kPA, kPA, k3, kEq}, "this one has 2 terms.", "в этом — 2 члена."},
      {{k2, kPA, k3, kPA, k4, kPA, k2, kPA, k3, kEq},
       "this one has 5 terms.",
       "в этом — 5 членов."},
  };
  for (Language language : {Language::kEnglish, Language::kRussian}) {
    SwitchTo(language);
    const bool russian = language == Language::kRussian;
    for (const Case& c : cases) {
      SCOPED_TRACE(russian ? c.russian : c.english);
      BoxReader box;
      Type(c.keys);
      const QString expected =
          QStringLiteral("Error!\n") +
          (russian ? QString::fromUtf8("В выражении три или четыре члена; ") +
                         QString::fromUtf8(c.russian)
                   : QStringLiteral("An expression has three or four terms; ") +
                         QString::fromUtf8(c.english));
      EXPECT_EQ(box.text, expected);
      EXPECT_EQ(box.caption, QStringLiteral("Vrel"));
      EXPECT_EQ(box.icon, QMessageBox::Critical);
      EXPECT_TRUE(dlg->State().Expression().Text().empty());  // cleared after the box
    }
  }

  // Other messages have no second line.
  SwitchTo(Language::kEnglish);
  BoxReader box;
  Type({k2, kPA, KeyId::kDigit1, kPA, k3, kPA, k2, kEq});
  EXPECT_EQ(box.text, QStringLiteral("Unknown result!"));
}

TEST_F(HelpTest, EveryControlHasItsOwnSpokenName) {
  for (const int layout : {1, 2}) {
    SCOPED_TRACE(layout);
    if (dlg->State().Layout() != layout) dlg->OnChangeInterface();
    QSet<QString> names;
    std::vector<QWidget*> controls;
    for (const KeyInfo& info : kKeys) {
      if (!dlg->Key(info.id)->isHidden()) controls.push_back(dlg->Key(info.id));
    }
    controls.push_back(dlg->ExpressionBox());
    controls.push_back(dlg->HistoryBox());
    controls.push_back(dlg->PictureControl());
    controls.push_back(dlg->findChild<QLabel*>(QStringLiteral("algorithmsPicture")));
    for (QWidget* control : controls) {
      ASSERT_NE(control, nullptr);
      QAccessibleInterface* spoken = Accessible(control);
      ASSERT_NE(spoken, nullptr);
      const QString name = spoken->text(QAccessible::Name);
      EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
      EXPECT_FALSE(names.contains(name)) << name.toStdString();
      names.insert(name);
      EXPECT_FALSE(spoken->text(QAccessible::Description).isEmpty()) << name.toStdString();
    }
    // A key's description says what it does and ends with its shortcuts.
    EXPECT_TRUE(Accessible(dlg->Key(KeyId::kLeftInverse))
                    ->text(QAccessible::Description)
                    .endsWith(QStringLiteral("\nKeyboard: O")));
  }
}

TEST_F(HelpTest, BoxesSpeakTheReadableNotation) {
  QAccessibleInterface* line = Accessible(dlg->ExpressionBox());
  QAccessibleInterface* history = Accessible(dlg->HistoryBox());
  ASSERT_NE(line->textInterface(), nullptr);
  ASSERT_NE(history->textInterface(), nullptr);
  const auto text = [](QAccessibleInterface* box) {
    return box->textInterface()->text(0, box->textInterface()->characterCount());
  };
  EXPECT_EQ(line->text(QAccessible::Value), QString());
  EXPECT_TRUE(line->state().readOnly);
  EXPECT_FALSE(line->state().multiLine);
  EXPECT_TRUE(history->state().multiLine);

  Type({k2, kPA, k3});
  EXPECT_EQ(line->text(QAccessible::Value), QStringLiteral("2 [3]"));
  Type({kPA, k4, kEq});
  EXPECT_EQ(line->text(QAccessible::Value), QStringLiteral("2 [3] 4 = 16 ; ?"));
  EXPECT_EQ(text(line), QStringLiteral("2 [3] 4 = 16 ; ?"));
  EXPECT_EQ(line->textInterface()->cursorPosition(), text(line).size());
  EXPECT_EQ(history->text(QAccessible::Value), QStringLiteral("2 [3] 4 = 16 ; ?"));

  Type({k3, kPA, KeyId::kDigit0, kPA, KeyId::kDigit7, kEq});
  EXPECT_EQ(history->text(QAccessible::Value), QStringLiteral("2 [3] 4 = 16 ; ?\n3 [0] 7 = 0 ; 0"));
  EXPECT_EQ(text(history), history->text(QAccessible::Value));
  EXPECT_EQ(history->textInterface()->text(3, 6), QStringLiteral("3] "));
  // The name stays the box's own: the notation is its content.
  EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("Expression line"));
  EXPECT_EQ(history->text(QAccessible::Name), QStringLiteral("History"));

  Type({KeyId::kReset});
  EXPECT_EQ(line->text(QAccessible::Value), QString());
}

TEST_F(HelpTest, PicturesSayWhatTheirFormulaDoes) {
  QLabel* picture = dlg->PictureControl();
  EXPECT_FALSE(picture->accessibleDescription().isEmpty());  // before any "="
  Type({k2, kPA, k3, kPA, k4, kEq});
  ASSERT_EQ(dlg->PictureId(), 167);
  // The sentence of the picture, then the rule that answered.
  EXPECT_EQ(
      Accessible(picture)->text(QAccessible::Description),
      PictureDescription(167) + QStringLiteral(" Rule: full counting: the operations equal."));
  const QLabel* summary = dlg->findChild<QLabel*>(QStringLiteral("algorithmsPicture"));
  EXPECT_EQ(Accessible(const_cast<QLabel*>(summary))->text(QAccessible::Description),
            PictureDescription(205));

  // One sentence for every picture there is, each its own, in each language.
  std::vector<QString> english;
  QSet<QString> seen;
  for (const int* id = PictureIdsBegin(); id != PictureIdsEnd(); ++id) {
    const QString text = PictureDescription(*id);
    EXPECT_TRUE(text.endsWith(QLatin1Char('.'))) << *id;
    EXPECT_FALSE(seen.contains(text)) << *id;
    seen.insert(text);
    english.push_back(text);
  }
  EXPECT_EQ(PictureDescription(100), QString());
  SwitchTo(Language::kRussian);
  std::size_t i = 0;
  for (const int* id = PictureIdsBegin(); id != PictureIdsEnd(); ++id, ++i) {
    EXPECT_NE(PictureDescription(*id), english[i]) << "untranslated: " << *id;
  }
  // Both follow the language.
  EXPECT_EQ(picture->accessibleDescription(),
            PictureDescription(167) + QStringLiteral(" Правило: полный счёт: равны операции."));
}

TEST_F(HelpTest, FormulaBoxToolTipNamesTheRuleInTheUsersLanguage) {
  QGroupBox* box = dlg->findChild<QGroupBox*>(QStringLiteral("formulaGroup"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->toolTip(), QString());  // no "=" yet
  Type({k2, kPA, k3, kPA, k4, kEq});
  EXPECT_EQ(box->toolTip(), QStringLiteral("Rule: full counting: the operations equal."));
  SwitchTo(Language::kRussian);
  EXPECT_EQ(box->toolTip(), QStringLiteral("Правило: полный счёт: равны операции."));

  // A rule taken mirrored says so; one picture may serve two rules, the tip
  // follows the rule.
  Type({k3, kPA, k3, kPA, k3, KeyId::kInverse, kEq});
  EXPECT_EQ(box->toolTip(), QStringLiteral("Правило: операции 3 и 1/3, числа и операции "
                                           "поменяны местами."));
  // A new line has no rule yet.
  Type({k2});
  EXPECT_EQ(box->toolTip(), QString());
  EXPECT_EQ(dlg->PictureId(), std::nullopt);
}

}  // namespace
}  // namespace vrel
