#include "ui/history_store.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>

#include "evaluate/notation.h"
#include "evaluate/presentation.h"

namespace vrel {

namespace {

constexpr std::string_view kFormatName = "vrel-history ";
constexpr int kMinHeight = 1;
constexpr int kMaxHeight = 32767;
// A lock is held for one append or one rewrite: milliseconds. Waiting
// longer means something is wrong, and the window must not freeze for it.
constexpr int kLockTimeoutMs = 3000;
constexpr std::size_t kReadChunk = 64 * 1024;

QString Native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// The system's words for an error, as it gives them.
NoteText ErrnoText(int error) {
  return NoteText::Plain(qt_error_string(error));
}

// ---- the line format ------------------------------------------------------

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int HexValue(char c) {
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence of two or more bytes at s[i], or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(at(i + k))) return 0;
  }
  return length;
}

// Reads one run starting at s[i]; leaves i at the '\t' after it or at the end.
bool DecodeRun(std::string_view s, std::size_t& i, TextRun& run) {
  // Height: 1 to 5 digits, no leading zero.
  std::size_t j = i;
  while (j < s.size() && j - i < 6 && s[j] >= '0' && s[j] <= '9') ++j;
  if (j == i || j - i > 5 || s[i] == '0') return false;
  int height = 0;
  std::from_chars(s.data() + i, s.data() + j, height);
  if (height < kMinHeight || height > kMaxHeight) return false;
  i = j;
  if (i >= s.size() || s[i] != ' ') return false;
  ++i;
  // Colour: exactly 8 lowercase hex digits.
  if (s.size() - i < 8) return false;
  std::uint32_t color = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    if (!IsHexDigit(s[i + k])) return false;
    color = (color << 4) | static_cast<std::uint32_t>(HexValue(s[i + k]));
  }
  i += 8;
  if (s.size() - i < 3 || s[i] != ' ' || (s[i + 1] != '0' && s[i + 1] != '1') || s[i + 2] != ' ')
    return false;
  const bool bold = s[i + 1] == '1';
  i += 3;
  std::string text;
  while (i < s.size() && s[i] != '\t') {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\\') {
      if (i + 1 >= s.size()) return false;
      const char e = s[i + 1];
      if (e == '\\') {
        text += '\\';
      } else if (e == 't') {
        text += '\t';
      } else if (e == 'n') {
        text += '\n';
      } else if (e == 'r') {
        text += '\r';
      } else if (e == 'x') {
        if (i + 3 >= s.size() || !IsHexDigit(s[i + 2]) || !IsHexDigit(s[i + 3])) return false;
        text += static_cast<char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
        i += 4;
        continue;
      } else {
        return false;
      }
      i += 2;
    } else if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(s, i);
      if (length == 0) return false;
      text.append(s.substr(i, length));
      i += length;
    } else if (c < 0x20 || c == 0x7F) {
      return false;
    } else {
      // Plain characters, taken in one go.
      std::size_t end = i + 1;
      while (end < s.size() && s[end] >= 0x20 && s[end] < 0x7F && s[end] != '\\') ++end;
      text.append(s.substr(i, end - i));
      i = end;
    }
  }
  run.text = std::move(text);
  run.format = CharFormat{height, color, bold};
  return true;
}

// ---- files ------------------------------------------------------------------

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Reset(); }
  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  void Reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  // Closes and reports whether the close succeeded (it may report a
  // deferred write error).
  bool Close() {
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Pages of a large buffer made in one call, not one fault each: on a
// virtual machine a fault is dear, and a kept history of 100,000 lines is
// some 550 pages.
void Populate(std::string& buffer, std::size_t size) {
  constexpr std::size_t kPage = 4096;
  constexpr std::size_t kWorthIt = 64 * kPage;
#ifdef MADV_POPULATE_WRITE
  if (size < kWorthIt) return;
  buffer.reserve(size);
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (begin + size) & ~(kPage - 1);
  // Nothing is lost when the kernel cannot: the pages then come one by one.
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)buffer;
  (void)size;
  (void)kWorthIt;
#endif
}

// Reads up to size bytes at offset; fewer only at the end of the file.
bool ReadAt(int fd, std::int64_t offset, std::size_t size, std::string& out) {
  Populate(out, size);
  out.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, out.data() + done, size - done, offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

QString FolderOf(const QString& path) {
  return QFileInfo(path).absolutePath();
}

// Replaces path by a new file holding data: written beside it, synced, then
// renamed over it, so a crash leaves the old file or the new one.
bool ReplaceFile(const QString& path, std::string_view data, NoteText* why) {
  QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));  // mode 0600
  if (!fd.Valid()) {
    *why = ErrnoText(errno);
    return false;
  }
  const auto failed = [&] {
    *why = ErrnoText(errno);
    fd.Reset();
    ::unlink(temp.constData());
    return false;
  };
  if (!WriteAll(fd.Get(), data) || ::fdatasync(fd.Get()) != 0) return failed();
  if (!fd.Close()) return failed();
  if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) return failed();
  SyncFolder(FolderOf(path));
  return true;
}

