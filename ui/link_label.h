// A link of one word drawn as plain text: the link colour, underlined, a
// hand cursor, and a click activates it. A rich-text label would parse
// HTML and style sheets (and page in their code) for the same word.
#pragma once

#include <QLabel>

namespace vrel {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

 signals:
  void activated();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool m_pressed = false;
};

}  // namespace vrel
