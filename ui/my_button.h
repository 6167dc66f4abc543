// A digit or point key: a flat push button that can be split into a number
// half (left) and an operation half (right). The half pressed last tells
// the calculator in which mode the key types.
#pragma once

#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace vrel {

class CMyButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CMyButton(QWidget* parent = nullptr);

  // 0 plain key, 1 split with the number half pressed last, 2 split with
  // the operation half pressed last.
  int GetSplit() const { return m_nHalf; }
  void SetSplit(int half);

  QRect LeftHalf() const;
  QRect RightHalf() const;
  // The half a press at pos picks: 1 in the left half, 2 anywhere else.
  int HalfAt(const QPoint& pos) const;
  // The caption of the operation half: "2 (x)", "5", ".".
  QString OperationCaption() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_nHalf = 0;
  QPoint m_pointer;  // where the mouse was last seen while pressed
};

}  // namespace vrel
