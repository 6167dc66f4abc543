#include "ui/window_look.h"

#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <functional>

#include "entry/calc_core.h"
#include "entry/number_text.h"
#include "res/pictures.h"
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
// Room for the frame before the window system has drawn one: a title bar
// and thin edges.
constexpr QMargins kFrameGuess(8, 40, 8, 8);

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
      m_settings(settings) {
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
  retranslate();
  m_zoom = m_settings.Zoom();
  new ScreenWatch(window, [this] { scheduleApply(); });
}

void WindowLook::retranslate() {
  m_zoomIn->setText(tr("Zoom &In"));
  m_zoomOut->setText(tr("Zoom &Out"));
  m_zoomReset->setText(tr("&Normal Size"));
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
  // Group boxes as the dialog draws them: the frame line runs through the
  // middle of the title, whatever the font's height. Style sheets resolve
  // palette colours when they polish a widget, so they are set again on
  // every change of the look.
  for (QGroupBox* group :
       {m_widgets.historyGroup, m_widgets.expressionGroup, m_widgets.formulaGroup}) {
    const int half = (QFontMetrics(group->font()).height() + 1) / 2;
    const QString sheet = QStringLiteral(
                              "QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                              "QGroupBox::title { subcontrol-origin: margin; left: 6px; top: 0px;"
                              " padding: 0px 2px; background-color: palette(window); }")
                              .arg(half);
    group->setStyleSheet(QString());
    group->setStyleSheet(sheet);
  }

  ReadOnlyTextBox* line = m_widgets.expressionBox;
  HistoryView* history = m_widgets.historyBox;
  QFont boxFont = m_window->font();
  boxFont.setPointSizeF(boxFont.pointSizeF() * m_zoom / 100.0);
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
  history->setMinimumHeight(QFontMetrics(historyFont).lineSpacing() + edges);
  // The formula box keeps the height of the tallest formula: the window
  // does not jump from one picture to the next.
  m_widgets.formulaGroup->setMinimumHeight(kTallestFormula +
                                           QFontMetrics(m_window->font()).height() + 12);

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
      FormulaPixmap(kSummaryPicture, PicturesOf(m_language), m_window->devicePixelRatioF(), ink));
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

void WindowLook::placeOnScreen() {
  QMainWindow* window = m_window;
  const QSize storedSize = m_settings.WindowSize();
  std::optional<QPoint> position = m_settings.WindowPosition();
  QScreen* screen = position ? QGuiApplication::screenAt(*position) : nullptr;
  if (screen == nullptr) {
    screen = window->screen();
    position.reset();  // its screen is gone: centred on this one
  }
  // By default today's size, or, with a large font, room for three lines
  // of history more than the least.
  const QSize wanted = storedSize.isValid() && !storedSize.isEmpty()
                           ? storedSize
                           : QSize(kDefaultClient.width(),
                                   kDefaultClient.height() + window->menuBar()->sizeHint().height())
                                 .expandedTo(window->minimumSizeHint() +
                                             QSize(0, 2 * m_widgets.historyBox->minimumHeight()));
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  const QMargins margins =
      frame != inner && window->isVisible()
          ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom())
          : kFrameGuess;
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
