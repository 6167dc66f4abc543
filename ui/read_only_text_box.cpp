#include "ui/read_only_text_box.h"

#include <QEvent>
#include <QKeyEvent>

namespace vrel {

ReadOnlyTextBox::ReadOnlyTextBox(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptDrops(false);
  setUndoRedoEnabled(false);  // the program writes here; there is nothing to undo
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::CustomContextMenu);  // the window's Edit entries
  document()->setDocumentMargin(1);
}

void ReadOnlyTextBox::SetMouseSelectable(bool selectable) {
  m_mouseSelectable = selectable;
  setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                     : Qt::NoTextInteraction);
}

bool ReadOnlyTextBox::event(QEvent* event) {
  // Copy goes to the window, which copies lines in the readable notation.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      event->ignore();
      return false;
    }
  }
  return QTextEdit::event(event);
}

bool ReadOnlyTextBox::viewportEvent(QEvent* event) {
  if (!m_mouseSelectable) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        event->accept();  // the caret stays where the calculator put it
        return true;
      default:
        break;
    }
  }
  return QTextEdit::viewportEvent(event);
}

}  // namespace vrel
