/*
 * Makes a plain-text QLabel act as a one-word link: underlined in its own font, a hand cursor, and
 * activated() emitted on a left click.
 */
#include "ui/link_label.h"

#include <QMouseEvent>

namespace vrel {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  m_pressed = true;
  event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A left press and its release both inside the label count as a click; other buttons go to
  // QLabel unchanged.
  if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
  // As a link: released off it, the press is taken back.
  const bool activate = m_pressed && rect().contains(event->position().toPoint());
  m_pressed = false;
  event->accept();
  if (activate) emit activated();
}

}  // namespace vrel
