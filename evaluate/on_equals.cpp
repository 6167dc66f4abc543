// The "=" key: commit, count check, widening of three terms, reordering to
// P A P A, display of the rewritten expression, the case dispatch and the
// output. Program faults end in "Внутренняя ошибка!" and a reset, so a
// broken evaluation never leaves the calculator stuck.
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/program_fault.h"
#include "engine/progress.h"
#include "entry/calc_core.h"
#include "entry/number_text.h"
#include "entry/token_text.h"
#include "evaluate/calculator.h"
#include "evaluate/equals_context.h"
#include "evaluate/output.h"

namespace vrel {

namespace {

// Drops the first count characters; a shorter text becomes empty (a bare
// "o/1" left by BkSp is shorter than its usual prefix "o/1 ").
std::string DropFront(std::string_view text, std::size_t count) {
  return count >= text.size() ? std::string() : std::string(text.substr(count));
}

// The text behind the first "1/" of a text that contains one.
std::string_view BehindSlash(std::string_view text) {
  return text.substr(text.find("1/") + 2);
}

// Three terms become four: the middle term keeps the plain magnitude of its
// value, the appended fourth term carries its modifier.
void WidenThreeTerms(std::vector<std::string>& tokens) {
  std::string& t = tokens[1];
  std::string appended = t;
  if (Contains(t, "o/1")) {
    t = DropFront(t, 3);
    if (Contains(t, "1/")) {
      t = FormatG(Atof(BehindSlash(t)));
    } else {
      const double x = Atof(t);
      if (0.5 < x && x <= 1) t = FormatG(1 / x);
    }
  } else if (Contains(t, "o")) {
    t = DropFront(t, 1);
    double x;
    const std::size_t slash = t.find("1/");
    if (slash != std::string::npos) {
      // Where the "1/" stands: behind a sign in "o-1/5", which must give
      // "-5" and not the text "/5".
      t.erase(slash, 2);
      x = 1 / Atof(t);
    } else {
      x = Atof(t);
    }
    if (0 < x && x <= 1) t = FormatG(1 / x);
  } else {
    const double x = Atof(t);
    if (x < 0) {
      // "-1/4": the "1/" stands right behind the sign.
      if (Contains(t, "1/")) t.erase(1, 2);
      t = FormatG(-Atof(t));
    } else if (Contains(t, "1/")) {
      t = DropFront(t, 2);
      appended = FormatG(1 / Atof(t));
    } else if (0 < x && x < 1) {
      t = FormatG(1 / x);
    }
  }
  tokens.push_back(std::move(appended));
}

enum class LastKind { kNone, kLeftInverse, kOSlashOne };

// One pass of the display loop: " = " and the four tokens in their styles;
// the fourth as given by writeLast.
template <typename WriteLast>
void DisplayPass(CalcCore& core, const std::vector<std::string>& tokens, WriteLast writeLast) {
  TextBoxModel& line = core.Expression();
  for (int i = 0; i < 4; ++i) {
    if (i % 2 == 0) {
      core.ApplyStyle(kNumberHeight, kRed);
    } else {
      core.ApplyStyle(kOperationHeight, kBlue);
    }
    if (i == 0) line.ReplaceSel(" = ");
    if (i == 3) {
      writeLast(line);
    } else {
      line.ReplaceSel(tokens[static_cast<std::size_t>(i)]);
    }
  }
}

// Shows the rewritten expression: " = " P1 A1 P2 A2, and when the last
// operation reads below 1 a second form with its reciprocal written "1/r".
void DisplayRewritten(CalcCore& core, const std::vector<std::string>& tokens) {
  const std::string& last = tokens[3];
  std::string shown = last;
  if (Contains(shown, "1/")) {
    shown = shown.substr(0, shown.find("1/")) + FormatG(1 / Atof(BehindSlash(shown)));
  }
  const LastKind kind = BeginsWith(shown, "o/1") ? LastKind::kOSlashOne
                        : BeginsWith(shown, "o") ? LastKind::kLeftInverse
                                                 : LastKind::kNone;
  // The small "1" of the o/1 prefix, then back to the operation height.
  auto writeOSlashOne = [&core](TextBoxModel& line, std::string_view rest) {
    line.ReplaceSel("o/");
    core.ApplyStyle(kSmallOneHeight, kBlue);
    line.ReplaceSel("1 ");
    core.ApplyStyle(kOperationHeight, kBlue);
    line.ReplaceSel(rest);
  };

  DisplayPass(core, tokens, [&](TextBoxModel& line) {
    if (kind == LastKind::kOSlashOne) {
      writeOSlashOne(line, DropFront(shown, 4));
    } else {
      line.ReplaceSel(last);
    }
  });

  const std::string value = kind == LastKind::kOSlashOne     ? DropFront(last, 4)
                            : kind == LastKind::kLeftInverse ? DropFront(last, 1)
                                                             : last;
  const double y = Atof(value);
  if (0 < y && y < 1) {
    const std::string reciprocal = "1/" + FormatG(1 / y);
    DisplayPass(core, tokens, [&](TextBoxModel& line) {
      if (kind == LastKind::kOSlashOne) {
        writeOSlashOne(line, reciprocal);
      } else if (kind == LastKind::kLeftInverse) {
        line.ReplaceSel("o" + reciprocal);
      } else {
        line.ReplaceSel(reciprocal);
      }
    });
  }
  core.ApplyStyle(kNumberHeight, kRed);
}

// The small left inverses are ordinary ranks.
void ReplaceSmallLeftInverses(std::vector<std::string>& tokens, std::size_t count) {
  static constexpr std::pair<std::string_view, std::string_view> kRewrites[] = {
      {"o1", "-1"}, {"o2", "0.5"}, {"o-1", "1"}, {"o-2", "-0.5"}};
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto& [from, to] : kRewrites) {
      if (tokens[i] == from) {
        tokens[i] = to;
        break;
      }
    }
  }
}

