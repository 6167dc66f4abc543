#include "ui/settings_guard.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <cerrno>

namespace vrel {
namespace {

// Where QSettings keeps the user's file, without letting it open that file
// (opening a FIFO would block): a file of another, never used name in the
// same folder tells the folder, set paths and test mode included.
QString UserSettingsPath() {
  const QString organisation = QString::fromLatin1(kSettingsOrganisation);
  const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, organisation,
                        QStringLiteral(".vrel-settings-folder"));
  return QFileInfo(probe.fileName()).absolutePath() + QLatin1Char('/') +
         QCoreApplication::applicationName() + QStringLiteral(".conf");
}

// The notes, translated when they are given.
constexpr const char* kUnreadableNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 cannot be read. The default settings are used, the file is left as "
    "it is, and changed settings are kept until the program ends.");
constexpr const char* kBrokenLinkNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 is a link to nothing. The default settings are used, and changed "
    "settings are kept until the program ends.");
constexpr const char* kNotAFileNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 is not a file. The default settings are used, and changed settings "
    "are kept until the program ends.");
constexpr const char* kTooLargeNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 is larger than 64 KB. The default settings are used, the file is left "
    "as it is, and changed settings are kept until the program ends.");
constexpr const char* kNotSavedNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings cannot be saved in %1. Changed settings are kept until the program ends.");

// Settings files are UTF-8 text. QSettings reads about anything as ini
// text, and would write back only the keys it made out, losing the rest.
bool IsText(const QByteArray& bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F) {
      return false;
    }
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace

SettingsGuard::SettingsGuard() : m_path(UserSettingsPath()) {}

SettingsGuard::SettingsGuard(const QString& filePath) : m_path(filePath) {}

void SettingsGuard::Note(const char* text) const {
  if (m_noted) return;
  m_noted = true;
  m_note = QCoreApplication::translate("SettingsGuard", text).arg(QDir::toNativeSeparators(m_path));
}

bool SettingsGuard::Usable() const {
  const QByteArray path = QFile::encodeName(m_path);
  struct stat link {};
  if (lstat(path.constData(), &link) != 0) {
    // No file yet: QSettings starts one when a setting is saved.
    return errno == ENOENT;
  }
  struct stat target = link;
  if (S_ISLNK(link.st_mode) && stat(path.constData(), &target) != 0) {
    Note(kBrokenLinkNote);
    return false;
  }
  if (!S_ISREG(target.st_mode)) {
    Note(kNotAFileNote);
    return false;
  }
  if (target.st_size > kMaxFileSize) {
    Note(kTooLargeNote);
    return false;
  }
  // Regular and small: safe to read whole.
  QFile file(m_path);
  if (file.open(QIODevice::ReadOnly) && !IsText(file.read(kMaxFileSize + 1))) {
    Note(kUnreadableNote);
    return false;
  }
  return true;
}

QVariant SettingsGuard::Value(const QString& key, const QVariant& fallback) const {
  const auto kept = m_session.constFind(key);
  if (kept != m_session.constEnd()) return *kept;
  if (!Usable()) return fallback;
  const QSettings settings(m_path, QSettings::NativeFormat);
  if (settings.status() != QSettings::NoError) {
    Note(kUnreadableNote);
    return fallback;
  }
  return settings.value(key, fallback);
}

void SettingsGuard::SetValue(const QString& key, const QVariant& value) {
  m_session.remove(key);
  bool saved = false;
  if (Usable()) {
    QSettings settings(m_path, QSettings::NativeFormat);
    if (settings.status() == QSettings::FormatError) {
      // Writing would replace what the user has with our one key.
      Note(kUnreadableNote);
    } else {
      settings.setValue(key, value);
      settings.sync();
      saved = settings.status() == QSettings::NoError;
      if (!saved) {
        Note(kNotSavedNote);
      }
    }
  }
  if (!saved) m_session.insert(key, value);
}

QString SettingsGuard::TakeNote() {
  QString note;
  note.swap(m_note);
  return note;
}

}  // namespace vrel
