/*
 * A status bar that draws its own temporary message, elided to fit the room left of its visible
 * child widgets, and copies each message into its tool tip. MessageRect finds that room, ShownText
 * fits the message into it, and paintEvent draws the panel and item frames before drawing that
 * text. With no message, the base class paints instead.
 */
#include "ui/note_status_bar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>
#include <algorithm>

namespace vrel {

NoteStatusBar::NoteStatusBar(QWidget* parent) : QStatusBar(parent) {
  // clearMessage emits an empty message, so the tool tip is cleared along with the note.
  connect(this, &QStatusBar::messageChanged, this,
          [this](const QString& message) { setToolTip(message); });
}

QRect NoteStatusBar::MessageRect() const {
  // As a status bar places its note: from the left margin to the first
  // widget shown beside it (the permanent ones, while a note shows).
  int left = 6;
  int right = width() - 12;
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible()) continue;
    // The nearest visible child's left edge, less 2, limits the note: with the bar 420 wide and a
    // label at x 250, right is 248.
    right = std::min(right, child->x() - 2);
  }
  return QRect(left, 0, std::max(0, right - left), height());
}

QString NoteStatusBar::ShownText() const {
  return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, MessageRect().width());
}

void NoteStatusBar::paintEvent(QPaintEvent* event) {
  if (currentMessage().isEmpty()) {
    QStatusBar::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The size grip gets no item frame. Every other visible child gets one 2 pixels wider and 1
    // pixel taller on each side, as the base painting would draw it.
    if (!child->isVisible() || qobject_cast<QSizeGrip*>(child) != nullptr) continue;
    QStyleOption frame(0);
    frame.rect = child->geometry().adjusted(-2, -1, 2, 1);
    frame.palette = palette();
    frame.state = QStyle::State_None;
    style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, child);
  }
  painter.setPen(palette().windowText().color());
  painter.drawText(MessageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                   ShownText());
}

}  // namespace vrel
