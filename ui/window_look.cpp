#include "ui/window_look.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

#include "entry/calc_core.h"
#include "entry/number_text.h"
#include "res/pictures.h"
#include "ui/group_frame_style.h"
#include "ui/history_view.h"
#include "ui/keypad_panel.h"
#include "ui/look.h"
#include "ui/model_renderer.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"

namespace vrel {

namespace {

constexpr int kSummaryPicture = 205;
// The client area where the screen has room.
constexpr QSize kDefaultClient(879, 600);

PictureLanguage PicturesOf(Language language) {
  return language == Language::kRussian ? PictureLanguage::kRussian : PictureLanguage::kEnglish;
}

// Calls back when the window moves to another screen (whose pixel ratio
// may differ); the window's handle exists only once it is shown.
class ScreenWatch : public QObject {
 public:
  ScreenWatch(QWidget* window, std::function<void()> changed)
      : QObject(window), m_window(window), m_changed(std::move(changed)) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Show && !m_connected &&
        m_window->windowHandle() != nullptr) {
      m_connected = true;
      connect(m_window->windowHandle(), &QWindow::screenChanged, this, [this] { m_changed(); });
    }
    return false;
  }

 private:
  QWidget* m_window;
  std::function<void()> m_changed;
  bool m_connected = false;
};

}  // namespace

WindowLook::WindowLook(QMainWindow* window, const Widgets& widgets, KeypadPanel* keypad,
                       Settings& settings)
    : QObject(window),
      m_window(window),
      m_widgets(widgets),
      m_keypad(keypad),
      m_settings(settings),
      m_groupStyle(new GroupFrameStyle()) {
  m_groupStyle->setParent(this);
  for (QGroupBox* group :
       {m_widgets.historyGroup, m_widgets.expressionGroup, m_widgets.formulaGroup}) {
    group->setStyle(m_groupStyle);
  }
  struct ZoomAction {
    const char* name;
    QList<QKeySequence> keys;
    int change;  // 0: back to 100 %
    QAction** action;
  };
  const ZoomAction zooms[] = {
      {"zoomInAction",
       {QKeySequence(QKeySequence::ZoomIn), QKeySequence(QStringLiteral("Ctrl+="))},
       kZoomStep,
       &m_zoomIn},
      {"zoomOutAction", {QKeySequence(QKeySequence::ZoomOut)}, -kZoomStep, &m_zoomOut},
      {"zoomResetAction", {QKeySequence(QStringLiteral("Ctrl+0"))}, 0, &m_zoomReset},
  };
  for (const ZoomAction& zoom : zooms) {
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(zoom.name));
    action->setShortcuts(zoom.keys);
    const int change = zoom.change;
    connect(action, &QAction::triggered, this,
            [this, change] { setZoom(change == 0 ? kZoomDefault : m_zoom + change); });
    m_widgets.viewMenu->addAction(action);
    window->addAction(action);  // the keys work with the menu closed
    *zoom.action = action;
  }
  // The formula picture at its own size in a box that scrolls where the
  // window is small, and that the user may hide to give the keypad room.
  QGroupBox* formulaGroup = m_widgets.formulaGroup;
  auto* scroll = new FormulaScroll(formulaGroup);
  scroll->setObjectName(QStringLiteral("formulaScroll"));
  scroll->setFocusPolicy(Qt::NoFocus);  // the picture has its spoken text; no tab stop
  delete formulaGroup->layout()->replaceWidget(m_widgets.formulaPicture, scroll);
  scroll->setWidget(m_widgets.formulaPicture);
  m_widgets.formulaPicture->setAutoFillBackground(false);
  m_formulaBox = new QAction(window);
  m_formulaBox->setObjectName(QStringLiteral("formulaBoxAction"));
  m_formulaBox->setCheckable(true);
  showFormulaBox(m_settings.FormulaBox().value_or(true), false);
  connect(m_formulaBox, &QAction::triggered, this, [this](bool shown) { chooseFormulaBox(shown); });
  m_widgets.viewMenu->addAction(m_formulaBox);
  retranslate();
  m_zoom = m_settings.Zoom();
  new ScreenWatch(window, [this] { scheduleApply(); });
  window->installEventFilter(this);
}

