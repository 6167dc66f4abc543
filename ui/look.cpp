#include "ui/look.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "res/pictures.h"

namespace vrel {

namespace {

// x^0.4 for x in (0, 1]: the fifth root of x², by Newton's steps from 1
// (above the root, so they fall to it steadily). The look is worked out
// hundreds of times at start-up, and this keeps the maths library's power
// and its tables out of the start.
double PowTwoFifths(double x) {
  const double square = x * x;
  double y = 1.0;
  for (int step = 0; step < 64; ++step) {
    const double y2 = y * y;
    const double next = (4.0 * y + square / (y2 * y2)) / 5.0;
    if (next >= y) break;
    y = next;
  }
  return y;
}

// sRGB's transfer curve: ((c + 0.055) / 1.055)^2.4 above its linear foot.
double Linear(double channel) {
  if (channel <= 0.04045) return channel / 12.92;
  const double base = std::min((channel + 0.055) / 1.055, 1.0);
  return base * base * PowTwoFifths(base);
}

QColor WithLightness(const QColor& colour, double lightness) {
  return QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), static_cast<float>(lightness));
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor c = colour.toRgb();
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleColour(const QColor& wanted, const QColor& background, double minimum) {
  if (ContrastRatio(wanted, background) >= minimum) return wanted.toRgb();
  // Towards black on a light background, towards white on a dark one:
  // whichever end stands out more.
  const bool darken = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
  double near = wanted.lightnessF();
  double far = darken ? 0.0 : 1.0;
  if (ContrastRatio(WithLightness(wanted, far), background) < minimum) {
    return WithLightness(wanted, far).toRgb();  // the best there is
  }
  // Contrast grows steadily towards `far`: the nearest lightness that is
  // enough, found by halving, then checked after rounding to 8 bits.
  for (int i = 0; i < 24; ++i) {
    const double middle = (near + far) / 2;
    if (ContrastRatio(WithLightness(wanted, middle), background) >= minimum) {
      far = middle;
    } else {
      near = middle;
    }
  }
  QColor found = WithLightness(wanted, far).toRgb();
  const double step = darken ? -1.0 / 255 : 1.0 / 255;
  for (double l = far; ContrastRatio(found, background) < minimum && l >= 0 && l <= 1; l += step) {
    found = WithLightness(wanted, l).toRgb();
  }
  return found;
}

TermColours TermColoursOn(const QColor& background) {
  TermColours colours{LegibleColour(QColor(255, 0, 0), background),
                      LegibleColour(QColor(0, 0, 255), background)};
  if (ContrastRatio(colours.number, colours.operation) >= kTermContrast) return colours;
  // Away from the background the operation keeps its own contrast; the
  // first lightness step that is far enough from the number wins.
  const bool darken = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
  const QColor blue = colours.operation;
  const double step = darken ? -1.0 / 255 : 1.0 / 255;
  for (double l = blue.lightnessF(); l >= 0 && l <= 1; l += step) {
    const QColor candidate = WithLightness(blue, l).toRgb();
    colours.operation = candidate;
    if (ContrastRatio(candidate, colours.number) >= kTermContrast &&
        ContrastRatio(candidate, background) >= 4.5) {
      break;
    }
  }
  return colours;
}

QPalette SampleDarkPalette() {
  QPalette p;
  const QColor window(0x2b, 0x2b, 0x2b);
  const QColor text(0xe6, 0xe6, 0xe6);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  p.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
  p.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
  p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
  return p;
}

double TwipScale(const QFont& base) {
  const double points = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 0.75;
  return points > 0 ? points / 8.0 : 1.0;
}

int ClampZoom(int percent) {
  return std::clamp(percent, kZoomMin, kZoomMax);
}

QRect PlaceWindow(const QRect& available, const QMargins& frame, const QSize& wanted,
                  const QSize& minimum, std::optional<QPoint> position) {
  const QSize room(available.width() - frame.left() - frame.right(),
                   available.height() - frame.top() - frame.bottom());
  const QSize size = wanted.boundedTo(room).expandedTo(minimum);
  QRect window(QPoint(0, 0), size);
  if (position) {
    window.moveTopLeft(*position);
  } else {
    window.moveCenter(available.center());
  }
  // The frame's far edges first, then its near ones: where it cannot fit,
  // the title bar and the left edge stay on the screen.
  QRect outer = window.marginsAdded(frame);
  if (outer.right() > available.right()) outer.moveRight(available.right());
  if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
  if (outer.left() < available.left()) outer.moveLeft(available.left());
  if (outer.top() < available.top()) outer.moveTop(available.top());
  return outer.marginsRemoved(frame);
}

WindowSizeKeeper::WindowSizeKeeper(QWidget* window, const QSize& stored,
                                   std::function<void(const QSize&)> keep)
    : QObject(window), m_window(window), m_keep(std::move(keep)) {
  const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget() : window;
  QScreen* screen = owner->screen();
  const QSize wanted = stored.isValid() && !stored.isEmpty() ? stored : window->size();
  if (screen != nullptr) {
    window->setGeometry(
        PlaceWindow(screen->availableGeometry(), kFrameGuess, wanted, window->minimumSizeHint()));
  } else {
    window->resize(wanted);
  }
  window->installEventFilter(this);
}

void WindowSizeKeeper::save() {
  if (m_window->isVisible() && m_keep) m_keep(m_window->size());
}

void WindowSizeKeeper::stop() {
  m_keep = nullptr;
  m_window->removeEventFilter(this);
}

bool WindowSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Hide && m_keep) m_keep(m_window->size());
  return false;
}

