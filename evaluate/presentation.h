// Presentation: the styled runs of the expression line and the history log,
// made from an Evaluation. Nothing else writes what "=" shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/calc_core.h"
#include "entry/text_box_model.h"
#include "evaluate/evaluation.h"
#include "evaluate/notation.h"

namespace vrel {

// How results are written.
enum class Digits {
  kClassic,  // "%g" digits re-printed, as the calculator has always shown them
  kFull,     // the shortest digits that read back to the same double
};

// The displayed text of one result: "?" stays "?" ("? " in the operation
// place); a number is re-printed with as many significant digits as its
// token has characters; a pair "x; y" keeps both parts.
std::string ResultText(std::string_view token, bool operationPlace);
std::string ResultText(const ResultValue& result, bool operationPlace, Digits digits);

// Applies "=" to the calculator: the rewritten expression and the results
// on the line, the picture, the message boxes, the line copied into the
// history log; a count or internal error says so and clears the entry.
void ApplyEvaluation(CalcCore& core, const Evaluation& evaluation,
                     Digits digits = Digits::kClassic);

// How operations are set apart on screen: by their colour and size alone
// (the classic look, and what vrel-keys reports), or also in brackets with
// spaces between the terms and " ; " before an operation result, as the
// readable notation writes them ("2 [3] 0.5 = 2 [3] 0.5 [3] = 1.41421 ; 1").
enum class OperationMarks { kClassic, kBrackets };

// The whole line of an evaluation as the history log shows it, drawn from
// its terms alone (for lines kept from an earlier session).
std::vector<TextRun> HistoryRuns(const Evaluation& evaluation, Digits digits = Digits::kClassic,
                                 OperationMarks marks = OperationMarks::kClassic);

// Runs of a line as the calculator writes them (numbers red, operations
// blue; after "=" the rewritten expressions and, after the last " = ", the
// results) with the operations in brackets. The brackets and the " ; "
// take the formats of the operation they mark (" ; " between two pairs of
// results that of the operation result before it), the spaces those of the
// term before them. drawnAt[i] is where the line's position i lands in the
// marked text (one more entry than the line has characters).
struct MarkedRuns {
  std::vector<TextRun> runs;
  std::vector<long> drawnAt;
};
MarkedRuns BracketOperations(const std::vector<TextRun>& runs);

// The readable notation of an evaluation: "2 [3] 4 = 16 ; ?". Results are
// written with the given digits (full digits read back to the same values).
std::string EvaluationNotation(const Evaluation& evaluation, Digits digits);

// The terms on the line now, with their kinds (the one being typed too).
std::vector<NotationTerm> TypedTerms(const CalcCore& core);
// The terms an evaluation was given, with their kinds.
std::vector<NotationTerm> TypedTermsOf(const Evaluation& evaluation);

// An evaluation read back from its readable notation (a kept history line):
// the terms, and the results as values. Nothing for a text the notation
// reader refuses or without results.
std::optional<Evaluation> EvaluationFromNotation(std::string_view text);

}  // namespace vrel
