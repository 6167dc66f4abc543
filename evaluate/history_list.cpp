#include "evaluate/history_list.h"

#include <algorithm>
#include <utility>

namespace vrel {

namespace {

std::vector<std::uint32_t> LineStarts(const std::string& text) {
  std::vector<std::uint32_t> starts;
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    starts.push_back(static_cast<std::uint32_t>(begin));
  }
  return starts;
}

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
  std::vector<std::uint32_t> starts = LineStarts(text);
  m_text = std::make_shared<const std::string>(std::move(text));
  m_starts = std::make_shared<const std::vector<std::uint32_t>>(std::move(starts));
}

KeptLines::KeptLines(std::string text, std::vector<std::uint32_t> starts)
    : m_text(std::make_shared<const std::string>(std::move(text))),
      m_starts(std::make_shared<const std::vector<std::uint32_t>>(std::move(starts))) {}

std::string_view KeptLines::Line(std::size_t i) const {
  const std::size_t begin = (*m_starts)[i];
  const std::size_t end = i + 1 < m_starts->size() ? (*m_starts)[i + 1] : m_text->size();
  return std::string_view(*m_text).substr(begin, end - begin - 1);
}

KeptLines KeptLines::Without(const std::vector<std::size_t>& rows) const {
  std::string text;
  std::vector<std::uint32_t> starts;
  auto dropped = rows.begin();
  for (std::size_t i = 0; i < size(); ++i) {
    if (dropped != rows.end() && *dropped == i) {
      ++dropped;
      continue;
    }
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    text += Line(i);
    text += '\n';
  }
  return KeptLines(std::move(text), std::move(starts));
}

const Evaluation& HistoryList::operator[](std::size_t i) const {
  if (i >= m_kept.size()) return m_lines[i - m_kept.size()];
  for (const Cached& cached : m_cache) {
    if (cached.row == i) return cached.evaluation;
  }
  Cached& slot = m_cache[m_nextSlot];
  m_nextSlot = (m_nextSlot + 1) % kCacheSize;
  std::optional<Evaluation> read = m_reader(m_kept.Line(i));
  slot.row = i;
  slot.evaluation = read ? std::move(*read) : Unreadable();
  return slot.evaluation;
}

void HistoryList::SetKept(KeptLines kept, Reader reader) {
  if (!empty()) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      std::optional<Evaluation> read = reader(kept.Line(i));
      m_lines.push_back(read ? std::move(*read) : Unreadable());
    }
    return;
  }
  ForgetCache();
  m_kept = std::move(kept);
  m_reader = reader;
}

void HistoryList::DropKept(const std::vector<std::size_t>& rows) {
  if (rows.empty()) return;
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
  for (Cached& cached : m_cache) cached = Cached{};
  m_nextSlot = 0;
}

}  // namespace vrel
