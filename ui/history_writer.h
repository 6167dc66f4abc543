// The kept history written off the window's thread: a writer thread appends
// the lines (with their sync to the disk) in the order given, so a slow disk
// never holds up "=". Quitting waits for the lines not yet written, for at
// most kFlushWaitMs; a thread still busy then writes nothing more.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/history_store.h"

namespace vrel {

class HistoryWriter : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFlushWaitMs = 2000;

  // Takes the store (Load it first: the writer only appends and clears).
  explicit HistoryWriter(std::unique_ptr<HistoryStore> store, QObject* parent = nullptr,
                         int closeWaitMs = kFlushWaitMs);
  // Waits for the lines not yet written, at most closeWaitMs; past it the
  // thread is left to end on its own and writes nothing more.
  ~HistoryWriter() override;

  // Writing threads still running, those left behind included.
  static int ThreadsRunning();

  const QString& Path() const { return m_path; }
  // The archives beside the file (they are made only by Load).
  QStringList ArchivePaths() const;
  std::vector<HistoryLine> ReadArchives(NoteText* note) const;

  // Queued in order: a line added at the end, and the file emptied.
  void Append(HistoryLine line);
  void Clear();
  // Waits until everything queued so far is done, at most ms; whether it is.
  bool Flush(int ms);

 signals:
  // What the user must hear of a failed write, on the writer's owner thread.
  void Note(const vrel::NoteText& text);

 private:
  // Starts the writing thread, once.
  void Start();

  struct Shared;
  std::shared_ptr<Shared> m_shared;
  QString m_path;
  int m_closeWaitMs;
};

}  // namespace vrel
