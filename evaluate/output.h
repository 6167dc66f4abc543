// The last step of "=": the results appended to the expression line, the
// finished line copied into the history log, the result marked as shown.
#pragma once

#include <string>
#include <string_view>

#include "entry/calc_core.h"

namespace vrel {

// The displayed text of one result token: "?" stays "?" ("? " in the
// operation place), a number is re-printed with as many significant digits
// as the token has characters, a pair "x; y" keeps both parts.
std::string ResultText(std::string_view token, bool operationPlace);

// Prints the results left in m_tokenList (pairs of number and operation
// result), copies the line into the history log and sets m_bResultShown.
// An odd token count is a program fault: it throws ProgramFault before
// anything is written.
void PrintResults(CalcCore& core);

}  // namespace vrel
