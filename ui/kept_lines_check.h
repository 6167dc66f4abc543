// The kept lines are read at start without being decoded (HistoryStore's
// LoadMode::kText). Once the window is up, this check reads every one of
// them on a thread of its own; when some are damaged it mends the file as
// a full load does (a copy of it kept aside, the damaged lines taken out)
// and tells which rows went and what the user must hear.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "evaluate/history_list.h"
#include "ui/note_text.h"

namespace vrel {

class KeptLinesCheck : public QObject {
  Q_OBJECT

 public:
  // Checks kept, the lines loaded from the history file at path.
  KeptLinesCheck(KeptLines kept, QString path, QObject* parent = nullptr);
  // Stops the check (between two lines) and waits for it.
  ~KeptLinesCheck() override;

  void Start();

 signals:
  // Damaged rows of the kept lines (ascending) and the note of the mend;
  // sent only when there were some.
  void Damaged(const std::vector<std::size_t>& rows, const vrel::NoteText& note);

 private:
  KeptLines m_kept;
  QString m_path;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace vrel
