#include "evaluate/presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/program_fault.h"
#include "entry/ext_number_text.h"
#include "entry/number_text.h"
#include "entry/token_text.h"
#include "evaluate/case_rules.h"
#include "evaluate/notation.h"

namespace vrel {

namespace {

constexpr std::string_view kPairSeparator = "; ";
constexpr int kHistoryShrink = 100;

// Where styled text goes: the live expression line, or runs being built.
using Writer = std::function<void(std::string_view text, int height, std::uint32_t color)>;

std::string DropFront(std::string_view text, std::size_t count) {
  return count >= text.size() ? std::string() : std::string(text.substr(count));
}

std::string_view BehindSlash(std::string_view text) {
  return text.substr(text.find("1/") + 2);
}

enum class LastKind { kNone, kLeftInverse, kOSlashOne };

// One pass of the rewritten expression: " = " and the four tokens in their
// styles; the fourth as given by writeLast.
template <typename WriteLast>
void RewrittenPass(const Writer& write, const std::vector<std::string>& tokens,
                   WriteLast writeLast) {
  for (std::size_t i = 0; i < 4; ++i) {
    const int height = i % 2 == 0 ? kNumberHeight : kOperationHeight;
    const std::uint32_t color = i % 2 == 0 ? kRed : kBlue;
    if (i == 0) write(" = ", height, color);
    if (i == 3) {
      writeLast();
    } else {
      write(tokens[i], height, color);
    }
  }
}

// " = " P1 A1 P2 A2, and when the last operation reads below 1 a second form
// with its reciprocal written "1/r".
void WriteRewritten(const Writer& write, const std::vector<std::string>& tokens) {
  if (tokens.size() != 4) throw ProgramFault("the rewritten expression has four terms");
  const std::string& last = tokens[3];
  std::string shown = last;
  if (Contains(shown, "1/")) {
    shown = shown.substr(0, shown.find("1/")) + FormatG(1 / Atof(BehindSlash(shown)));
  }
  const LastKind kind = BeginsWith(shown, "o/1") ? LastKind::kOSlashOne
                        : BeginsWith(shown, "o") ? LastKind::kLeftInverse
                                                 : LastKind::kNone;
  // The small "1" of the o/1 prefix, then back to the operation height.
  auto writeOSlashOne = [&write](std::string_view rest) {
    write("o/", kOperationHeight, kBlue);
    write("1 ", kSmallOneHeight, kBlue);
    write(rest, kOperationHeight, kBlue);
  };

  RewrittenPass(write, tokens, [&] {
    if (kind == LastKind::kOSlashOne) {
      writeOSlashOne(DropFront(shown, 4));
    } else {
      write(last, kOperationHeight, kBlue);
    }
  });

  const std::string value = kind == LastKind::kOSlashOne     ? DropFront(last, 4)
                            : kind == LastKind::kLeftInverse ? DropFront(last, 1)
                                                             : last;
  const double y = Atof(value);
  if (0 < y && y < 1) {
    const std::string reciprocal = "1/" + FormatG(1 / y);
    RewrittenPass(write, tokens, [&] {
      if (kind == LastKind::kOSlashOne) {
        writeOSlashOne(reciprocal);
      } else if (kind == LastKind::kLeftInverse) {
        write("o" + reciprocal, kOperationHeight, kBlue);
      } else {
        write(reciprocal, kOperationHeight, kBlue);
      }
    });
  }
}

// " = " and the results, number and operation in turn.
void WriteResults(const Writer& write, const std::vector<ResultValue>& results, Digits digits) {
  if (results.size() % 2 != 0) {
    throw ProgramFault("results come in pairs; the token list has an odd length");
  }
  // All texts first, so that nothing is half written should one fail.
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < results.size(); ++i) {
    pieces.push_back(ResultText(results[i], i % 2 == 1, digits));
  }
  if (!pieces.empty()) pieces.front().insert(0, " = ");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i % 2 == 0) {
      write(pieces[i], kNumberHeight, kRed);
    } else {
      write(pieces[i], kOperationHeight, kBlue);
    }
  }
}

// The kinds of the typed terms: they alternate and end as the mode says.
bool IsOperationTerm(const Evaluation& e, std::size_t i) {
  const bool lastIsOperation = !e.lastIsNumber;
  const bool sameKindAsLast = (e.typed.size() - 1 - i) % 2 == 0;
  return sameKindAsLast ? lastIsOperation : !lastIsOperation;
}

