#include "ui/settings_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <cerrno>
#include <optional>
#include <utility>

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

// The notes, said in the language of the moment they are read.
constexpr const char* kUnreadableNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 cannot be read. The default settings are used, the file is left as "
    "it is, and changed settings are kept until the program ends.");
constexpr const char* kBrokenLinkNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 is a link to nothing. The default settings are used, and changed "
    "settings are kept until the program ends.");
constexpr const char* kLinkLoopNote = QT_TRANSLATE_NOOP(
    "SettingsGuard",
    "The settings file %1 is a link that leads back to itself. The default settings are used, "
    "and changed settings are kept until the program ends.");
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

// Whether QSettings, reading and writing the file back, would lose some of
// its lines: comments, keys before the first section, lines without "=".
bool HoldsLinesQSettingsDrops(const QByteArray& bytes) {
  bool inSection = false;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith(';') || line.startsWith('#')) return true;
    if (line.startsWith('[')) {
      inSection = true;
      continue;
    }
    if (!inSection || !line.contains('=')) return true;
  }
  return false;
}

}  // namespace

SettingsGuard::SettingsGuard() : m_path(UserSettingsPath()) {}

SettingsGuard::SettingsGuard(const QString& filePath) : m_path(filePath) {}

void SettingsGuard::Note(const char* text) const {
  if (m_noted) return;
  m_noted = true;
  m_note = NoteText("SettingsGuard", text).arg(QDir::toNativeSeparators(m_path));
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
    Note(errno == ELOOP ? kLinkLoopNote : kBrokenLinkNote);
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

QVariantMap SettingsGuard::Values(const QStringList& keys) const {
  QVariantMap values;
  const bool usable = Usable();
  std::optional<QSettings> settings;
  if (usable) {
    settings.emplace(m_path, QSettings::NativeFormat);
    if (settings->status() != QSettings::NoError) {
      Note(kUnreadableNote);
      settings.reset();
    }
  }
  for (const QString& key : keys) {
    const auto kept = m_session.constFind(key);
    if (kept != m_session.constEnd()) {
      values.insert(key, *kept);
    } else if (settings && settings->contains(key)) {
      values.insert(key, settings->value(key));
    }
  }
  return values;
}

bool SettingsGuard::Writable() const {
  const QByteArray path = QFile::encodeName(m_path);
  if (::access(path.constData(), F_OK) == 0) return ::access(path.constData(), W_OK) == 0;
  // No file yet: the nearest folder that exists must take a new one.
  QFileInfo folder(QFileInfo(m_path).absolutePath());
  while (!folder.exists() && !folder.isRoot()) folder.setFile(folder.absolutePath());
  return ::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK) == 0;
}

void SettingsGuard::SetValue(const QString& key, const QVariant& value) {
  Write(key, value);
}

void SettingsGuard::Remove(const QString& key) {
  Write(key, QVariant());
}

void SettingsGuard::KeepDroppedLines() {
  if (std::exchange(m_droppedLinesChecked, true) || !Usable()) return;
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.read(kMaxFileSize + 1);
  file.close();
  if (!HoldsLinesQSettingsDrops(bytes)) return;
  const QString backup = m_path + QStringLiteral(".bak");
  QFile earlier(backup);
  if (earlier.open(QIODevice::ReadOnly) && earlier.read(kMaxFileSize + 1) == bytes) return;
  earlier.close();
  QFile::remove(backup);
  QFile copy(backup);
  if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.flush()) {
    copy.close();
    m_backupNote =
        NoteText("SettingsGuard", QT_TRANSLATE_NOOP("SettingsGuard",
                                                    "The settings file %1 holds lines that saving "
                                                    "settings drops (comments or keys outside a "
                                                    "section); a copy of it was kept as %2."))
            .arg(QDir::toNativeSeparators(m_path))
            .arg(QDir::toNativeSeparators(backup));
  } else {
    copy.remove();
    m_backupNote =
        NoteText("SettingsGuard",
                 QT_TRANSLATE_NOOP("SettingsGuard",
                                   "The settings file %1 holds lines that saving settings would "
                                   "drop (comments or keys outside a section), and no copy of it "
                                   "could be kept, so it is left as it is; changed settings are "
                                   "kept until the program ends."))
            .arg(QDir::toNativeSeparators(m_path));
    m_writesHeld = true;
  }
}

void SettingsGuard::Write(const QString& key, const QVariant& value) {
  m_session.remove(key);
  bool saved = false;
  if (Usable()) KeepDroppedLines();
  if (!m_writesHeld && Usable() && !Writable()) {
    // Not even tried: QSettings would keep the change it cannot save and
    // then call every later reading of the file an access error.
    Note(kNotSavedNote);
  } else if (!m_writesHeld && Usable()) {
    QSettings settings(m_path, QSettings::NativeFormat);
    if (settings.status() == QSettings::FormatError) {
      // Writing would replace what the user has with our one key.
      Note(kUnreadableNote);
    } else {
      const bool had = settings.contains(key);
      const QVariant before = settings.value(key);
      if (value.isValid()) {
        settings.setValue(key, value);
      } else {
        settings.remove(key);
      }
      settings.sync();
      saved = settings.status() == QSettings::NoError;
      if (!saved) {
        Note(kNotSavedNote);
        // QSettings keeps a change it could not save in its cache of the
        // file, shared by every later QSettings of it in the program, and
        // would show it as stored: it is taken back to what the file holds.
        if (had) {
          settings.setValue(key, before);
        } else {
          settings.remove(key);
        }
      }
    }
  }
  if (!saved) m_session.insert(key, value);
}

NoteText SettingsGuard::TakeNote() {
  NoteText note = std::exchange(m_backupNote, NoteText());
  note.addSentence(std::exchange(m_note, NoteText()));
  return note;
}

}  // namespace vrel
