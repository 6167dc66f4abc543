/*
 * Draws the keypad's flat push buttons as a framed face that darkens while pressed, centres and
 * word-wraps the captions of widgets whose "wrapCaption" property is true, and sizes flat buttons
 * from their caption alone. Every other element, and any button option that is not a flat button,
 * goes to the proxied style. The bevel and the label are separate drawControl calls, so a flat key
 * marked "wrapCaption" gets both the frame and the wrapped caption.
 */
#include "ui/flat_key_style.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>

namespace vrel {

FlatKeyStyle::FlatKeyStyle() = default;

void FlatKeyStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (button != nullptr && element == CE_PushButtonBevel &&
      (button->features & QStyleOptionButton::Flat)) {
    // A checked key (State_On) stays darkened as well as one held down.
    const bool down = button->state & (State_Sunken | State_On);
    const QColor face = button->palette.color(QPalette::Button);
    painter->save();
    painter->setPen(button->palette.color(QPalette::Dark));
    painter->setBrush(down ? face.darker(120) : face);
    // Shrinking by one pixel right and below keeps the one-pixel pen's right and bottom lines
    // inside the button.
    painter->drawRect(button->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  // This branch does not test Flat, so any push button marked "wrapCaption" gets the wrapped
  // caption.
  if (button != nullptr && element == CE_PushButtonLabel && widget != nullptr &&
      widget->property("wrapCaption").toBool()) {
    painter->save();
    painter->setPen(button->palette.color(QPalette::ButtonText));
    painter->drawText(button->rect, Qt::AlignCenter | Qt::TextWordWrap, button->text);
    painter->restore();
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

QSize FlatKeyStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& contents, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (type == CT_PushButton && button != nullptr && (button->features & QStyleOptionButton::Flat)) {
    // The caption with a quarter line's margin across and an eighth of a
    // line's above and below it.
    const int line = button->fontMetrics.height();
    // With a font 16 pixels high, a caption 40 by 16 asks for 48 by 20.
    return QSize(contents.width() + line / 2, contents.height() + line / 4);
  }
  return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

}  // namespace vrel
