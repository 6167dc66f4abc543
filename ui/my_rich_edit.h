// The expression line and the history log: a rich-text box that takes no
// mouse input in its text area. The mouse coming over it hands the keyboard
// focus to the AC key, so the caret and the selection can never be moved by
// clicking; the scroll bars stay usable.
#pragma once

#include <QPointer>
#include <QTextEdit>

namespace vrel {

class CMyRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit CMyRichEdit(QWidget* parent = nullptr);

  // The key that takes the focus when the mouse is over the text.
  void SetFocusTarget(QWidget* target) { m_focusTarget = target; }
  // Return and Enter stay in the box (the history log) instead of going to
  // the window.
  void SetAcceptReturn(bool accept) { m_acceptReturn = accept; }

 protected:
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> m_focusTarget;
  bool m_acceptReturn = false;
};

}  // namespace vrel
