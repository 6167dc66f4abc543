// The application's icon: a white rose, 32 and 16 pixels.
#pragma once

#include <QIcon>

namespace vrel {

QIcon AppIcon();

}  // namespace vrel
