// The look of the keypad's flat keys: a thin frame around the button face,
// a darker face while pressed, and, for keys marked "wrapCaption", a
// caption that wraps onto a second line when it does not fit on one. A
// flat key asks only for its caption's room: the keypad's layout gives it
// the rest.
#pragma once

#include <QProxyStyle>

namespace vrel {

class FlatKeyStyle : public QProxyStyle {
  Q_OBJECT

 public:
  FlatKeyStyle();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override;
};

}  // namespace vrel
