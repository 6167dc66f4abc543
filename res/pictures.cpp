#include "res/pictures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

QImage FormulaBits(int id, PictureLanguage language, qreal devicePixelRatio) {
  const QString name = PictureResource(id, language, devicePixelRatio);
  QImage image = ReadPng(name);
  if (image.isNull()) return {};
  // The files are one bit deep; anything else is brought to two colours.
  if (image.format() != QImage::Format_Mono) {
    image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
  }
  image.setDevicePixelRatio(FileScale(name));
  return image;
}

QImage InkAtSize(const QImage& bits, QSize size, const QColor& ink) {
  if (bits.isNull() || size.isEmpty()) return {};
  const QImage mono =
      bits.format() == QImage::Format_Mono
          ? bits
          : bits.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
  const int width = mono.width();
  const int height = mono.height();
  // The pixel for each share of ink, 0 to 255.
  std::array<QRgb, 256> shade{};
  for (int share = 0; share < 256; ++share) {
    shade[static_cast<std::size_t>(share)] =
        qPremultiply(qRgba(ink.red(), ink.green(), ink.blue(), share * ink.alpha() / 255));
  }
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  // Dark entries of the colour table are the formula, light ones the paper.
  const QList<QRgb> table = mono.colorTable();
  const bool inkBit[2] = {!table.isEmpty() && qGray(table.value(0)) < 128,
                          table.size() > 1 && qGray(table.value(1)) < 128};
  if (inkBit[0] == inkBit[1]) {
    out.fill(inkBit[0] ? shade[255] : shade[0]);
    return out;
  }
  // Bits read so that 1 is ink.
  const uchar flip = inkBit[0] ? 0xFF : 0x00;
  if (size == mono.size()) {
    // At its own size: each pixel is ink or clear.
    for (int y = 0; y < height; ++y) {
      const uchar* line = mono.constScanLine(y);
      auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < width; ++x) {
        pixels[x] = ((line[x >> 3] ^ flip) >> (7 - (x & 7))) & 1 ? shade[255] : shade[0];
      }
    }
    return out;
  }
  // Each target pixel averages the picture over the rectangle it covers,
  // its edge pixels in part: smooth below the picture's size, and with no
  // full-size copy of the picture on the way. A row's ink up to any point
  // comes from a running count per byte.
  const double fx = static_cast<double>(width) / size.width();
  const double fy = static_cast<double>(height) / size.height();
  // Where each target column's stretch starts and ends in a row's bytes.
  struct Column {
    int fromByte, toByte;    // the bytes of pixels `from` and `to`
    int fromShift, toShift;  // 8 less the pixel's place in its byte
    float less, more;        // the part of pixel `from` before the stretch, of `to` in it
  };
  std::vector<Column> columns(static_cast<std::size_t>(size.width()));
  for (int tx = 0; tx < size.width(); ++tx) {
    const double x0 = tx * fx;
    const double x1 = std::min((tx + 1) * fx, static_cast<double>(width));
    const int from = static_cast<int>(x0);
    const int to = std::min(static_cast<int>(x1), width);
    Column& c = columns[static_cast<std::size_t>(tx)];
    c.fromByte = from >> 3;
    c.toByte = to >> 3;
    c.fromShift = 8 - (from & 7);
    c.toShift = 8 - (to & 7);
    c.less = static_cast<float>(x0 - from);
    c.more = static_cast<float>(x1 - to);
  }
  // The ink in the first n bits of a byte is ones[byte >> (8 - n)].
  std::array<uchar, 256> ones{};
  for (int b = 1; b < 256; ++b)
    ones[static_cast<std::size_t>(b)] =
        static_cast<uchar>((b & 1) + ones[static_cast<std::size_t>(b >> 1)]);
  const int bytes = (width + 7) / 8;
  // The row's bytes with 1 for ink (one more byte of no ink after them), and
  // the ink before each byte.
  std::vector<uint> row(static_cast<std::size_t>(bytes) + 1, 0);
  std::vector<int> before(static_cast<std::size_t>(bytes) + 2, 0);
  std::vector<float> rowInk(columns.size());
  std::vector<float> covered(columns.size());
  int rowRead = -1;
  bool rowBlank = true;  // the row read has no ink: most rows between the lines
  const float scale = static_cast<float>(255.0 / (fx * fy));
  for (int ty = 0; ty < size.height(); ++ty) {
    std::fill(covered.begin(), covered.end(), 0.0F);
    bool blank = true;
    const double y0 = ty * fy;
    const double y1 = (ty + 1) * fy;
    for (int sy = static_cast<int>(y0); sy < height && sy < y1; ++sy) {
      const auto wy =
          static_cast<float>(std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy)));
      if (wy <= 0) continue;
      if (sy != rowRead) {
        const uchar* line = mono.constScanLine(sy);
        for (int b = 0; b < bytes; ++b) {
          // The padding after the last pixel is no ink.
          const int pad = b == bytes - 1 ? bytes * 8 - width : 0;
          const uint byte = ((static_cast<uint>(line[b] ^ flip) >> pad) << pad) & 0xFFU;
          row[static_cast<std::size_t>(b)] = byte;
          before[static_cast<std::size_t>(b) + 1] =
              before[static_cast<std::size_t>(b)] + ones[byte];
        }
        rowRead = sy;
        rowBlank = before[static_cast<std::size_t>(bytes)] == 0;
        for (std::size_t tx = 0; !rowBlank && tx < columns.size(); ++tx) {
          const Column& c = columns[tx];
          if (before[static_cast<std::size_t>(c.toByte) + 1] ==
              before[static_cast<std::size_t>(c.fromByte)]) {
            rowInk[tx] = 0;  // no ink in the stretch's bytes
            continue;
          }
          const uint fromBits = row[static_cast<std::size_t>(c.fromByte)];
          const uint toBits = row[static_cast<std::size_t>(c.toByte)];
          // Ink before pixel `from`, and before pixel `to`.
          const int inkFrom = before[static_cast<std::size_t>(c.fromByte)] +
                              ones[(fromBits >> c.fromShift) & 0xFFU];
          const int inkTo =
              before[static_cast<std::size_t>(c.toByte)] + ones[(toBits >> c.toShift) & 0xFFU];
          const float fromInk = static_cast<float>((fromBits >> (c.fromShift - 1)) & 1U);
          const float toInk = static_cast<float>((toBits >> (c.toShift - 1)) & 1U);
          rowInk[tx] = static_cast<float>(inkTo - inkFrom) - c.less * fromInk + c.more * toInk;
        }
      }
      if (rowBlank) continue;
      blank = false;
      for (std::size_t tx = 0; tx < columns.size(); ++tx) covered[tx] += wy * rowInk[tx];
    }
    auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(ty));
    if (blank) {
      std::fill(pixels, pixels + size.width(), shade[0]);
      continue;
    }
    for (std::size_t tx = 0; tx < columns.size(); ++tx) {
      const int share = std::clamp(static_cast<int>(covered[tx] * scale + 0.5F), 0, 255);
      pixels[tx] = shade[static_cast<std::size_t>(share)];
    }
  }
  return out;
}

QPixmap FormulaPixmap(int id, PictureLanguage language, qreal devicePixelRatio, const QColor& ink) {
  const QImage bits = FormulaBits(id, language, devicePixelRatio);
  if (bits.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(InkAtSize(bits, bits.size(), ink));
  pixmap.setDevicePixelRatio(bits.devicePixelRatio());
  return pixmap;
}

const int* PictureIdsBegin() {
  return kPictureIds.data();
}
const int* PictureIdsEnd() {
  return kPictureIds.data() + kPictureIds.size();
}

}  // namespace vrel
