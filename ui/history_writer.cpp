#include "ui/history_writer.h"

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace vrel {

// Owned by the writer and its thread together: a thread that outlives the
// writer (stuck on a disk past the wait) still finds its store.
namespace {
std::atomic<int> g_running{0};
}  // namespace

struct HistoryWriter::Shared {
  std::unique_ptr<HistoryStore> store;
  // Cleared when the owner gives up waiting: the store then writes nothing
  // more, not even the job in hand once its lock wait ends.
  std::shared_ptr<std::atomic<bool>> keep = std::make_shared<std::atomic<bool>>(true);
  // A job is a line to append, or nothing for a clear.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::optional<HistoryLine>> queue;  // under mutex
  bool busy = false;                             // under mutex: a job in hand
  bool stop = false;                             // under mutex
  HistoryWriter* owner = nullptr;                // under mutex; null once gone
  std::thread thread;

  void Run() {
    struct Running {
      Running() { ++g_running; }
      ~Running() { --g_running; }
    } running;
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stop || !queue.empty(); });
      if (queue.empty()) return;
      // The lines queued meanwhile go in one write and one sync; a clear
      // goes on its own, in its place.
      std::vector<HistoryLine> lines;
      bool clear = false;
      if (!queue.front()) {
        clear = true;
        queue.pop_front();
      } else {
        while (!queue.empty() && queue.front()) {
          lines.push_back(std::move(*queue.front()));
          queue.pop_front();
        }
      }
      busy = true;
      lock.unlock();
      if (clear) {
        store->Clear();
      } else {
        store->Append(lines);
      }
      const NoteText note = store->TakeNote();
      lock.lock();
      busy = false;
      if (!note.isEmpty() && owner != nullptr) {
        // Posted under the lock: the owner cannot go away meanwhile.
        HistoryWriter* writer = owner;
        QMetaObject::invokeMethod(
            writer, [writer, note] { emit writer->Note(note); }, Qt::QueuedConnection);
      }
      changed.notify_all();
    }
  }
};

HistoryWriter::HistoryWriter(std::unique_ptr<HistoryStore> store, QObject* parent, int closeWaitMs)
    : QObject(parent),
      m_shared(std::make_shared<Shared>()),
      m_path(store->Path()),
      m_closeWaitMs(closeWaitMs) {
  store->SetKeep(m_shared->keep);
  m_shared->store = std::move(store);
  m_shared->owner = this;
}

void HistoryWriter::Start() {
  // The thread comes with the first line or clear: a window that keeps
  // nothing new starts none.
  if (!m_shared->thread.joinable()) {
    m_shared->thread = std::thread([shared = m_shared] { shared->Run(); });
  }
}

HistoryWriter::~HistoryWriter() {
  const bool done = Flush(m_closeWaitMs);
  if (!done) m_shared->keep->store(false);
  {
    std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->stop = true;
    if (!done) m_shared->queue.clear();
  }
  m_shared->changed.notify_all();
  if (!m_shared->thread.joinable()) return;
  if (done) {
    m_shared->thread.join();
  } else {
    // A disk or a lock that does not answer: the thread ends on its own,
    // writing nothing more.
    m_shared->thread.detach();
  }
}

int HistoryWriter::ThreadsRunning() {
  return g_running.load();
}

QStringList HistoryWriter::ArchivePaths() const {
  return m_shared->store->ArchivePaths();
}

std::vector<HistoryLine> HistoryWriter::ReadArchives(NoteText* note) const {
  return m_shared->store->ReadArchives(note);
}

void HistoryWriter::Append(HistoryLine line) {
  {
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.emplace_back(std::move(line));
  }
  Start();
  m_shared->changed.notify_all();
}

void HistoryWriter::Clear() {
  {
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.emplace_back(std::nullopt);
  }
  Start();
  m_shared->changed.notify_all();
}

bool HistoryWriter::Flush(int ms) {
  std::unique_lock lock(m_shared->mutex);
  return m_shared->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                    [this] { return m_shared->queue.empty() && !m_shared->busy; });
}

}  // namespace vrel
