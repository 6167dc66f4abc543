/*
 * Sets up an About box from its form and shows the program's icon, both as window icon and as a
 * 32-pixel picture.
 */
#include "ui/about_dlg.h"

#include "ui/app_icon.h"
#include "ui_about_dlg.h"

namespace vrel {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
  m_ui->setupUi(this);
  const QIcon icon = AppIcon();
  setWindowIcon(icon);
  m_ui->iconLabel->setPixmap(icon.pixmap(32, 32));
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace vrel
