// What the cases of "=" share besides the context: the unresolved result
// and the constants of their rules.
#pragma once

namespace vrel {

// The unresolved result.
inline constexpr const char* kUnresolved = "?";

// How close an operation must be to the reciprocal of another for the two
// to count as one operation.
inline constexpr double kReciprocalTolerance = 0.00001;
// One third typed with enough digits, and the six-decimal text that "1/3"
// is rewritten to: both mean rank 1/3.
inline constexpr double kOneThird = 1.0 / 3.0;
inline constexpr double kThirdText = 0.333333;

}  // namespace vrel
