// The model behaves as the rich-edit box does for the operations the
// calculator uses: formats travel with the characters, and a format set
// at an empty selection waits there for the next text.
#include "entry/text_box_model.h"

#include <algorithm>
#include <utility>

namespace vrel {

namespace {

// Only texts holding a '\r' pay for a normalizing copy; the others are used as given.
bool HasCarriageReturn(std::string_view text) {
  return text.find('\r') != std::string_view::npos;
}

// "\r\n" (and a lone '\r') become the one line-break character '\n'.
std::string NormalizeBreaks(std::string_view text) {
  // A lone '\r' also becomes '\n', and "\r\n" collapses to one character: "a\r\r\nb" gives
  // "a\n\nb".
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// The caller passes a position inside the text; the selection rules only ask for m_end - 1,
// m_start or 0 when the text reaches them.
CharFormat TextBoxModel::FormatAt(long pos) const {
  return m_formats[static_cast<std::size_t>(pos)];
}

void TextBoxModel::GetSel(long& start, long& end) const {
  start = m_sel.Start();
  end = m_sel.End();
}

void TextBoxModel::SetSel(long start, long end) {
  m_sel.Select(start, end, GetTextLength());
}

void TextBoxModel::ReplaceSel(std::string_view text) {
  // The format is read before the text changes, because it may come from the first character about
  // to be replaced.
  const CharFormat format =
      m_sel.InsertionFormat(GetTextLength(), [this](long i) { return FormatAt(i); });

  // The normalized copy lives here so that text, which then views it, stays valid through the
  // replace and the format insert.
  std::string normalized;
  if (HasCarriageReturn(text)) {
    normalized = NormalizeBreaks(text);
    text = normalized;
  }
  const auto start = static_cast<std::size_t>(m_sel.Start());
  const auto count = static_cast<std::size_t>(m_sel.End() - m_sel.Start());
  ++m_revision;
  // Only an insert at the very end of the text counts as an append; an edit anywhere else counts
  // as a rewrite, even an empty one.
  if (start != m_text.size()) ++m_rewrites;
  m_text.replace(start, count, text);
  // Formats are erased and inserted at the same place as the characters, which keeps one format
  // per character in m_formats.
  const auto at = m_formats.begin() + static_cast<std::ptrdiff_t>(start);
  m_formats.erase(at, at + static_cast<std::ptrdiff_t>(count));
  m_formats.insert(m_formats.begin() + static_cast<std::ptrdiff_t>(start), text.size(), format);

  // CollapseTo drops the pending format, so it goes to one replacement only, even an empty one.
  m_sel.CollapseTo(static_cast<long>(start + text.size()));
}

void TextBoxModel::SetSelectionFormat(const CharFormat& format) {
  // An empty selection changes no character, so neither counter moves.
  if (m_sel.Empty()) {
    m_sel.SetPending(format);
    return;
  }
  std::fill(m_formats.begin() + m_sel.Start(), m_formats.begin() + m_sel.End(), format);
  ++m_revision;
  ++m_rewrites;
}

CharFormat TextBoxModel::GetSelectionFormat() const {
  if (!m_sel.Empty()) return FormatAt(m_sel.Start());
  return CaretFormat();
}

std::string TextBoxModel::GetSelText() const {
  return m_text.substr(static_cast<std::size_t>(m_sel.Start()),
                       static_cast<std::size_t>(m_sel.End() - m_sel.Start()));
}

long TextBoxModel::GetTextLength() const {
  return static_cast<long>(m_text.size());
}

void TextBoxModel::SetText(std::string_view text) {
  // Every character of a new text takes the default format, and the pending format is dropped.
  m_text = HasCarriageReturn(text) ? NormalizeBreaks(text) : std::string(text);
  m_formats.assign(m_text.size(), kDefaultFormat);
  m_sel.CollapseTo(0);
  ++m_revision;
  ++m_rewrites;
}

void TextBoxModel::LineScroll(int lines) {
  m_scrolled += lines;
}

std::vector<TextRun> TextBoxModel::Runs(long begin, long end) const {
  const long length = GetTextLength();
  // The same clamping as a selection: -1 or past the end means the end, and a begin past end gives
  // no runs.
  if (end < 0 || end > length) end = length;
  begin = std::clamp(begin, 0L, end);
  std::vector<TextRun> runs;
  // Formats B B S S over "1234" and Runs(1, 3): i = 1 stops at j = 2, giving "2"; then i = 2 gives
  // "3".
  for (long i = begin; i < end;) {
    const CharFormat& format = m_formats[static_cast<std::size_t>(i)];
    long j = i + 1;
    while (j < end && m_formats[static_cast<std::size_t>(j)] == format) ++j;
    runs.push_back(TextRun{
        m_text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i)), format});
    i = j;
  }
  return runs;
}

CharFormat TextBoxModel::CaretFormat() const {
  return m_sel.CaretFormat(GetTextLength(), [this](long i) { return FormatAt(i); });
}

std::vector<std::vector<TextRun>> TextBoxModel::Lines(std::size_t from) const {
  std::vector<std::vector<TextRun>> lines;
  std::size_t begin = from;
  // begin steps past each '\n'. After a final break it equals the size, so no empty last line is
  // added. Two breaks in a row give an empty run list.
  while (begin < m_text.size()) {
    std::size_t end = m_text.find('\n', begin);
    if (end == std::string::npos) end = m_text.size();
    lines.push_back(Runs(static_cast<long>(begin), static_cast<long>(end)));
    begin = end + 1;
  }
  return lines;
}

}  // namespace vrel
