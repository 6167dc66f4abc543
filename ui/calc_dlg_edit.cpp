// The keyboard, the clipboard and the Edit menu.
#include "ui/calc_dlg.h"

namespace vrel {

void CCalcDlg::SetUpEditing() {}

}  // namespace vrel
