// Every read and write of the user's settings. A settings file that could
// block or swamp the program (a FIFO, a folder, a huge or unreadable file)
// is neither read nor written, and a setting that cannot be saved is kept
// for the session; either way the user gets one note saying so.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "ui/note_text.h"

namespace vrel {

// The organisation the settings file is kept under; the application's name
// is the executable's base name.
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
  // The stored values of several keys from one read of the file (keys not
  // stored are left out).
  QVariantMap Values(const QStringList& keys) const;
  // Stores and saves at once. Before the first write over a file with lines
  // that QSettings would drop (comments, keys outside a section), a copy of
  // it is kept beside it as <name>.bak, and the note says so.
  void SetValue(const QString& key, const QVariant& value);
  // Takes the key out of the file, likewise.
  void Remove(const QString& key);

  // The pending note for the user, or an empty note. There is at most one
  // for the guard's life.
  NoteText TakeNote();

  const QString& FilePath() const { return m_path; }

  // Keeps a copy of a file with lines a write would drop (comments, keys
  // outside a section) beside it as <name>.bak, with a note; once a guard,
  // and not again while the copy holds the same bytes.
  void KeepDroppedLines();

 private:
  // Whether the file may be handed to QSettings: a regular file (or a link
  // to one) of at most kMaxFileSize, or nothing yet. Otherwise notes why.
  bool Usable() const;
  void Note(const char* text) const;
  // Whether the file (or, with none yet, its folder) takes a write.
  bool Writable() const;
  // Stores value, or removes the key when it is not valid.
  void Write(const QString& key, const QVariant& value);

  QString m_path;
  QVariantMap m_session;  // values set that could not be saved
  mutable NoteText m_note;
  mutable bool m_noted = false;
  bool m_droppedLinesChecked = false;
  bool m_writesHeld = false;  // the file has lines a write would lose, and no copy
  NoteText m_backupNote;
};

}  // namespace vrel
