// The window's language: the texts of menus, keys and boxes.
#include "ui/calc_dlg.h"

namespace vrel {

void CCalcDlg::SetUpLanguage() {}

void CCalcDlg::Retranslate() {}

}  // namespace vrel