// One value with the chosen digits: within the doubles the texts of today,
// beyond them the extended text with six or seventeen digits.
std::string ValueText(const std::optional<ExtNumber>& value, Digits digits) {
  if (!value) return std::string(kUnresolved);
  // A double that carries an error is written with the digits it covers.
  if (value->FitsDouble() && value->Err() == 0.0) {
    return digits == Digits::kFull ? ShortestText(value->ToDouble()) : FormatG(value->ToDouble());
  }
  return FormatExtended(*value, digits == Digits::kFull ? 17 : 6);
}

}  // namespace

std::string ResultText(std::string_view token, bool operationPlace) {
  if (token == kUnresolved) return operationPlace ? "? " : "?";
  // The whole token's length sets the digits, also for the first part of a pair.
  const int digits = static_cast<int>(token.size());
  const std::size_t k = token.find(kPairSeparator);
  const std::string_view first = token.substr(0, k);
  std::string text = first == kUnresolved ? std::string(kUnresolved) : Reprint(token, digits);
  if (k != std::string_view::npos) {
    const std::string_view second = token.substr(k + kPairSeparator.size());
    text += kPairSeparator;
    text += second == kUnresolved ? std::string(kUnresolved)
                                  : Reprint(second, static_cast<int>(second.size()));
  }
  return text;
}

std::string ResultText(const ResultValue& result, bool operationPlace, Digits digits) {
  if ((digits == Digits::kClassic && result.FitsDoubles()) || result.values.empty()) {
    return ResultText(result.token, operationPlace);
  }
  if (result.IsUnknown()) return operationPlace ? "? " : "?";
  std::string text = ValueText(result.values.front(), digits);
  if (result.IsPair()) {
    text += kPairSeparator;
    text += ValueText(result.values[1], digits);
  }
  return text;
}

void ApplyEvaluation(CalcCore& core, const Evaluation& evaluation, Digits digits) {
  switch (evaluation.kind) {
    case EvaluationKind::kCountError:
      core.ShowMessage(CountErrorCaption(core.MessageLanguage()), MessageId::kCountError,
                       MsgIcon::kError, static_cast<long>(evaluation.typed.size()));
      core.OnReset();
      return;
    case EvaluationKind::kInternalError:
      std::fprintf(stderr, "vrel: internal error in \"=\": %s\n", evaluation.fault.c_str());
      core.ShowMessage(core.AppName(), MessageId::kInternalError, MsgIcon::kError);
      core.OnReset();
      return;
    case EvaluationKind::kRefused:
      for (const EvalMessage& message : evaluation.messages) {
        core.ShowMessage(core.AppName(), message.id, MsgIcon::kError, 0, message.subject);
      }
      return;
    case EvaluationKind::kResults:
      break;
  }
  const Writer write = [&core](std::string_view text, int height, std::uint32_t color) {
    core.WriteStyled(text, height, color);
  };
  // A fault of the program still ends in its message and a clean entry.
  try {
    if (!evaluation.rewritten.empty()) {
      WriteRewritten(write, evaluation.rewritten);
      core.ApplyStyle(kNumberHeight, kRed);
    }
    if (evaluation.picture) core.ShowPicture(static_cast<int>(*evaluation.picture));
    for (const EvalMessage& message : evaluation.messages) {
      core.ShowMessage(core.AppName(), message.id, MsgIcon::kNone, 0, message.subject);
    }
    WriteResults(write, evaluation.results, digits);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vrel: internal error in \"=\": %s\n", e.what());
    core.ShowMessage(core.AppName(), MessageId::kInternalError, MsgIcon::kError);
    core.OnReset();
    return;
  }
  core.FinishResultLine();
}

