#include "ui/help_formula.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace vrel {

namespace {

// Each exponent is this much smaller than the text it stands on, and its
// baseline is raised by this part of that text's capital height.
constexpr qreal kExponentScale = 0.72;
constexpr qreal kExponentRise = 0.72;

struct Extent {
  qreal width = 0;
  qreal ascent = 0;  // above the baseline
};

QString Shown(QString text) {
  return text.replace(QLatin1Char('-'), QChar(0x2212));
}

// Lays out (and with a painter draws) the text from `pos` on, with its
// baseline at `origin`, up to the ")" that closes the exponent it is in
// (or the end); `pos` is left after that ")".
Extent Lay(const QString& formula, qsizetype& pos, const QFont& font, QPainter* painter,
           QPointF origin) {
  const QFontMetricsF metrics(font);
  Extent extent;
  extent.ascent = metrics.ascent();
  QString run;
  int open = 0;  // parentheses drawn as text and not yet closed
  const auto flush = [&] {
    if (run.isEmpty()) return;
    const QString shown = Shown(run);
    if (painter != nullptr) {
      painter->setFont(font);
      painter->drawText(QPointF(origin.x() + extent.width, origin.y()), shown);
    }
    extent.width += metrics.horizontalAdvance(shown);
    run.clear();
  };
  while (pos < formula.size()) {
    const QChar c = formula.at(pos);
    if (c == QLatin1Char('^') && pos + 1 < formula.size() &&
        formula.at(pos + 1) == QLatin1Char('(')) {
      flush();
      pos += 2;
      QFont smaller = font;
      smaller.setPointSizeF(std::max(1.0, font.pointSizeF() * kExponentScale));
      const qreal rise = metrics.capHeight() * kExponentRise;
      const Extent up = Lay(formula, pos, smaller, painter,
                            QPointF(origin.x() + extent.width, origin.y() - rise));
      extent.width += up.width;
      extent.ascent = std::max(extent.ascent, rise + up.ascent);
      continue;
    }
    ++pos;
    if (c == QLatin1Char(')') && open == 0) break;
    if (c == QLatin1Char('(')) ++open;
    if (c == QLatin1Char(')')) --open;
    run += c;
  }
  flush();
  return extent;
}

}  // namespace

QImage DrawFormula(const QString& formula, const QFont& font, const QColor& ink,
                   qreal devicePixelRatio) {
  QFont drawn = font;
  if (drawn.pointSizeF() <= 0) drawn.setPointSizeF(10);
  qsizetype pos = 0;
  const Extent extent = Lay(formula, pos, drawn, nullptr, QPointF());
  const qreal ratio = std::max<qreal>(devicePixelRatio, 1);
  const QSize size(std::max(1, static_cast<int>(std::ceil(extent.width * ratio))),
                   std::max(1, static_cast<int>(std::ceil(extent.ascent * ratio))));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(ink);
  pos = 0;
  Lay(formula, pos, drawn, &painter, QPointF(0, size.height() / ratio));
  return image;
}

}  // namespace vrel
