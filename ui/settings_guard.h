// Every read and write of the user's settings. A settings file that could
// block or swamp the program (a FIFO, a folder, a huge or unreadable file)
// is neither read nor written, and a setting that cannot be saved is kept
// for the session; either way the user gets one note saying so.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vrel {

inline constexpr const char* kSettingsOrganisation = "Tarvenic";

class SettingsGuard {
 public:
  // Larger settings files are not ours: ours holds a line or two.
  static constexpr qint64 kMaxFileSize = 64 * 1024;

  // The user's file of organisation "Tarvenic" and the application's name,
  // where QSettings keeps it (ini text, ~/.config/Tarvenic/<name>.conf).
  SettingsGuard();
  explicit SettingsGuard(const QString& filePath);

  // The stored value, the one set in this session if it could not be
  // saved, or fallback.
  QVariant Value(const QString& key, const QVariant& fallback) const;
  // Stores and saves at once.
  void SetValue(const QString& key, const QVariant& value);

  // The pending note for the user (translated), or an empty text. There is
  // at most one for the guard's life.
  QString TakeNote();

  const QString& FilePath() const { return m_path; }

 private:
  // Whether the file may be handed to QSettings: a regular file (or a link
  // to one) of at most kMaxFileSize, or nothing yet. Otherwise notes why.
  bool Usable() const;
  void Note(const char* text) const;

  QString m_path;
  QVariantMap m_session;  // values set that could not be saved
  mutable QString m_note;
  mutable bool m_noted = false;
};

}  // namespace vrel