// Moves path to path.bad, or path.bad.N when that exists, never replacing
// anything.
bool MoveAside(const QString& path, QString* movedTo, NoteText* why) {
  const QByteArray from = QFile::encodeName(path);
  for (int n = 0; n < 1000; ++n) {
    const QString target =
        path + (n == 0 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(n));
    const QByteArray to = QFile::encodeName(target);
    int result =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the no-replace rename: we hold the lock, so
      // checking first is as good.
      struct stat st;
      if (::lstat(to.constData(), &st) == 0) continue;
      result = ::rename(from.constData(), to.constData());
    }
    if (result == 0) {
      *movedTo = target;
      return true;
    }
    if (errno != EEXIST) {
      *why = ErrnoText(errno);
      return false;
    }
  }
  *why = NoteText("HistoryStore",
                  QT_TRANSLATE_NOOP("HistoryStore", "too many set-aside history files"));
  return false;
}

// Copies the open file fd to path.bad (or path.bad.N), never replacing
// anything; the copy is private (0600).
bool CopyAside(int fd, const QString& path, QString* copiedTo, NoteText* why,
               const QString& suffix = QStringLiteral(".bad")) {
  for (int n = 0; n < 1000; ++n) {
    const QString target = path + (n == 0 ? suffix : suffix + QStringLiteral(".%1").arg(n));
    FileDescriptor out(::open(QFile::encodeName(target).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.Valid()) {
      if (errno == EEXIST) continue;
      *why = ErrnoText(errno);
      return false;
    }
    std::string chunk;
    bool copied = true;
    for (std::int64_t offset = 0;; offset += static_cast<std::int64_t>(chunk.size())) {
      if (!ReadAt(fd, offset, kReadChunk, chunk) || !WriteAll(out.Get(), chunk)) {
        copied = false;
        break;
      }
      if (chunk.size() < kReadChunk) break;
    }
    if (!copied || ::fdatasync(out.Get()) != 0 || !out.Close()) {
      *why = ErrnoText(errno);
      ::unlink(QFile::encodeName(target).constData());
      return false;
    }
    *copiedTo = target;
    return true;
  }
  *why = NoteText("HistoryStore",
                  QT_TRANSLATE_NOOP("HistoryStore", "too many set-aside history files"));
  return false;
}

// Appends the bytes [from, to) of the open file fd, whole lines, to the
// archive (created with the history's header when missing), synced before
// the caller takes them out of the history. *before is the archive's size
// before, for UndoArchive.
bool AppendToArchive(int fd, std::int64_t from, std::int64_t to, const QString& archive,
                     std::int64_t* before, NoteText* why) {
  const QByteArray name = QFile::encodeName(archive);
  FileDescriptor out(::open(name.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  struct stat st;
  if (!out.Valid() || ::fstat(out.Get(), &st) != 0) {
    *why = ErrnoText(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *why = NoteText("HistoryStore", QT_TRANSLATE_NOOP("HistoryStore", "it is not a regular file"));
    return false;
  }
  *before = st.st_size;
  std::string chunk;
  if (st.st_size == 0) {
    chunk = HistoryStore::kHeader;
  } else {
    // An archive cut by a crash: the next lines start on a line of their own.
    if (!ReadAt(out.Get(), st.st_size - 1, 1, chunk)) {
      *why = ErrnoText(errno);
      return false;
    }
    chunk = chunk == "\n" ? std::string() : std::string("\n");
  }
  if (!WriteAll(out.Get(), chunk)) {
    *why = ErrnoText(errno);
    return false;
  }
  for (std::int64_t offset = from; offset < to;) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kReadChunk), to - offset));
    if (!ReadAt(fd, offset, want, chunk) || chunk.size() != want || !WriteAll(out.Get(), chunk)) {
      *why = ErrnoText(errno);
      // No piece of a line may stay behind.
      if (::ftruncate(out.Get(), st.st_size) == 0) ::fdatasync(out.Get());
      return false;
    }
    offset += static_cast<std::int64_t>(want);
  }
  if (::fdatasync(out.Get()) != 0 || !out.Close()) {
    *why = ErrnoText(errno);
    return false;
  }
  if (st.st_size == 0) SyncFolder(FolderOf(archive));
  return true;
}

// Takes back what AppendToArchive added: the lines stay in the history, so
// they must not stay in the archive too, or every start would add them again.
void UndoArchive(const QString& archive, std::int64_t before) {
  const QByteArray name = QFile::encodeName(archive);
  if (before == 0) {
    ::unlink(name.constData());
    return;
  }
  FileDescriptor out(::open(name.constData(), O_WRONLY | O_CLOEXEC));
  if (out.Valid() && ::ftruncate(out.Get(), before) == 0) ::fdatasync(out.Get());
}

