// The window's look: fonts, palette colours, zoom, the window's place on
// the screen and the formula pictures drawn for the screen.
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "entry/number_text.h"
#include "res/pictures.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"
#include "ui_main_window.h"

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

void MainWindow::SetUpLook() {
  struct ZoomAction {
    const char* name;
    const char* text;
    QList<QKeySequence> keys;
    int change;  // 0: back to 100 %
  };
  const ZoomAction zooms[] = {
      {"zoomInAction",
       QT_TR_NOOP("Zoom &In"),
       {QKeySequence(QKeySequence::ZoomIn), QKeySequence(QStringLiteral("Ctrl+="))},
       kZoomStep},
      {"zoomOutAction", QT_TR_NOOP("Zoom &Out"), {QKeySequence(QKeySequence::ZoomOut)}, -kZoomStep},
      {"zoomResetAction", QT_TR_NOOP("&Normal Size"), {QKeySequence(QStringLiteral("Ctrl+0"))}, 0},
  };
  for (const ZoomAction& zoom : zooms) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(zoom.name));
    NameCommand(action, zoom.text);
    if (zoom.change > 0) m_zoomIn = action;
    if (zoom.change < 0) m_zoomOut = action;
    action->setShortcuts(zoom.keys);
    const int change = zoom.change;
    connect(action, &QAction::triggered, this,
            [this, change] { SetZoom(change == 0 ? kZoomDefault : m_zoom + change); });
    m_ui->viewMenu->addAction(action);
    addAction(action);  // the keys work with the menu closed
  }
  m_zoom = m_settings->Zoom();
  new ScreenWatch(this, [this] { ApplyLook(); });
  ApplyLookNow();
}

void MainWindow::SetZoom(int percent) {
  const int zoom = ClampZoom(percent);
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  ApplyLookNow();
}

void MainWindow::ApplyLook() {
  // A change of the window's palette or font reaches its children after
  // the window itself: the look is applied once they all have it, once
  // for a burst of changes.
  if (m_lookPending) return;
  m_lookPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_lookPending = false;
        ApplyLookNow();
      },
      Qt::QueuedConnection);
}

