// The history as a list of evaluations, oldest first. Lines kept from an
// earlier session stay as their text (one line of the readable notation
// each, as the kept file holds them) and become evaluations only when one is
// asked for: a start with a long kept history reads nothing but the file,
// and memory follows the text, not the evaluations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/evaluation.h"

namespace vrel {

// Lines as text: each line of text ends in '\n'. Only every kStride-th
// line's offset is kept; a line is found from the one before it that has
// one. Copies share the text.
class KeptLines {
 public:
  static constexpr std::size_t kStride = 64;

  KeptLines() = default;
  // Every line of text; a last piece without its '\n' is no line.
  explicit KeptLines(std::string text);

  std::size_t size() const { return m_data ? m_data->count : 0; }
  bool empty() const { return size() == 0; }
  // The lines' bytes, each '\n' included.
  std::size_t bytes() const { return m_data ? m_data->text.size() : 0; }
  // Line i without its '\n'.
  std::string_view Line(std::size_t i) const;
  // The lines but the given ones (sorted, ascending).
  KeptLines Without(const std::vector<std::size_t>& rows) const;

 private:
  struct Data {
    std::string text;
    std::vector<std::uint32_t> marks;  // where lines 0, kStride, 2 kStride... begin
    std::size_t count = 0;
  };
  std::shared_ptr<const Data> m_data;
};

class HistoryList {
 public:
  // Reads a kept line back into its evaluation; nothing when it cannot.
  using Reader = std::optional<Evaluation> (*)(std::string_view);
  // Kept lines read at a time: more than a window shows at once.
  static constexpr std::size_t kCacheSize = 128;

  std::size_t size() const { return m_kept.size() + m_lines.size(); }
  bool empty() const { return size() == 0; }

  // Line i. A kept line is read when asked for; the reference stays valid
  // until the list changes or kCacheSize other kept lines were read, so
  // use it at once. A kept line that cannot be read is an internal-error
  // evaluation, which shows nothing.
  const Evaluation& operator[](std::size_t i) const;
  const Evaluation& back() const { return (*this)[size() - 1]; }

  void push_back(Evaluation evaluation) { m_lines.push_back(std::move(evaluation)); }
  // Kept lines go before the lines of this session. On a list that already
  // has lines they are read at once.
  void SetKept(KeptLines kept, Reader reader);
  const KeptLines& Kept() const { return m_kept; }
  // Kept lines found unreadable are taken out (sorted, ascending rows).
  void DropKept(const std::vector<std::size_t>& rows);
  void clear();

  // Every line as an evaluation (reads every kept line).
  std::vector<Evaluation> ToVector() const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Evaluation;
    using difference_type = std::ptrdiff_t;
    using pointer = const Evaluation*;
    using reference = const Evaluation&;
    const_iterator() = default;
    const_iterator(const HistoryList* list, std::size_t i) : m_list(list), m_i(i) {}
    reference operator*() const { return (*m_list)[m_i]; }
    pointer operator->() const { return &(*m_list)[m_i]; }
    const_iterator& operator++() {
      ++m_i;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++m_i;
      return was;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.m_i == b.m_i;
    }

   private:
    const HistoryList* m_list = nullptr;
    std::size_t m_i = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  struct Cached {
    std::size_t row = static_cast<std::size_t>(-1);
    Evaluation evaluation;
  };
  void ForgetCache();

  KeptLines m_kept;
  Reader m_reader = nullptr;
  std::vector<Evaluation> m_lines;
  mutable std::array<Cached, kCacheSize> m_cache;
  mutable std::size_t m_nextSlot = 0;
};

}  // namespace vrel