// Why nothing can be written in folder now, found by writing a byte there
// (a full disk, a read-only one); empty when a byte can be written.
NoteText WhyFolderRefuses(const QString& folder) {
  QByteArray probe = QFile::encodeName(folder) + "/.vrel-probe.XXXXXX";
  FileDescriptor fd(::mkostemp(probe.data(), O_CLOEXEC));
  if (!fd.Valid()) return ErrnoText(errno);
  NoteText why;
  if (!WriteAll(fd.Get(), "\n") || ::fdatasync(fd.Get()) != 0) why = ErrnoText(errno);
  fd.Reset();
  ::unlink(probe.constData());
  return why;
}

enum class HeaderKind { Ours, Unfinished, Newer, Foreign };

// head: the file's first bytes; whole: head is the entire file.
HeaderKind ClassifyHeader(std::string_view head, bool whole) {
  if (head.starts_with(HistoryStore::kHeader)) return HeaderKind::Ours;
  // Empty, or cut while the file was being created.
  if (whole && HistoryStore::kHeader.starts_with(head)) return HeaderKind::Unfinished;
  if (head.starts_with(kFormatName)) {
    const std::string_view rest = head.substr(kFormatName.size());
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
      ++digits;
    if (digits > 0 && digits < rest.size() && rest[digits] == '\n' && rest[0] != '0') {
      long long version = 0;
      std::from_chars(rest.data(), rest.data() + digits, version);
      if (version > HistoryStore::kFormatVersion) return HeaderKind::Newer;
    }
  }
  return HeaderKind::Foreign;
}

constexpr std::size_t kHeadBytes = 64;

// The lock beside the history file, taken with short waits so that two
// windows appending at once each get it within milliseconds.
class HistoryLock {
 public:
  // A lock is taken over only when the process that holds it is gone, never
  // for its age: a slow rewrite of a live window keeps its lock.
  explicit HistoryLock(const QString& path) : m_lock(path + QStringLiteral(".lock")) {
    m_lock.setStaleLockTime(0);
  }

  bool Acquire(NoteText* why, int timeoutMs = kLockTimeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    unsigned long pause = 1;
    for (;;) {
      if (m_lock.tryLock(0)) return true;
      if (m_lock.error() != QLockFile::LockFailedError) {
        // The lock file is only where the trouble shows: a full disk is
        // said as such.
        *why = WhyFolderRefuses(FolderOf(m_lock.fileName()));
        if (!why->isEmpty()) return false;
        *why = NoteText("HistoryStore",
                        QT_TRANSLATE_NOOP("HistoryStore", "its lock file %1 cannot be created"))
                   .arg(Native(m_lock.fileName()));
        return false;
      }
      if (deadline.hasExpired()) {
        *why = NoteText("HistoryStore",
                        QT_TRANSLATE_NOOP("HistoryStore", "another program keeps it locked (%1)"))
                   .arg(Native(m_lock.fileName()));
        return false;
      }
      QThread::msleep(pause);
      pause = std::min<unsigned long>(pause * 2, 4);
    }
  }

 private:
  QLockFile m_lock;
};

}  // namespace

std::string EncodeHistoryLine(const HistoryLine& line) {
  return EvaluationNotation(line, Digits::kFull);
}

std::optional<HistoryLine> DecodeHistoryLine(std::string_view text) {
  if (text.size() > HistoryStore::kMaxLineBytes) return std::nullopt;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return EvaluationFromNotation(text);
}

namespace {

// A line of a version-1 file as the readable notation of its runs: the
// results in the digits they were written with.
std::optional<std::string> Version1Notation(std::string_view text) {
  std::vector<TextRun> runs;
  if (text.size() > HistoryStore::kMaxLineBytes || text.empty()) return std::nullopt;
  std::size_t i = 0;
  for (;;) {
    TextRun run;
    if (!DecodeRun(text, i, run)) return std::nullopt;
    runs.push_back(std::move(run));
    if (i == text.size()) break;
    ++i;  // the '\t' between runs
  }
  return ReadableNotation(runs);
}

}  // namespace

std::optional<HistoryLine> DecodeVersion1Line(std::string_view text) {
  const std::optional<std::string> notation = Version1Notation(text);
  if (!notation) return std::nullopt;
  return EvaluationFromNotation(*notation);
}

std::vector<std::size_t> HistoryStore::UnreadableLines(const KeptLines& kept,
                                                       const std::atomic<bool>& stop) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < kept.size() && !stop.load(std::memory_order_relaxed); ++i) {
    if (!DecodeHistoryLine(kept.Line(i))) rows.push_back(i);
  }
  return rows;
}

