/*
 * Replaces the style's two toolbar extension icons with an engine that asks the base style for the
 * real icon only when something first draws, sizes or lists it. AppStyle returns a new
 * LazyStandardIcon for those two pixmaps and passes every other request to QProxyStyle. The engine
 * holds a weak pointer to the base style and caches what it gets, so each engine looks up at most
 * once; a clone copies that cache state.
 */
#include "ui/app_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace vrel {
namespace {

// An icon of the style's that is looked up at its first use.
class LazyStandardIcon : public QIconEngine {
 public:
  LazyStandardIcon(const QStyle* style, QStyle::StandardPixmap which)
      : m_style(style), m_which(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // The scale is passed to the QIcon::pixmap overload that takes a device pixel ratio, so
    // high-density drawing also goes through the lookup.
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Asked while the button is laid out: the style has this icon.
  bool isNull() override { return m_loaded && m_icon.isNull(); }
  QString key() const override { return QStringLiteral("vrel-lazy-standard"); }
  QIconEngine* clone() const override { return new LazyStandardIcon(*this); }

 private:
  // m_loaded is set before the lookup, so a null result is not retried. If the style is already
  // gone, m_icon stays null and isNull then reports true.
  const QIcon& icon() {
    if (!m_loaded) {
      m_loaded = true;
      if (m_style != nullptr) m_icon = m_style->standardIcon(m_which);
    }
    return m_icon;
  }

  // QPointer becomes null if the base style is deleted before the first draw.
  QPointer<const QStyle> m_style;
  QStyle::StandardPixmap m_which;
  bool m_loaded = false;
  QIcon m_icon;
};

}  // namespace

AppStyle::AppStyle(const QString& key) : QProxyStyle(key) {}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                             const QWidget* widget) const {
  // Only these two pixmaps are deferred. The option and widget are dropped for them, since the
  // later lookup calls the base style's standardIcon with its defaults.
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
    return QIcon(new LazyStandardIcon(baseStyle(), icon));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace vrel
