/*
 * Keeps a history whose lines from an earlier session stay as text and are read into evaluations
 * only on demand, ahead of the session's own evaluations. KeptLines shares one immutable text
 * among copies and records the start offset of every kStride-th line, so finding a line scans at
 * most kStride-1 line ends. HistoryList indexes kept rows first, then session rows, and reads a
 * kept row through the reader into a small ring of cached slots. Any change to the kept text
 * empties the cache, because cached row numbers would no longer match.
 */
#include "evaluate/history_list.h"

#include <algorithm>
#include <utility>

namespace vrel {

namespace {

// Built once and copied wherever the reader returns nothing.
const Evaluation& Unreadable() {
  static const Evaluation unreadable = [] {
    Evaluation e;
    e.kind = EvaluationKind::kInternalError;
    return e;
  }();
  return unreadable;
}

}  // namespace

KeptLines::KeptLines(std::string text) {
  auto data = std::make_shared<Data>();
  const std::size_t last = text.rfind('\n');
  // Drops a trailing piece without '\n': "a\nb" keeps "a\n", one line.
  text.resize(last == std::string::npos ? 0 : last + 1);
  // The text now ends in '\n', so find always succeeds and begin reaches exactly text.size().
  for (std::size_t begin = 0; begin < text.size(); begin = text.find('\n', begin) + 1) {
    if (data->count % kStride == 0) data->marks.push_back(static_cast<std::uint32_t>(begin));
    ++data->count;
  }
  data->text = std::move(text);
  m_data = std::move(data);
}

std::string_view KeptLines::Line(std::size_t i) const {
  const std::string_view text = m_data->text;
  std::size_t begin = m_data->marks[i / kStride];
  for (std::size_t k = i % kStride; k > 0; --k) begin = text.find('\n', begin) + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

KeptLines KeptLines::Without(const std::vector<std::size_t>& rows) const {
  std::string text;
  auto dropped = rows.begin();
  for (std::size_t i = 0; i < size(); ++i) {
    // Works only because rows is ascending: one pointer advances through it alongside i.
    if (dropped != rows.end() && *dropped == i) {
      ++dropped;
      continue;
    }
    text += Line(i);
    text += '\n';
  }
  return KeptLines(std::move(text));
}

const Evaluation& HistoryList::operator[](std::size_t i) const {
  // Session lines follow kept ones: with 3 kept lines, index 4 is m_lines[1].
  if (i >= m_kept.size()) return m_lines[i - m_kept.size()];
  for (const Cached& cached : m_cache) {
    if (cached.row == i) return cached.evaluation;
  }
  // Slots are overwritten in turn, oldest write first, regardless of how recently they were used.
  Cached& slot = m_cache[m_nextSlot];
  m_nextSlot = (m_nextSlot + 1) % kCacheSize;
  std::optional<Evaluation> read = m_reader(m_kept.Line(i));
  slot.row = i;
  slot.evaluation = read ? std::move(*read) : Unreadable();
  return slot.evaluation;
}

void HistoryList::SetKept(KeptLines kept, Reader reader) {
  // The kept lines go after the existing session lines, and m_kept stays as it was.
  if (!empty()) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      std::optional<Evaluation> read = reader(kept.Line(i));
      m_lines.push_back(read ? std::move(*read) : Unreadable());
    }
    return;
  }
  // Cached rows belong to the previous kept text.
  ForgetCache();
  m_kept = std::move(kept);
  m_reader = reader;
}

void HistoryList::DropKept(const std::vector<std::size_t>& rows) {
  if (rows.empty()) return;
  // Rows after a dropped one shift down, so the cached row numbers would be wrong.
  ForgetCache();
  m_kept = m_kept.Without(rows);
}

void HistoryList::clear() {
  ForgetCache();
  m_kept = {};
  m_lines.clear();
}

std::vector<Evaluation> HistoryList::ToVector() const {
  std::vector<Evaluation> all;
  all.reserve(size());
  for (const Evaluation& line : *this) all.push_back(line);
  return all;
}

void HistoryList::ForgetCache() {
  // The default row, the largest size_t, matches no real index.
  for (Cached& cached : m_cache) cached = Cached{};
  m_nextSlot = 0;
}

}  // namespace vrel
