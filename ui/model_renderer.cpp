#include "ui/model_renderer.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "ui/look.h"

namespace vrel {

namespace {

// Where a drawn character keeps the format it was drawn from.
constexpr int kStoredHeight = QTextFormat::UserProperty + 1;
constexpr int kStoredColour = QTextFormat::UserProperty + 2;

QColor FromColorRef(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QColor DrawnColour(std::uint32_t stored, const TextLook& look) {
  const QColor* mapped = stored == kRed    ? &look.number
                         : stored == kBlue ? &look.operation
                         : stored == 0     ? &look.text
                                           : nullptr;
  if (mapped != nullptr && mapped->isValid()) return *mapped;
  const QColor colour = FromColorRef(stored);
  return look.background.isValid() ? LegibleColour(colour, look.background) : colour;
}

// The texts are 8-bit: one byte is one character of the box; a '\n'
// becomes a paragraph break.
QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TextLook LookOf(const QFont& base, const QPalette& colours) {
  const QColor background = colours.color(QPalette::Base);
  TextLook look;
  look.scale = TwipScale(base);
  look.number = LegibleColour(FromColorRef(kRed), background);
  look.operation = LegibleColour(FromColorRef(kBlue), background);
  look.text = colours.color(QPalette::Text);
  look.background = background;
  return look;
}

QTextCharFormat ToQtFormat(const CharFormat& format, const TextLook& look) {
  QTextCharFormat f;
  f.setFontPointSize(std::max(format.height, 20) / 20.0 * look.scale);
  f.setForeground(DrawnColour(format.color, look));
  f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  f.setProperty(kStoredHeight, format.height);
  f.setProperty(kStoredColour, static_cast<unsigned>(format.color));
  return f;
}

std::optional<CharFormat> StoredFormat(const QTextCharFormat& drawn) {
  if (!drawn.hasProperty(kStoredHeight) || !drawn.hasProperty(kStoredColour)) return std::nullopt;
  return CharFormat{drawn.intProperty(kStoredHeight),
                    static_cast<std::uint32_t>(drawn.property(kStoredColour).toUInt()),
                    drawn.fontWeight() >= QFont::Bold};
}

void TextBoxRenderer::Render(const TextBoxModel& model) {
  if (!m_drawn || model.RewriteCount() != m_rewrites || model.GetTextLength() < m_length) {
    RenderAll(model);
    return;
  }
  if (model.Revision() != m_revision) Append(model, m_length);
  ShowEnd(model);
}

void TextBoxRenderer::RenderAll(const TextBoxModel& model) {
  m_edit.document()->clear();
  Append(model, 0);
  m_drawn = true;
  ShowEnd(model);
}

void TextBoxRenderer::Append(const TextBoxModel& model, long from) {
  QTextCursor cursor(m_edit.document());
  cursor.movePosition(QTextCursor::End);
  // One edit of the document: laid out once, not once per run.
  cursor.beginEditBlock();
  for (const TextRun& run : model.Runs(from))
    cursor.insertText(ToQString(run.text), ToQtFormat(run.format, m_look));
  cursor.endEditBlock();
  m_revision = model.Revision();
  m_rewrites = model.RewriteCount();
  m_length = model.GetTextLength();
}

void TextBoxRenderer::ShowEnd(const TextBoxModel& model) {
  if (m_followCaret) {
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(static_cast<int>(std::min(model.SelEnd(), model.GetTextLength())));
    m_edit.setTextCursor(cursor);
    m_edit.ensureCursorVisible();
    return;
  }
  if (model.ScrolledLines() != m_scrolled) {
    // The newest line comes into view; the bar stops at the end of the text.
    m_scrolled = model.ScrolledLines();
    QScrollBar* bar = m_edit.verticalScrollBar();
    bar->setValue(bar->maximum());
  }
}

}  // namespace vrel
