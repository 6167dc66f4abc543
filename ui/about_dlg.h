// The About box: the program's icon, name, version, what it is, and its
// licence.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CAboutDlg;
}

namespace vrel {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;

  // Everything the box says, line by line, as a screen reader or a test
  // reads it.
  QString Text() const;

 private:
  std::unique_ptr<Ui::CAboutDlg> m_ui;
};

}  // namespace vrel
