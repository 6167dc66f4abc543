// The left-inverse cases of "=": an "o" on the number of an operation
// expression (A1 oP A2, the result is an operation) or on the second
// operation of a number expression (P1 A1 P2 oA2, the result is a number).
// The "o/1" form is solved as a quadratic and may leave two roots.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "entry/token_text.h"
#include "evaluate/equals_context.h"
#include "evaluate/messages.h"
#include "evaluate/number_text.h"

namespace vrel {
namespace {

constexpr std::string_view kSlashPrefix = "o/1 ";
// How close A1 must be to 1 / v for the two to count as one operation.
constexpr double kReciprocalTolerance = 0.00001;
// One third typed with enough digits, and the six-decimal text that "1/3"
// is rewritten to: both mean the left inverse of rank 1/3.
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kThirdText = 0.333333;

constexpr int kPictureQuarter = 173;
constexpr int kPictureThird = 174;
constexpr int kPictureHalfToOne = 175;
constexpr int kPictureHalf = 176;
constexpr int kPictureOneToTwo = 177;
constexpr int kPictureOne = 178;
constexpr int kPictureTwoToThree = 179;
constexpr int kPictureTwo = 180;
constexpr int kPictureThree = 181;
constexpr int kPictureTwoRoots = 169;

// The value behind the "o" or "o/1 " prefix of a left-inverse token.
double PrefixedValue(const std::string& token, bool slashForm) {
  const std::size_t skip = slashForm ? kSlashPrefix.size() : 1;
  return Atof(std::string_view(token).substr(std::min(skip, token.size())));
}

bool IsThird(double v) {
  return v == kOneThird || v == kThirdText;
}

// The two roots of the "o/1" quadratic go to the positions firstRoot and
// firstRoot + 2, "?" beside each; no real root leaves four "?". The four
// tokens go to the output as two pairs.
void TwoRoots(EqualsContext& ctx, std::size_t firstRoot) {
  std::vector<std::string>& t = ctx.tokens;
  ctx.ShowPicture(kPictureTwoRoots);
  if (RightInverseHalfToOne(ctx.main) != 0) {
    const std::size_t other = 1 - firstRoot;  // 0 <-> 1
    t.at(firstRoot) = FormatG(ctx.main[0]);
    t.at(other) = kUnresolved;
    // A double root is written twice.
    t.at(firstRoot + 2) = FormatG(ctx.main[2]);
    t.at(other + 2) = kUnresolved;
  } else {
    for (std::size_t i = 0; i < 4; ++i) t.at(i) = kUnresolved;
  }
}

// A1 oP A2 with the main sequence [A1, R, A2, c]. Returns after its ending.
void MiddleNumber(EqualsContext& ctx) {
  std::vector<std::string>& t = ctx.tokens;
  OperandSequence& m = ctx.main;
  if (BeginsWith(t.at(3), "o")) throw Exept(kMsgNotYet, 0, 0);

  const bool slashForm = BeginsWith(t.at(2), kSlashPrefix);
  const double c = PrefixedValue(t.at(2), slashForm);
  const double r = (c >= 0.5 && c < 1) ? 1 / c : c;
  m = {Atof(t.at(1)), r, Atof(t.at(3)), c};
  if (!ctx.NegateRank(1)) return;

  if (slashForm && c > 0.5 && c < 1) {
    // Roots Y of A2 [c] Y = A1: operations, so they go to tokens 1 and 3.
    TwoRoots(ctx, 1);
    return;
  }

  // The routines take the rank from element 3, which holds c.
  if (c == 0.5 || IsThird(c) || c == 0.25) {
    // A1 [o 1/n] A2 = A2 [n] A1.
    const double n = c == 0.5 ? 2 : (c == 0.25 ? 4 : 3);
    ctx.ShowPicture(n == 2 ? kPictureHalf : (n == 3 ? kPictureThird : kPictureQuarter));
    m = {m[2], n, m[0], n};
    Evaluate(m);
  } else if (c >= 0.5 && c < 1) {
    ctx.ShowPicture(kPictureHalfToOne);
    LeftInverseHalfToOne(m);
  } else if (c >= 1 && c < 2) {
    ctx.ShowPicture(c == 1 ? kPictureOne : kPictureOneToTwo);
    LeftInverseOneToTwo(m);
  } else if (c >= 2 && c < 3) {
    ctx.ShowPicture(c == 2 ? kPictureTwo : kPictureTwoToThree);
    LeftInverseTwoToThree(m);
  } else if (c == 3) {
    ctx.ShowPicture(kPictureThree);
    LeftInverseThree(m);
  } else {
    ctx.Unresolved(kMsgUnknownOperation, {0, 3}, true);
    return;
  }
  t.at(3) = FormatG(m[0]);
  t.at(0) = kUnresolved;
  ctx.NormalEnding();
}

// P1 A1 P2 oA2 with the main sequence [P1, A1, P2, v]. Returns after its
// ending.
void SecondOperation(EqualsContext& ctx) {
  std::vector<std::string>& t = ctx.tokens;
  OperandSequence& m = ctx.main;
  if (!BeginsWith(t.at(3), "o") || Contains(t.at(1), "o")) {
    ctx.Unresolved(kMsgUnknownOperation, {0, 3}, false);
    return;
  }

  const bool slashForm = BeginsWith(t.at(3), kSlashPrefix);
  m = {Atof(t.at(0)), Atof(t.at(1)), Atof(t.at(2)), PrefixedValue(t.at(3), slashForm)};
  if (!ctx.NegateRank(1) || !ctx.NegateRank(3)) return;
  const double a1 = m[1];
  const double v = m[3];
  const bool reciprocal = std::abs(a1 - 1 / v) < kReciprocalTolerance;

  if (slashForm && reciprocal && v > 0.5 && v < 1) {
    // Roots Y of P2 [v] Y = P1: numbers, so they go to tokens 0 and 2.
    TwoRoots(ctx, 0);
    return;
  }

  if ((a1 == 2 && v == 0.5) || (a1 == 3 && IsThird(v)) || (a1 == 4 && v == 0.25)) {
    // P1 [o 1/n] P2 = P2 [n] P1, n = A1.
    ctx.ShowPicture(a1 == 2 ? kPictureHalf : (a1 == 3 ? kPictureThird : kPictureQuarter));
    m = {m[2], a1, m[0], a1};
    Evaluate(m);
  } else if (reciprocal && v >= 0.5 && v < 1) {
    ctx.ShowPicture(kPictureHalfToOne);
    LeftInverseHalfToOne(m);
  } else if (v == a1 && v >= 1 && v < 2) {
    ctx.ShowPicture(v == 1 ? kPictureOne : kPictureOneToTwo);
    LeftInverseOneToTwo(m);
  } else if (v == a1 && v >= 2 && v < 3) {
    ctx.ShowPicture(v == 2 ? kPictureTwo : kPictureTwoToThree);
    LeftInverseTwoToThree(m);
  } else if (a1 == 3 && v == 3) {
    ctx.ShowPicture(kPictureThree);
    LeftInverseThree(m);
  } else {
    ctx.Unresolved(kMsgUnknownOperation, {0, 3}, true);
    return;
  }
  t.at(0) = FormatG(m[0]);
  t.at(3) = kUnresolved;
  ctx.NormalEnding();
}

// One handler encloses each case: the engine's message (or the refusal of
// a second "o"), both results "?", picture 184.
void FailCase(EqualsContext& ctx, const Exept& e) {
  ctx.Message(e.m_message);
  ctx.Unresolved("", {0, 3}, true);
}

}  // namespace

void LeftInverseMiddleNumber(EqualsContext& ctx) {
  try {
    MiddleNumber(ctx);
  } catch (const Exept& e) {
    FailCase(ctx, e);
  }
}

void LeftInverseSecondOperation(EqualsContext& ctx) {
  try {
    SecondOperation(ctx);
  } catch (const Exept& e) {
    FailCase(ctx, e);
  }
}

}  // namespace vrel
