// The model of the expression line and the history log: one format per
// character, a selection, and a pending format at an empty selection. The
// calculator edits it; the window and vrel-keys only read it. Texts are
// ASCII; a position counts characters; a line break is inserted as "\r\n"
// and held as one '\n'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/char_format.h"
#include "entry/selection_state.h"

namespace vrel {

struct TextRun {
  std::string text;
  CharFormat format;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class TextBoxModel {
 public:
  void GetSel(long& start, long& end) const;
  void SetSel(long start, long end);
  // Replaces the selection; the caret lands after the new text.
  void ReplaceSel(std::string_view text);
  // On an empty selection this sets the pending format at the caret.
  void SetSelectionFormat(const CharFormat& format);
  // Format of the selection's first character; of the caret when empty.
  CharFormat GetSelectionFormat() const;
  std::string GetSelText() const;
  long GetTextLength() const;
  void SetText(std::string_view text);
  void LineScroll(int lines);

  // Reading, for the faces and the tests.
  const std::string& Text() const { return m_text; }
  const std::vector<CharFormat>& Formats() const { return m_formats; }
  // Maximal runs of equal format over [begin, end).
  std::vector<TextRun> Runs(long begin = 0, long end = -1) const;
  // The format a character typed next at the caret would take.
  CharFormat CaretFormat() const;
  // Lines split at the line breaks, from the character at from (the start
  // of a line); the empty rest after the last one is left out.
  std::vector<std::vector<TextRun>> Lines(std::size_t from = 0) const;
  int ScrolledLines() const { return m_scrolled; }
  // Edits so far, and those of them that changed text already there (not a
  // pure append at the end): a face redraws from scratch after those and
  // draws only the new end otherwise.
  std::uint64_t Revision() const { return m_revision; }
  std::uint64_t RewriteCount() const { return m_rewrites; }
  // Caret (the selection's end) and selection start.
  long SelStart() const { return m_sel.Start(); }
  long SelEnd() const { return m_sel.End(); }

 private:
  CharFormat FormatAt(long pos) const;

  std::string m_text;  // a line break is held as '\n'
  std::vector<CharFormat> m_formats;
  SelectionState m_sel;
  int m_scrolled = 0;
  std::uint64_t m_revision = 0;
  std::uint64_t m_rewrites = 0;
};

}  // namespace vrel
