// The About box: the program's icon, name, version, what it is, and its
// licence.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class AboutDialog;
}

namespace vrel {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  ~AboutDialog() override;

  // Everything the box says, line by line, as a screen reader or a test
  // reads it.
  QString Text() const;

 private:
  std::unique_ptr<Ui::AboutDialog> m_ui;
};

}  // namespace vrel
