// The menus as a desktop user expects them, in both languages: each command
// in one place, every mnemonic unique within its menu (and among the menu
// bar's titles), the View menu gathering the window's look, and Change
// interface saying with its check mark which keys are on show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <memory>
#include <set>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/main_window.h"
#include "ui/settings_guard.h"
#include "ui/translator.h"

namespace vrel {
namespace {

// The mnemonic of a menu text: the character after a single "&", lower
// case; none for a text without one.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;  // "&&" is a literal ampersand
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// Fails on two entries of one menu sharing a mnemonic, walking every
// submenu; collects every command met and where.
void CheckMenu(const QString& where, const QList<QAction*>& entries,
               std::multimap<const QAction*, QString>& seen) {
  std::map<QChar, QString> taken;
  for (QAction* action : entries) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString text = action->text();
    const QChar key = Mnemonic(text);
    EXPECT_FALSE(key.isNull()) << where.toStdString() << ": \"" << text.toStdString()
                               << "\" has no mnemonic";
    if (!key.isNull()) {
      const auto [at, fresh] = taken.emplace(key, text);
      EXPECT_TRUE(fresh) << where.toStdString() << ": \"" << at->second.toStdString() << "\" and \""
                         << text.toStdString() << "\" share the mnemonic "
                         << QString(key).toStdString();
    }
    if (QMenu* sub = action->menu()) {
      CheckMenu(where + QStringLiteral(" > ") + text, sub->actions(), seen);
    } else {
      seen.emplace(action, where);
    }
  }
}

using MenusTest = LanguageWindowTest;

TEST_F(MenusTest, EveryMenuHasUniqueMnemonicsAndEachCommandOnce) {
  for (Language language : {Language::kEnglish, Language::kRussian}) {
    SwitchTo(language);
    SCOPED_TRACE(language == Language::kRussian ? "Russian" : "English");
    // The menus fill some entries when they open: open each once.
    for (QAction* top : dlg->menuBar()->actions()) {
      if (top->menu() != nullptr) emit top->menu()->aboutToShow();
    }
    std::multimap<const QAction*, QString> seen;
    CheckMenu(QStringLiteral("menu bar"), dlg->menuBar()->actions(), seen);
    for (auto it = seen.begin(); it != seen.end(); it = seen.upper_bound(it->first)) {
      EXPECT_EQ(seen.count(it->first), 1u)
          << it->first->text().toStdString() << " is in more than one menu";
    }
    std::set<QString> texts;
    for (const auto& [action, where] : seen) {
      EXPECT_TRUE(texts.insert(action->text()).second)
          << action->text().toStdString() << " twice (" << where.toStdString() << ")";
    }
    EXPECT_GE(seen.size(), 20u);  // the walk reached the submenus
  }
}

// The mnemonic check itself: a shared one and a literal "&&" are told apart.
TEST(MenuMnemonic, ReadsTheCharacterAfterASingleAmpersand) {
  EXPECT_EQ(Mnemonic(QStringLiteral("E&xit")), QLatin1Char('x'));
  EXPECT_EQ(Mnemonic(QStringLiteral("&Save")), QLatin1Char('s'));
  EXPECT_EQ(Mnemonic(QStringLiteral("Copy && &Paste")), QLatin1Char('p'));
  EXPECT_TRUE(Mnemonic(QStringLiteral("Plain")).isNull());
  EXPECT_EQ(Mnemonic(QString::fromUtf8("&Вид")), QString::fromUtf8("в").front());
}

TEST_F(MenusTest, ViewGathersTheLookOfTheWindow) {
  const QMenu* view = Menu("viewMenu");
  ASSERT_NE(view, nullptr);
  const QList<QAction*> entries = view->actions();
  for (const char* name : {"rankPlotAction", "zoomInAction", "zoomOutAction", "zoomResetAction",
                           "extendedRangeAction"}) {
    EXPECT_TRUE(entries.contains(Action(name))) << name;
  }
  EXPECT_TRUE(entries.contains(Menu("digitsMenu")->menuAction()));
  EXPECT_TRUE(entries.contains(Menu("languageMenu")->menuAction()));
  // None of them anywhere else.
  for (const char* other : {"fileMenu", "editMenu", "helpMenu"}) {
    for (const QAction* action : Menu(other)->actions()) {
      EXPECT_FALSE(entries.contains(action)) << other << ": " << action->text().toStdString();
    }
  }
}

TEST_F(MenusTest, ChangeInterfaceIsCheckedForTheSplitKeys) {
  QAction* change = Action("changeInterfaceAction");
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->text(), QStringLiteral("&Change interface"));
  EXPECT_TRUE(change->isCheckable());
  EXPECT_TRUE(change->statusTip().contains(QStringLiteral("classic keys")));
  EXPECT_TRUE(change->statusTip().contains(QStringLiteral("split keys")));
  EXPECT_EQ(dlg->State().Layout(), 1);
  EXPECT_FALSE(change->isChecked());
  change->trigger();
  EXPECT_EQ(dlg->State().Layout(), 2);
  EXPECT_TRUE(change->isChecked());
  change->trigger();
  EXPECT_EQ(dlg->State().Layout(), 1);
  EXPECT_FALSE(change->isChecked());
  SwitchTo(Language::kRussian);
  EXPECT_TRUE(change->statusTip().contains(QString::fromUtf8("разделённые")));
}

}  // namespace
}  // namespace vrel
