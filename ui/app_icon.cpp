#include "ui/app_icon.h"

namespace vrel {

QIcon AppIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/vrel-32.png"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/icons/vrel-16.png"), QSize(16, 16));
  return icon;
}

}  // namespace vrel
