// Where the formula pictures and the icon stand among the Qt resources.
#pragma once

#include <QString>

namespace vrel {

// Formula picture n (157-188, 205, 206): a one-bit PNG.
inline QString PictureResource(int id) { return QStringLiteral(":/pictures/%1.png").arg(id); }

// The numbers of every formula picture.
const int* PictureIdsBegin();
const int* PictureIdsEnd();

}  // namespace vrel
