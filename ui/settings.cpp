#include "ui/settings.h"

#include <QVariant>

#include "ui/look.h"
#include "ui/settings_guard.h"

namespace vrel {

namespace {

QString Key(const char* key) {
  return QString::fromLatin1(key);
}

const QString kFullDigits = QStringLiteral("full");
const QString kClassicDigits = QStringLiteral("classic");
const QString kClassicRange = QStringLiteral("classic");
const QString kExtendedRange = QStringLiteral("extended");

}  // namespace

Settings::Settings() : m_guard(std::make_unique<SettingsGuard>()), m_zoom(kZoomDefault) {
  Read();
}

Settings::Settings(const QString& filePath)
    : m_guard(std::make_unique<SettingsGuard>(filePath)), m_zoom(kZoomDefault) {
  Read();
}

Settings::~Settings() = default;

void Settings::Read() {
  // One read of the file for every key.
  const QVariantMap stored =
      m_guard->Values({Key(kLayoutKey), Key(kOldLayoutKey), Key(kLanguageKey), Key(kDigitsKey),
                       Key(kRangeKey), Key(kBracketsKey), Key(kKeepHistoryKey), Key(kSizeKey),
                       Key(kPositionKey), Key(kMaximizedKey), Key(kZoomKey), Key(kFormulaBoxKey),
                       Key(kHelpSizeKey), Key(kPlotSizeKey)});
  const auto value = [&stored](const char* key, const QVariant& fallback) {
    return stored.value(Key(key), fallback);
  };
  QVariant layout = value(kLayoutKey, QVariant());
  const QVariant oldLayout = value(kOldLayoutKey, QVariant());
  const bool hasLayout = layout.isValid();
  if (!hasLayout) layout = oldLayout;
  bool ok = false;
  const int number = layout.toInt(&ok);
  m_layout = ok ? number : kDefaultLayout;

  m_language = LanguageChoiceOfName(value(kLanguageKey, QString()).toString());
  m_digits = value(kDigitsKey, kClassicDigits).toString() == kFullDigits ? Digits::kFull
                                                                         : Digits::kClassic;
  m_range = value(kRangeKey, kClassicRange).toString() == kExtendedRange ? NumberRange::kExtended
                                                                         : NumberRange::kClassic;
  m_marks = value(kBracketsKey, kDefaultBrackets).toBool() ? OperationMarks::kBrackets
                                                           : OperationMarks::kClassic;
  m_keepHistory = value(kKeepHistoryKey, kDefaultKeepHistory).toBool();
  m_size = value(kSizeKey, QVariant()).toSize();
  const QVariant position = value(kPositionKey, QVariant());
  if (position.isValid() && position.canConvert<QPoint>()) m_position = position.toPoint();
  m_maximized = value(kMaximizedKey, false).toBool();
  m_zoom = ClampZoom(value(kZoomKey, kZoomDefault).toInt());
  if (const QVariant shown = value(kFormulaBoxKey, QVariant()); shown.isValid()) {
    m_formulaBox = shown.toBool();
  }
  m_helpSize = value(kHelpSizeKey, QVariant()).toSize();
  m_plotSize = value(kPlotSizeKey, QVariant()).toSize();

  // The old key moves to the new one, once, as it was written.
  if (oldLayout.isValid()) {
    if (!hasLayout) {
      m_guard->SetValue(Key(kLayoutKey), oldLayout);
    }
    m_guard->Remove(Key(kOldLayoutKey));
  }
}

void Settings::SetLayout(int layout) {
  m_layout = layout;
  m_guard->SetValue(Key(kLayoutKey), layout);
}

void Settings::SetLanguage(LanguageChoice choice) {
  m_language = choice;
  m_guard->SetValue(Key(kLanguageKey), LanguageChoiceName(choice));
}

void Settings::SetResultDigits(Digits digits) {
  m_digits = digits;
  m_guard->SetValue(Key(kDigitsKey), digits == Digits::kFull ? kFullDigits : kClassicDigits);
}

void Settings::SetMarks(OperationMarks marks) {
  m_marks = marks;
  m_guard->SetValue(Key(kBracketsKey), marks == OperationMarks::kBrackets);
}

void Settings::SetRange(NumberRange range) {
  m_range = range;
  m_guard->SetValue(Key(kRangeKey),
                    range == NumberRange::kExtended ? kExtendedRange : kClassicRange);
}

void Settings::SetKeepHistory(bool keep) {
  m_keepHistory = keep;
  m_guard->SetValue(Key(kKeepHistoryKey), keep);
}

void Settings::SetWindowPlacement(const QSize& size, const QPoint& position, bool maximized) {
  m_size = size;
  m_position = position;
  m_maximized = maximized;
  m_guard->SetValue(Key(kSizeKey), size);
  m_guard->SetValue(Key(kPositionKey), position);
  m_guard->SetValue(Key(kMaximizedKey), maximized);
}

void Settings::SetZoom(int percent) {
  m_zoom = percent;
  m_guard->SetValue(Key(kZoomKey), percent);
}

void Settings::SetFormulaBox(bool shown) {
  m_formulaBox = shown;
  m_guard->SetValue(Key(kFormulaBoxKey), shown);
}

void Settings::SetHelpWindowSize(const QSize& size) {
  m_helpSize = size;
  m_guard->SetValue(Key(kHelpSizeKey), size);
}

void Settings::SetPlotWindowSize(const QSize& size) {
  m_plotSize = size;
  m_guard->SetValue(Key(kPlotSizeKey), size);
}

NoteText Settings::TakeNote() {
  return m_guard->TakeNote();
}

const QString& Settings::FilePath() const {
  return m_guard->FilePath();
}

}  // namespace vrel