MarkedRuns BracketOperations(const std::vector<TextRun>& runs) {
  MarkedRuns marked;
  std::string whole;
  for (const TextRun& run : runs) whole += run.text;
  // After "=" the part behind the last " = " holds the results.
  const std::size_t lastEquals = whole.rfind(" = ");
  const std::size_t resultsFrom =
      lastEquals == std::string::npos ? std::string::npos : lastEquals + 3;

  long drawn = 0;
  const auto add = [&marked, &drawn](std::string_view text, const CharFormat& format) {
    if (text.empty()) return;
    if (!marked.runs.empty() && marked.runs.back().format == format) {
      marked.runs.back().text += text;
    } else {
      marked.runs.push_back(TextRun{std::string(text), format});
    }
    drawn += static_cast<long>(text.size());
  };
  const auto endsWithSpace = [&marked] {
    return marked.runs.empty() || marked.runs.back().text.empty() ||
           marked.runs.back().text.back() == ' ';
  };
  // Each group of runs of one colour is one term (terms alternate).
  std::size_t at = 0;  // the line's position of the group's start
  for (std::size_t i = 0; i < runs.size();) {
    std::size_t end = i;
    std::size_t length = 0;
    while (end < runs.size() &&
           (runs[end].format.color == kBlue) == (runs[i].format.color == kBlue)) {
      length += runs[end].text.size();
      ++end;
    }
    if (length == 0) {
      i = end;
      continue;
    }
    const bool operation = runs[i].format.color == kBlue;
    const bool result = resultsFrom != std::string::npos && at >= resultsFrom;
    if (!operation) {
      // A number after an operation is set apart by a space; a result after
      // another by " ; ", as copy writes them.
      if (result && at > resultsFrom) {
        add(" ; ", marked.runs.back().format);
      } else if (!endsWithSpace() && runs[i].text.front() != ' ') {
        add(" ", marked.runs.back().format);
      }
      for (std::size_t k = i; k < end; ++k) {
        for (std::size_t c = 0; c < runs[k].text.size(); ++c) {
          marked.drawnAt.push_back(drawn + static_cast<long>(c));
        }
        add(runs[k].text, runs[k].format);
      }
    } else {
      const CharFormat& first = runs[i].format;
      if (result) {
        add(" ; ", first);
      } else {
        if (!endsWithSpace()) add(" ", marked.runs.back().format);
        add("[", first);
      }
      // Trailing spaces ("? " in the operation place, the o/1's "1 ") are
      // left out where they would stand before the closing mark.
      std::size_t kept = length;
      for (std::size_t k = end; k > i && kept > 0;) {
        --k;
        const std::string& text = runs[k].text;
        std::size_t spaces = 0;
        while (spaces < text.size() && text[text.size() - 1 - spaces] == ' ') ++spaces;
        kept -= spaces;
        if (spaces < text.size()) break;
      }
      std::size_t written = 0;
      CharFormat lastFormat = first;
      for (std::size_t k = i; k < end; ++k) {
        const std::string& text = runs[k].text;
        const std::size_t take = std::min(text.size(), kept - written);
        for (std::size_t c = 0; c < text.size(); ++c) {
          marked.drawnAt.push_back(drawn + static_cast<long>(std::min(c, take)));
        }
        add(std::string_view(text).substr(0, take), runs[k].format);
        if (take > 0) lastFormat = runs[k].format;
        written += take;
      }
      if (!result) add("]", lastFormat);
    }
    at += length;
    i = end;
  }
  marked.drawnAt.push_back(drawn);
  return marked;
}

std::vector<TextRun> HistoryRuns(const Evaluation& evaluation, Digits digits,
                                 OperationMarks marks) {
  if (marks == OperationMarks::kBrackets) {
    return BracketOperations(HistoryRuns(evaluation, digits, OperationMarks::kClassic)).runs;
  }
  std::vector<TextRun> runs;
  const Writer write = [&runs](std::string_view text, int height, std::uint32_t color) {
    if (text.empty()) return;
    const CharFormat format{height - kHistoryShrink, color, true};
    if (!runs.empty() && runs.back().format == format) {
      runs.back().text += text;
    } else {
      runs.push_back(TextRun{std::string(text), format});
    }
  };
  for (std::size_t i = 0; i < evaluation.typed.size(); ++i) {
    const std::string& term = evaluation.typed[i];
    const bool operation = IsOperationTerm(evaluation, i);
    const int height = operation ? kOperationHeight : kNumberHeight;
    const std::uint32_t color = operation ? kBlue : kRed;
    if (BeginsWith(term, "o/1 ")) {
      write("o/", height, color);
      write("1", kSmallOneHeight, color);
      write(DropFront(term, 3), height, color);
    } else {
      write(term, height, color);
    }
  }
  if (!evaluation.rewritten.empty()) WriteRewritten(write, evaluation.rewritten);
  WriteResults(write, evaluation.results, digits);
  return runs;
}

std::string EvaluationNotation(const Evaluation& evaluation, Digits digits) {
  std::vector<NotationTerm> terms;
  for (std::size_t i = 0; i < evaluation.typed.size(); ++i) {
    terms.push_back({IsOperationTerm(evaluation, i), evaluation.typed[i]});
  }
  std::string out = TermsNotation(terms);
  if (evaluation.kind != EvaluationKind::kResults) return out;
  out += out.empty() ? "=" : " =";
  std::string results;
  for (std::size_t i = 0; i < evaluation.results.size(); ++i) {
    std::string shown = ResultText(evaluation.results[i], i % 2 == 1, digits);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    if (shown.empty()) continue;
    if (!results.empty()) results += " ; ";
    results += shown;
  }
  if (!results.empty()) out += " " + results;
  return out;
}

