#include "ui/calc_app.h"

#include <clocale>

#include "ui/app_icon.h"
#include "ui/calc_dlg.h"

namespace vrel {

CCalcApp::CCalcApp(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication takes the number format from the environment; the
  // calculator reads and writes its numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
  setOrganizationName(QString::fromLatin1(kOrganisation));
  setDesktopFileName(QStringLiteral("vrel"));
  setWindowIcon(AppIcon());
}

int CCalcApp::Run() {
  CCalcDlg dialog;
  dialog.show();
  exec();
  return 0;
}

}  // namespace vrel
