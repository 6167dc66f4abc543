// The Help menu, the help window, About, and what screen readers hear of
// the boxes and the pictures.
#include "ui/about_dlg.h"
#include "ui/calc_dlg.h"

namespace vrel {

void CCalcDlg::SetUpHelp() {}

void CCalcDlg::UpdateAccessibleTexts() {}

QString CCalcDlg::MessageDetail(const CalcMessage& /*message*/) const {
  return QString();
}

void CCalcDlg::OnAnnotation() {}

void CCalcDlg::OnShowAlgorithms() {}

void CCalcDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

}  // namespace vrel
