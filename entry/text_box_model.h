// In-memory model of a rich-text box: one format per character, a
// selection, and a pending format at an empty selection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entry/rich_text.h"
#include "entry/selection_state.h"

namespace vrel {

struct TextRun {
  std::string text;
  CharFormat format;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class TextBoxModel : public IRichText {
 public:
  void GetSel(long& start, long& end) const override;
  void SetSel(long start, long end) override;
  void ReplaceSel(std::string_view text) override;
  void SetSelectionFormat(const CharFormat& format) override;
  CharFormat GetSelectionFormat() const override;
  std::string GetSelText() const override;
  long GetTextLength() const override;
  void SetText(std::string_view text) override;
  void LineScroll(int lines) override;

  // Inspection, for the runner and the tests.
  const std::string& Text() const { return m_text; }
  const std::vector<CharFormat>& Formats() const { return m_formats; }
  // Maximal runs of equal format over [begin, end).
  std::vector<TextRun> Runs(long begin = 0, long end = -1) const;
  // The format a character typed next at the caret would take.
  CharFormat CaretFormat() const;
  // Lines split at the line breaks; the empty rest after the last one is
  // left out.
  std::vector<std::vector<TextRun>> Lines() const;
  int ScrolledLines() const { return m_scrolled; }

 private:
  CharFormat FormatAt(long pos) const;

  std::string m_text;  // a line break is held as '\n'
  std::vector<CharFormat> m_formats;
  SelectionState m_sel;
  int m_scrolled = 0;
};

}  // namespace vrel
