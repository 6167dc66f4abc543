// The calculation engine: Evaluate, the extension routines for fractional
// ranks and the inverse routines. All work on an operand sequence and keep
// no state between calls.
#pragma once

#include "engine/exept.h"
#include "engine/operand_sequence.h"

namespace vrel {

using Routine = void (*)(OperandSequence&);

// |x| - |trunc(x)| < 1e-12: one-sided, 5 + 1e-13 is integral, 5 - 1e-13 is not.
bool IsIntegral(double x);

// pow with failures classified and thrown as Exept (the pow codes).
double GuardedPow(double base, double exponent);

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

}  // namespace vrel
