// Draws the core's text box models in the window's text boxes: the one
// place where a stored character format (height in twips, colour, bold)
// becomes a format of the widget.
#pragma once

#include <QTextCharFormat>
#include <cstdint>

#include "entry/char_format.h"
#include "entry/text_box_model.h"

class QTextEdit;

namespace vrel {

QTextCharFormat ToQtFormat(const CharFormat& format);

class TextBoxRenderer {
 public:
  // followCaret: the box keeps the model's caret in view (the expression
  // line); otherwise it keeps its newest line in view (the history log).
  TextBoxRenderer(QTextEdit& edit, bool followCaret) : m_edit(edit), m_followCaret(followCaret) {}

  // Brings the box in step with the model: only the text appended since
  // the last call is drawn, unless the model rewrote older text.
  void Render(const TextBoxModel& model);
  // Draws everything again (after a change of the box's font or palette).
  void RenderAll(const TextBoxModel& model);

 private:
  void Append(const TextBoxModel& model, long from);
  void ShowEnd(const TextBoxModel& model);

  QTextEdit& m_edit;
  bool m_followCaret;
  bool m_drawn = false;
  std::uint64_t m_revision = 0;
  std::uint64_t m_rewrites = 0;
  long m_length = 0;
  int m_scrolled = 0;
};

}  // namespace vrel
