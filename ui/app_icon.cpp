#include "ui/app_icon.h"

#include <QPixmap>

namespace vrel {

QIcon AppIcon() {
  // Read as PNG by name: QIcon::addFile asks every image format plugin
  // whether it knows the file, loading them all (and libjpeg) at start.
  QIcon icon;
  for (const int size : {32, 16}) {
    icon.addPixmap(QPixmap(QStringLiteral(":/icons/vrel-%1.png").arg(size), "PNG"));
  }
  return icon;
}

}  // namespace vrel
