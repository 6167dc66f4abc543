// For start-up benchmarks: with VREL_QUIT_AFTER_FIRST_PAINT set, the
// program prints the monotonic time of its window's first paint
// ("first-paint <nanoseconds>") and quits, so the benchmark can tell the
// start from the end of the process. Qt alone: the bare floor window uses
// it too.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vrel {

class FirstPaintQuitter : public QObject {
 public:
  // Watches `widget` when the benchmark asks for it.
  void watch(QWidget* widget) {
    if (std::getenv("VREL_QUIT_AFTER_FIRST_PAINT") != nullptr) widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_painted) {
      m_painted = true;
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("first-paint %lld\n",
                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stdout);
      QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_painted = false;
};

}  // namespace vrel
