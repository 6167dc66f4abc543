#include "ui/key_texts.h"

#include <QCoreApplication>
#include <QStringList>

namespace vrel {

namespace {

// A text of the key table in the interface language; the table's texts
// are literals, so each ends in a zero byte as translate() needs.
QString Translated(std::string_view text) {
  if (text.empty()) return QString();
  return QCoreApplication::translate("Keys", text.data());
}

QString DigitOf(const KeyInfo& key) {
  return QString::fromLatin1(key.word.data(), static_cast<qsizetype>(key.word.size()));
}

// A text with "%1" standing for a digit key's digit.
QString WithDigit(const KeyInfo& key, std::string_view text) {
  QString translated = Translated(text);
  if (IsDigit(key.id)) translated = translated.arg(DigitOf(key));
  return translated;
}

QString WhatItDoes(const KeyInfo& key, int layout) {
  const std::string_view tip =
      layout == 2 && !key.splitToolTip.empty() ? key.splitToolTip : key.toolTip;
  QString text = WithDigit(key, tip);
  if (!key.rankNote.empty()) {
    text += QLatin1Char(' ') + QCoreApplication::translate("Keys", "Operation %1 is %2.")
                                   .arg(DigitOf(key), Translated(key.rankNote));
  }
  return text;
}

// The key table's shortcuts of a key, one text each, as QKeySequence reads
// them.
QStringList ShortcutTexts(const KeyInfo& key) {
  const QString all =
      QString::fromLatin1(key.shortcuts.data(), static_cast<qsizetype>(key.shortcuts.size()));
  return all.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

QList<QKeySequence> KeyShortcuts(const KeyInfo& key) {
  QList<QKeySequence> sequences;
  for (const QString& text : ShortcutTexts(key)) sequences.append(QKeySequence(text));
  return sequences;
}

QString KeyShortcutText(const KeyInfo& key) {
  QStringList names;
  for (const QString& text : ShortcutTexts(key)) {
    // A key of one character is named by its character, as QKeySequence
    // names it; its parsing is kept for the named keys (a tenth of the
    // window's first language pass went to it).
    names << (text.size() == 1 ? text.toUpper()
                               : QKeySequence(text).toString(QKeySequence::NativeText));
  }
  return names.join(QCoreApplication::translate("Keys", " or "));
}

QString KeyToolTip(const KeyInfo& key, int layout) {
  QString tip = WhatItDoes(key, layout);
  if (!key.shortcuts.empty()) {
    tip += QLatin1Char('\n') +
           QCoreApplication::translate("Keys", "Keyboard: %1").arg(KeyShortcutText(key));
  }
  return tip;
}

QString KeyAccessibleName(const KeyInfo& key) {
  return WithDigit(key, key.accessibleName);
}

}  // namespace vrel
