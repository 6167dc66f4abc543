#include "ui/my_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace vrel {

namespace {

const QColor kFrameColor(127, 127, 127);

}  // namespace

CMyButton::CMyButton(QWidget* parent) : QPushButton(parent) {}

void CMyButton::SetSplit(bool split) {
  m_split = split;
  m_pressedHalf = 0;
  update();
}

int CMyButton::TakePressedHalf() {
  const int half = m_pressedHalf;
  m_pressedHalf = 0;
  return half;
}

QRect CMyButton::LeftHalf() const {
  return QRect(0, 0, width() / 2, height());
}

QRect CMyButton::RightHalf() const {
  const int middle = width() / 2;
  return QRect(middle, 0, width() - middle, height());
}

int CMyButton::HalfAt(const QPoint& pos) const {
  return LeftHalf().contains(pos) ? 1 : 2;
}

void CMyButton::mousePressEvent(QMouseEvent* event) {
  // The half is fixed here, before the click reaches the calculator on
  // release: a press on the left half stays a number even if the mouse
  // is released over the right half.
  if (event->button() == Qt::LeftButton) {
    m_pointer = event->position().toPoint();
    m_pressedHalf = m_split ? HalfAt(m_pointer) : 0;
  }
  QPushButton::mousePressEvent(event);
}

void CMyButton::mouseMoveEvent(QMouseEvent* event) {
  m_pointer = event->position().toPoint();
  QPushButton::mouseMoveEvent(event);
  if (m_split && isDown()) update();  // the white half follows the mouse
}

void CMyButton::paintEvent(QPaintEvent* event) {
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

  QPainter painter(this);
  painter.setPen(QPen(kFrameColor, 1));
  const QColor face = palette().color(QPalette::Button);
  painter.setBrush(pressed == 1 ? QColor(Qt::white) : face);
  painter.drawRect(left.adjusted(0, 0, -1, -1));
  painter.setBrush(pressed == 2 ? QColor(Qt::white) : face);
  painter.drawRect(right.adjusted(0, 0, -1, -1));

  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(left, Qt::AlignCenter | Qt::TextSingleLine, text());
  painter.drawText(right, Qt::AlignCenter | Qt::TextSingleLine, OperationCaption());
  // The bullet marks the operation half.
  painter.drawText(right, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QString(QChar(0x2022)));
}

}  // namespace vrel
