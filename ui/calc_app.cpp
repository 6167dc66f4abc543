#include "ui/calc_app.h"

#include <QEvent>
#include <clocale>
#include <cstdlib>

#include "ui/app_icon.h"
#include "ui/app_style.h"
#include "ui/main_window.h"
#include "vrel_version.h"

namespace vrel {

CCalcApp::CCalcApp(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication takes the number format from the environment; the
  // calculator reads and writes its numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
  setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
  setApplicationVersion(QStringLiteral(VREL_VERSION));
  // The application id: the desktop entry's name, the Wayland app id, the
  // icon's name.
  setDesktopFileName(QStringLiteral("org.tarvenic.Vrel"));
  setWindowIcon(AppIcon());
  // The style chosen for this application (the platform's, or -style).
  setStyle(new AppStyle(style()->name()));
}

namespace {

// Start-up benchmarks time the whole process up to the first painted window.
class QuitOnFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) QCoreApplication::exit(0);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int CCalcApp::Run() {
  MainWindow dialog;
  QuitOnFirstPaint quitter;
  if (std::getenv("VREL_QUIT_AFTER_FIRST_PAINT") != nullptr) {
    dialog.centralWidget()->installEventFilter(&quitter);
  }
  dialog.show();
  exec();
  return 0;
}

}  // namespace vrel
