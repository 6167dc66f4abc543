/*
 * Shows a key's tool tip wrapped and for a fixed time. TipFilter catches ToolTip events on the
 * watched widget. It wraps the widget's tip with WrapTip at kTipWidth, measured in QToolTip's
 * font, and shows it for kTipDuration. Every other event goes on to QObject's handling.
 */
#include "ui/tool_tips.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

namespace vrel {

QString WrapTip(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
      const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
      // A line breaks only once it already holds a word, so an over-wide first word stays whole
      // rather than leaving an empty line.
      if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
        out << current;
        current = word;
      } else {
        current = candidate;
      }
    }
    out << current;
  }
  return out.join(QLatin1Char('\n'));
}

bool TipFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Returning false with no tip leaves the event unfiltered, so Qt handles it as usual.
  if (widget == nullptr || widget->toolTip().isEmpty()) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(),
                     WrapTip(widget->toolTip(), QFontMetrics(QToolTip::font()), kTipWidth), widget,
                     QRect(), kTipDuration);
  return true;
}

}  // namespace vrel
