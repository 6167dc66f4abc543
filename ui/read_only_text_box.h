// The expression line and the history log: read-only rich-text boxes drawn
// from the calculator's models. The expression line's caret belongs to the
// calculator, so mouse presses in its text are refused; the history log can
// be selected with the mouse and scrolled with the wheel. Neither takes the
// focus from where the user left it when the mouse passes over it.
#pragma once

#include <QTextEdit>

namespace vrel {

class ReadOnlyTextBox : public QTextEdit {
  Q_OBJECT

 public:
  explicit ReadOnlyTextBox(QWidget* parent = nullptr);

  // The history log: text selectable with the mouse.
  void SetMouseSelectable(bool selectable);

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  bool m_mouseSelectable = false;
};

}  // namespace vrel