void MainWindow::ApplyLookNow() {
  // Palette and font events come during construction too.
  if (!m_expressionRenderer) return;

  // Group boxes as the dialog draws them: the frame line runs through the
  // middle of the title, whatever the font's height. Style sheets resolve
  // palette colours when they polish a widget, so they are set again on
  // every change of the look.
  for (QGroupBox* group : {m_ui->historyGroup, m_ui->expressionGroup, m_ui->formulaGroup}) {
    const int half = (QFontMetrics(group->font()).height() + 1) / 2;
    const QString sheet = QStringLiteral(
                              "QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                              "QGroupBox::title { subcontrol-origin: margin; left: 6px; top: 0px;"
                              " padding: 0px 2px; background-color: palette(window); }")
                              .arg(half);
    group->setStyleSheet(QString());
    group->setStyleSheet(sheet);
  }
  m_lookApplied = true;

  QFont boxFont = font();
  boxFont.setPointSizeF(boxFont.pointSizeF() * m_zoom / 100.0);
  ExpressionBox()->setFont(boxFont);
  const char decimalSign = DecimalSignOf(m_language);
  TextLook lineLook = LookOf(boxFont, ExpressionBox()->palette());
  lineLook.decimalSign = decimalSign;
  m_expressionRenderer->SetLook(lineLook);
  m_expressionRenderer->RenderAll(m_calc.State().Expression());
  HistoryBox()->setFont(boxFont);
  TextLook historyLook = LookOf(boxFont, HistoryBox()->palette());
  historyLook.decimalSign = decimalSign;
  HistoryBox()->SetLook(historyLook);
  UpdateHint();  // its grey follows the palette
  // The expression line holds one line of numbers and its scroll bar; the
  // history at least one line of its own.
  const double scale = TwipScale(boxFont);
  QFont numberFont = boxFont;
  numberFont.setBold(true);
  numberFont.setPointSizeF(kNumberHeight / 20.0 * scale);
  const int edges = 2 * (ExpressionBox()->frameWidth() +
                         static_cast<int>(ExpressionBox()->document()->documentMargin()));
  const int bar = ExpressionBox()->horizontalScrollBar()->sizeHint().height();
  ExpressionBox()->setFixedHeight(QFontMetrics(numberFont).lineSpacing() + edges + bar + 2);
  QFont historyFont = numberFont;
  historyFont.setPointSizeF((kNumberHeight - 100) / 20.0 * scale);
  HistoryBox()->setMinimumHeight(QFontMetrics(historyFont).lineSpacing() + edges);
  // The formula box keeps the height of the tallest formula: the window
  // does not jump from one picture to the next.
  m_ui->formulaGroup->setMinimumHeight(kTallestFormula + QFontMetrics(font()).height() + 12);

  EvenKeypad();
  DrawPictures();
  m_zoomIn->setEnabled(m_zoom < kZoomMax);
  m_zoomOut->setEnabled(m_zoom > kZoomMin);
}

void MainWindow::EvenKeypad() {
  // Every column of the keypad as wide as the widest caption needs and
  // every row as high: the keys keep their proportions at any font.
  QGridLayout* keypad = m_ui->keypadGrid;
  int width = 0;
  int height = 0;
  for (QAbstractButton* key : m_keys) {
    int row = 0, column = 0, rows = 0, columns = 0;
    keypad->getItemPosition(keypad->indexOf(key), &row, &column, &rows, &columns);
    const QSize hint = key->sizeHint();
    width = std::max(width, (hint.width() - (columns - 1) * keypad->horizontalSpacing()) / columns);
    height = std::max(height, hint.height());
  }
  for (int column = 0; column < keypad->columnCount(); ++column)
    keypad->setColumnMinimumWidth(column, width);
  for (int row = 0; row < keypad->rowCount(); ++row) keypad->setRowMinimumHeight(row, height);
}

void MainWindow::DrawPictures() {
  const QColor ink = palette().color(QPalette::WindowText);
  m_ui->algorithmsPicture->SetPicture(
      FormulaPixmap(kSummaryPicture, PicturesOf(m_language), devicePixelRatioF(), ink));
  ShowPicture(m_pictureId);
}

void MainWindow::ShowPicture(std::optional<int> id) {
  m_pictureId = id;
  const QPixmap picture = id ? FormulaPixmap(*id, PicturesOf(m_language), devicePixelRatioF(),
                                             palette().color(QPalette::WindowText))
                             : QPixmap();
  if (picture.isNull()) {
    m_picture->clear();
    m_picture->setFixedSize(0, 0);
    return;
  }
  m_picture->setPixmap(picture);
  // The control takes the picture's size in the window's own pixels.
  m_picture->setFixedSize(picture.deviceIndependentSize().toSize());
}

void MainWindow::PlaceOnScreen() {
  const QSize storedSize = m_settings->WindowSize();
  std::optional<QPoint> position = m_settings->WindowPosition();
  QScreen* screen = position ? QGuiApplication::screenAt(*position) : nullptr;
  if (screen == nullptr) {
    screen = this->screen();
    position.reset();  // its screen is gone: centred on this one
  }
  // By default today's size, or, with a large font, room for three lines
  // of history more than the least.
  const QSize wanted =
      storedSize.isValid() && !storedSize.isEmpty()
          ? storedSize
          : QSize(kDefaultClient.width(), kDefaultClient.height() + menuBar()->sizeHint().height())
                .expandedTo(minimumSizeHint() + QSize(0, 2 * HistoryBox()->minimumHeight()));
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  const QMargins margins =
      frame != inner && isVisible()
          ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom())
          : kFrameGuess;
  setGeometry(
      PlaceWindow(screen->availableGeometry(), margins, wanted, minimumSizeHint(), position));
  if (m_settings->WindowMaximized()) setWindowState(Qt::WindowMaximized);
}

void MainWindow::SaveLook() const {
  const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  m_settings->SetWindowPlacement(normal.size(), normal.topLeft(), isMaximized());
  m_settings->SetZoom(m_zoom);
}

}  // namespace vrel
