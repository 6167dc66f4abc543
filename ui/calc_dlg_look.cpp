// The window's look: fonts, palette colours, zoom and the formula pictures
// drawn for the screen.
#include <QLabel>
#include <QPixmap>

#include "res/pictures.h"
#include "ui/calc_dlg.h"

namespace vrel {

void CCalcDlg::SetUpLook() {}

void CCalcDlg::ApplyLook() {}

void CCalcDlg::ShowPicture(std::optional<int> id) {
  m_pictureId = id;
  const QPixmap picture = id ? QPixmap(PictureResource(*id)) : QPixmap();
  if (picture.isNull()) {
    m_picture->clear();
    return;
  }
  m_picture->setPixmap(picture);
  m_picture->resize(picture.size());  // the control takes the picture's size
}

}  // namespace vrel