void HistoryStore::MigrateVersion1(NoteText& note) {
  static constexpr std::string_view kVersion1Header = "vrel-history 1\n";
  const QByteArray path = QFile::encodeName(m_path);
  FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
  std::string head;
  if (!fd.Valid() || !ReadAt(fd.Get(), 0, kVersion1Header.size(), head) ||
      head != kVersion1Header) {
    return;
  }
  // The old file stays whole beside the new one.
  QString copy;
  NoteText why;
  if (!CopyAside(fd.Get(), m_path, &copy, &why, QStringLiteral(".v1"))) {
    note.addLine(NoteText("HistoryStore",
                          QT_TRANSLATE_NOOP(
                              "HistoryStore",
                              "The history of an older version could not be copied aside (%1)."))
                     .arg(why));
    return;
  }
  std::string data(kHeader);
  std::string all;
  std::int64_t dropped = 0;
  for (std::int64_t offset = static_cast<std::int64_t>(kVersion1Header.size());;) {
    std::string chunk;
    if (!ReadAt(fd.Get(), offset, kReadChunk, chunk)) return;
    all += chunk;
    offset += static_cast<std::int64_t>(chunk.size());
    if (chunk.size() < kReadChunk) break;
  }
  fd.Reset();
  std::size_t begin = 0;
  for (std::size_t end = all.find('\n'); end != std::string::npos;
       begin = end + 1, end = all.find('\n', begin)) {
    // Written as it was: a result of six digits stays one, not a value
    // that seems exact.
    const std::optional<std::string> line =
        Version1Notation(std::string_view(all).substr(begin, end - begin));
    if (!line || !DecodeHistoryLine(*line)) {
      ++dropped;
      continue;
    }
    data += *line;
    data += '\n';
  }
  all = {};
  if (!ReplaceFile(m_path, data, &why)) {
    note.addLine(
        NoteText("HistoryStore",
                 QT_TRANSLATE_NOOP("HistoryStore",
                                   "The history of an older version could not be rewritten: %1."))
            .arg(why));
    return;
  }
  note.addLine(NoteText("HistoryStore",
                        QT_TRANSLATE_NOOP("HistoryStore",
                                          "The history was written by an older version: it was "
                                          "converted, and the old file kept as %1."))
                   .arg(Native(copy)));
  if (dropped > 0) {
    const int count = static_cast<int>(dropped);
    note.addLine(NoteText("HistoryStore",
                          QT_TRANSLATE_N_NOOP("HistoryStore",
                                              "%n line(s) of the older history could not be read; "
                                              "they are still in the old file."),
                          count));
  }
}

QString HistoryStore::DefaultPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/history");
}

HistoryStore::HistoryStore(QString path) : m_path(std::move(path)) {}

NoteText HistoryStore::TakeNote() {
  return std::exchange(m_note, NoteText());
}

bool HistoryStore::Fail(const NoteText& why) {
  if (!m_failureNoted) {
    m_failureNoted = true;
    m_note.addLine(
        NoteText(
            "HistoryStore",
            QT_TRANSLATE_NOOP("HistoryStore",
                              "The history cannot be saved in %1: %2. The calculator goes on; new "
                              "lines stay in the window only."))
            .arg(Native(m_path))
            .arg(why));
  }
  return false;
}

