/*
 * A read-only rich-text box that takes no mouse input in its text area and passes some keys on to
 * its parent. The constructor does the fixed setup; viewportEvent and keyPressEvent each do their
 * own filtering.
 */
#include "ui/my_rich_edit.h"

#include <QEvent>
#include <QKeyEvent>

namespace vrel {

CMyRichEdit::CMyRichEdit(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptDrops(false);
  setUndoRedoEnabled(false);  // the program writes here; there is nothing to undo
  setFocusPolicy(Qt::TabFocus);
  document()->setDocumentMargin(1);
  viewport()->setMouseTracking(true);
}

// Returning true ends these events here, so QTextEdit never moves the caret or the selection.
// Wheel scrolling over the text is swallowed too, but the scroll bars lie outside the viewport and
// still work.
bool CMyRichEdit::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      if (m_focusTarget) m_focusTarget->setFocus(Qt::MouseFocusReason);
      event->accept();
      return true;
    default:
      return QTextEdit::viewportEvent(event);
  }
}

// An ignored key goes on to the parent widget. Digits, the point, Backspace, Escape and, unless
// SetAcceptReturn(true) was called, Return are all passed on this way.
void CMyRichEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_acceptReturn) {
        event->accept();  // read-only: taken and dropped
      } else {
        event->ignore();
      }
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
      event->ignore();  // the window's keys
      return;
    default:
      if ((event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) ||
          event->key() == Qt::Key_Period) {
        event->ignore();  // digits and the point type on the keypad
        return;
      }
      QTextEdit::keyPressEvent(event);
  }
}

}  // namespace vrel
