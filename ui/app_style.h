// The application's style: the platform's own, with the menu bar's overflow
// icon looked up when it is first drawn. The menu bar asks for it as it is
// made, and the style's lookup reads the icon file through a reader that
// loads every image format plugin (and libjpeg) to guess its format: a
// cost at every start for a button that shows only on a narrow window.
#pragma once

#include <QProxyStyle>

namespace vrel {

class AppStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // `key`: the style to follow, as QStyleFactory names it.
  explicit AppStyle(const QString& key);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace vrel
