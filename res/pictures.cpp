#include "res/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace vrel {
namespace {

constexpr std::array<int, 35> kPictureIds{
    157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174,
    175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 205, 206, 207};

// The scale of the file the name points to: 2 for an @2x file.
int FileScale(const QString& name) {
  return name.endsWith(QLatin1String("@2x.pbm")) ? 2 : 1;
}

// A stretch of a row, [x0, x1) in pixels: the whole pixels [from, to), less
// the part of pixel `from` before x0, and the part of pixel `to` before x1.
struct Stretch {
  int from;
  int to;
  float less;
  float more;
};

// The ink in the first n bits of a byte b is kOnes[b >> (8 - n)].
constexpr std::array<uchar, 256> kOnes = [] {
  std::array<uchar, 256> ones{};
  for (std::size_t b = 1; b < ones.size(); ++b) {
    ones[b] = static_cast<uchar>((b & 1) + ones[b >> 1]);
  }
  return ones;
}();

// One row of a one-bit picture, 1 for ink, and the ink before each of its
// bytes: the ink of any stretch of it comes at once.
class InkRow {
 public:
  explicit InkRow(int width)
      : m_width(width),
        m_bytes((width + 7) / 8),
        m_bits(static_cast<std::size_t>(m_bytes) + 1, 0),  // one more byte of no ink
        m_before(static_cast<std::size_t>(m_bytes) + 2, 0) {}

  // `flip` makes the picture's ink bit a 1.
  void Read(const uchar* line, uchar flip) {
    for (int b = 0; b < m_bytes; ++b) {
      // The padding after the last pixel is no ink.
      const int pad = b == m_bytes - 1 ? m_bytes * 8 - m_width : 0;
      const uint byte = ((static_cast<uint>(line[b] ^ flip) >> pad) << pad) & 0xFFU;
      m_bits[static_cast<std::size_t>(b)] = byte;
      m_before[static_cast<std::size_t>(b) + 1] =
          m_before[static_cast<std::size_t>(b)] + kOnes[byte];
    }
  }

  bool Blank() const { return m_before[static_cast<std::size_t>(m_bytes)] == 0; }

  float Ink(const Stretch& s) const {
    const auto fromByte = static_cast<std::size_t>(s.from >> 3);
    const auto toByte = static_cast<std::size_t>(s.to >> 3);
    if (m_before[toByte + 1] == m_before[fromByte]) return 0;  // none in its bytes
    return static_cast<float>(Before(s.to) - Before(s.from)) -
           s.less * static_cast<float>(At(s.from)) + s.more * static_cast<float>(At(s.to));
  }

 private:
  // The ink of the pixels before x, and of pixel x.
  int Before(int x) const {
    const auto byte = static_cast<std::size_t>(x >> 3);
    return m_before[byte] + kOnes[(m_bits[byte] >> (8 - (x & 7))) & 0xFFU];
  }
  uint At(int x) const { return (m_bits[static_cast<std::size_t>(x >> 3)] >> (7 - (x & 7))) & 1U; }

  int m_width;
  int m_bytes;
  std::vector<uint> m_bits;
  std::vector<int> m_before;
};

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
    if (devicePixelRatio > 1 && QFile::exists(stem + QStringLiteral("@2x.pbm"))) {
      return stem + QStringLiteral("@2x.pbm");
    }
    if (QFile::exists(stem + QStringLiteral(".pbm"))) return stem + QStringLiteral(".pbm");
  }
  return PictureResource(id);
}

QImage ReadImage(const QString& path) {
  // Told the format and not to guess: a reader that guesses first asks every
  // image format plugin, loading them all (and libjpeg).
  const QByteArray format = QFileInfo(path).suffix().toLatin1();
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QImage FormulaBits(int id, PictureLanguage language, qreal devicePixelRatio) {
  const QString name = PictureResource(id, language, devicePixelRatio);
  QImage image = ReadImage(name);
  if (image.isNull()) return {};
  // The files are one bit deep; anything else is brought to two colours.
  if (image.format() != QImage::Format_Mono) {
    image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
  }
  image.setDevicePixelRatio(FileScale(name));
  return image;
}

QImage InkAtSize(const QImage& bits, QSize size, const QColor& ink) {
  return InkAtSizeRows(bits, size, ink, 0, size.height());
}

QImage InkAtSizeRows(const QImage& bits, QSize size, const QColor& ink, int top, int rows) {
  rows = std::min(rows, size.height() - top);
  if (bits.isNull() || size.isEmpty() || top < 0 || rows <= 0) return {};
  const int bottom = top + rows;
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
  QImage out(QSize(size.width(), rows), QImage::Format_ARGB32_Premultiplied);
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
    for (int y = top; y < bottom; ++y) {
      const uchar* line = mono.constScanLine(y);
      auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(y - top));
      for (int x = 0; x < width; ++x) {
        pixels[x] = ((line[x >> 3] ^ flip) >> (7 - (x & 7))) & 1 ? shade[255] : shade[0];
      }
    }
    return out;
  }
  // Each target pixel averages the picture over the rectangle it covers,
  // its edge pixels in part: smooth below the picture's size, and with no
  // full-size copy of the picture on the way.
  const double fx = static_cast<double>(width) / size.width();
  const double fy = static_cast<double>(height) / size.height();
  std::vector<Stretch> columns(static_cast<std::size_t>(size.width()));
  for (int tx = 0; tx < size.width(); ++tx) {
    const double x0 = tx * fx;
    const double x1 = std::min((tx + 1) * fx, static_cast<double>(width));
    Stretch& c = columns[static_cast<std::size_t>(tx)];
    c.from = static_cast<int>(x0);
    c.to = std::min(static_cast<int>(x1), width);
    c.less = static_cast<float>(x0 - c.from);
    c.more = static_cast<float>(x1 - c.to);
  }
  InkRow row(width);
  int rowRead = -1;
  std::vector<float> rowInk(columns.size());
  std::vector<float> covered(columns.size());
  const float scale = static_cast<float>(255.0 / (fx * fy));
  for (int ty = top; ty < bottom; ++ty) {
    std::fill(covered.begin(), covered.end(), 0.0F);
    bool blank = true;
    const double y0 = ty * fy;
    const double y1 = (ty + 1) * fy;
    for (int sy = static_cast<int>(y0); sy < height && sy < y1; ++sy) {
      const auto wy =
          static_cast<float>(std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy)));
      if (wy <= 0) continue;
      if (sy != rowRead) {
        row.Read(mono.constScanLine(sy), flip);
        rowRead = sy;
        // Most rows between the lines of a formula have no ink.
        if (!row.Blank()) {
          for (std::size_t tx = 0; tx < columns.size(); ++tx) rowInk[tx] = row.Ink(columns[tx]);
        }
      }
      if (row.Blank()) continue;
      blank = false;
      for (std::size_t tx = 0; tx < columns.size(); ++tx) covered[tx] += wy * rowInk[tx];
    }
    auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(ty - top));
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
