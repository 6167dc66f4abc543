// The help window on the offscreen platform: every page from the resources
// in both languages, its contents list and pictures, find, back and
// forward, zoom, and independence from the working directory.
#include "ui/help_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <memory>
#include <string>
#include <vector>

#include "test_support/widget_test_support.h"
#include "ui/help_formula.h"
#include "ui/look.h"

namespace vrel {
namespace {

struct PageCase {
  HelpPage page;
  const char* language;
  const char* path;
  const char* title;
  const char* message;  // a message text as the calculator shows it in that language
};

const PageCase kPages[] = {
    {HelpPage::kHelp, "en", ":/help/en/help.html", "How to use Vrel", "Operation not implemented!"},
    {HelpPage::kHelp, "ru", ":/help/ru/help.html", "Как пользоваться Vrel",
     "Операция не реализована!"},
    {HelpPage::kAnnotation, "en", ":/help/en/annotation.html", "About Vrel", "P/A"},
    {HelpPage::kAnnotation, "ru", ":/help/ru/annotation.html", "О программе Vrel", "P/A"},
};

QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QSet<QString> Matches(const QString& text, const QString& pattern) {
  QSet<QString> found;
  const QRegularExpression re(pattern);
  for (auto it = re.globalMatch(text); it.hasNext();) found.insert(it.next().captured(1));
  return found;
}

// Every picture the laid-out page refers to.
QStringList ImageNames(const QTextDocument& doc) {
  QStringList names;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) names << format.toImageFormat().name();
    }
  }
  return names;
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { m_window = std::make_unique<HelpWindow>(); }

  void ShowActive() {
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  }

  QAction* Action(const char* name) const {
    return m_window->findChild<QAction*>(QLatin1String(name));
  }
  QLineEdit* FindEdit() const { return m_window->findChild<QLineEdit*>("findEdit"); }
  QLabel* FindStatus() const { return m_window->findChild<QLabel*>("findStatus"); }
  QWidget* FindBar() const { return m_window->findChild<QWidget*>("findBar"); }

  // Checks one page as the window shows it: loaded, titled, its contents
  // list, pictures and links to the other page all resolve.
  void CheckPage(const PageCase& c) {
    SCOPED_TRACE(c.path);
    m_window->ShowPage(c.page, QString::fromLatin1(c.language));
    QTextBrowser* browser = m_window->browser();
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc") + QString::fromLatin1(c.path)));
    EXPECT_EQ(browser->documentTitle().toStdString(), c.title);
    EXPECT_EQ(m_window->windowTitle().toStdString(), std::string(c.title) + " - Vrel Help");
    EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8(c.message)));
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);

    const QString html = ReadResource(QString::fromLatin1(c.path));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\"").arg(c.language)));
    const QSet<QString> targets = Matches(html, QStringLiteral("(?:id|name)=\"([^\"]+)\""));
    for (const QString& anchor : Matches(html, QStringLiteral("href=\"#([^\"]+)\""))) {
      EXPECT_TRUE(targets.contains(anchor)) << "no target for #" << anchor.toStdString();
    }
    for (const QString& page : Matches(html, QStringLiteral("href=\"([a-z_]+\\.html)[#\"]"))) {
      EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/%1/%2").arg(c.language, page)))
          << "link to a missing page " << page.toStdString();
    }
    for (const QString& sheet : Matches(html, QStringLiteral("href=\"\\.\\./([a-z]+\\.css)\""))) {
      EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + sheet)) << sheet.toStdString();
    }
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"../help.css\"")));
    for (const QString& image : ImageNames(*browser->document())) {
      // Drawn by the window in the palette's ink: an image, never empty.
      const QVariant loaded = browser->loadResource(QTextDocument::ImageResource, QUrl(image));
      EXPECT_FALSE(loaded.value<QImage>().isNull()) << "picture not drawn: " << image.toStdString();
    }
  }

  std::unique_ptr<HelpWindow> m_window;
};

