/*
 * Lays out and paints group boxes. subControlRect places the frame, the contents and the title
 * from the font's height. drawComplexControl draws the frame and then the title through those same
 * rectangles, so a change to the layout changes the painting with it. Only CC_GroupBox options
 * that cast to QStyleOptionGroupBox are handled here; every other control goes to the proxied
 * style.
 */
#include "ui/group_frame_style.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace vrel {

namespace {

// The title's place from the box's left edge, and its padding either side.
constexpr int kTitleLeft = 6;
constexpr int kTitlePadding = 2;

}  // namespace

GroupFrameStyle::GroupFrameStyle() = default;

QRect GroupFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl subControl, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
  const QRect rect = box->rect;
  const int height = box->fontMetrics.height();
  // The frame's top line at the middle of the title.
  const QRect frame = rect.adjusted(0, (height + 1) / 2, 0, 0);
  switch (subControl) {
    case SC_GroupBoxFrame:
      return frame;
    case SC_GroupBoxContents: {
      // Below the whole title, its descenders included.
      QRect contents = frame.adjusted(1, 1, -1, -1);
      // The frame's top is only half a line down, so the contents are pushed below the full line:
      // with height 15 the top goes from 9 to 15.
      contents.setTop(std::max(contents.top(), rect.top() + height));
      return contents;
    }
    case SC_GroupBoxLabel: {
      const int width = box->fontMetrics.horizontalAdvance(box->text) + 2 * kTitlePadding;
      // The width is clamped so the title stops at the box's right edge: a title 40 pixels wide
      // asks for 44, but a box 30 wide gives it 24.
      return QRect(rect.left() + kTitleLeft, rect.top(), std::min(width, rect.width() - kTitleLeft),
                   height);
    }
    case SC_GroupBoxCheckBox:
      // A checkable box gets no room for a check box.
      return QRect();
    default:
      return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
}

void GroupFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  painter->save();
  painter->setPen(box->palette.color(QPalette::Mid));
  painter->setBrush(Qt::NoBrush);
  // Shrinking by one pixel right and below keeps the pen's right and bottom lines inside the frame
  // rectangle.
  painter->drawRect(subControlRect(control, box, SC_GroupBoxFrame, widget).adjusted(0, 0, -1, -1));
  if (!box->text.isEmpty()) {
    const QRect title = subControlRect(control, box, SC_GroupBoxLabel, widget);
    // Filling the title's rectangle with the window colour hides the frame line beneath it, so the
    // title seems to interrupt the line.
    painter->fillRect(title, box->palette.window());
    // The text sits inside the padding, and mnemonic underlines are shown.
    drawItemText(painter, title.adjusted(kTitlePadding, 0, -kTitlePadding, 0),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                 box->state & State_Enabled, box->text, QPalette::WindowText);
  }
  painter->restore();
}

QSize GroupFrameStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                        const QSize& contents, const QWidget* widget) const {
  // A title 50 by 15 asks for 50 + 6 + 4 + 2 = 62 by 16.
  if (type != CT_GroupBox) return QProxyStyle::sizeFromContents(type, option, contents, widget);
  // The title (contents holds its width and height) beside its place and
  // padding, inside the frame.
  return QSize(contents.width() + kTitleLeft + 2 * kTitlePadding + 2, contents.height() + 1);
}

}  // namespace vrel
