// The history log kept across runs: one plain-text file, one history line a
// file line, appended to under a lock so that two windows can share it.
//
// File format (UTF-8 text, lines end with '\n'):
//   vrel-history 2
//   2 [3] 4 = 16 ; ?          one evaluation a line, in the readable notation,
//                             its results with the digits that read back to
//                             the same values
// A file line is at most kMaxLineBytes bytes. A file of version 1 (styled
// runs a line) is read once, kept beside as history.v1 and rewritten.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "entry/text_box_model.h"
#include "evaluate/evaluation.h"
#include "evaluate/history_list.h"
#include "ui/note_text.h"

namespace vrel {

using HistoryLine = Evaluation;

// One history line as a file line (without its '\n'), and back. Decoding is
// strict: anything Encode could not have written is refused. The store
// calls no other codec: these two are the whole line format.
std::string EncodeHistoryLine(const HistoryLine& line);
std::optional<HistoryLine> DecodeHistoryLine(std::string_view text);

// A line of a version-1 file (styled runs), read into an evaluation.
std::optional<HistoryLine> DecodeVersion1Line(std::string_view text);

class HistoryStore {
 public:
  static constexpr std::string_view kHeader = "vrel-history 2\n";
  static constexpr int kFormatVersion = 2;
  // Newest lines the file keeps and Load gives; older ones move to an
  // archive beside it.
  static constexpr std::size_t kMaxLines = 100000;
  // Longest file line Append writes and Load accepts (without '\n').
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;
  // The lines Load gives fit in this many bytes of the file, so a file of
  // long lines costs bounded memory too; older lines are archived.
  static constexpr std::int64_t kMaxKeptBytes = 32 * 1024 * 1024;

  struct LoadResult {
    std::vector<HistoryLine> lines;  // oldest first
    KeptLines kept;                  // LoadMode::kText: the lines as their text
    NoteText note;                   // for the user; empty when all went well
  };
  // kRead reads every line; kText only finds where the lines are and
  // leaves them unread (and damaged ones in place): a start with a long
  // history reads its lines when they are shown, and UnreadableLines finds
  // the damaged ones later.
  enum class LoadMode { kRead, kText };

  // "history" in the application's data folder.
  static QString DefaultPath();

  explicit HistoryStore(QString path = DefaultPath());

  const QString& Path() const { return m_path; }

  // Reads the complete lines without waiting for the lock, each through
  // DecodeHistoryLine. With the lock free it also mends the file: drops a
  // last line cut by a crash, skips damaged lines (keeping a copy of the
  // file as history.bad), moves the lines older than the newest kMaxLines
  // (or kMaxKeptBytes) to the day's archive; a file that is not a history of
  // this format is moved aside. Every change is said in the note.
  LoadResult Load(LoadMode mode = LoadMode::kRead);
  // The rows of kept that DecodeHistoryLine refuses, ascending. Returns
  // early (with what it found so far) once stop is set.
  static std::vector<std::size_t> UnreadableLines(const KeptLines& kept,
                                                  const std::atomic<bool>& stop);

  // The archives beside the file, oldest first, and their lines in order
  // (damaged ones skipped; *note says what was skipped or unreadable).
  QStringList ArchivePaths() const;
  std::vector<HistoryLine> ReadArchives(NoteText* note = nullptr) const;

  // Adds one line at the end of the file (creating it and its folder when
  // missing). False when it could not be saved; the first such failure
  // leaves a note for TakeNote.
  bool Append(const HistoryLine& line);
  // Several lines in one write and one sync to the disk; a line the format
  // cannot hold is left out (with the note) and the others are written.
  bool Append(std::span<const HistoryLine> lines);

  // Leaves the file with its header only.
  bool Clear();

  // While keep is false, Append and Clear write nothing (it is looked at
  // again after the wait for the lock): a writer that outlives its window
  // never makes a history the user has given up.
  void SetKeep(std::shared_ptr<const std::atomic<bool>> keep) { m_keep = std::move(keep); }

  // The note of a failed Append or Clear, once; empty afterwards and when
  // there is none.
  NoteText TakeNote();

 private:
  QString ArchivePath(const QDate& day) const;
  bool Wanted() const;
  bool Fail(const NoteText& why);
  // A file of version 1 is copied to history.v1 and rewritten as version 2
  // (under the lock); what happened goes to note.
  void MigrateVersion1(NoteText& note);
  // Why nothing can be written now (creating the folder when missing);
  // empty when it can.
  NoteText WhyNotWritable() const;

  QString m_path;
  NoteText m_note;
  bool m_failureNoted = false;  // the user has heard that saving fails
  bool m_unusable = false;      // a foreign file that could not be moved aside
  std::shared_ptr<const std::atomic<bool>> m_keep;
};

enum class HistoryExportFormat { Html, PlainText };

// A whole HTML document of the lines with their colours, sizes and weights.
QString HistoryAsHtml(const std::vector<HistoryLine>& lines);

// Writes the lines to path, replacing it atomically; with archived, the
// lines of the archives come first (oldest first, as the kept history's
// archives hold them). Plain text is one line each in the notation the
// caller gives (the texts of the runs when it gives none). On failure
// returns false and sets *error when given.
bool SaveHistory(const QString& path, const std::vector<HistoryLine>& lines,
                 HistoryExportFormat format,
                 const std::function<std::string(const HistoryLine&)>& notation,
                 QString* error = nullptr, const std::vector<HistoryLine>* archived = nullptr);

}  // namespace vrel
