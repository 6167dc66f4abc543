// Where the formula pictures and the icon stand among the Qt resources.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace vrel {

// Formula picture n (157-188, 205-207): a one-bit PBM, the Russian 1x file.
// The build makes the PBMs (and the icon's BMPs) from the committed PNGs:
// Qt reads them without libpng and zlib.
inline QString PictureResource(int id) {
  return QStringLiteral(":/pictures/%1.pbm").arg(id);
}

// The formulas come in two languages: English writes a decimal point and
// English words where Russian writes a decimal comma and Russian words.
enum class PictureLanguage { kEnglish, kRussian };

// The resource of picture `id` for the language and screen: the @2x file when
// devicePixelRatio > 1, the English file when the picture has one; otherwise
// the Russian 1x name (for an unknown id a name that does not exist).
QString PictureResource(int id, PictureLanguage language, qreal devicePixelRatio);

// An image file (or resource) read in the format its suffix names, with no
// plugin asked.
QImage ReadImage(const QString& path);

// Picture `id` as its one-bit file holds it (Format_Mono), with the
// image's devicePixelRatio set so that it shows at the 1x size in logical
// pixels whichever file was taken. A null image for an unknown id.
QImage FormulaBits(int id, PictureLanguage language, qreal devicePixelRatio);

// A one-bit picture drawn at `size` device pixels: `ink` where the picture
// is dark, transparent elsewhere, each pixel as much ink as the part of the
// picture it covers (premultiplied ARGB). At the picture's own size every
// pixel is ink or clear.
QImage InkAtSize(const QImage& bits, QSize size, const QColor& ink);
// Rows [top, top + rows) of InkAtSize(bits, size, ink), the same pixels: a
// picture drawn a strip at a time is never held whole at its shown size.
QImage InkAtSizeRows(const QImage& bits, QSize size, const QColor& ink, int top, int rows);

// Picture `id` ready to draw at its own size: `ink` on a transparent
// background, its devicePixelRatio set as FormulaBits sets it. A null pixmap
// for an unknown id.
QPixmap FormulaPixmap(int id, PictureLanguage language, qreal devicePixelRatio, const QColor& ink);

// The numbers of every formula picture.
const int* PictureIdsBegin();
const int* PictureIdsEnd();

}  // namespace vrel
