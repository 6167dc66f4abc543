/*
 * Shows the help pages in a HelpBrowser, a text browser that draws formula pictures and resource
 * pictures itself in the palette's text colour, above a hidden find bar and under a toolbar. The
 * constructor builds the browser first, then the find bar, then the actions, whose handlers use
 * both, and only then fills in their texts. The page colours come from PaletteStyleSheet as the
 * document's default style sheet; a palette change rebuilds that sheet and reloads the page.
 * ShowPage sets the browser's picture language before loading, so each picture drawn during the
 * load is in that language, and Zoom redraws the formulas at the new text size.
 */
#include "ui/help_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "res/pictures.h"
#include "ui/app_icon.h"
#include "ui/help_formula.h"
#include "ui/look.h"

namespace vrel {

namespace {

// Zoom steps counted from the normal size; m_zoom stays in this range, so at most 6 steps smaller
// and 12 larger.
constexpr int kMinZoom = -6;
constexpr int kMaxZoom = 12;

// The field turns pink while its text is not on the page.
constexpr const char* kNotFoundStyle = "QLineEdit { background: #ffdede; }";

// The shade of code and table heads: a little of the text colour in the
// background, so that it works on light and dark palettes alike.
constexpr double kBoxShade = 0.08;

// Moves each channel from a toward b by share: 0 gives a, 1 gives b. With a white base (1,1,1),
// black text and share 0.08, each channel is 1 + (0 - 1) * 0.08 = 0.92, a light grey. The result
// is opaque whatever the inputs' alpha.
QColor Mix(const QColor& a, const QColor& b, double share) {
  const auto mix = [share](double x, double y) { return x + (y - x) * share; };
  return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF())),
                          static_cast<float>(mix(a.greenF(), b.greenF())),
                          static_cast<float>(mix(a.blueF(), b.blueF())));
}

// The pages' colours, from the palette: help.css sets none, so that the
// text is the palette's text on its base.
QString PaletteStyleSheet(const QPalette& palette) {
  // The box shade is the base with 8% of the text colour in it, so it is a little darker on a
  // light palette and a little lighter on a dark one.
  const QColor base = palette.color(QPalette::Base);
  const QColor box = Mix(base, palette.color(QPalette::Text), kBoxShade);
  // Legible on the shaded boxes is legible on the plain base too.
  const TermColours terms = TermColoursOn(box);
  // The link colour is taken from the palette and passed through LegibleColour against the shaded
  // box rather than the base.
  const QColor link = LegibleColour(palette.color(QPalette::Link), box);
  return QStringLiteral(
             ".p { color: %1; } .a { color: %2; } a { color: %3; }"
             " code, kbd, .ex, th, .note { background-color: %4; }")
      .arg(terms.number.name(), terms.operation.name(), link.name(), box.name());
}

}  // namespace

// Draws the help's formulas and pictures in the palette's text colour: the
// pictures are ink on a transparent ground, not black on white.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  // Only image requests are handled here. A formula URL is drawn from its path in the document's
  // default font, which follows the zoom. A qrc picture under /pictures/ is drawn from its
  // numbered bits in the page's language. Anything else, including a picture with no bits, goes to
  // the usual loader.
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource) return QTextBrowser::loadResource(type, name);
    const QColor ink = window()->palette().color(QPalette::Text);
    if (name.scheme() == QLatin1String(kFormulaScheme)) {
      return DrawFormula(name.path(), document()->defaultFont(), ink, devicePixelRatioF());
    }
    if (name.scheme() == QLatin1String("qrc") &&
        name.path().startsWith(QLatin1String("/pictures/"))) {
      bool isNumber = false;
      // The id is the file name up to its first dot: "qrc:/pictures/12.png" gives "12.png", then
      // 12. A name such as "logo.png" is not a number and skips FormulaBits.
      const int id = name.fileName().section(QLatin1Char('.'), 0, 0).toInt(&isNumber);
      const QImage bits = isNumber ? FormulaBits(id, language, devicePixelRatioF()) : QImage();
      if (!bits.isNull()) {
        QImage inked = InkAtSize(bits, bits.size(), ink);
        // The inked copy is given the ratio of the bits, so it lays out at the same logical size
        // as the bits.
        inked.setDevicePixelRatio(bits.devicePixelRatio());
        return inked;
      }
    }
    return QTextBrowser::loadResource(type, name);
  }

  // The formulas again at the text's size now (after a zoom); the page keeps
  // its place.
  void RedrawFormulas() {
    // Only formula images are drawn again; the numbered pictures keep their size. addResource
    // replaces the cached image under the same URL, so the layout picks up the new one.
    QTextDocument* doc = document();
    const QColor ink = window()->palette().color(QPalette::Text);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isImageFormat()) continue;
        const QUrl url(format.toImageFormat().name());
        if (url.scheme() != QLatin1String(kFormulaScheme)) continue;
        doc->addResource(QTextDocument::ImageResource, url,
                         DrawFormula(url.path(), doc->defaultFont(), ink, devicePixelRatioF()));
      }
    }
    // Without marking the whole document dirty, the layout would keep the sizes of the old images.
    doc->markContentsDirty(0, doc->characterCount());
  }

  // Set by ShowPage before each page loads and read by loadResource for every numbered picture.
  PictureLanguage language = PictureLanguage::kEnglish;
};

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowIcon(AppIcon());
  resize(860, 680);

  // The browser must exist before CreateFindBar and CreateActions, which connect to it.
  m_browser = new HelpBrowser(this);
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  // Pages and their pictures are resources; only links that leave the
  // program (http, mailto) go to the desktop's own handler.
  m_browser->setOpenExternalLinks(true);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_browser, 1);
  CreateFindBar();
  layout->addWidget(m_findBar);
  setCentralWidget(central);

  // After CreateFindBar: the Escape and F3 handlers use m_findBar and m_findEdit, and
  // RetranslateUi sets texts on both the actions and the find bar.
  CreateActions();
  RetranslateUi();
  // Set before any page loads, so the first page already has the palette's colours.
  m_browser->document()->setDefaultStyleSheet(PaletteStyleSheet(palette()));

  connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
  // Back and Forward follow the browser's history; they start disabled because the history is
  // empty.
  connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
  m_back->setEnabled(false);
  m_forward->setEnabled(false);
  UpdateTitle();
}