// "1/x" becomes the six-decimal text of its value, keeping what stands in
// front ("o1/4" -> "o0.250000").
void RewriteReciprocals(std::vector<std::string>& tokens) {
  for (std::size_t i = 0; i < 4; ++i) {
    std::string& t = tokens[i];
    const std::size_t slash = t.find("1/");
    if (slash == std::string::npos) continue;
    t = t.substr(0, slash) + FormatF(1 / Atof(BehindSlash(t)));
  }
}

// Two half ranks: P1 [0.5] P2 [0.5] is read as (1/P1) [2] (1/P2) [2].
void RewriteHalfRanks(std::vector<std::string>& tokens) {
  const double a = Atof(tokens[1]);
  const double b = Atof(tokens[3]);
  const double c = Atof(tokens[0]);
  const double d = Atof(tokens[2]);
  if (std::fabs(a) == 0.5 && std::fabs(b) == 0.5 && c != 0 && d != 0) {
    auto sign = [](double v) { return v >= 0 ? 1.0 : -1.0; };
    tokens[0] = FormatF(sign(a) / c);
    tokens[1] = FormatF(2);
    tokens[2] = FormatF(sign(b) / d);
    tokens[3] = FormatF(2);
  }
}

// All four terms integral and no left inverse among the operations.
bool FullCountingApplies(const std::vector<std::string>& tokens) {
  return !Contains(tokens[3], "o") && IsIntegralText(tokens[3]) && !Contains(tokens[1], "o") &&
         IsIntegralText(tokens[1]) && IsIntegralText(tokens[0]) && IsIntegralText(tokens[2]);
}

void Dispatch(EqualsContext& ctx) {
  const std::vector<std::string>& tokens = ctx.tokens;
  if (BeginsWith(tokens[0], "o") || BeginsWith(tokens[1], "o")) {
    NotImplementedRefusal(ctx);
  } else if (BeginsWith(tokens[2], "o")) {
    LeftInverseMiddleNumber(ctx);
  } else if (FullCountingApplies(tokens)) {
    FullCounting(ctx);
  } else {
    ExtensionCases(ctx);
  }
}

// Steps after the count check, for three or four committed tokens, up to
// the results left in the token list.
void ComputeResultTokens(CalcCore& core) {
  std::vector<std::string>& tokens = core.m_tokenList;
  const std::size_t typed = tokens.size();
  if (typed == 3) WidenThreeTerms(tokens);

  // The kind of the last token follows the mode; bring it to P A P A.
  const bool lastIsNumber = core.m_bNumberMode == 1;
  if ((typed == 3 && !lastIsNumber) || (typed == 4 && lastIsNumber)) {
    std::swap(tokens[0], tokens[1]);
    std::swap(tokens[2], tokens[3]);
  }
  if (typed == 3 || lastIsNumber) DisplayRewritten(core, tokens);

  ReplaceSmallLeftInverses(tokens, typed);

  EqualsContext ctx(core);
  if (tokens.size() > 2 && tokens[1] != kUnresolved) {
    RewriteReciprocals(tokens);
    RewriteHalfRanks(tokens);
    Dispatch(ctx);
  }
}

// Runs step on the core; a fault of the program, not of the arithmetic,
// is said, traced for the developer, and the calculator starts clean.
// Every message of the arithmetic was caught by the cases already.
template <typename Step>
bool GuardedStep(CalcCore& core, Step step) {
  const auto internalError = [&core](const char* what) {
    std::fprintf(stderr, "vrel: internal error in \"=\": %s\n", what);
    core.ShowMessage(core.AppName(), MessageId::kInternalError, MsgIcon::kError);
    core.OnReset();
  };
  try {
    step();
    return true;
  } catch (const EvaluationCancelled&) {
    throw;  // the user's, not a fault: the face puts everything back
  } catch (const std::exception& e) {
    internalError(e.what());
  } catch (const Exept& e) {
    internalError(std::string(EngineErrorName(e.m_error)).c_str());
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> ComputeResults(CalcCore& core) {
  if (core.m_tokenList.size() < 3 || core.m_tokenList.size() > 4) return std::nullopt;
  if (!GuardedStep(core, [&core] { ComputeResultTokens(core); })) return std::nullopt;
  return core.m_tokenList;
}

void OnEquals(CalcCore& core) {
  if (core.m_bResultShown == 1) {
    core.OnReset();
    return;
  }
  if (!core.m_curToken.empty()) {
    core.m_tokenList.push_back(core.m_curToken);
    core.m_curToken.clear();
  }
  if (core.m_tokenList.size() < 3 || core.m_tokenList.size() > 4) {
    core.ShowMessage(CountErrorCaption(core.MessageLanguage()), MessageId::kCountError,
                     MsgIcon::kError);
    core.OnReset();
    return;
  }
  GuardedStep(core, [&core] {
    ComputeResultTokens(core);
    PrintResults(core);
  });
}

}  // namespace vrel
