// The calculator's contract: every golden script (cli/golden/scripts.txt)
// must give exactly the output recorded for it. The scripts are random key
// presses in both layouts; tools/gen_golden.py recorded their output.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/key_runner.h"

namespace vrel {
namespace {

// The directory of scripts.txt, digests.txt and samples.jsonl, given at build time through
// VREL_GOLDEN_DIR.
const std::string kGoldenDir = VREL_GOLDEN_DIR;

// 64-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the prime; bytes go through
// unsigned char so bytes above 0x7F hash alike whether char is signed or not.
std::uint64_t Fnv1a64(std::string_view data) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (const char c : data) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001B3ULL;
  }
  return h;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sixteen zero-padded lowercase hex digits plus the terminator fill the 17 bytes; 255 gives
// "00000000000000ff", the form of a digests.txt line.
std::string Hex(std::uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

// The path of the first place where two JSON values differ.
std::string FirstDifference(const nlohmann::json& want, const nlohmann::json& got,
                            const std::string& path = "") {
  // A type mismatch is reported before any content, so an output that failed to parse shows as "
  // (type)".
  if (want.type() != got.type()) return path + " (type)";
  if (want.is_object()) {
    for (const auto& [key, value] : want.items()) {
      if (!got.contains(key)) return path + "/" + key + " (missing)";
      const std::string diff = FirstDifference(value, got[key], path + "/" + key);
      if (!diff.empty()) return diff;
    }
    // Every key of want was found in got, so a larger got can only have extra fields.
    if (want.size() != got.size()) return path + " (extra fields)";
    return "";
  }
  if (want.is_array()) {
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
      const std::string diff = FirstDifference(want[i], got[i], path + "/" + std::to_string(i));
      if (!diff.empty()) return diff;
    }
    // Shared elements are compared first: a length difference is named only when they all agree.
    if (want.size() != got.size()) return path + " (length)";
    return "";
  }
  return want == got ? "" : path + ": want " + want.dump() + ", got " + got.dump();
}

TEST(GoldenScripts, EveryScriptGivesItsRecordedOutput) {
  const std::vector<std::string> rows = ReadLines(kGoldenDir + "/scripts.txt");
  const std::vector<std::string> digests = ReadLines(kGoldenDir + "/digests.txt");
  const std::vector<std::string> samples = ReadLines(kGoldenDir + "/samples.jsonl");
  // At least 20000 rows keeps a truncated file from passing; each row needs its own digest.
  ASSERT_GE(rows.size(), 20000u);
  ASSERT_EQ(rows.size(), digests.size());

  std::vector<std::string> outputs(rows.size());
  // Each layout's scripts run as one batch; index maps the k-th output line back to its row.
  for (const char* layout : {"1", "2"}) {
    std::vector<std::size_t> index;
    std::string input;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].substr(0, 2) != std::string(layout) + "\t") continue;
      index.push_back(i);
      input += rows[i].substr(2) + "\n";
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const char* argv[] = {"vrel-keys", "--layout", layout, "--batch"};
    RunKeysMain(4, argv, in, out, err);
    std::istringstream lines(out.str());
    std::size_t k = 0;
    // A batch gives exactly one line a script ({} when blank, an error object when it fails).
    for (std::string line; std::getline(lines, line) && k < index.size(); ++k) {
      outputs[index[k]] = line;
    }
    ASSERT_EQ(k, index.size()) << "one output line per script (layout " << layout << ")";
  }

  int failures = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only the digest is recorded for most scripts; it must match the output line byte for byte.
    if (Hex(Fnv1a64(outputs[i])) == digests[i]) continue;
    if (++failures > 1) continue;  // the first one tells the story; count the rest
    std::string detail = "(no full sample kept for this script)";
    // samples.jsonl covers only the first rows; an output that does not parse becomes a discarded
    // value rather than throwing.
    if (i < samples.size()) {
      detail = FirstDifference(nlohmann::json::parse(samples[i]),
                               nlohmann::json::parse(outputs[i], nullptr, false));
    }
    ADD_FAILURE() << "script " << i + 1 << " (layout " << rows[i].substr(0, 1)
                  << "): " << rows[i].substr(2) << "\nfirst difference: " << detail
                  << "\noutput: " << outputs[i];
  }
  // Every mismatch is counted, though only the first is described.
  EXPECT_EQ(failures, 0) << "scripts whose output changed";
}

}  // namespace
}  // namespace vrel