void HelpWindow::CreateActions() {
  QStyle* style = this->style();
  // Each action is added to the window itself, so its keys work whether or not it is on the
  // toolbar.
  auto make = [this](const char* name, const QIcon& icon, QList<QKeySequence> keys) {
    auto* action = new QAction(icon, QString(), this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    // The find bar's field has the focus while searching; the shortcuts must
    // still reach the window.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
  };

  m_back = make("actionBack", style->standardIcon(QStyle::SP_ArrowBack),
                {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
  m_forward = make("actionForward", style->standardIcon(QStyle::SP_ArrowForward),
                   {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)});
  m_homeAction = make("actionHome", style->standardIcon(QStyle::SP_DirHomeIcon),
                      {QKeySequence(Qt::ALT | Qt::Key_Home)});
  m_find = make("actionFind", style->standardIcon(QStyle::SP_FileDialogContentsView),
                {QKeySequence(QKeySequence::Find)});
  m_findNext = make("actionFindNext", QIcon(), {QKeySequence(Qt::Key_F3)});
  m_findPrevious = make("actionFindPrevious", QIcon(), {QKeySequence(Qt::SHIFT | Qt::Key_F3)});
  m_zoomIn = make("actionZoomIn", QIcon(),
                  {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  m_zoomOut = make("actionZoomOut", QIcon(), {QKeySequence(QKeySequence::ZoomOut)});
  m_zoomReset = make("actionZoomReset", QIcon(), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  // Ctrl+W wherever the desktop's Close is another key (Ctrl+F4).
  QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
  if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W))) {
    closeKeys.append(QKeySequence(Qt::CTRL | Qt::Key_W));
  }
  m_close = make("actionClose", QIcon(), closeKeys);
  // Escape closes the find bar while it is open, else the window: one
  // shortcut, so the two never compete for the key.
  QAction* escape = make("actionEscape", QIcon(), {QKeySequence(Qt::Key_Escape)});
  // One handler decides by the find bar's visibility at the moment of the key press.
  connect(escape, &QAction::triggered, this, [this] {
    if (m_findBar != nullptr && m_findBar->isVisible()) {
      CloseFindBar();
    } else {
      close();
    }
  });

  connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
  connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
  connect(m_homeAction, &QAction::triggered, this, &HelpWindow::GoHome);
  connect(m_find, &QAction::triggered, this, &HelpWindow::OpenFindBar);
  // F3 with nothing to find yet asks for the text first.
  auto findAgain = [this](bool backward) {
    if (m_findEdit->text().isEmpty()) {
      OpenFindBar();
      return;
    }
    m_findBar->show();
    Find(backward);
  };
  connect(m_findNext, &QAction::triggered, this, [findAgain] { findAgain(false); });
  connect(m_findPrevious, &QAction::triggered, this, [findAgain] { findAgain(true); });
  connect(m_zoomIn, &QAction::triggered, this, [this] { Zoom(1); });
  connect(m_zoomOut, &QAction::triggered, this, [this] { Zoom(-1); });
  // Reset passes the negative of the current step count, so the target is 0: from m_zoom 3,
  // Zoom(-3) calls zoomOut(3).
  connect(m_zoomReset, &QAction::triggered, this, [this] { Zoom(-m_zoom); });
  connect(m_close, &QAction::triggered, this, &QWidget::close);

  // Only navigation, Find and the two zoom actions get buttons; find next and previous, reset,
  // close and Escape work by their keys alone.
  auto* toolBar = addToolBar(QString());
  toolBar->setObjectName(QStringLiteral("helpToolBar"));
  toolBar->setMovable(false);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolBar->addAction(m_back);
  toolBar->addAction(m_forward);
  toolBar->addAction(m_homeAction);
  toolBar->addSeparator();
  toolBar->addAction(m_find);
  toolBar->addSeparator();
  toolBar->addAction(m_zoomOut);
  toolBar->addAction(m_zoomIn);
}

void HelpWindow::CreateFindBar() {
  m_findBar = new QWidget(this);
  m_findBar->setObjectName(QStringLiteral("findBar"));
  auto* row = new QHBoxLayout(m_findBar);
  row->setContentsMargins(6, 4, 6, 4);

  m_findLabel = new QLabel(m_findBar);
  m_findEdit = new QLineEdit(m_findBar);
  m_findEdit->setObjectName(QStringLiteral("findEdit"));
  m_findEdit->setClearButtonEnabled(true);
  m_findLabel->setBuddy(m_findEdit);
  m_findPreviousButton = new QToolButton(m_findBar);
  m_findPreviousButton->setObjectName(QStringLiteral("findPrevious"));
  m_findPreviousButton->setArrowType(Qt::UpArrow);
  m_findNextButton = new QToolButton(m_findBar);
  m_findNextButton->setObjectName(QStringLiteral("findNext"));
  m_findNextButton->setArrowType(Qt::DownArrow);
  m_findStatus = new QLabel(m_findBar);
  m_findStatus->setObjectName(QStringLiteral("findStatus"));
  m_findCloseButton = new QToolButton(m_findBar);
  m_findCloseButton->setObjectName(QStringLiteral("findClose"));
  m_findCloseButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  m_findCloseButton->setAutoRaise(true);

  row->addWidget(m_findLabel);
  row->addWidget(m_findEdit, 1);
  row->addWidget(m_findPreviousButton);
  row->addWidget(m_findNextButton);
  row->addWidget(m_findStatus, 1);
  row->addWidget(m_findCloseButton);

  // Typing searches at once, from the start of the current match, so that a
  // longer text keeps the match it began with.
  connect(m_findEdit, &QLineEdit::textEdited, this, [this] {
    QTextCursor cursor = m_browser->textCursor();
    cursor.setPosition(cursor.selectionStart());
    m_browser->setTextCursor(cursor);
    FindNext();
  });
  connect(m_findEdit, &QLineEdit::returnPressed, this, [this] {
    // Shift+Return searches backward; the modifiers are read when Return arrives.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
      FindPrevious();
    } else {
      FindNext();
    }
  });
  connect(m_findNextButton, &QToolButton::clicked, this, &HelpWindow::FindNext);
  connect(m_findPreviousButton, &QToolButton::clicked, this, &HelpWindow::FindPrevious);
  connect(m_findCloseButton, &QToolButton::clicked, this, &HelpWindow::CloseFindBar);

  // The bar stays hidden until Find, F3 or Shift+F3 opens it.
  m_findBar->hide();
}

void HelpWindow::RetranslateUi() {
  m_back->setText(tr("Back"));
  m_back->setToolTip(tr("Back (Alt+Left)"));
  m_forward->setText(tr("Forward"));
  m_forward->setToolTip(tr("Forward (Alt+Right)"));
  m_homeAction->setText(tr("Home"));
  m_homeAction->setToolTip(tr("Back to the top of the page"));
  m_find->setText(tr("Find"));
  m_find->setToolTip(tr("Find on the page (Ctrl+F)"));
  m_findNext->setText(tr("Find next"));
  m_findPrevious->setText(tr("Find previous"));
  m_zoomIn->setText(tr("Larger"));
  m_zoomIn->setToolTip(tr("Larger text (Ctrl++)"));
  m_zoomOut->setText(tr("Smaller"));
  m_zoomOut->setToolTip(tr("Smaller text (Ctrl+-)"));
  m_zoomReset->setText(tr("Normal size"));
  m_close->setText(tr("Close"));
  m_findLabel->setText(tr("&Find:"));
  m_findEdit->setPlaceholderText(tr("Text to find"));
  m_findPreviousButton->setToolTip(tr("Previous match (Shift+F3)"));
  m_findNextButton->setToolTip(tr("Next match (F3)"));
  m_findCloseButton->setToolTip(tr("Close the find bar (Escape)"));
  // The status holds either nothing or "Not found", so any text it has is the latter in the old
  // language.
  if (!m_findStatus->text().isEmpty()) m_findStatus->setText(tr("Not found"));
  UpdateTitle();
}

void HelpWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  if (event->type() == QEvent::PaletteChange) FollowPalette();
  QMainWindow::changeEvent(event);
}

