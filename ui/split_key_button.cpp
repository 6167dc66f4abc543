#include "ui/split_key_button.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace vrel {

namespace {

const QColor kFrameColor(127, 127, 127);

}  // namespace

SplitKeyButton::SplitKeyButton(QWidget* parent) : QPushButton(parent) {}

void SplitKeyButton::SetSplit(bool split) {
  m_split = split;
  m_pressedHalf = 0;
  update();
}

int SplitKeyButton::TakePressedHalf() {
  const int half = m_pressedHalf;
  m_pressedHalf = 0;
  return half;
}

QRect SplitKeyButton::LeftHalf() const {
  return QRect(0, 0, width() / 2, height());
}

QRect SplitKeyButton::RightHalf() const {
  const int middle = width() / 2;
  return QRect(middle, 0, width() - middle, height());
}

int SplitKeyButton::HalfAt(const QPoint& pos) const {
  return LeftHalf().contains(pos) ? 1 : 2;
}

QSize SplitKeyButton::sizeHint() const {
  const QSize whole = QPushButton::sizeHint();
  if (!m_split) return whole;
  const QFontMetrics metrics = fontMetrics();
  const int caption =
      std::max(metrics.horizontalAdvance(text()), metrics.horizontalAdvance(m_operationCaption));
  const int margin = metrics.height() / 2;
  return QSize(std::max(whole.width(), 2 * (caption + margin)), whole.height());
}

void SplitKeyButton::mousePressEvent(QMouseEvent* event) {
  // The half is fixed here, before the click reaches the calculator on
  // release: a press on the left half stays a number even if the mouse
  // is released over the right half.
  if (event->button() == Qt::LeftButton) {
    m_pointer = event->position().toPoint();
    m_pressedHalf = m_split ? HalfAt(m_pointer) : 0;
  }
  QPushButton::mousePressEvent(event);
}

void SplitKeyButton::mouseMoveEvent(QMouseEvent* event) {
  m_pointer = event->position().toPoint();
  QPushButton::mouseMoveEvent(event);
  if (m_split && isDown()) update();  // the pressed half follows the mouse
}

void SplitKeyButton::paintEvent(QPaintEvent* event) {
  if (!m_split) {
    QPushButton::paintEvent(event);
    return;
  }
  const QRect left = LeftHalf();
  const QRect right = RightHalf();
  int pressed = 0;
  if (isDown()) {
    if (left.contains(m_pointer)) {
      pressed = 1;
    } else if (right.contains(m_pointer)) {
      pressed = 2;
    }
  }

  // The pressed half takes the palette's selection colours, so that its
  // caption stays readable in light and dark palettes alike.
  const QPalette& colours = palette();
  auto face = [&colours, pressed](int half) {
    return colours.color(pressed == half ? QPalette::Highlight : QPalette::Button);
  };
  auto ink = [&colours, pressed](int half) {
    return colours.color(pressed == half ? QPalette::HighlightedText : QPalette::ButtonText);
  };
  QPainter painter(this);
  painter.setPen(QPen(kFrameColor, 1));
  painter.setBrush(face(1));
  painter.drawRect(left.adjusted(0, 0, -1, -1));
  painter.setBrush(face(2));
  painter.drawRect(right.adjusted(0, 0, -1, -1));

  painter.setPen(ink(1));
  painter.drawText(left, Qt::AlignCenter | Qt::TextSingleLine, text());
  painter.setPen(ink(2));
  painter.drawText(right, Qt::AlignCenter | Qt::TextSingleLine, OperationCaption());
  // The bullet marks the operation half.
  painter.drawText(right, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QString(QChar(0x2022)));
}

}  // namespace vrel