HistoryStore::LoadResult HistoryStore::Load(LoadMode mode) {
  LoadResult result;
  if (m_path.isEmpty()) return result;
  const QByteArray path = QFile::encodeName(m_path);
  const auto cannotUse = [&](const NoteText& why) {
    m_failureNoted = true;
    result.note.addLine(
        NoteText("HistoryStore",
                 QT_TRANSLATE_NOOP("HistoryStore",
                                   "The history in %1 cannot be used: %2. The calculator goes on "
                                   "without it."))
            .arg(Native(m_path))
            .arg(why));
    return std::move(result);
  };

  struct stat st;
  if (::stat(path.constData(), &st) != 0) {
    if (errno == ENOENT) return result;  // no history yet
    return cannotUse(ErrnoText(errno));
  }
  if (S_ISDIR(st.st_mode))
    return cannotUse(NoteText("HistoryStore", QT_TRANSLATE_NOOP("HistoryStore", "it is a folder")));
  if (!S_ISREG(st.st_mode)) {
    m_unusable = true;
    return cannotUse(
        NoteText("HistoryStore", QT_TRANSLATE_NOOP("HistoryStore", "it is not a regular file")));
  }

  // The start never waits for another window's lock: the history is read
  // without it, and only the repairs (a cut last line, damaged lines, the
  // archive) need it; they wait for a start that finds the lock free.
  HistoryLock lock(m_path);
  NoteText lockWhy;
  const bool locked = lock.Acquire(&lockWhy, 0);

  if (locked) MigrateVersion1(result.note);

  FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) return cannotUse(ErrnoText(errno));
  const std::int64_t size = st.st_size;

  std::string head;
  if (!ReadAt(fd.Get(), 0, kHeadBytes, head)) return cannotUse(ErrnoText(errno));
  const HeaderKind kind = ClassifyHeader(head, size <= static_cast<std::int64_t>(head.size()));
  if (kind == HeaderKind::Unfinished) return result;  // Append writes the header

  const auto setAside = [&](const NoteText& what) {
    fd.Reset();
    QString movedTo;
    NoteText why;
    if (!locked) {
      why = lockWhy;
    } else if (MoveAside(m_path, &movedTo, &why)) {
      result.note.addLine(
          NoteText(
              "HistoryStore",
              QT_TRANSLATE_NOOP("HistoryStore", "%1 It was moved to %2 and a new history begins."))
              .arg(what)
              .arg(Native(movedTo)));
      result.lines.clear();
      return std::move(result);
    }
    // Never write into it: it may be another program's.
    m_unusable = true;
    m_failureNoted = true;
    result.note.addLine(
        NoteText(
            "HistoryStore",
            QT_TRANSLATE_NOOP("HistoryStore",
                              "%1 It could not be moved aside (%2), so the history will not be "
                              "saved."))
            .arg(what)
            .arg(why));
    result.lines.clear();
    return std::move(result);
  };
  if (kind == HeaderKind::Newer) {
    return setAside(
        NoteText("HistoryStore",
                 QT_TRANSLATE_NOOP("HistoryStore",
                                   "The history file %1 was written by a newer version."))
            .arg(Native(m_path)));
  }
  if (kind == HeaderKind::Foreign) {
    return setAside(
        NoteText("HistoryStore",
                 QT_TRANSLATE_NOOP("HistoryStore", "The file %1 is not a history file."))
            .arg(Native(m_path)));
  }

  // First pass: where the complete lines begin, only the newest kMaxLines
  // of them remembered. Nothing is decoded yet.
  const auto headerSize = static_cast<std::int64_t>(kHeader.size());
  std::deque<std::int64_t> starts;    // of the newest complete lines
  std::int64_t goodEnd = headerSize;  // just after the last line end
  std::int64_t lineCount = 0;
  std::string kept;  // the lines loaded, at most kMaxKeptBytes
  bool keptRead = false;
  if (mode == LoadMode::kText && size - headerSize <= kMaxKeptBytes) {
    // Within its limits the history is read in one go, and its lines are
    // counted as they are marked for reading: one pass over the text.
    if (!ReadAt(fd.Get(), headerSize, static_cast<std::size_t>(size - headerSize), kept))
      return cannotUse(ErrnoText(errno));
    KeptLines lines(std::move(kept));
    kept = {};
    keptRead = lines.size() <= kMaxLines;
    if (keptRead) {
      lineCount = static_cast<std::int64_t>(lines.size());
      goodEnd = headerSize + static_cast<std::int64_t>(lines.bytes());
      result.kept = std::move(lines);
    }
  }
  std::string chunk;
  for (std::int64_t offset = headerSize; !keptRead && offset < size;) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kReadChunk), size - offset));
    if (!ReadAt(fd.Get(), offset, want, chunk)) return cannotUse(ErrnoText(errno));
    if (chunk.empty()) break;  // the file shrank under us
    for (std::size_t at = chunk.find('\n'); at != std::string::npos;
         at = chunk.find('\n', at + 1)) {
      starts.push_back(goodEnd);
      if (starts.size() > kMaxLines) starts.pop_front();
      goodEnd = offset + static_cast<std::int64_t>(at) + 1;
      ++lineCount;
    }
    offset += static_cast<std::int64_t>(chunk.size());
  }
  // The lines loaded: the newest kMaxLines that fit in kMaxKeptBytes; the
  // older ones go to the archive.
  while (!starts.empty() && goodEnd - starts.front() > kMaxKeptBytes) starts.pop_front();
  const std::int64_t keptFrom = keptRead ? headerSize : starts.empty() ? goodEnd : starts.front();
  const auto archivedCount = keptRead ? 0 : lineCount - static_cast<std::int64_t>(starts.size());

  // Second pass: the loaded lines, each through the line codec; a line it
  // refuses is skipped and counted. As text they stay as they are.
  std::int64_t skipped = 0;
  if (!keptRead && !ReadAt(fd.Get(), keptFrom, static_cast<std::size_t>(goodEnd - keptFrom), kept))
    return cannotUse(ErrnoText(errno));
  if (mode == LoadMode::kText && !keptRead) {
    // A file that shrank under us ends at its last whole line.
    result.kept = KeptLines(std::move(kept));
    kept = {};
  }
  if (mode == LoadMode::kRead) result.lines.reserve(starts.size());
  // The lines refused: a rewrite copies the others as they stand in the
  // file (a result of six digits stays so).
  std::vector<std::size_t> refused;
  // Line i of starts in kept, with its '\n'.
  const auto lineRange = [&](std::size_t i) {
    return std::pair{
        static_cast<std::size_t>(starts[i] - keptFrom),
        static_cast<std::size_t>((i + 1 < starts.size() ? starts[i + 1] : goodEnd) - keptFrom)};
  };
  for (std::size_t i = 0; mode == LoadMode::kRead && i < starts.size(); ++i) {
    const auto [begin, end] = lineRange(i);
    if (end > kept.size()) break;  // the file shrank under us
    std::optional<HistoryLine> line;
    if (end - begin - 1 <= kMaxLineBytes) {
      line = DecodeHistoryLine(std::string_view(kept).substr(begin, end - begin - 1));
    }
    if (line) {
      result.lines.push_back(std::move(*line));
    } else {
      ++skipped;
      refused.push_back(i);
    }
  }

  QString badCopy;
  bool rewrite = locked && (skipped > 0 || archivedCount > 0);
  if (rewrite && skipped > 0) {
    // The original stays whole beside it, for whoever wants to mend it.
    NoteText why;
    if (!CopyAside(fd.Get(), m_path, &badCopy, &why)) {
      rewrite = false;
      result.note.addLine(
          NoteText("HistoryStore",
                   QT_TRANSLATE_NOOP(
                       "HistoryStore",
                       "The history file could not be copied aside (%1) and is left as it is."))
              .arg(why));
    }
  }
  QString archive;
  std::int64_t archiveBefore = 0;
  if (rewrite && archivedCount > 0) {
    NoteText why;
    archive = ArchivePath(QDate::currentDate());
    if (!AppendToArchive(fd.Get(), headerSize, keptFrom, archive, &archiveBefore, &why)) {
      rewrite = false;
      result.note.addLine(
          NoteText("HistoryStore",
                   QT_TRANSLATE_NOOP("HistoryStore",
                                     "The older lines of the history could not be moved to "
                                     "%1 (%2); the file keeps them for now."))
              .arg(Native(archive))
              .arg(why));
      archive.clear();
    }
  }
  fd.Reset();
  bool rewritten = false;
  if (!rewrite) kept = {};
  if (rewrite) {
    std::string data(kHeader);
    if (mode == LoadMode::kRead) {
      std::size_t next = 0;  // in refused
      for (std::size_t i = 0; i < starts.size(); ++i) {
        if (next < refused.size() && refused[next] == i) {
          ++next;
          continue;
        }
        const auto [begin, end] = lineRange(i);
        if (end > kept.size()) break;
        data.append(kept, begin, end - begin);
      }
    }
    kept = {};
    for (std::size_t i = 0; i < result.kept.size(); ++i) {
      data += result.kept.Line(i);
      data += '\n';
    }
    NoteText why;
    rewritten = ReplaceFile(m_path, data, &why);
    if (!rewritten) {
      result.note.addLine(
          NoteText(
              "HistoryStore",
              QT_TRANSLATE_NOOP("HistoryStore", "The history file could not be rewritten: %1."))
              .arg(why));
      // The lines stay in the file, and so only there.
      if (!archive.isEmpty()) UndoArchive(archive, archiveBefore);
      archive.clear();
    }
  }
  // A last line without its end: cut by a crash, or being written by
  // another window right now. Only with the lock is it a crash's.
  if (goodEnd < size && locked) {
    result.note.addLine(NoteText(
        "HistoryStore",
        QT_TRANSLATE_NOOP("HistoryStore",
                          "The last line of the history was incomplete (the calculator may "
                          "have stopped while writing it) and was left out.")));
    if (!rewritten) {
      FileDescriptor out(::open(path.constData(), O_WRONLY | O_CLOEXEC));
      if (!out.Valid() || ::ftruncate(out.Get(), goodEnd) != 0 || ::fdatasync(out.Get()) != 0) {
        // Not fatal: Append cuts a piece without a line end itself.
      }
    }
  }

  if (!archive.isEmpty()) {
    result.note.addLine(
        NoteText("HistoryStore",
                 QT_TRANSLATE_NOOP("HistoryStore",
                                   "The kept history passed its limit of %L1 lines; its %L2 "
                                   "older lines were moved to %3."))
            .arg(static_cast<qlonglong>(kMaxLines))
            .arg(static_cast<qlonglong>(archivedCount))
            .arg(Native(archive)));
  }
  if (skipped > 0) {
    const int count = static_cast<int>(skipped);
    result.note.addLine(
        badCopy.isEmpty()
            ? NoteText("HistoryStore",
                       QT_TRANSLATE_N_NOOP("HistoryStore",
                                           "%n damaged line(s) of the history were skipped."),
                       count)
            : NoteText("HistoryStore",
                       QT_TRANSLATE_N_NOOP("HistoryStore",
                                           "%n damaged line(s) of the history were skipped; the "
                                           "original file was copied to %1."),
                       count)
                  .arg(Native(badCopy)));
  }
  return result;
}

