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
  QVariant layout = m_guard->Value(Key(kLayoutKey), QVariant());
  const QVariant oldLayout = m_guard->Value(Key(kOldLayoutKey), QVariant());
  if (!layout.isValid()) layout = oldLayout;
  bool ok = false;
  const int number = layout.toInt(&ok);
  m_layout = ok ? number : kDefaultLayout;

  m_language = LanguageChoiceOfName(m_guard->Value(Key(kLanguageKey), QString()).toString());
  m_digits = m_guard->Value(Key(kDigitsKey), kClassicDigits).toString() == kFullDigits
                 ? Digits::kFull
                 : Digits::kClassic;
  m_keepHistory = m_guard->Value(Key(kKeepHistoryKey), kDefaultKeepHistory).toBool();
  m_size = m_guard->Value(Key(kSizeKey), QVariant()).toSize();
  const QVariant position = m_guard->Value(Key(kPositionKey), QVariant());
  if (position.isValid() && position.canConvert<QPoint>()) m_position = position.toPoint();
  m_maximized = m_guard->Value(Key(kMaximizedKey), false).toBool();
  m_zoom = ClampZoom(m_guard->Value(Key(kZoomKey), kZoomDefault).toInt());

  // The old key moves to the new one, once, as it was written.
  if (oldLayout.isValid()) {
    if (!m_guard->Value(Key(kLayoutKey), QVariant()).isValid()) {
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

QString Settings::TakeNote() {
  return m_guard->TakeNote();
}

const QString& Settings::FilePath() const {
  return m_guard->FilePath();
}

}  // namespace vrel