void HelpWindow::FollowPalette() {
  const QString sheet = PaletteStyleSheet(palette());
  // A palette event that does not change the colours leaves the page alone and does not reload it.
  if (sheet == m_browser->document()->defaultStyleSheet()) return;
  m_browser->document()->setDefaultStyleSheet(sheet);
  // With no page loaded yet, there is nothing to read again.
  if (m_browser->source().isEmpty()) return;
  // The page is read again in the new colours, at the place it was.
  const int scrolled = m_browser->verticalScrollBar()->value();
  m_browser->reload();
  m_browser->verticalScrollBar()->setValue(scrolled);
}

void HelpWindow::ShowPage(HelpPage page, const QString& language) {
  m_home = HelpPageUrl(page, language);
  // HelpLanguage reduces the language to "en" or "ru"; everything but English gets the Russian
  // pictures. The language is set before setSource because the pictures load during setSource.
  static_cast<HelpBrowser*>(m_browser)->language = HelpLanguage(language) == QLatin1String("en")
                                                       ? PictureLanguage::kEnglish
                                                       : PictureLanguage::kRussian;
  m_browser->setSource(m_home);
  // The scroll is reset so that the page always starts at its top, even when the same page was
  // already showing further down.
  m_browser->verticalScrollBar()->setValue(0);
  UpdateTitle();
}

