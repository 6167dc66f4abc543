#include "ui/kept_lines_check.h"

#include <QMetaObject>
#include <utility>

#include "ui/history_store.h"

namespace vrel {

KeptLinesCheck::KeptLinesCheck(KeptLines kept, QString path, QObject* parent)
    : QObject(parent), m_kept(std::move(kept)), m_path(std::move(path)) {}

KeptLinesCheck::~KeptLinesCheck() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void KeptLinesCheck::Start() {
  if (m_thread.joinable() || m_kept.empty()) return;
  m_thread = std::thread([this] {
    std::vector<std::size_t> rows = HistoryStore::UnreadableLines(m_kept, m_stop);
    if (rows.empty() || m_stop) return;
    // The file is mended as a full load mends it: under its lock, with the
    // original copied aside and the note to tell.
    const NoteText note = HistoryStore(m_path).Load().note;
    if (m_stop) return;
    // The owner waits for this thread before it goes, so it is there.
    QMetaObject::invokeMethod(
        this, [this, rows = std::move(rows), note] { emit Damaged(rows, note); },
        Qt::QueuedConnection);
  });
}

}  // namespace vrel
