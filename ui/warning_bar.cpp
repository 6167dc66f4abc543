#include "ui/warning_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace vrel {

WarningBar::WarningBar(QWidget* parent)
    : QFrame(parent),
      m_icon(new QLabel(this)),
      m_label(new QLabel(this)),
      m_dismiss(new QToolButton(this)) {
  setObjectName(QStringLiteral("warningBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  auto* layout = new QHBoxLayout(this);
  m_icon->setAlignment(Qt::AlignTop);
  layout->addWidget(m_icon);
  m_label->setObjectName(QStringLiteral("warningText"));
  m_label->setTextFormat(Qt::PlainText);
  m_label->setWordWrap(true);  // read whole at any width of the window
  m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_label->setForegroundRole(QPalette::ToolTipText);
  layout->addWidget(m_label, 1);
  m_dismiss->setObjectName(QStringLiteral("warningDismiss"));
  m_dismiss->setAutoRaise(true);
  layout->addWidget(m_dismiss, 0, Qt::AlignTop);
  connect(m_dismiss, &QToolButton::clicked, this, [this] {
    hide();
    m_label->clear();
  });
  retranslate();
  hide();
}

void WarningBar::addWarning(const QString& text) {
  if (text.isEmpty()) return;
  const QString shown = m_label->text();
  if (!shown.split(QLatin1Char('\n')).contains(text)) {
    m_label->setText(shown.isEmpty() ? text : shown + QLatin1Char('\n') + text);
  }
  setAccessibleDescription(m_label->text());
  if (m_icon->pixmap().isNull()) {
    // The theme's icons are looked up when first needed: the search costs
    // a quarter of the window's start.
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    m_dismiss->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  }
  show();
}

QString WarningBar::text() const {
  return m_label->text();
}

void WarningBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QFrame::changeEvent(event);
}

void WarningBar::retranslate() {
  setAccessibleName(tr("Warning"));
  m_dismiss->setToolTip(tr("Dismiss"));
  m_dismiss->setAccessibleName(tr("Dismiss"));
}

}  // namespace vrel