void HelpWindow::GoHome() {
  // Before the first ShowPage there is no home, and Home does nothing.
  if (m_home.isEmpty()) return;
  m_browser->setSource(m_home);
  m_browser->verticalScrollBar()->setValue(0);
}

void HelpWindow::UpdateTitle() {
  const QString page = m_browser->documentTitle();
  setWindowTitle(page.isEmpty() ? tr("Vrel Help") : tr("%1 - Vrel Help").arg(page));
}

void HelpWindow::OpenFindBar() {
  m_findBar->show();
  m_findEdit->setFocus(Qt::ShortcutFocusReason);
  m_findEdit->selectAll();
}

void HelpWindow::CloseFindBar() {
  m_findBar->hide();
  m_browser->setFocus();
}

bool HelpWindow::FindNext() {
  return Find(false);
}

bool HelpWindow::FindPrevious() {
  return Find(true);
}

// An empty text clears the pink field and the status and finds nothing. QTextBrowser::find
// searches on from the cursor and fails at the end of the page. The second search therefore starts
// from the start of the page (or its end when going backward), which finds a match that lies only
// behind the cursor. If that search fails too, the cursor and scroll position, which the jump to
// the other end moved, are put back.
bool HelpWindow::Find(bool backward) {
  const QString text = m_findEdit->text();
  if (text.isEmpty()) {
    m_findStatus->clear();
    m_findEdit->setStyleSheet(QString());
    return false;
  }
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = m_browser->find(text, flags);
  if (!found) {
    // Wrap round: once more from the other end of the page.
    // A word that is nowhere leaves the cursor and the view where they were.
    const QTextCursor kept = m_browser->textCursor();
    const int keptScroll = m_browser->verticalScrollBar()->value();
    QTextCursor cursor(m_browser->document());
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    found = m_browser->find(text, flags);
    if (!found) {
      m_browser->setTextCursor(kept);
      m_browser->verticalScrollBar()->setValue(keptScroll);
    }
  }
  ShowFindStatus(found);
  return found;
}

void HelpWindow::ShowFindStatus(bool found) {
  m_findStatus->setText(found ? QString() : tr("Not found"));
  m_findEdit->setStyleSheet(found ? QString() : QString::fromLatin1(kNotFoundStyle));
}

// The target is clamped before the browser is told the difference. From m_zoom 11, one step in
// gives 12 and zoomIn(1); a further step clamps to 12 and changes nothing, and Larger is then
// disabled. The formulas are redrawn even when the size did not change.
void HelpWindow::Zoom(int steps) {
  const int target = std::clamp(m_zoom + steps, kMinZoom, kMaxZoom);
  if (target > m_zoom) m_browser->zoomIn(target - m_zoom);
  if (target < m_zoom) m_browser->zoomOut(m_zoom - target);
  m_zoom = target;
  static_cast<HelpBrowser*>(m_browser)->RedrawFormulas();
  m_zoomIn->setEnabled(m_zoom < kMaxZoom);
  m_zoomOut->setEnabled(m_zoom > kMinZoom);
}

}  // namespace vrel
