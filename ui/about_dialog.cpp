/*
 * Builds the About box from its designer form, then fills in what the form leaves to code: the
 * icon, an enlarged bold name, the version taken from the build, the description and the licence
 * lines. Text() joins the texts of the four labels with line breaks, so it returns whatever the
 * constructor put there.
 */
#include "ui/about_dialog.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "ui/app_icon.h"
#include "ui_about_dialog.h"
#include "vrel_version.h"

namespace vrel {

namespace {

// Side in pixels of the square pixmap the icon label shows.
constexpr int kIconSize = 64;

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
  m_ui->setupUi(this);
  const QIcon icon = AppIcon();
  setWindowIcon(icon);
  m_ui->iconLabel->setPixmap(icon.pixmap(kIconSize, kIconSize));
  m_ui->iconLabel->setAccessibleName(tr("Vrel icon"));

  QFont nameFont = m_ui->nameLabel->font();
  // The name is drawn 1.6 times the label's own point size, so a 9-point font gives 14.4 points.
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
  nameFont.setBold(true);
  m_ui->nameLabel->setFont(nameFont);
  m_ui->nameLabel->setText(QStringLiteral("Vrel"));
  m_ui->versionLabel->setText(tr("Version %1").arg(QStringLiteral(VREL_VERSION)));
  m_ui->descriptionLabel->setText(
      tr("A calculator for operations of real rank: addition, multiplication, the power and "
         "every rank between and beyond them, with their inverses."));
  // The licence label gets its own '\n', so Text() returns five lines, not four.
  m_ui->licenceLabel->setText(
      tr("Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later).") +
      QLatin1Char('\n') +
      tr("You may use, share and change Vrel under its terms; it comes with no warranty. The "
         "full text is in /usr/share/common-licenses/GPL-3 or in the LICENSE file that comes "
         "with the sources."));
  m_ui->descriptionLabel->setMinimumWidth(360);
  m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::Text() const {
  // Joined in the order the box shows them, top to bottom.
  return QStringList{m_ui->nameLabel->text(), m_ui->versionLabel->text(),
                     m_ui->descriptionLabel->text(), m_ui->licenceLabel->text()}
      .join(QLatin1Char('\n'));
}

}  // namespace vrel
