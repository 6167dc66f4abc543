// The calculation engine: Evaluate, the extension routines for fractional
// ranks and the inverse routines. All work on an operand sequence and keep
// no state between calls. Each comes for doubles (the classic range) and, in
// namespace extended, for extended numbers (beyond 1.8e308, overflow only
// past about 10^^9e15) with the same rules; within the doubles both give
// the same results.
#pragma once

#include "engine/exept.h"
#include "engine/ext_number.h"
#include "engine/operand_sequence.h"

namespace vrel {

using Routine = void (*)(OperandSequence&);
using ExtRoutine = void (*)(ExtOperandSequence&);

// |x| - |trunc(x)| < 1e-12: one-sided, 5 + 1e-13 is integral, 5 - 1e-13 is not.
// (The extended numbers' IsIntegral is in ext_number.h.)
bool IsIntegral(double x);

// pow with failures classified and thrown as Exept (the pow codes).
// Extended: overflow and underflow only past the layers; the Exept carries
// the would-be result and the arguments as doubles (saturated).
double GuardedPow(double base, double exponent);
ExtNumber GuardedPow(const ExtNumber& base, const ExtNumber& exponent);

// P1 [r] P2 for every rank class; result in element 0.
void Evaluate(OperandSequence& seq);

// Fractional ranks: the weight comes from element 3.
void ExtendHalfToOne(OperandSequence& seq);
void ExtendOneToTwo(OperandSequence& seq);
void ExtendGeometric(OperandSequence& seq);

// Inverses. Element 0 = R (known result), element 2 = X (known operand),
// element 3 = the rank inverted.
int RightInverseHalfToOne(OperandSequence& seq);   // 1 if real roots exist
void EqualOperandsOneToTwo(OperandSequence& seq);  // roots in elements 1 and 3
void LeftInverseHalfToOne(OperandSequence& seq);
void LeftInverseOneToTwo(OperandSequence& seq);
void LeftInverseTwoToThree(OperandSequence& seq);
void LeftInverseThree(OperandSequence& seq);
void RightInverseThree(OperandSequence& seq);
void RightInverseFour(OperandSequence& seq);

// The same routines over extended numbers, by the same names in a namespace
// of their own, so that a routine's name still means one function (a table
// of Routine pointers, a braced list of them) for the classic range.
namespace extended {

void Evaluate(ExtOperandSequence& seq);
void ExtendHalfToOne(ExtOperandSequence& seq);
void ExtendOneToTwo(ExtOperandSequence& seq);
void ExtendGeometric(ExtOperandSequence& seq);
int RightInverseHalfToOne(ExtOperandSequence& seq);
void EqualOperandsOneToTwo(ExtOperandSequence& seq);
void LeftInverseHalfToOne(ExtOperandSequence& seq);
void LeftInverseOneToTwo(ExtOperandSequence& seq);
void LeftInverseTwoToThree(ExtOperandSequence& seq);
void LeftInverseThree(ExtOperandSequence& seq);
void RightInverseThree(ExtOperandSequence& seq);
void RightInverseFour(ExtOperandSequence& seq);

// The super-root, the left inverse of rank 4: the X >= 1 with X [4] X2 = R
// (element 0 = R, element 2 = X2; the root in element 0). Extended numbers
// only: the classic range keeps its "?" there. X ^ (X ^ (X2 - 1)) grows
// strictly on X >= 1 for X2 >= 1, so R >= 1 has one root there; X2 = 1
// gives X = R for every R. False (the sequence as it was) where no single
// root X >= 1 exists: R < 1, X2 < 1, or an operand not finite.
bool LeftInverseFour(ExtOperandSequence& seq);

}  // namespace extended

}  // namespace vrel
