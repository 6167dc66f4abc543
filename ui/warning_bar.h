// A bar at the top of the window for what the user must act on (the
// settings or the kept history cannot be written): it stays until
// dismissed, and its text wraps so that it is read whole at any width.
#pragma once

#include <QFrame>
#include <QString>
#include <vector>

#include "ui/note_text.h"

class QLabel;
class QToolButton;

namespace vrel {

class WarningBar : public QFrame {
  Q_OBJECT

 public:
  explicit WarningBar(QWidget* parent = nullptr);

  // Shows text under the warnings on show, unless it repeats one; a change
  // of language says them again in the new one.
  void addWarning(const NoteText& text);
  QString text() const;
  QLabel* label() const { return m_label; }
  QToolButton* dismissButton() const { return m_dismiss; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  // The label holds the warnings, each on a line of its own.
  void showWarnings();

  QLabel* m_icon;
  QLabel* m_label;
  QToolButton* m_dismiss;
  std::vector<NoteText> m_warnings;
};

}  // namespace vrel
