#include "res/pictures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <array>

namespace vrel {
namespace {

constexpr std::array<int, 35> kPictureIds{
    157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174,
    175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 205, 206, 207};

// The scale of the file the name points to: 2 for an @2x file.
int FileScale(const QString& name) {
  return name.endsWith(QLatin1String("@2x.png")) ? 2 : 1;
}

}  // namespace

QString PictureResource(int id, PictureLanguage language, qreal devicePixelRatio) {
  // Most pictures hold no words and no decimals: English has files only for
  // those that differ, the rest are the Russian ones. The right language
  // comes before the sharper file.
  QStringList folders;
  if (language == PictureLanguage::kEnglish) folders << QStringLiteral(":/pictures/en/");
  folders << QStringLiteral(":/pictures/");
  for (const QString& folder : folders) {
    const QString stem = folder + QString::number(id);
    if (devicePixelRatio > 1 && QFile::exists(stem + QStringLiteral("@2x.png"))) {
      return stem + QStringLiteral("@2x.png");
    }
    if (QFile::exists(stem + QStringLiteral(".png"))) return stem + QStringLiteral(".png");
  }
  return PictureResource(id);
}

QImage ReadPng(const QString& path) {
  // Told it is PNG and not to guess: a reader that guesses first asks every
  // image format plugin, loading them all (and libjpeg).
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QPixmap FormulaPixmap(int id, PictureLanguage language, qreal devicePixelRatio, const QColor& ink) {
  const QString name = PictureResource(id, language, devicePixelRatio);
  QImage image = ReadPng(name);
  if (image.isNull()) return {};
  // The files are one bit deep; anything else is brought to two colours
  // first so that the colour table below covers every pixel.
  if (image.colorCount() == 0) {
    image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
  }
  // Dark entries are the formula, light ones the paper.
  QList<QRgb> colours = image.colorTable();
  for (QRgb& colour : colours) {
    colour = qGray(colour) < 128 ? ink.rgba() : qRgba(0, 0, 0, 0);
  }
  image.setColorTable(colours);
  QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  pixmap.setDevicePixelRatio(FileScale(name));
  return pixmap;
}

const int* PictureIdsBegin() {
  return kPictureIds.data();
}
const int* PictureIdsEnd() {
  return kPictureIds.data() + kPictureIds.size();
}

}  // namespace vrel