QString HistoryStore::ArchivePath(const QDate& day) const {
  return m_path + QLatin1Char('-') + day.toString(Qt::ISODate);
}

QStringList HistoryStore::ArchivePaths() const {
  if (m_path.isEmpty()) return {};
  const QFileInfo file(m_path);
  // Oldest first: the names end in their dates.
  const QStringList names = file.absoluteDir().entryList(
      {file.fileName() + QStringLiteral("-\?\?\?\?-\?\?-\?\?")}, QDir::Files, QDir::Name);
  QStringList paths;
  for (const QString& name : names) paths << file.absoluteDir().filePath(name);
  return paths;
}

std::vector<HistoryLine> HistoryStore::ReadArchives(NoteText* note) const {
  std::vector<HistoryLine> lines;
  std::int64_t skipped = 0;
  QStringList unreadable;
  for (const QString& archive : ArchivePaths()) {
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
      unreadable << Native(archive);
      continue;
    }
    const QByteArray header = file.readLine();
    if (header.toStdString() != kHeader) {
      unreadable << Native(archive);
      continue;
    }
    while (!file.atEnd()) {
      QByteArray text = file.readLine();
      if (!text.endsWith('\n')) break;  // cut by a crash while archiving
      text.chop(1);
      if (auto line = DecodeHistoryLine(
              std::string_view(text.constData(), static_cast<std::size_t>(text.size())))) {
        lines.push_back(std::move(*line));
      } else {
        ++skipped;
      }
    }
  }
  if (note != nullptr) {
    *note = NoteText();
    if (skipped > 0) {
      const int count = static_cast<int>(skipped);
      note->addLine(NoteText(
          "HistoryStore",
          QT_TRANSLATE_N_NOOP("HistoryStore", "%n damaged line(s) of the archives were skipped."),
          count));
    }
    if (!unreadable.isEmpty()) {
      note->addLine(
          NoteText("HistoryStore",
                   QT_TRANSLATE_NOOP("HistoryStore", "These archives could not be read: %1."))
              .arg(unreadable.join(QStringLiteral(", "))));
    }
  }
  return lines;
}

