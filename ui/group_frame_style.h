// The frame of the window's group boxes: a thin line in the palette's mid
// colour that runs through the middle of the title, whatever the font's
// height, the title on the window's colour and the contents below it.
// Drawn by a style rather than a style sheet, which would cost the
// window's start a sheet parse and polish per box, and be set again at
// every change of palette.
#pragma once

#include <QProxyStyle>

namespace vrel {

class GroupFrameStyle : public QProxyStyle {
  Q_OBJECT

 public:
  GroupFrameStyle();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget = nullptr) const override;
};

}  // namespace vrel