TEST_F(HelpWindowTest, EveryPageLoadsFromTheResourcesInBothLanguages) {
  for (const PageCase& c : kPages) CheckPage(c);
}

TEST_F(HelpWindowTest, TheHelpPagesHaveAContentsListAndPictures) {
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    const QString html = ReadResource(QStringLiteral(":/help/%1/help.html").arg(language));
    EXPECT_GE(Matches(html, QStringLiteral("href=\"#([^\"]+)\"")).size(), 10);
    m_window->ShowPage(HelpPage::kHelp, QString::fromLatin1(language));
    EXPECT_GE(ImageNames(*m_window->browser()->document()).size(), 3);
  }
}

TEST_F(HelpWindowTest, PagesDoNotDependOnTheWorkingDirectory) {
  const QString kept = QDir::currentPath();
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  for (const PageCase& c : kPages) CheckPage(c);
  QDir::setCurrent(kept);
}

TEST(HelpLanguageTest, UnknownLanguagesFallBackToEnglish) {
  const struct {
    const char* asked;
    const char* shown;
  } cases[] = {{"en", "en"},    {"ru", "ru"}, {"ru_RU", "ru"}, {"RU", "ru"},
               {"en-GB", "en"}, {"de", "en"}, {"", "en"}};
  for (const auto& c : cases) {
    EXPECT_EQ(HelpLanguage(QString::fromLatin1(c.asked)), QString::fromLatin1(c.shown)) << c.asked;
  }
  EXPECT_EQ(HelpPageUrl(HelpPage::kAnnotation, QStringLiteral("de")),
            QUrl(QStringLiteral("qrc:/help/en/annotation.html")));
}

