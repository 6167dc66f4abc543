// The keys' tool tips: shown also while the window is inactive, for five
// seconds, and wrapped to 200 pixels with their own line breaks kept.
#pragma once

#include <QObject>
#include <QString>

class QFontMetrics;

namespace vrel {

inline constexpr int kTipWidth = 200;      // pixels
inline constexpr int kTipDuration = 5000;  // ms

// Breaks each line of text at blanks so that no line is wider than width
// pixels (a single word wider than that stays whole).
QString WrapTip(const QString& text, const QFontMetrics& metrics, int width);

// Installed on a key: shows its tool tip wrapped and for kTipDuration.
class TipFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vrel