NoteText HistoryStore::WhyNotWritable() const {
  if (m_path.isEmpty())
    return NoteText("HistoryStore", QT_TRANSLATE_NOOP("HistoryStore", "there is no folder for it"));
  if (m_unusable)
    return NoteText("HistoryStore",
                    QT_TRANSLATE_NOOP("HistoryStore", "the file there is not a history"));
  const QString folder = FolderOf(m_path);
  if (!QDir().mkpath(folder)) {
    return NoteText("HistoryStore",
                    QT_TRANSLATE_NOOP("HistoryStore", "the folder %1 cannot be created"))
        .arg(Native(folder));
  }
  return {};
}

bool HistoryStore::Append(const HistoryLine& line) {
  return Append(std::span<const HistoryLine>(&line, 1));
}

bool HistoryStore::Wanted() const {
  return m_keep == nullptr || m_keep->load();
}

bool HistoryStore::Append(std::span<const HistoryLine> lines) {
  if (!Wanted()) return false;
  std::string record;
  bool refused = false;
  for (const HistoryLine& line : lines) {
    std::string text = EncodeHistoryLine(line);
    const std::optional<HistoryLine> back = DecodeHistoryLine(text);
    if (text.size() > kMaxLineBytes || !back || EncodeHistoryLine(*back) != text) {
      refused = true;
      continue;
    }
    record += text;
    record += '\n';
  }
  if (refused) {
    // Only this line is refused: the next ones are saved as before.
    m_note.addLine(NoteText(
        "HistoryStore",
        QT_TRANSLATE_NOOP("HistoryStore",
                          "This line cannot be kept between sessions (it is too long or holds what "
                          "the history file cannot); it stays in the window only. Later lines are "
                          "kept as before.")));
    if (record.empty()) return false;
  }
  NoteText why = WhyNotWritable();
  if (!why.isEmpty()) return Fail(why);
  const QString folder = FolderOf(m_path);
  HistoryLock lock(m_path);
  // Every save waits its full time: the writer's thread waits, not the
  // window, and a save given up after one wait would be lost.
  if (!lock.Acquire(&why)) return Fail(why);
  // The wait may have outlasted the window's wish to keep the history.
  if (!Wanted()) return false;

  const QByteArray path = QFile::encodeName(m_path);
  const auto open = [&] {
    return ::open(path.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  };
  FileDescriptor fd(open());
  struct stat st;
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) return Fail(ErrnoText(errno));
  if (!S_ISREG(st.st_mode))
    return Fail(
        NoteText("HistoryStore", QT_TRANSLATE_NOOP("HistoryStore", "it is not a regular file")));
  // The history is the user's own: a file made readable to others before
  // (by an older version, or a copy) is made private at the first write.
  if ((st.st_mode & 07777) != 0600 && ::fchmod(fd.Get(), 0600) != 0) {
    return Fail(ErrnoText(errno));
  }
  std::int64_t size = st.st_size;
  const auto headerSize = static_cast<std::int64_t>(kHeader.size());
  bool created = size == 0;

  std::string data;
  std::string head;
  if (!ReadAt(fd.Get(), 0, kHeader.size(), head)) return Fail(ErrnoText(errno));
  if (head != kHeader) {
    if (!ReadAt(fd.Get(), 0, kHeadBytes, head)) return Fail(ErrnoText(errno));
    const HeaderKind kind = ClassifyHeader(head, size <= static_cast<std::int64_t>(head.size()));
    if (kind == HeaderKind::Unfinished) {
      if (::ftruncate(fd.Get(), 0) != 0) return Fail(ErrnoText(errno));
    } else {
      // Someone put another file here since Load: keep it, aside.
      fd.Reset();
      QString movedTo;
      if (!MoveAside(m_path, &movedTo, &why)) {
        m_unusable = true;
        return Fail(
            NoteText("HistoryStore",
                     QT_TRANSLATE_NOOP("HistoryStore", "the file there is not a history (%1)"))
                .arg(why));
      }
      m_note =
          NoteText("HistoryStore",
                   QT_TRANSLATE_NOOP(
                       "HistoryStore",
                       "The file %1 is not a history file. It was moved to %2 and a new history "
                       "begins."))
              .arg(Native(m_path))
              .arg(Native(movedTo));
      fd.Reset(open());
      if (!fd.Valid()) return Fail(ErrnoText(errno));
    }
    size = 0;
    created = true;
    data = kHeader;
  } else if (size > headerSize) {
    std::string last;
    if (!ReadAt(fd.Get(), size - 1, 1, last)) return Fail(ErrnoText(errno));
    if (last != "\n") {
      // A line cut by a crash: cut it off, or the next line would be glued
      // to it. Lines are short, so the line end is near.
      const std::int64_t from = std::max(headerSize - 1, size - 2 - std::int64_t{kMaxLineBytes});
      std::string tail;
      if (!ReadAt(fd.Get(), from, static_cast<std::size_t>(size - from), tail))
        return Fail(ErrnoText(errno));
      const std::size_t end = tail.rfind('\n');
      if (end != std::string::npos) {
        size = from + static_cast<std::int64_t>(end) + 1;
        if (::ftruncate(fd.Get(), size) != 0) return Fail(ErrnoText(errno));
      } else {
        data = "\n";  // not ours to cut: Load sets the file aside
      }
    }
  }
  data += record;
  if (!WriteAll(fd.Get(), data) || ::fdatasync(fd.Get()) != 0) {
    const int error = errno;
    // No piece of the line may stay behind (a full disk).
    if (::ftruncate(fd.Get(), size) == 0) ::fdatasync(fd.Get());
    return Fail(ErrnoText(error));
  }
  if (!fd.Close()) return Fail(ErrnoText(errno));
  if (created) SyncFolder(folder);
  m_failureNoted = false;
  return !refused;
}

