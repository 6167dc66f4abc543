// Evaluate folds an expansion in constant memory; the plain algorithm grows
// the sequence by the inserted pairs and starts again. Both must give the
// same value bit for bit or fail the same way.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/literal_evaluate.h"
#include "engine/program_fault.h"

namespace vrel {
namespace {

using Values = std::vector<double>;

struct Outcome {
  std::string kind;  // "value", "exept", "index fault" or "too big"
  std::uint64_t bits = 0;
  std::string message;
  std::uint64_t argBits[3] = {0, 0, 0};
  bool nonPositiveCount = false;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.kind == b.kind && a.bits == b.bits && a.message == b.message &&
         a.argBits[0] == b.argBits[0] && a.argBits[1] == b.argBits[1] &&
         a.argBits[2] == b.argBits[2];
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << o.kind;
  if (o.kind == "value") out << " " << std::bit_cast<double>(o.bits);
  if (o.kind == "exept") out << " " << o.message;
  return out;
}

template <typename Run>
Outcome Capture(const Values& values, Run run) {
  OperandSequence seq;
  for (double v : values) seq.Append(v);
  Outcome o;
  try {
    run(seq, o);
    o.kind = "value";
    o.bits = std::bit_cast<std::uint64_t>(seq[0]);
  } catch (const Exept& e) {
    o.kind = "exept";
    o.message = std::string(EngineErrorName(e.m_error));
    o.argBits[0] = std::bit_cast<std::uint64_t>(e.m_value);
    o.argBits[1] = std::bit_cast<std::uint64_t>(e.m_firstArg);
    o.argBits[2] = std::bit_cast<std::uint64_t>(e.m_secondArg);
  } catch (const ProgramFault&) {
    o.kind = "index fault";
  } catch (const literal::TooBig&) {
    o.kind = "too big";
  }
  return o;
}

Outcome Fold(const Values& values) {
  return Capture(values, [](OperandSequence& seq, Outcome&) { Evaluate(seq); });
}

Outcome Plain(const Values& values, std::size_t maxLength) {
  return Capture(values, [maxLength](OperandSequence& seq, Outcome& o) {
    literal::Report report;
    literal::Limits limits;
    limits.maxLength = maxLength;
    try {
      literal::Evaluate(seq, report, limits);
    } catch (...) {
      o.nonPositiveCount = report.nonPositiveCount;
      throw;
    }
    o.nonPositiveCount = report.nonPositiveCount;
  });
}

std::string Show(const Values& values) {
  std::string text;
  for (double v : values) text += std::to_string(v) + " ";
  return text;
}

// Compares the two; returns false when the plain run was too big to try.
bool ExpectSame(const Values& values, std::size_t maxLength) {
  const Outcome plain = Plain(values, maxLength);
  if (plain.kind == "too big") return false;
  const Outcome fold = Fold(values);
  if (plain.nonPositiveCount) {
    // Where the plain run meets a count of zero or less it skips the step;
    // Evaluate refuses the operation at that point.
    EXPECT_EQ(fold.kind, "exept") << Show(values);
    EXPECT_EQ(fold.message, "not-implemented") << Show(values);
  } else {
    EXPECT_EQ(fold, plain) << Show(values);
  }
  return true;
}

TEST(FoldVersusPlain, SmallCases) {
  const Values cases[] = {
      {2, 5, 3, 5},       {2.5, 5, 2, 5},        {1.5, 5, 4, 5},         {0.5, 5, 6, 5},
      {0.5, 5, 9, 5},     {0.9, 5, 40, 5},       {-1, 5, 7, 5},          {3, 5, 3, 5},
      {2, 5, 4, 5},       {2, 6, 2, 6},          {2, 6, 3, 6},           {3, 6, 2, 6},
      {1, 6, 5, 6},       {1, 8, 3, 8},          {2, 8, 2, 8},           {2, 7, 3, 7},
      {2.5, 6, 2, 6},     {2, 5, 2.5, 5},        {2, 5, 0, 5},           {0, 6, 2, 6},
      {-2, 6, 2, 6},      {1 + 1e-13, 6, 4, 6},  {2, 5 + 1e-13, 3, 5},   {2, 6, 3 + 1e-13, 6},
      {2, 5, 2, 1, 3},    {1, 6, 3, 1, 5},       {2, 5, 1, 4, 3},        {2, 4, 2, 5, 2},
      {2, 5, 2, 5, 2, 5}, {2, 5, 2, 1.5, 3},     {2, 5, 2, 1.5, 3, 1.5}, {2, 6, 2, 4, 2},
      {1, 5, 1000, 5},    {0.999999, 5, 300, 5},
  };
  for (const Values& c : cases) EXPECT_TRUE(ExpectSame(c, 2'000'000)) << Show(c);
}

TEST(FoldVersusPlain, RandomSmallCasesOfRanksFiveToEight) {
  std::mt19937_64 random(20240611);
  const double operands[] = {0,   1,   2,   3,   4,    -1,  -2,   0.5,  1.5,       2.5,
                             0.9, 1.1, 1.9, 0.2, -0.5, 1.3, 1.01, 0.99, 1 + 1e-13, 2 - 1e-13};
  const double counts[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 20, 2.5, 1 + 1e-13, 3 - 1e-13};
  const double tails[] = {1, 2, 3, 4, 5, 6, 0, 0.5, 1.5, -1};
  std::uniform_int_distribution<std::size_t> pickOperand(0, std::size(operands) - 1);
  std::uniform_int_distribution<std::size_t> pickCount(0, std::size(counts) - 1);
  std::uniform_int_distribution<std::size_t> pickTail(0, std::size(tails) - 1);
  std::uniform_int_distribution<int> pickRank(5, 8);
  std::uniform_int_distribution<int> pickShape(0, 3);
  int compared = 0;
  const int kCases = 4000;
  for (int i = 0; i < kCases; ++i) {
    const double rank = pickRank(random);
    Values seq{operands[pickOperand(random)], rank, counts[pickCount(random)]};
    switch (pickShape(random)) {
      case 0:
        break;  // three elements
      case 1:
        seq.push_back(rank);  // the callers' layout
        break;
      default:  // a chain going on
        seq.push_back(tails[pickTail(random)]);
        seq.push_back(counts[pickCount(random)]);
        break;
    }
    if (ExpectSame(seq, 4000)) ++compared;
  }
  // Only the plain runs that would grow past their limit are left out.
  EXPECT_GT(compared, kCases * 9 / 10);
}

}  // namespace
}  // namespace vrel
