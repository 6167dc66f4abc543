#include "ui/my_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace vrel {

namespace {

const QColor kFrameColor(127, 127, 127);

}  // namespace

CMyButton::CMyButton(QWidget* parent) : QPushButton(parent) {}

void CMyButton::SetSplit(int half) {
  m_nHalf = half;
  update();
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

QString CMyButton::OperationCaption() const {
  const QString caption = text();
  if (caption == QLatin1String("1")) return caption + QLatin1String(" (+)");
  if (caption == QLatin1String("2")) return caption + QLatin1String(" (x)");
  if (caption == QLatin1String("3")) return caption + QLatin1String(" (^)");
  return caption;
}

void CMyButton::mousePressEvent(QMouseEvent* event) {
  // The half is fixed here, before the click reaches the calculator on
  // release: a press on the left half stays a number even if the mouse
  // is released over the right half.
  if (event->button() == Qt::LeftButton) {
    m_pointer = event->position().toPoint();
    if (m_nHalf != 0) m_nHalf = HalfAt(m_pointer);
  }
  QPushButton::mousePressEvent(event);
}

void CMyButton::mouseMoveEvent(QMouseEvent* event) {
  m_pointer = event->position().toPoint();
  QPushButton::mouseMoveEvent(event);
  if (m_nHalf != 0 && isDown()) update();  // the white half follows the mouse
}

void CMyButton::paintEvent(QPaintEvent* event) {
  if (m_nHalf == 0) {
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