bool WindowLook::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::ApplicationFontChange) scheduleApply();
  return false;
}

void WindowLook::retranslate() {
  m_zoomIn->setText(tr("Zoom &In"));
  m_zoomOut->setText(tr("Zoom &Out"));
  m_zoomReset->setText(tr("&Normal Size"));
  m_formulaBox->setText(tr("&Formula Box"));
}

void WindowLook::setZoom(int percent) {
  const int zoom = ClampZoom(percent);
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  apply();
}

void WindowLook::scheduleApply() {
  // A change of the window's palette or font reaches its children after
  // the window itself.
  if (m_pending) return;
  m_pending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_pending = false;
        apply();
      },
      Qt::QueuedConnection);
}

void WindowLook::apply() {
  // The zoom scales the window's whole text: the application's font for the
  // window, or that font itself at 100 %.
  const QFont base = QApplication::font(m_window);
  if (m_zoom == kZoomDefault) {
    if (m_window->testAttribute(Qt::WA_SetFont)) m_window->setFont(QFont());
  } else {
    QFont zoomed = base;
    if (base.pointSizeF() > 0) {
      zoomed.setPointSizeF(base.pointSizeF() * m_zoom / 100.0);
    } else {
      zoomed.setPixelSize(std::max(1, base.pixelSize() * m_zoom / 100));
    }
    if (m_window->font() != zoomed) m_window->setFont(zoomed);
  }
  ReadOnlyTextBox* line = m_widgets.expressionBox;
  HistoryView* history = m_widgets.historyBox;
  const QFont boxFont = m_window->font();
  line->setFont(boxFont);
  history->setFont(boxFont);
  TextLook historyLook = LookOf(boxFont, history->palette());
  historyLook.decimalSign = DecimalSignOf(m_language);
  history->SetLook(historyLook);
  emit boxFontChanged(boxFont);
  // The expression line holds one line of numbers and its scroll bar; the
  // history at least one line of its own.
  const double scale = TwipScale(boxFont);
  QFont numberFont = boxFont;
  numberFont.setBold(true);
  numberFont.setPointSizeF(kNumberHeight / 20.0 * scale);
  const int edges = 2 * (line->frameWidth() + static_cast<int>(line->document()->documentMargin()));
  const int bar = line->horizontalScrollBar()->sizeHint().height();
  line->setFixedHeight(QFontMetrics(numberFont).lineSpacing() + edges + bar + 2);
  QFont historyFont = numberFont;
  historyFont.setPointSizeF((kNumberHeight - 100) / 20.0 * scale);
  // The history shrinks first, down to one whole line (it scrolls a line
  // at a time).
  history->setMinimumHeight(static_cast<int>(std::ceil(QFontMetricsF(historyFont).lineSpacing())) +
                            2 * history->frameWidth());

  m_keypad->evenSizes();
  drawPictures();
  m_zoomIn->setEnabled(m_zoom < kZoomMax);
  m_zoomOut->setEnabled(m_zoom > kZoomMin);
}

void WindowLook::setLanguage(Language language) {
  if (language == m_language) return;
  m_language = language;
  // The boxes show the language's decimal sign, the pictures its words.
  apply();
}

void WindowLook::drawPictures() {
  const QColor ink = m_window->palette().color(QPalette::WindowText);
  m_widgets.summaryPicture->SetPicture(
      FormulaBits(kSummaryPicture, PicturesOf(m_language), m_window->devicePixelRatioF()), ink);
  showPicture(m_pictureId);
}

void WindowLook::showPicture(std::optional<int> id) {
  m_pictureId = id;
  QLabel* label = m_widgets.formulaPicture;
  const QPixmap picture =
      id ? FormulaPixmap(*id, PicturesOf(m_language), m_window->devicePixelRatioF(),
                         m_window->palette().color(QPalette::WindowText))
         : QPixmap();
  if (picture.isNull()) {
    label->clear();
    label->setFixedSize(0, 0);
    return;
  }
  label->setPixmap(picture);
  // The control takes the picture's size in the window's own pixels.
  label->setFixedSize(picture.deviceIndependentSize().toSize());
}

