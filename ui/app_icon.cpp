#include "ui/app_icon.h"

#include <QPixmap>

#include "res/pictures.h"

namespace vrel {

QIcon AppIcon() {
  // Read as BMP: QIcon::addFile asks every image format plugin whether it
  // knows the file, loading them all (and libjpeg) at start.
  QIcon icon;
  for (const int size : {32, 16}) {
    icon.addPixmap(QPixmap::fromImage(ReadImage(QStringLiteral(":/icons/vrel-%1.bmp").arg(size))));
  }
  return icon;
}

}  // namespace vrel
