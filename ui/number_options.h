// How "=" works and writes its numbers: View > Digits (six significant
// digits or the full precision of the double; only the texts change, never
// a value), View > Numbers beyond 1.8e308 with its note in the status bar,
// and View > Operations in brackets. All are kept in the settings.
#pragma once

#include <QObject>

#include "evaluate/presentation.h"
#include "ui/note_text.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;

namespace vrel {

class Settings;

class NumberOptions : public QObject {
  Q_OBJECT

 public:
  // The menus go to viewMenu, the range's note to the window's status bar.
  NumberOptions(QMainWindow* window, QMenu* viewMenu, Settings& settings);

  Digits digits() const { return m_digits; }
  NumberRange range() const { return m_range; }
  OperationMarks marks() const { return m_marks; }

  void retranslate();

 signals:
  // The next "=" writes and works with them; a line on show keeps its text.
  void digitsChanged(Digits digits);
  void rangeChanged(NumberRange range);
  // The line and the history are drawn again with or without brackets.
  void marksChanged(OperationMarks marks);
  void note(const vrel::NoteText& text);

 private:
  void showRange();

  QMainWindow* m_window;
  Settings& m_settings;
  Digits m_digits;
  NumberRange m_range;
  OperationMarks m_marks;
  QMenu* m_digitsMenu = nullptr;
  QAction* m_rangeAction = nullptr;
  QAction* m_bracketsAction = nullptr;
  QLabel* m_rangeLabel = nullptr;
};

}  // namespace vrel