void WindowLook::showFormulaBox(bool shown, bool remember) {
  m_formulaBox->setChecked(shown);
  m_widgets.formulaGroup->setVisible(shown);
  if (remember) m_settings.SetFormulaBox(shown);
}

void WindowLook::setCompact(bool compact) {
  m_compact = compact;
  const int edge = compact ? 4 : 6;
  m_widgets.clientLayout->setContentsMargins(edge, edge, edge, edge);
  QMargins row = m_widgets.keypadRow->contentsMargins();
  row.setTop(compact ? 0 : 4);
  m_widgets.keypadRow->setContentsMargins(row);
  m_widgets.keypadGrid->setVerticalSpacing(compact ? 4 : 10);
}

void WindowLook::fitLayoutTo(const QRect& available, const QMargins& frame) {
  const auto measure = [this] {
    // Nested layouts keep their sizes until each is told, the ones around
    // the form's client area (the warning bar's) included.
    for (QLayout* layout : m_window->findChildren<QLayout*>()) layout->invalidate();
    // Each widget's place in its parent's layout keeps its sizes too.
    for (QWidget* w = m_widgets.clientArea; w != nullptr && w != m_window; w = w->parentWidget())
      w->updateGeometry();
    m_window->layout()->invalidate();
  };
  const auto fits = [this, &available, &frame, &measure] {
    measure();
    return m_window->minimumSizeHint().height() + frame.top() + frame.bottom() <=
           available.height();
  };
  const std::optional<bool> chosen = m_settings.FormulaBox();
  setCompact(false);
  showFormulaBox(chosen.value_or(true), false);
  if (fits()) return;
  if (!chosen) {
    showFormulaBox(false, false);
    if (fits()) return;
  }
  setCompact(true);
  measure();
}

QMargins WindowLook::frameMargins() const {
  const QRect frame = m_window->frameGeometry();
  const QRect inner = m_window->geometry();
  return frame != inner && m_window->isVisible()
             ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom())
             : kFrameGuess;
}

void WindowLook::chooseFormulaBox(bool shown) {
  showFormulaBox(shown, true);
  // The window stays on its screen where it can: the spacing gives way
  // first, then the window's height.
  if (m_window->isMaximized() || m_window->isFullScreen()) return;
  const QRect available = m_window->screen()->availableGeometry();
  const QMargins margins = frameMargins();
  fitLayoutTo(available, margins);
  m_window->setGeometry(PlaceWindow(available, margins, m_window->size(),
                                    m_window->minimumSizeHint(), m_window->geometry().topLeft()));
}

void WindowLook::placeOnScreen() {
  QMainWindow* window = m_window;
  const QSize storedSize = m_settings.WindowSize();
  std::optional<QPoint> position = m_settings.WindowPosition();
  QScreen* screen = position ? QGuiApplication::screenAt(*position) : nullptr;
  if (screen == nullptr) {
    screen = window->screen();
    position.reset();  // its screen is gone: centred on this one
  }
  const QMargins margins = frameMargins();
  fitLayoutTo(screen->availableGeometry(), margins);
  // By default today's size, or, with a large font, room for three lines
  // of history more than the least.
  const QSize wanted =
      storedSize.isValid() && !storedSize.isEmpty()
          ? storedSize
          : QSize(kDefaultClient.width(), kDefaultClient.height() +
                                              window->menuBar()->sizeHint().height() +
                                              window->statusBar()->sizeHint().height())
                .expandedTo(window->minimumSizeHint() +
                            QSize(0, 2 * m_widgets.historyBox->minimumHeight()));
  window->setGeometry(PlaceWindow(screen->availableGeometry(), margins, wanted,
                                  window->minimumSizeHint(), position));
  if (m_settings.WindowMaximized()) window->setWindowState(Qt::WindowMaximized);
}

void WindowLook::save() const {
  const QMainWindow* window = m_window;
  const QRect normal = window->isMaximized() || window->isFullScreen() ? window->normalGeometry()
                                                                       : window->geometry();
  m_settings.SetWindowPlacement(normal.size(), normal.topLeft(), window->isMaximized());
  m_settings.SetZoom(m_zoom);
}

}  // namespace vrel
