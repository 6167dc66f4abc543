// Every case of the reference table (tools/gen_ext_reference.py, values from
// mpmath) to 10 significant digits of the top magnitude: single operations of
// the extended numbers, whole evaluations P1 [rank] P2 of the engine and
// super-roots.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ext_number.h"
#include "entry/ext_number_text.h"
#include "test_support/ext_agrees.h"

namespace vrel {
namespace {

struct Row {
  int line;
  std::vector<std::string> fields;
};

std::vector<Row> ReadTable() {
  std::ifstream in(VREL_EXT_REFERENCE);
  std::vector<Row> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    Row row{line, {}};
    std::stringstream fields(text);
    for (std::string field; std::getline(fields, field, '\t');) row.fields.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

std::optional<ExtNumber> Operation(const std::string& kind, const std::string& op,
                                   const ExtNumber& a, const ExtNumber& b) {
  if (kind == "eval") {
    // P1 [rank] P2 through the engine; op is the rank.
    const auto rank = ParseExtended(op);
    if (!rank) return std::nullopt;
    ExtOperandSequence seq{a, *rank, b, *rank};
    extended::Evaluate(seq);
    return seq[0];
  }
  if (kind == "root4") {
    // The super-root: X with X [4] b = a.
    ExtOperandSequence seq{a, 0.0, b, 4.0};
    if (!extended::LeftInverseFour(seq)) return std::nullopt;
    return seq[0];
  }
  if (kind != "op") return std::nullopt;
  if (op == "add") return a + b;
  if (op == "sub") return a - b;
  if (op == "mul") return a * b;
  if (op == "div") return a / b;
  if (op == "pow") return Pow(a, b);
  if (op == "exp") return Exp(a);
  if (op == "ln") return Log(a);
  if (op == "log10") return Log10(a);
  return std::nullopt;
}

TEST(ExtReference, EveryCaseToTenDigitsOfTheTopMagnitude) {
  const std::vector<Row> rows = ReadTable();
  ASSERT_GE(rows.size(), 200u) << "table " << VREL_EXT_REFERENCE;
  for (const Row& row : rows) {
    ASSERT_EQ(row.fields.size(), 5u) << "line " << row.line;
    const std::string& kind = row.fields[0];
    const std::string& op = row.fields[1];
    const auto a = ParseExtended(row.fields[2]);
    const auto b =
        row.fields[3] == "-" ? std::optional<ExtNumber>(0.0) : ParseExtended(row.fields[3]);
    const auto expected = ParseExtended(row.fields[4]);
    ASSERT_TRUE(a && b && expected) << "line " << row.line << ": a text that does not read";
    const auto actual = Operation(kind, op, *a, *b);
    ASSERT_TRUE(actual.has_value()) << "line " << row.line << ": unknown " << kind << " " << op;
    EXPECT_TRUE(AgreesToTenDigits(*actual, *expected))
        << "line " << row.line << ": " << op << " " << row.fields[2] << " " << row.fields[3]
        << " = " << FormatExtended(*actual, 17) << ", expected " << row.fields[4];
    if (kind == "root4" && expected->FitsDouble()) {
      // Roots next to 1 differ from 1 in their last digits only: those
      // digits must be right too.
      EXPECT_NEAR(actual->ToDouble(), expected->ToDouble(), 4e-16 * expected->ToDouble())
          << "line " << row.line << ": " << row.fields[2] << " [o4] " << row.fields[3];
    }
  }
}

}  // namespace
}  // namespace vrel
