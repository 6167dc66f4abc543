// A digit or point key: a flat push button that can be split into a number
// half (left) and an operation half (right). It reports the half a mouse
// press hit; the calculator keeps which half counts.
#pragma once

#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

namespace vrel {

class SplitKeyButton : public QPushButton {
  Q_OBJECT

 public:
  explicit SplitKeyButton(QWidget* parent = nullptr);

  bool IsSplit() const { return m_split; }
  void SetSplit(bool split);
  // The caption of the operation half ("2 (x)").
  void SetOperationCaption(const QString& caption) { m_operationCaption = caption; }
  QString OperationCaption() const { return m_operationCaption; }
  // The half the last mouse press hit (1 number, 2 operation), taken once:
  // 0 for a click without a press on a split key (the keyboard, click()).
  int TakePressedHalf();

  QRect LeftHalf() const;
  QRect RightHalf() const;
  // The half a press at pos picks: 1 in the left half, 2 anywhere else.
  int HalfAt(const QPoint& pos) const;

  // Room for both captions side by side when split.
  QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_split = false;
  int m_pressedHalf = 0;
  QString m_operationCaption;
  QPoint m_pointer;  // where the mouse was last seen while pressed
};

}  // namespace vrel
