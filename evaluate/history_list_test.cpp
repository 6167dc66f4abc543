// The history list: kept lines read from their text only when asked for,
// in order with the lines of the session, and what cannot be read shows
// nothing instead of breaking the list.
#include "evaluate/history_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluate/presentation.h"

namespace vrel {
namespace {

int g_reads = 0;
std::optional<Evaluation> CountingReader(std::string_view text) {
  ++g_reads;
  return EvaluationFromNotation(text);
}

std::vector<std::string> Notations(const HistoryList& list) {
  std::vector<std::string> out;
  for (const Evaluation& e : list) out.push_back(EvaluationNotation(e, Digits::kClassic));
  return out;
}

TEST(HistoryList, KeptLinesAreReadOnlyWhenAskedForAndComeBeforeTheSession) {
  HistoryList list;
  g_reads = 0;
  list.SetKept(KeptLines("2 [3] 4 = 16 ; ?\n5 [1] 7 = 12 ; 1\n"), &CountingReader);
  EXPECT_EQ(g_reads, 0);
  ASSERT_EQ(list.size(), 2u);
  list.push_back(*EvaluationFromNotation("3 [2] 3 = 9 ; 1"));
  EXPECT_EQ(EvaluationNotation(list.back(), Digits::kClassic), "3 [2] 3 = 9 ; 1");
  EXPECT_EQ(g_reads, 0);
  EXPECT_EQ(Notations(list),
            (std::vector<std::string>{"2 [3] 4 = 16 ; ?", "5 [1] 7 = 12 ; 1", "3 [2] 3 = 9 ; 1"}));
  EXPECT_EQ(g_reads, 2);
  // Read again from the cache.
  EXPECT_EQ(list[1], *EvaluationFromNotation("5 [1] 7 = 12 ; 1"));
  EXPECT_EQ(g_reads, 2);
  EXPECT_EQ(list.ToVector().size(), 3u);
}

TEST(HistoryList, ManyKeptLinesReadThroughTheSmallCacheStayRight) {
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += std::to_string(i) + " [1] 1 = " + std::to_string(i + 1) + " ; 1\n";
  HistoryList list;
  list.SetKept(KeptLines(text), &EvaluationFromNotation);
  ASSERT_EQ(list.size(), 1000u);
  // Forwards, backwards and back and forth past the cache's size.
  for (std::size_t i : {999u, 0u, 500u, 999u, 1u, 998u}) {
    EXPECT_EQ(list[i].typed.front(), std::to_string(i));
  }
  std::size_t i = 0;
  for (const Evaluation& e : list) EXPECT_EQ(e.typed.front(), std::to_string(i++));
  for (i = 1000; i-- > 0;) EXPECT_EQ(list[i].typed.front(), std::to_string(i));
}

TEST(HistoryList, UnreadableLinesShowNothingAndCanBeDropped) {
  HistoryList list;
  list.SetKept(KeptLines("2 [3] 4 = 16 ; ?\nnot a line\n5 [1] 7 = 12 ; 1\nalso bad\n"),
               &EvaluationFromNotation);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].kind, EvaluationKind::kInternalError);
  EXPECT_TRUE(HistoryRuns(list[1]).empty());
  EXPECT_EQ(list[0].typed.front(), "2");  // read once the cache held the bad line
  list.DropKept({1, 3});
  EXPECT_EQ(Notations(list), (std::vector<std::string>{"2 [3] 4 = 16 ; ?", "5 [1] 7 = 12 ; 1"}));
  EXPECT_EQ(list.Kept().Line(1), "5 [1] 7 = 12 ; 1");
  list.clear();
  EXPECT_TRUE(list.empty());
  // A last piece without its line end (a file cut while written) is no line.
  const KeptLines cut("2 [3] 4 = 16 ; ?\n5 [1] 7 = 1");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut.Line(0), "2 [3] 4 = 16 ; ?");
  EXPECT_TRUE(KeptLines("").empty());
}

TEST(HistoryList, KeptLinesAfterSessionLinesAreReadAtOnceInOrder) {
  HistoryList list;
  list.push_back(*EvaluationFromNotation("3 [2] 3 = 9 ; 1"));
  list.SetKept(KeptLines("2 [3] 4 = 16 ; ?\n"), &EvaluationFromNotation);
  EXPECT_EQ(Notations(list), (std::vector<std::string>{"3 [2] 3 = 9 ; 1", "2 [3] 4 = 16 ; ?"}));
  EXPECT_TRUE(list.Kept().empty());
}

}  // namespace
}  // namespace vrel
