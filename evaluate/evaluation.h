// What "=" gives for a committed expression, as values: the terms, the
// results, the rule that fired, the picture and the messages. "=" is a
// function to this value; presentation turns it into styled text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ext_number.h"
#include "entry/calc_core.h"
#include "entry/messages.h"
#include "evaluate/pictures.h"

namespace vrel {

// Which numbers "=" computes with.
enum class NumberRange {
  kClassic,   // doubles: a typed number beyond 1.8e308 is refused
  kExtended,  // ExtNumber: up to about 10^^9e15, written in the extended texts
};

// One result place: a number, "?" (unknown), or two alternative numbers
// (roots), each of which may be unknown.
struct ResultValue {
  // The text "=" keeps for it: "%g" digits (beyond the doubles the extended
  // text with six digits), "?", or "x; y".
  std::string token;
  // One value, or two alternatives; nullopt where it is "?". Empty for a
  // token that is no result of the rules (a term passed through). Every
  // double is an ExtNumber of layer 0, so the classic range keeps its values.
  std::vector<std::optional<ExtNumber>> values;

  bool IsUnknown() const { return values.size() == 1 && !values.front(); }
  bool IsPair() const { return values.size() == 2; }
  // Whether every value is a double (layer 0).
  bool FitsDoubles() const {
    for (const std::optional<ExtNumber>& v : values) {
      if (v && !v->FitsDouble()) return false;
    }
    return true;
  }
  // The single number, when there is exactly one.
  std::optional<ExtNumber> Value() const {
    return values.size() == 1 ? values.front() : std::nullopt;
  }
  // The same as a double, when there is exactly one and it is a double
  // (nothing for a value beyond the doubles).
  std::optional<double> Number() const {
    const std::optional<ExtNumber> v = Value();
    if (!v || !v->FitsDouble()) return std::nullopt;
    return v->ToDouble();
  }
  friend bool operator==(const ResultValue&, const ResultValue&) = default;
};

struct EvalMessage {
  MessageId id;
  long argument = 0;         // the count of terms for the count error
  std::string subject = {};  // what the text names in place of "%1"
  friend bool operator==(const EvalMessage&, const EvalMessage&) = default;
};

enum class EvaluationKind {
  kResults,        // the rules answered (results may be "?")
  kCountError,     // not three or four terms
  kInternalError,  // a fault of the program; nothing is shown but the message
  kRefused,        // a term "=" cannot take (a number too large for a double):
                   // the message only, the entry stays to be mended
};

struct Evaluation {
  EvaluationKind kind = EvaluationKind::kResults;
  // The committed terms as entered, and whether the last one is a number.
  std::vector<std::string> typed;
  bool lastIsNumber = true;
  // P1 A1 P2 A2 after widening and reordering, as the line shows them after
  // the first " = "; empty when the line does not show them.
  std::vector<std::string> rewritten;
  // Number result, operation result (a second pair after two roots).
  std::vector<ResultValue> results;
  // The name of the rule row that gave the answer, and whether it was taken
  // with numbers and operations exchanged.
  std::string rule;
  bool mirrored = false;
  std::optional<Picture> picture;
  std::vector<EvalMessage> messages;
  // For an internal error: what went wrong, for the developer's log.
  std::string fault;
  friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

// "=" on the committed terms: no state is changed. A cancel from the
// engine's progress hook (EvaluationCancelled) passes through. The same
// rules in either range; the extended one also reads the extended texts as
// terms (1.2345e+3638334640024, 10^10^1.5e+56, (10^)^7 1.5e+56) and a
// digit run of any length.
Evaluation EvaluateEquals(const CommittedTerms& terms, NumberRange range = NumberRange::kClassic);

// The terms after widening and reordering, as the line shows them after the
// first " = "; empty when it does not show them (or for a wrong count).
std::vector<std::string> RewrittenTerms(const CommittedTerms& terms,
                                        NumberRange range = NumberRange::kClassic);

// P1 [rank] P2 as three typed numbers: the same dispatch as "=". In the
// extended range P1 and P2 may lie beyond the doubles.
// A number as the keys would type it for "=" (the extended text beyond the
// doubles).
std::string TypedNumber(const ExtNumber& x);

Evaluation EvaluateAtNumbers(double p1, double rank, double p2);
Evaluation EvaluateAtNumbers(const ExtNumber& p1, double rank, const ExtNumber& p2,
                             NumberRange range);

// Every named rule row of "=", for the tests that must reach each one.
std::vector<std::string> RuleNames();
// The rule rows that are also tried with numbers and operations exchanged.
std::vector<std::string> MirroredRuleNames();

}  // namespace vrel
