// Random and mutated history lines and files: decoding never crashes, and
// whatever Load makes of a file, it either sets the file aside or leaves one
// that loads again the same way without a note and takes new lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "entry/number_text.h"
#include "evaluate/presentation.h"
#include "ui/history_store.h"

namespace vrel {
namespace {

using Random = std::mt19937;

std::string RandomBytes(Random& random, std::size_t size, std::string_view alphabet = {}) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = alphabet.empty() ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
  }
  return bytes;
}

// Bytes that matter to the format, more often than chance would give them.
constexpr std::string_view kSpecial = "\\\t\n\r x0123456789abcdef \xc3\xa9\xff\x80\xed\xf0";

// Terms the keys can type, and numbers of every kind for the results.
constexpr const char* kTerms[] = {"2",    "3",       "-4",     "0.5",  "1/3",   "o2",
                                  "o1/4", "o/1 0.7", "123.25", "-1/8", "o-1/5", "0.0001"};

ResultValue RandomNumber(Random& random) {
  double value = 0;
  switch (random() % 4) {
    case 0:
      value = std::bit_cast<double>(static_cast<std::uint64_t>(random()) << 32 | random());
      if (std::isnan(value)) value = 0;  // a line with nan never equals itself
      break;
    case 1:
      value = static_cast<double>(static_cast<int>(random() % 2001) - 1000);
      break;
    case 2:
      return ResultValue{"?", {std::nullopt}};
    default:
      value = static_cast<double>(random()) / 7.0;
  }
  return ResultValue{FormatG(value), {value}};
}

HistoryLine RandomLine(Random& random) {
  HistoryLine line;
  const std::size_t count = 3 + random() % 2;
  for (std::size_t i = 0; i < count; ++i) {
    line.typed.push_back(kTerms[random() % std::size(kTerms)]);
  }
  line.lastIsNumber = random() % 2 == 0;
  line.rewritten = RewrittenTerms(CommittedTerms{line.typed, line.lastIsNumber});
  const std::size_t results = random() % 4 == 0 ? 4 : 2;
  for (std::size_t i = 0; i < results; ++i) {
    if (random() % 5 == 0) {
      const ResultValue a = RandomNumber(random);
      const ResultValue b = RandomNumber(random);
      line.results.push_back(
          ResultValue{a.token + "; " + b.token, {a.values.front(), b.values.front()}});
    } else {
      line.results.push_back(RandomNumber(random));
    }
  }
  return line;
}

TEST(HistoryFuzz, LinesRoundTripAndAnyTextDecodesSafely) {
  Random random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const HistoryLine line = RandomLine(random);
    const std::string encoded = EncodeHistoryLine(line);
    ASSERT_EQ(encoded.find('\n'), std::string::npos);
    ASSERT_EQ(DecodeHistoryLine(encoded), line) << encoded;

    // A mutation of it, or noise: whatever decodes is written back the
    // same way it was read.
    std::string text = encoded;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = kSpecial[random() % kSpecial.size()];
          break;
        case 1:
          text.erase(at, 1 + random() % 4);
          break;
        default:
          text.insert(at, RandomBytes(random, 1 + random() % 3, kSpecial));
          break;
      }
    }
    if (i % 4 == 0) text = RandomBytes(random, random() % 40, kSpecial);
    if (const auto decoded = DecodeHistoryLine(text)) {
      ASSERT_EQ(DecodeHistoryLine(EncodeHistoryLine(*decoded)), decoded) << text;
    }
  }
}

std::string ValidFile(Random& random, int lines) {
  std::string file(HistoryStore::kHeader);
  for (int i = 0; i < lines; ++i) file += EncodeHistoryLine(RandomLine(random)) + "\n";
  return file;
}

std::string Mutate(Random& random, std::string file) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = file.empty() ? 0 : random() % (file.size() + 1);
    switch (random() % 6) {
      case 0:
        if (at < file.size()) file[at] = static_cast<char>(random());
        break;
      case 1:
        if (at < file.size()) file[at] = kSpecial[random() % kSpecial.size()];
        break;
      case 2:
        file.erase(std::min(at, file.size()), random() % 20);
        break;
      case 3:
        file.insert(at, RandomBytes(random, 1 + random() % 8, kSpecial));
        break;
      case 4:
        file.resize(at);
        break;
      default:
        file.insert(at, file.substr(at / 2, random() % 64));
        break;
    }
  }
  return file;
}

TEST(HistoryFuzz, LoadOfRandomAndMutatedFiles) {
  Random random(7031);
  // Every repair syncs to disk; in memory the fuzzing is about the logic,
  // not the disk's speed.
  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir dir(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                        ? shm + QStringLiteral("/vrel-history-fuzz-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vrel-history-fuzz-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  int setAside = 0;
  int kept = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string bytes;
    switch (i % 4) {
      case 0:
        bytes = RandomBytes(random, random() % 300);
        break;
      case 1:
        bytes = std::string(HistoryStore::kHeader) + RandomBytes(random, random() % 200, kSpecial);
        break;
      default:
        bytes = Mutate(random, ValidFile(random, static_cast<int>(random() % 6)));
        break;
    }
    const QString path = dir.filePath(QStringLiteral("h%1/history").arg(i));
    QDir().mkpath(dir.filePath(QStringLiteral("h%1").arg(i)));
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    HistoryStore store(path);
    const auto loaded = store.Load();
    if (!QFile::exists(path)) {
      // Set aside whole, nothing of it shown.
      ++setAside;
      EXPECT_TRUE(loaded.lines.empty());
      EXPECT_FALSE(loaded.note.text().isEmpty());
      QFile aside(path + QStringLiteral(".bad"));
      ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
      EXPECT_EQ(aside.readAll().toStdString(), bytes);
      continue;
    }
    ++kept;
    // The lines shown are the lines written there.
    std::vector<HistoryLine> written;
    for (std::size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos;
         start = end + 1) {
      if (auto line = DecodeHistoryLine(std::string_view(bytes).substr(start, end - start)))
        written.push_back(std::move(*line));
    }
    for (const HistoryLine& line : loaded.lines)
      EXPECT_NE(std::find(written.begin(), written.end(), line), written.end());
    // What Load left loads again the same, quietly.
    HistoryStore again(path);
    const auto reloaded = again.Load();
    EXPECT_EQ(reloaded.lines, loaded.lines);
    EXPECT_EQ(reloaded.note.text(), QString());
    if (i % 8 == 2) {
      const HistoryLine added = *EvaluationFromNotation("7 [2] 6 = 42 ; ?");
      ASSERT_TRUE(again.Append(added));
      auto lines = loaded.lines;
      lines.push_back(added);
      EXPECT_EQ(HistoryStore(path).Load().lines, lines);
    }
  }
  // Both outcomes were tried often.
  EXPECT_GT(setAside, 300);
  EXPECT_GT(kept, 300);
}

}  // namespace
}  // namespace vrel
