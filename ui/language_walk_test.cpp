// Every window in each language shows that language only: the main window
// (its menus with their status tips, its status bar, its boxes), the help
// window with both pages, About, the rank plot with its table, and the
// message boxes of "=". English shows no Cyrillic; Russian shows no Latin
// word but the few names below.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <memory>

#include "help/help_pages.h"
#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/about_dialog.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/settings_guard.h"
#include "ui/translator.h"

namespace vrel {
namespace {

// Latin words a Russian window may show, and why (a single letter is a
// symbol, not a word: the modes P and A, X of 1 / X, r and y of the plot, a
// key's letter):
// - the program's and the toolkit's names: Vrel, Qt;
// - key captions and key words, symbols in both languages: AC, BkSp, oX, oP;
// - file formats: CSV, PNG; the OK button, which Qt's Russian keeps;
// - the keyboard's keys as the keys are labelled: Ctrl, Shift, Alt, Return,
//   Enter, Esc, Escape, Del, Delete, Backspace, Left, Right;
// - English, the language's own name in View > Language;
// - the engine's messages the calculator has always shown in these words
//   in Russian too: "Error!", "pow overflow", "pow underflow", "pow illegal
//   argument of function", "pow division by zero".
const QSet<QString> kRussianAllows = {
    "Vrel",    "Qt",       "AC",       "BkSp",     "oX",        "oP",      "CSV",
    "PNG",     "OK",       "Ctrl",     "Shift",    "Alt",       "Esc",     "Del",
    "Return",  "Enter",    "Escape",   "Delete",   "Backspace", "Left",    "Right",
    "English", "Error",    "pow",      "overflow", "underflow", "illegal", "argument",
    "of",      "function", "division", "by",       "zero",
};
// Phrases a Russian window may show whole: the licence's legal name and
// identifier (it has no official Russian name), the licence file's name
// and the path of the system's copy of it.
const QStringList kRussianAllowedPhrases = {
    QStringLiteral("GNU General Public License"),
    QStringLiteral("GPL-3.0-or-later"),
    QStringLiteral("/usr/share/common-licenses/GPL-3"),
    QStringLiteral("LICENSE"),
};
// Russian, the language's own name in View > Language, is the one Russian
// word of the English window.
const QString kRussianName = QString::fromUtf8("Русский");

QString Plain(QString text) {
  if (Qt::mightBeRichText(text)) text = QTextDocumentFragment::fromHtml(text).toPlainText();
  return text.remove(QLatin1Char('&'));
}

// The prose of a page: code and keys (fixed pitch) are notation, commands
// and key names, the same in every language.
QString PageText(const QTextDocument& document) {
  QString text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      const QString families = format.fontFamilies().toStringList().join(QLatin1Char(','));
      const bool code = format.fontFixedPitch() ||
                        families.contains(QStringLiteral("mono"), Qt::CaseInsensitive) ||
                        families.contains(QStringLiteral("courier"), Qt::CaseInsensitive);
      if (fragment.isValid() && !code) {
        text += fragment.text();
      }
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// The texts a window shows: its title, its widgets' texts, titles, tool tips
// and status tips, its menus, its tables' headers and first rows.
void Collect(QWidget* root, QStringList& texts) {
  texts << root->windowTitle();
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    texts << w->toolTip() << w->statusTip();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) texts << edit->placeholderText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) texts << spin->specialValueText();
    if (auto* browser = qobject_cast<QTextBrowser*>(w)) texts << PageText(*browser->document());
    if (auto* menu = qobject_cast<QMenu*>(w)) texts << menu->title();
    if (auto* table = qobject_cast<QTableView*>(w); table != nullptr && table->model()) {
      const QAbstractItemModel* model = table->model();
      for (int c = 0; c < model->columnCount(); ++c) {
        texts << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < std::min(model->rowCount(), 50); ++r) {
          texts << model->data(model->index(r, c)).toString();
        }
      }
    }
    for (QAction* action : w->actions()) {
      texts << action->text() << action->toolTip() << action->statusTip();
      if (QMenu* menu = action->menu()) Collect(menu, texts);
    }
  }
}

// What of texts is in the other language.
QStringList Foreign(const QStringList& texts, Language language) {
  static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}+"));
  static const QRegularExpression latinWord(
      QStringLiteral("(?<![0-9A-Za-z])[A-Za-z]+(?![0-9A-Za-z])"));
  QSet<QString> found;
  for (const QString& raw : texts) {
    const QString text = Plain(raw);
    if (language == Language::kEnglish) {
      for (auto it = cyrillic.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured();
        if (word != kRussianName) found << word + QStringLiteral("  in  \"") + text.left(120) + '"';
      }
      continue;
    }
    QString prose = text;
    for (const QString& phrase : kRussianAllowedPhrases) prose.replace(phrase, QStringLiteral(" "));
    for (auto it = latinWord.globalMatch(prose); it.hasNext();) {
      const QString word = it.next().captured();
      if (word.size() > 1 && !kRussianAllows.contains(word)) {
        found << word + QStringLiteral("  in  \"") + text.left(120) + '"';
      }
    }
  }
  QStringList list = found.values();
  list.sort();
  return list;
}

class LanguageWalkTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    SettingsGuard settings;
    WriteLanguageChoice(settings, GetParam() == Language::kRussian ? LanguageChoice::kRussian
                                                                   : LanguageChoice::kEnglish);
    WriteStoredLayout(1);
    dlg = std::make_unique<MainWindow>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // The parts follow the language once the event loop has run.
    QTest::qWait(20);
  }
  void TearDown() override {
    dlg.reset();
    SettingsGuard settings;
    WriteLanguageChoice(settings, LanguageChoice::kSystem);
    SetApplicationLanguage(Language::kEnglish);
  }
  void Expect(const char* where, const QStringList& texts) {
    const QStringList foreign = Foreign(texts, GetParam());
    EXPECT_TRUE(foreign.isEmpty()) << where << ":\n  " << foreign.join("\n  ").toStdString();
  }

  std::unique_ptr<MainWindow> dlg;
};

TEST_P(LanguageWalkTest, MainWindowMenusAndStatusBar) {
  ASSERT_EQ(ApplicationLanguage(), GetParam());
  for (QAction* top : dlg->menuBar()->actions()) {
    if (top->menu() != nullptr) emit top->menu()->aboutToShow();
  }
  QStringList texts;
  Collect(dlg.get(), texts);
  Collect(dlg->menuBar(), texts);
  texts << dlg->statusBar()->currentMessage();
  Expect("main window", texts);
}

TEST_P(LanguageWalkTest, HelpWindowWithBothPages) {
  QStringList texts;
  dlg->findChild<QAction*>(QStringLiteral("helpAction"))->trigger();
  auto* help = dlg->findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  help->OpenFindBar();
  Collect(help, texts);
  dlg->findChild<QAction*>(QStringLiteral("annotationAction"))->trigger();
  Collect(help, texts);
  Expect("help window", texts);
}

TEST_P(LanguageWalkTest, AboutBox) {
  AboutDialog about(dlg.get());
  about.show();
  QStringList texts{about.Text()};
  Collect(&about, texts);
  Expect("about", texts);
}

TEST_P(LanguageWalkTest, RankPlotWithItsTable) {
  // 2 [r] 0 from rank 0.5: a division by zero first, so the table has a reason.
  ASSERT_TRUE(dlg->PasteText(QStringLiteral("2 [3] 0")));
  dlg->OpenRankPlot();
  QWidget* plot = dlg->PlotWindow();
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [plot] {
        const auto* table = plot->findChild<QTableView*>();
        return table != nullptr && table->model() != nullptr && table->model()->rowCount() > 0;
      },
      30000));
  QStringList texts;
  Collect(plot, texts);
  Expect("rank plot", texts);
}

// The boxes of "=": the texts, the expression under them and the buttons;
// the status bar's note of a "?" beside a value.
TEST_P(LanguageWalkTest, MessageBoxesOfEquals) {
  const char* const scripts[] = {
      "5=",            // the count error
      "2 [1] 3 [2]=",  // unknown result
      "2 [-3] 3=",     // unknown operation
      "10 [4] 10=",    // pow overflow
      "5 [1/2] 0=",    // division by zero
      "0 [1/2] 0=",    // 0 divided by 0, beside the value 0: in the status bar
      "-2 [2.5] 3=",   // not a real number
  };
  QStringList texts;
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    int boxes = 0;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&texts, &boxes] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      ++boxes;
      Collect(box, texts);
      texts << box->text() << box->informativeText();
      box->button(QMessageBox::Ok)->click();
    });
    timer->start();
    dlg->Key(KeyId::kReset)->click();
    ASSERT_TRUE(dlg->PasteText(QString::fromUtf8(script)));
    ASSERT_TRUE(WaitForEquals(*dlg));
    QTest::qWait(30);
    delete timer;
    if (boxes == 0) {
      const QString note = dlg->statusBar()->currentMessage();
      EXPECT_FALSE(note.isEmpty());
      texts << note;
    }
  }
  Expect("message boxes", texts);
}

// The check itself: what it lets through and what it finds.
TEST(LanguageWalk, FindsTheOtherLanguage) {
  EXPECT_EQ(Foreign({QString::fromUtf8("Вид")}, Language::kEnglish).size(), 1);
  EXPECT_TRUE(
      Foreign({QStringLiteral("&View"), QStringLiteral("1.8e308")}, Language::kEnglish).isEmpty());
  EXPECT_TRUE(
      Foreign({QString::fromUtf8("&О программе Vrel"), QString::fromUtf8("Числа больше 1,8e308"),
               QString::fromUtf8("Сохранить &PNG...")},
              Language::kRussian)
          .isEmpty());
  EXPECT_EQ(Foreign({QString::fromUtf8("Сохранить history")}, Language::kRussian).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageWalkTest,
                         ::testing::Values(Language::kEnglish, Language::kRussian),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return info.param == Language::kRussian ? "Russian" : "English";
                         });

}  // namespace
}  // namespace vrel
