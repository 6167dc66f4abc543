#include "ui/calculator_app.h"

#include <clocale>

#include "ui/app_icon.h"
#include "ui/app_style.h"
#include "ui/first_paint_quitter.h"
#include "ui/main_window.h"
#include "vrel_version.h"

namespace vrel {

CalculatorApp::CalculatorApp(int& argc, char** argv) : QApplication(argc, argv) {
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

int CalculatorApp::Run() {
  MainWindow window;
  FirstPaintQuitter quitter;
  quitter.watch(window.centralWidget());
  window.show();
  exec();
  return 0;
}

}  // namespace vrel
