// Runs a function after each change of the application's language, once
// the window's own handling of it is done (so its interface language is
// already the new one).
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace vrel {

class LanguageWatch : public QObject {
 public:
  LanguageWatch(QObject* parent, std::function<void()> onChange)
      : QObject(parent), m_onChange(std::move(onChange)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) {
      QTimer::singleShot(0, this, [this] { m_onChange(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> m_onChange;
};

}  // namespace vrel