FormulaScroll::FormulaScroll(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  viewport()->setAutoFillBackground(false);
}

QSize FormulaScroll::sizeHint() const {
  return QSize(0, kTallestFormula);
}

QSize FormulaScroll::minimumSizeHint() const {
  // Room for a slice of the picture above its sideways scroll bar.
  const int bar = horizontalScrollBar()->sizeHint().height();
  return QSize(4 * bar, bar + kTallestFormula / 3);
}

FitPicture::FitPicture(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FitPicture::SetPicture(const QImage& bits, const QColor& ink) {
  m_bits = bits;
  m_ink = ink;
  setMaximumSize(bits.isNull() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                               : bits.deviceIndependentSize().toSize());
  updateGeometry();
  update();
}

QImage FitPicture::Picture() const {
  QImage picture = InkAtSize(m_bits, m_bits.size(), m_ink);
  picture.setDevicePixelRatio(m_bits.devicePixelRatio());
  return picture;
}

QSize FitPicture::sizeHint() const {
  return m_bits.isNull() ? QSize(0, 0) : m_bits.deviceIndependentSize().toSize();
}

QSize FitPicture::minimumSizeHint() const {
  // Small enough for the keypad to keep its room on an 800 pixel screen.
  return sizeHint() / 4;
}

void FitPicture::paintEvent(QPaintEvent* event) {
  if (m_bits.isNull()) return;
  const QSizeF natural = m_bits.deviceIndependentSize();
  const QSizeF shown =
      natural.scaled(QSizeF(contentsRect().size()), Qt::KeepAspectRatio).boundedTo(natural);
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (shown * ratio).toSize();
  if (pixels.isEmpty()) return;
  QRectF target(QPointF(0, 0), QSizeF(pixels) / ratio);
  target.moveCenter(QRectF(contentsRect()).center());
  // On whole pixels: copied as it is, never blended through a scaling. A
  // strip at a time, and only where it is to be painted: the picture is
  // never held whole at its shown size (a summary is half a megabyte so).
  const QPoint origin = (QPointF(target.topLeft().toPoint()) * ratio).toPoint();
  const QRect dirty =
      QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio)
          .toAlignedRect();
  QPainter painter(this);
  constexpr int kStripRows = 32;
  for (int top = 0; top < pixels.height(); top += kStripRows) {
    const QRect strip(origin + QPoint(0, top),
                      QSize(pixels.width(), std::min(kStripRows, pixels.height() - top)));
    if (!strip.intersects(dirty)) continue;
    QImage rows = InkAtSizeRows(m_bits, pixels, m_ink, top, strip.height());
    rows.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(strip.topLeft()) / ratio, rows);
  }
}

}  // namespace vrel