bool HistoryStore::Clear() {
  if (!Wanted()) return false;
  NoteText why = WhyNotWritable();
  if (!why.isEmpty()) return Fail(why);
  HistoryLock lock(m_path);
  if (!lock.Acquire(&why)) return Fail(why);
  if (!Wanted()) return false;
  struct stat st;
  if (::stat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
    return Fail(NoteText("HistoryStore", QT_TRANSLATE_NOOP("HistoryStore", "it is a folder")));
  if (!ReplaceFile(m_path, kHeader, &why)) return Fail(why);
  m_failureNoted = false;
  return true;
}

// ---- export -------------------------------------------------------------------

QString HistoryAsHtml(const std::vector<HistoryLine>& lines) {
  QString html = QStringLiteral(
                     "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                     "<title>%1</title>\n</head>\n<body>\n")
                     .arg(QCoreApplication::translate("HistoryStore", "History").toHtmlEscaped());
  for (const HistoryLine& evaluation : lines) {
    const std::vector<TextRun> line = HistoryRuns(evaluation);
    html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">");
    for (const TextRun& run : line) {
      const std::uint32_t c = run.format.color;
      html += QStringLiteral("<span style=\"font-size:%1pt; color:#%2%3%4%5\">")
                  .arg(QString::number(run.format.height / 20.0, 'g', 8))
                  .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                  .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                  .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                  .arg(run.format.bold ? QStringLiteral("; font-weight:bold") : QString());
      html += QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()))
                  .toHtmlEscaped();
      html += QStringLiteral("</span>");
    }
    if (line.empty()) html += QStringLiteral("<br>");
    html += QStringLiteral("</p>\n");
  }
  html += QStringLiteral("</body>\n</html>\n");
  return html;
}

bool SaveHistory(const QString& path, const std::vector<HistoryLine>& windowLines,
                 HistoryExportFormat format,
                 const std::function<std::string(const HistoryLine&)>& notation, QString* error,
                 const std::vector<HistoryLine>* archived) {
  std::vector<HistoryLine> joined;
  if (archived != nullptr && !archived->empty()) {
    joined.reserve(archived->size() + windowLines.size());
    joined = *archived;
    joined.insert(joined.end(), windowLines.begin(), windowLines.end());
  }
  const std::vector<HistoryLine>& lines = joined.empty() ? windowLines : joined;
  QByteArray data;
  if (format == HistoryExportFormat::Html) {
    data = HistoryAsHtml(lines).toUtf8();
  } else {
    for (const HistoryLine& line : lines) {
      const std::string text = notation ? notation(line) : EncodeHistoryLine(line);
      data.append(text.data(), static_cast<qsizetype>(text.size()));
      data.append('\n');
    }
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace vrel