TEST_F(HelpWindowTest, BackAndForwardAfterFollowingAnAnchor) {
  ShowActive();
  m_window->ShowPage(HelpPage::kHelp, QStringLiteral("en"));
  QTextBrowser* browser = m_window->browser();
  const QUrl top = browser->source();
  EXPECT_FALSE(Action("actionBack")->isEnabled());

  // Links are followed as a click follows them: resolved against the page.
  browser->setSource(top.resolved(QUrl(QStringLiteral("#keyboard"))));
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("keyboard"));
  const int down = browser->verticalScrollBar()->value();
  EXPECT_GT(down, 0);
  EXPECT_TRUE(Action("actionBack")->isEnabled());

  QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(browser->source(), top);
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(Action("actionForward")->isEnabled());

  QTest::keyClick(m_window.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("keyboard"));
  EXPECT_EQ(browser->verticalScrollBar()->value(), down);
  EXPECT_FALSE(Action("actionForward")->isEnabled());

  // The other page through a relative link, then Home.
  browser->setSource(browser->source().resolved(QUrl(QStringLiteral("annotation.html"))));
  EXPECT_EQ(browser->source().toString().toStdString(), "qrc:/help/en/annotation.html");
  EXPECT_EQ(m_window->windowTitle(), QStringLiteral("About Vrel - Vrel Help"));
  Action("actionHome")->trigger();
  EXPECT_EQ(browser->source(), top);
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindowTest, FindMovesToMatchesAndReportsAMissingWord) {
  ShowActive();
  m_window->ShowPage(HelpPage::kHelp, QStringLiteral("en"));
  QTextBrowser* browser = m_window->browser();
  EXPECT_FALSE(FindBar()->isVisible());

  QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(FindBar()->isVisible());
  EXPECT_TRUE(FindEdit()->hasFocus());

  // Typing searches at once.
  QTest::keyClicks(FindEdit(), "inverse");
  const QTextCursor first = browser->textCursor();
  EXPECT_EQ(first.selectedText().toLower(), QStringLiteral("inverse"));
  EXPECT_TRUE(FindStatus()->text().isEmpty());

  int matches = 0;
  for (QTextCursor c = browser->document()->find(QStringLiteral("inverse")); !c.isNull();
       c = browser->document()->find(QStringLiteral("inverse"), c)) {
    ++matches;
  }
  ASSERT_GE(matches, 3);

  QTest::keyClick(FindEdit(), Qt::Key_F3);
  const int second = browser->textCursor().selectionStart();
  EXPECT_GT(second, first.selectionStart());
  QTest::keyClick(FindEdit(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(browser->textCursor().selectionStart(), first.selectionStart());

  // F3 as many times as there are matches comes round to the first again.
  for (int i = 0; i < matches; ++i) QTest::keyClick(FindEdit(), Qt::Key_F3);
  EXPECT_EQ(browser->textCursor().selectionStart(), first.selectionStart());

  // A missing word: the indication, and the selection and the view stay
  // where they were.
  for (int i = 0; i < matches - 1; ++i) QTest::keyClick(FindEdit(), Qt::Key_F3);
  const int last = browser->textCursor().selectionStart();
  const int scroll = browser->verticalScrollBar()->value();
  ASSERT_GT(scroll, 0);
  FindEdit()->setText(QStringLiteral("zyzzyvax"));
  EXPECT_FALSE(m_window->FindNext());
  EXPECT_EQ(FindStatus()->text(), QStringLiteral("Not found"));
  EXPECT_EQ(browser->textCursor().selectionStart(), last);
  EXPECT_FALSE(m_window->FindPrevious());
  EXPECT_EQ(browser->verticalScrollBar()->value(), scroll);

  // A found word clears the indication again.
  FindEdit()->setText(QStringLiteral("rank"));
  EXPECT_TRUE(m_window->FindNext());
  EXPECT_TRUE(FindStatus()->text().isEmpty());

  QTest::keyClick(FindEdit(), Qt::Key_Escape);
  EXPECT_FALSE(FindBar()->isVisible());
  EXPECT_TRUE(m_window->isVisible());
}

// Escape and Ctrl+W close the window from the page; Escape in the find bar
// closes only the bar, a second Escape the window.
TEST_F(HelpWindowTest, EscapeAndCtrlWCloseTheWindow) {
  struct Case {
    const char* name;
    QKeyCombination key;
  } const cases[] = {{"Escape", QKeyCombination(Qt::Key_Escape)},
                     {"Ctrl+W", QKeyCombination(Qt::CTRL | Qt::Key_W)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_window->ShowPage(HelpPage::kHelp, QStringLiteral("en"));
    ShowActive();
    m_window->browser()->setFocus();
    QTest::keyClick(m_window->browser(), c.key.key(), c.key.keyboardModifiers());
    EXPECT_FALSE(m_window->isVisible());
  }
  ShowActive();
  m_window->OpenFindBar();
  QTest::keyClick(FindEdit(), Qt::Key_Escape);
  EXPECT_FALSE(FindBar()->isVisible());
  EXPECT_TRUE(m_window->isVisible());
  QTest::keyClick(m_window->browser(), Qt::Key_Escape);
  EXPECT_FALSE(m_window->isVisible());
}

TEST_F(HelpWindowTest, FindWorksOnTheRussianPage) {
  m_window->ShowPage(HelpPage::kHelp, QStringLiteral("ru"));
  m_window->OpenFindBar();
  FindEdit()->setText(QStringLiteral("операция"));
  EXPECT_TRUE(m_window->FindNext());
  EXPECT_EQ(m_window->browser()->textCursor().selectedText().toLower(), QStringLiteral("операция"));
}

TEST_F(HelpWindowTest, ZoomChangesTheTextSizeWithinLimits) {
  ShowActive();
  m_window->ShowPage(HelpPage::kHelp, QStringLiteral("en"));
  QTextBrowser* browser = m_window->browser();
  const qreal normal = browser->font().pointSizeF();

  QTest::keyClick(m_window.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(browser->font().pointSizeF(), normal);
  QTest::keyClick(m_window.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(browser->font().pointSizeF(), normal);
  QTest::keyClick(m_window.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_LT(browser->font().pointSizeF(), normal);

  for (int i = 0; i < 40; ++i) Action("actionZoomOut")->trigger();
  EXPECT_FALSE(Action("actionZoomOut")->isEnabled());
  EXPECT_GT(browser->font().pointSizeF(), 0);
  Action("actionZoomReset")->trigger();
  EXPECT_EQ(browser->font().pointSizeF(), normal);

  // The size holds for the next page.
  Action("actionZoomIn")->trigger();
  const qreal larger = browser->font().pointSizeF();
  m_window->ShowPage(HelpPage::kAnnotation, QStringLiteral("en"));
  EXPECT_EQ(browser->font().pointSizeF(), larger);
}

// The colour a fragment is drawn on: its own, its paragraph's, its table
// cell's, else the box's base.
QColor BackgroundAt(const QTextBlock& block, const QTextFragment& fragment,
                    const QPalette& palette) {
  if (fragment.charFormat().background().style() != Qt::NoBrush) {
    return fragment.charFormat().background().color();
  }
  if (block.blockFormat().background().style() != Qt::NoBrush) {
    return block.blockFormat().background().color();
  }
  QTextCursor cursor(block);
  cursor.setPosition(fragment.position());
  if (QTextTable* table = cursor.currentTable()) {
    const QTextTableCell cell = table->cellAt(cursor);
    if (cell.isValid() && cell.format().background().style() != Qt::NoBrush) {
      return cell.format().background().color();
    }
    if (table->format().background().style() != Qt::NoBrush) {
      return table->format().background().color();
    }
  }
  return palette.color(QPalette::Base);
}

// Every piece of text of the page as laid out, with the colours it is drawn
// in, stands out against its background by 4.5:1; the pictures are drawn in
// the text colour. Both palettes, both languages, and a palette that changes
// while a page is open.
TEST_F(HelpWindowTest, EveryTextOfTheHelpIsLegibleInLightAndDarkPalettes) {
  const std::pair<const char*, QPalette> palettes[] = {{"light", QPalette()},
                                                       {"dark", SampleDarkPalette()}};
  for (const PageCase& c : kPages) {
    for (const auto& [name, palette] : palettes) {
      SCOPED_TRACE(std::string(c.path) + " " + name);
      m_window->ShowPage(c.page, QString::fromLatin1(c.language));
      m_window->setPalette(palette);
      QTextBrowser* browser = m_window->browser();
      const QPalette shown = browser->palette();
      ASSERT_EQ(shown.color(QPalette::Base), palette.color(QPalette::Base));
      int texts = 0;
      int pictures = 0;
      const QTextDocument& doc = *browser->document();
      for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
          const QTextFragment fragment = it.fragment();
          const QTextCharFormat format = fragment.charFormat();
          const QColor background = BackgroundAt(block, fragment, shown);
          if (format.isImageFormat()) {
            const QImage image = browser
                                     ->loadResource(QTextDocument::ImageResource,
                                                    QUrl(format.toImageFormat().name()))
                                     .value<QImage>();
            ASSERT_FALSE(image.isNull());
            // The most opaque pixel is the ink.
            QColor ink;
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y) {
              for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > opaque) {
                  opaque = qAlpha(image.pixel(x, y));
                  ink = QColor(image.pixel(x, y));
                }
              }
            }
            ASSERT_TRUE(ink.isValid()) << format.toImageFormat().name().toStdString();
            EXPECT_GE(ContrastRatio(ink, background), 4.5)
                << format.toImageFormat().name().toStdString();
            ++pictures;
            continue;
          }
          if (fragment.text().trimmed().isEmpty()) continue;
          const QColor text = format.foreground().style() != Qt::NoBrush
                                  ? format.foreground().color()
                                  : shown.color(QPalette::Text);
          EXPECT_GE(ContrastRatio(text, background), 4.5)
              << fragment.text().left(40).toStdString() << ": " << text.name().toStdString()
              << " on " << background.name().toStdString();
          ++texts;
        }
      }
      EXPECT_GT(texts, 10);
      EXPECT_TRUE(c.page != HelpPage::kHelp || pictures > 0);
      m_window->setPalette(QPalette());
    }
  }
}

// The columns of ink of a picture, left to right: where each glyph starts
// and ends, and its top and bottom ink rows.
struct Glyph {
  int top;
  int bottom;
};
std::vector<Glyph> InkColumns(const QImage& image) {
  std::vector<Glyph> glyphs;
  bool inGlyph = false;
  for (int x = 0; x < image.width(); ++x) {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      if (qAlpha(image.pixel(x, y)) > 32) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    if (top < 0) {
      inGlyph = false;
      continue;
    }
    if (!inGlyph) glyphs.push_back({top, bottom});
    glyphs.back().top = std::min(glyphs.back().top, top);
    glyphs.back().bottom = std::max(glyphs.back().bottom, bottom);
    inGlyph = true;
  }
  return glyphs;
}

// An exponent of an exponent stands higher again: each glyph of 2^(2^(2))
// is above the one before, and each level adds to the height. A renderer
// that flattens the nesting draws the last two on one baseline.
TEST(HelpFormulaTest, EachExponentLevelIsRaisedAboveTheOneBelow) {
  QFont font(QStringLiteral("sans-serif"));
  font.setPointSizeF(40);
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    const QImage tower = DrawFormula(QStringLiteral("2^(2^(2))"), font, Qt::black, ratio);
    EXPECT_EQ(tower.devicePixelRatio(), ratio);
    const std::vector<Glyph> glyphs = InkColumns(tower);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_GT(glyphs[0].bottom, glyphs[1].bottom);
    EXPECT_GT(glyphs[1].bottom, glyphs[2].bottom);
    EXPECT_GT(glyphs[0].top, glyphs[1].top);
    EXPECT_GT(glyphs[1].top, glyphs[2].top);
    // The base stands on the picture's bottom: inline it sits on the line.
    EXPECT_GE(glyphs[0].bottom, tower.height() - 1 - static_cast<int>(2 * ratio));

    const int flat = DrawFormula(QStringLiteral("P1"), font, Qt::black, ratio).height();
    const int one = DrawFormula(QStringLiteral("P1^(P2)"), font, Qt::black, ratio).height();
    const int two = DrawFormula(QStringLiteral("P1^(P1^(P2-1))"), font, Qt::black, ratio).height();
    EXPECT_LT(flat, one);
    EXPECT_LT(one, two);
  }
  // Parentheses that are not an exponent's are drawn: "(2)" is three glyphs.
  EXPECT_EQ(InkColumns(DrawFormula(QStringLiteral("(2)"), font, Qt::black, 1)).size(), 3u);
  // "-" is drawn as the minus sign, as wide as a digit's advance.
  EXPECT_EQ(DrawFormula(QStringLiteral("1-1"), font, Qt::black, 1).width(),
            DrawFormula(QStringLiteral("1\u22121"), font, Qt::black, 1).width());
}

// No page writes an exponent inside an exponent as rich text, which the
// window would flatten; each such formula is a picture that the page lays
// out taller than a line of its text.
TEST_F(HelpWindowTest, NestedExponentsArePicturesTallerThanTheLine) {
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    const QString html = ReadResource(QStringLiteral(":/help/%1/help.html").arg(language));
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("<sup>[^<]*<sup>"))));
    m_window->ShowPage(HelpPage::kHelp, QString::fromLatin1(language));
    QTextBrowser* browser = m_window->browser();
    const qreal lineAscent = QFontMetricsF(browser->document()->defaultFont()).ascent();
    int formulas = 0;
    for (const QString& image : ImageNames(*browser->document())) {
      if (!image.startsWith(QLatin1String(kFormulaScheme))) continue;
      const QImage drawn =
          browser->loadResource(QTextDocument::ImageResource, QUrl(image)).value<QImage>();
      EXPECT_GT(drawn.height() / drawn.devicePixelRatio(), lineAscent) << image.toStdString();
      ++formulas;
    }
    EXPECT_EQ(formulas, 4);
  }
}

}  // namespace
}  // namespace vrel
