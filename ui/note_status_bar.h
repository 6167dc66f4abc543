// The window's status bar: a note longer than its room ends in an ellipsis
// (a plain status bar cuts it off at a large font or scale), and its tool
// tip has the whole text. currentMessage() is always the whole note.
#pragma once

#include <QStatusBar>
#include <QString>

namespace vrel {

class NoteStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit NoteStatusBar(QWidget* parent = nullptr);

  // The note as drawn now: whole, or cut to the room left of the
  // permanent widgets with an ellipsis.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect MessageRect() const;
};

}  // namespace vrel
