// The selection of a text box model and the format pending at an empty
// selection, with the rules that pick the format of new text.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>

#include "entry/char_format.h"

namespace vrel {

class SelectionState {
 public:
  long Start() const { return m_start; }
  long End() const { return m_end; }
  bool Empty() const { return m_start == m_end; }

  // As the rich-edit box does: an end of -1 (or past the text) means the
  // end of the text, and the two ends may come in either order. Selecting
  // the same range again is no change and keeps a pending format.
  void Select(long start, long end, long length) {
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0L, length);
    if (start > end) std::swap(start, end);
    if (start != m_start || end != m_end) m_pending.reset();
    m_start = start;
    m_end = end;
  }

  // After a replacement or a new text: the caret at pos, nothing pending.
  void CollapseTo(long pos) {
    m_start = m_end = pos;
    m_pending.reset();
  }

  void SetPending(const CharFormat& format) { m_pending = format; }

  // What a character typed at the caret takes: the pending format, else
  // the character before the caret, else (at 0) the one after, else the
  // default. formatAt(i) gives the format of character i.
  template <typename FormatAt>
  CharFormat CaretFormat(long length, FormatAt formatAt) const {
    if (m_pending) return *m_pending;
    if (m_end > 0) return formatAt(m_end - 1);
    if (length > 0) return formatAt(0);
    return kDefaultFormat;
  }

  // What text replacing the selection takes: the pending format, else the
  // first replaced character's, else the caret's.
  template <typename FormatAt>
  CharFormat InsertionFormat(long length, FormatAt formatAt) const {
    if (m_pending) return *m_pending;
    if (m_end > m_start) return formatAt(m_start);
    return CaretFormat(length, formatAt);
  }

 private:
  long m_start = 0;
  long m_end = 0;
  std::optional<CharFormat> m_pending;
};

}  // namespace vrel
