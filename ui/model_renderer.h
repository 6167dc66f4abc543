// Draws the core's text box models in the window's text boxes: the one
// place where a stored character format (height in twips, colour, bold)
// becomes a format of the widget, sized from the box's font and coloured
// from its palette.
#pragma once

#include <QColor>
#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <optional>

#include "entry/char_format.h"
#include "entry/text_box_model.h"
#include "evaluate/presentation.h"

class QTextEdit;
class QFont;
class QPalette;

namespace vrel {

// How stored formats are drawn in one box.
struct TextLook {
  double scale = 1.0;  // drawn points per stored point
  // Drawn for the stored red, blue and black; an invalid colour draws the
  // stored one as it is.
  QColor number;
  QColor operation;
  QColor text;
  QColor background;  // any other stored colour is made legible on it
  // The window language's decimal sign, drawn for the model's point: one
  // character for one, so the box's positions stay the model's.
  char decimalSign = '.';
};

// The look of a box of font `base` and palette `colours`: heights relative
// to the font (today's sizes at an 8 pt font), red and blue legible on the
// Base colour, black as the Text colour.
TextLook LookOf(const QFont& base, const QPalette& colours);

QTextCharFormat ToQtFormat(const CharFormat& format, const TextLook& look = {});
// The stored format a character of the box was drawn from (what the core
// holds), when the renderer drew it.
std::optional<CharFormat> StoredFormat(const QTextCharFormat& drawn);

// One line of styled runs drawn as one text with its formats: what the
// history log paints, with the same thin spaces between terms as the boxes.
struct DrawnLine {
  QString text;
  QList<QTextLayout::FormatRange> formats;
};
DrawnLine DrawLine(const std::vector<TextRun>& runs, const TextLook& look, qreal dpiY);

class TextBoxRenderer {
 public:
  // followCaret: the box keeps the model's caret in view (the expression
  // line); otherwise it keeps its newest line in view (the history log).
  TextBoxRenderer(QTextEdit& edit, bool followCaret) : m_edit(edit), m_followCaret(followCaret) {}

  // Brings the box in step with the model: only the text appended since
  // the last call is drawn, unless the model rewrote older text.
  void Render(const TextBoxModel& model);
  // Draws everything again (after a change of the box's font or palette).
  // A box that keeps its newest line in view draws its newest
  // kLinesAtOnce lines at once and the older ones above them later, as
  // many on each turn of the event loop, so that a long history shows
  // without waiting for its old lines.
  void RenderAll(const TextBoxModel& model);
  static constexpr int kLinesAtOnce = 200;
  // Older lines are still to be drawn.
  bool DrawingOlder() const { return m_olderEnd > 0; }
  // The look of what is drawn from now on; RenderAll redraws the rest.
  void SetLook(const TextLook& look) { m_look = look; }
  const TextLook& Look() const { return m_look; }
  // A box that follows its caret (the expression line) can show the
  // operations in brackets; it is then drawn whole at each change, its
  // caret where the model's lands. Call RenderAll after a change.
  void SetMarks(OperationMarks marks) { m_marks = marks; }

 private:
  void Append(const TextBoxModel& model, long from);
  void ShowEnd(const TextBoxModel& model);
  // Draws the next older lines above the rest and keeps the view on the
  // lines it shows; again later while some are left.
  void DrawOlder();
  void DrawMarked(const TextBoxModel& model);

  QTextEdit& m_edit;
  bool m_followCaret;
  TextLook m_look;
  OperationMarks m_marks = OperationMarks::kClassic;
  std::vector<long> m_drawnAt;  // the model's positions in the marked text
  bool m_drawn = false;
  std::uint64_t m_revision = 0;
  std::uint64_t m_rewrites = 0;
  long m_length = 0;
  // Older lines: the model's text before m_olderEnd is not drawn yet.
  const TextBoxModel* m_model = nullptr;
  long m_olderEnd = 0;
  std::unique_ptr<QObject> m_olderTimer;  // its queued step dies with it
  bool m_olderQueued = false;
  // The history keeps its newest line in view until the user scrolls.
  std::unique_ptr<QObject> m_pinWatch;
  bool m_pinnedToEnd = false;
  int m_scrolled = 0;
};

}  // namespace vrel
