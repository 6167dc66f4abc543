// The calculator's text-box operations on a real QTextEdit. The box's own
// cursor is not used: the adapter keeps the selection and the format
// pending at an empty selection itself, and computes the format of every
// inserted text by the same rules as TextBoxModel (SelectionState), so the window shows
// exactly what the headless runner reports. The user can look at and
// scroll the text; the calculator's insertion point stays where the
// calculator put it.
#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <optional>
#include <string>
#include <string_view>

#include "entry/rich_text.h"
#include "entry/selection_state.h"

class QTextEdit;

namespace vrel {

QTextCharFormat ToQtFormat(const CharFormat& format);
CharFormat FromQtFormat(const QTextCharFormat& format);

class RichEditText : public IRichText {
 public:
  explicit RichEditText(QTextEdit& edit) : m_edit(edit) {}

  void GetSel(long& start, long& end) const override;
  void SetSel(long start, long end) override;
  void ReplaceSel(std::string_view text) override;
  void SetSelectionFormat(const CharFormat& format) override;
  CharFormat GetSelectionFormat() const override;
  std::string GetSelText() const override;
  long GetTextLength() const override;
  void SetText(std::string_view text) override;
  void LineScroll(int lines) override;

  // The expression line keeps its insertion point in view.
  void SetFollowCaret(bool follow) { m_followCaret = follow; }

  // Between BeginBatch and EndBatch the edits join one edit of the
  // document: it is laid out once, at the end, instead of once for every
  // character the calculator writes. Scrolling waits for that layout.
  // Batches nest; reading the text and formats works inside one.
  void BeginBatch();
  void EndBatch();

  // Read back from the widget's document: the text with '\n' for a line
  // break, and the format of the character at pos.
  std::string Text() const;
  CharFormat FormatAt(long pos) const;
  // The format a character typed next at the caret would take.
  CharFormat CaretFormat() const;

 private:
  void ShowCaret();
  void ScrollLines(int lines);

  QTextEdit& m_edit;
  SelectionState m_sel;
  bool m_followCaret = false;
  int m_batchDepth = 0;
  QTextCursor m_batchCursor;
  int m_pendingScroll = 0;
  bool m_caretMoved = false;
};

}  // namespace vrel
