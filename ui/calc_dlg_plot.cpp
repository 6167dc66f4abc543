// The rank plot of the current expression.
#include "ui/calc_dlg.h"

namespace vrel {

void CCalcDlg::SetUpPlot() {}

}  // namespace vrel
