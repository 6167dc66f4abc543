// The history log kept between sessions.
#include "ui/calc_dlg.h"

namespace vrel {

void CCalcDlg::SetUpHistory() {}

void CCalcDlg::OnHistoryLine() {}

}  // namespace vrel
