#include "ui/rich_edit_text.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vrel {

namespace {

QColor FromColorRef(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

std::uint32_t ToColorRef(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// The texts are 8-bit: one byte is one character of the box. A line break
// ("\r\n", "\n" or a lone "\r") becomes one paragraph separator when
// inserted, as the model holds it as one '\n'.
QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(QString text) {
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Characters a text takes in the box.
long InsertedLength(std::string_view text) {
  long n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++n;
  }
  return n;
}

// The height in twips rides along with the format, so that it reads back
// exactly even where the font needs a smallest size.
constexpr int kTwipsProperty = QTextFormat::UserProperty + 1;

}  // namespace

QTextCharFormat ToQtFormat(const CharFormat& format) {
  QTextCharFormat f;
  f.setProperty(kTwipsProperty, format.height);
  f.setFontPointSize(std::max(format.height, 20) / 20.0);
  f.setForeground(FromColorRef(format.color));
  f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  return f;
}

CharFormat FromQtFormat(const QTextCharFormat& format) {
  CharFormat f = kDefaultFormat;
  if (format.hasProperty(kTwipsProperty)) {
    f.height = format.intProperty(kTwipsProperty);
  } else if (format.hasProperty(QTextFormat::FontPointSize)) {
    f.height = static_cast<int>(std::lround(format.fontPointSize() * 20.0));
  }
  if (format.hasProperty(QTextFormat::ForegroundBrush)) {
    f.color = ToColorRef(format.foreground().color());
  }
  f.bold = format.fontWeight() >= QFont::Bold;
  return f;
}

void RichEditText::GetSel(long& start, long& end) const {
  start = m_sel.Start();
  end = m_sel.End();
}

void RichEditText::SetSel(long start, long end) {
  m_sel.Select(start, end, GetTextLength());
}

void RichEditText::ReplaceSel(std::string_view text) {
  const CharFormat format =
      m_sel.InsertionFormat(GetTextLength(), [this](long i) { return FormatAt(i); });
  QTextCursor cursor(m_edit.document());
  cursor.setPosition(static_cast<int>(m_sel.Start()));
  cursor.setPosition(static_cast<int>(m_sel.End()), QTextCursor::KeepAnchor);
  if (text.empty()) {
    cursor.removeSelectedText();
  } else {
    cursor.insertText(ToQString(text), ToQtFormat(format));
  }
  m_sel.CollapseTo(m_sel.Start() + InsertedLength(text));
  ShowCaret();
}

void RichEditText::SetSelectionFormat(const CharFormat& format) {
  if (m_sel.Empty()) {
    m_sel.SetPending(format);
    return;
  }
  QTextCursor cursor(m_edit.document());
  cursor.setPosition(static_cast<int>(m_sel.Start()));
  cursor.setPosition(static_cast<int>(m_sel.End()), QTextCursor::KeepAnchor);
  cursor.setCharFormat(ToQtFormat(format));
}

CharFormat RichEditText::GetSelectionFormat() const {
  if (!m_sel.Empty()) return FormatAt(m_sel.Start());
  return CaretFormat();
}

std::string RichEditText::GetSelText() const {
  QTextCursor cursor(m_edit.document());
  cursor.setPosition(static_cast<int>(m_sel.Start()));
  cursor.setPosition(static_cast<int>(m_sel.End()), QTextCursor::KeepAnchor);
  return ToStdString(cursor.selectedText());
}

long RichEditText::GetTextLength() const {
  return m_edit.document()->characterCount() - 1;
}

void RichEditText::SetText(std::string_view text) {
  QTextCursor cursor(m_edit.document());
  cursor.select(QTextCursor::Document);
  if (text.empty()) {
    cursor.removeSelectedText();
  } else {
    cursor.insertText(ToQString(text), ToQtFormat(kDefaultFormat));
  }
  m_sel.CollapseTo(0);
  ShowCaret();
}

void RichEditText::LineScroll(int lines) {
  if (m_batchDepth > 0) {
    m_pendingScroll += lines;  // the new lines are laid out at the batch's end
    return;
  }
  ScrollLines(lines);
}

void RichEditText::ScrollLines(int lines) {
  // One line is the height of the last line written: the log's lines are
  // all of one size, much taller than the box's own font.
  QTextBlock block = m_edit.document()->lastBlock();
  if (block.length() <= 1 && block.previous().isValid()) block = block.previous();
  int step = m_edit.fontMetrics().lineSpacing();
  if (const QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
    step = static_cast<int>(std::ceil(layout->lineAt(layout->lineCount() - 1).height()));
  }
  // The scroll bar stops at the end of the text, so the newest line stays
  // at the bottom of the box rather than scrolling out of it.
  QScrollBar* bar = m_edit.verticalScrollBar();
  bar->setValue(bar->value() + lines * step);
}

void RichEditText::BeginBatch() {
  if (m_batchDepth++ > 0) return;
  m_batchCursor = QTextCursor(m_edit.document());
  m_batchCursor.beginEditBlock();
}

void RichEditText::EndBatch() {
  if (m_batchDepth == 0 || --m_batchDepth > 0) return;
  m_batchCursor.endEditBlock();
  m_batchCursor = QTextCursor();
  if (m_pendingScroll != 0) {
    ScrollLines(m_pendingScroll);
    m_pendingScroll = 0;
  }
  if (m_caretMoved) ShowCaret();
}

std::string RichEditText::Text() const {
  return ToStdString(m_edit.document()->toPlainText());
}

CharFormat RichEditText::FormatAt(long pos) const {
  const QTextDocument* doc = m_edit.document();
  const QTextBlock block = doc->findBlock(static_cast<int>(pos));
  if (!block.isValid()) return kDefaultFormat;
  if (pos == block.position() + block.length() - 1) {
    // A line break: its format is the one the next block starts with.
    const QTextBlock next = block.next();
    return next.isValid() ? FromQtFormat(next.charFormat()) : kDefaultFormat;
  }
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (pos >= fragment.position() && pos < fragment.position() + fragment.length()) {
      return FromQtFormat(fragment.charFormat());
    }
  }
  return kDefaultFormat;
}

CharFormat RichEditText::CaretFormat() const {
  return m_sel.CaretFormat(GetTextLength(), [this](long i) { return FormatAt(i); });
}

void RichEditText::ShowCaret() {
  if (!m_followCaret) return;
  if (m_batchDepth > 0) {
    m_caretMoved = true;  // shown once the batch is laid out
    return;
  }
  m_caretMoved = false;
  QTextCursor cursor(m_edit.document());
  cursor.setPosition(static_cast<int>(m_sel.End()));
  m_edit.setTextCursor(cursor);
  m_edit.ensureCursorVisible();
}

}  // namespace vrel