std::vector<NotationTerm> TypedTerms(const CalcCore& core) {
  const CommittedTerms committed = core.Committed();
  // A term pushed by P/A leaves the mode on the other kind.
  const bool lastIsOperation = core.CurrentToken().empty() ? core.NumberMode() : !core.NumberMode();
  std::vector<NotationTerm> terms;
  const std::size_t n = committed.tokens.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool sameKindAsLast = (n - 1 - i) % 2 == 0;
    terms.push_back({sameKindAsLast ? lastIsOperation : !lastIsOperation, committed.tokens[i]});
  }
  return terms;
}

namespace {

// One result as the notation writes it: "?", a number (an extended text
// beyond the doubles), or "x; y".
std::optional<ResultValue> ReadResult(std::string_view text) {
  const auto one = [](std::string_view part) -> std::optional<ResultValue> {
    if (part == kUnresolved) return ResultValue{kUnresolved, {std::nullopt}};
    if (const std::optional<double> value = ReadNumber(part); value && !std::isinf(*value)) {
      return ResultValue{FormatG(*value), {*value}};
    }
    // Beyond the doubles only the forms the writer gives: a signed exponent.
    for (std::size_t e = part.find('e'); e != std::string_view::npos; e = part.find('e', e + 1)) {
      if (e + 1 >= part.size() || (part[e + 1] != '+' && part[e + 1] != '-')) return std::nullopt;
    }
    std::optional<ExtNumber> value = ParseExtended(part);
    if (!value) return std::nullopt;
    // Beyond the doubles a text holds fewer digits than a top magnitude: the
    // value is the one its full text reads back as, so that a line written
    // again reads the same.
    if (!value->FitsDouble()) value = ParseExtended(FormatExtended(*value, 17));
    if (!value) return std::nullopt;
    return ResultValue{value->FitsDouble() ? FormatG(value->ToDouble()) : FormatExtended(*value, 6),
                       {*value}};
  };
  const std::size_t k = text.find(kPairSeparator);
  if (k == std::string_view::npos) return one(text);
  const auto first = one(text.substr(0, k));
  const auto second = one(text.substr(k + kPairSeparator.size()));
  if (!first || !second) return std::nullopt;
  return ResultValue{first->token + std::string(kPairSeparator) + second->token,
                     {first->values.front(), second->values.front()}};
}

}  // namespace

std::optional<Evaluation> EvaluationFromNotation(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  const std::size_t equals = text.rfind(" = ");
  if (equals == std::string_view::npos) return std::nullopt;
  const auto terms = ParseNotation(text.substr(0, equals), nullptr, /*anyLength=*/true);
  if (!terms || terms->size() < 3 || terms->size() > 4) return std::nullopt;

  Evaluation e;
  for (const NotationTerm& term : *terms) e.typed.push_back(term.token);
  e.lastIsNumber = !terms->back().operation;

  std::string_view rest = text.substr(equals + 3);
  while (!rest.empty()) {
    const std::size_t k = rest.find(" ; ");
    const auto result = ReadResult(rest.substr(0, k));
    if (!result) return std::nullopt;
    e.results.push_back(*result);
    if (k == std::string_view::npos) break;
    rest.remove_prefix(k + 3);
  }
  if (e.results.empty() || e.results.size() % 2 != 0) return std::nullopt;
  // A line with a value beyond the doubles was worked out in the extended
  // range, and its terms are rewritten as that range does.
  bool extended = false;
  for (const ResultValue& result : e.results) extended = extended || !result.FitsDoubles();
  for (const std::string& term : e.typed) {
    const std::optional<ExtNumber> value = ParseExtended(term);
    extended = extended || (value && !value->FitsDouble());
  }
  e.rewritten = RewrittenTerms(CommittedTerms{e.typed, e.lastIsNumber},
                               extended ? NumberRange::kExtended : NumberRange::kClassic);
  return e;
}

std::vector<NotationTerm> TypedTermsOf(const Evaluation& evaluation) {
  std::vector<NotationTerm> terms;
  for (std::size_t i = 0; i < evaluation.typed.size(); ++i) {
    terms.push_back({IsOperationTerm(evaluation, i), evaluation.typed[i]});
  }
  return terms;
}

}  // namespace vrel
