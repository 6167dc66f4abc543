// The formula pictures as the window gets them: through the Qt resources, by
// number. Each must be a one-bit bitmap of its exact size with a black
// formula on white, clear of the border.
#include "res/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct PictureSize {
  int id;
  int width;
  int height;
};

// Every picture and the size the formula picture control expects.
constexpr PictureSize kPictures[] = {
    {157, 469, 57}, {158, 281, 56}, {159, 449, 73},  {160, 199, 63}, {161, 124, 36}, {162, 380, 34},
    {163, 411, 62}, {164, 309, 34}, {165, 411, 65},  {166, 368, 62}, {167, 411, 64}, {168, 411, 71},
    {169, 647, 94}, {170, 411, 59}, {171, 421, 84},  {172, 241, 91}, {173, 196, 55}, {174, 203, 56},
    {175, 384, 91}, {176, 216, 56}, {177, 250, 56},  {178, 240, 37}, {179, 300, 83}, {180, 185, 56},
    {181, 124, 36}, {182, 333, 72}, {183, 418, 64},  {184, 124, 28}, {185, 494, 72}, {186, 429, 72},
    {187, 422, 72}, {188, 405, 72}, {205, 531, 232}, {206, 370, 59},
};

void PrintTo(const PictureSize& p, std::ostream* os) {
  *os << "picture " << p.id << ", " << p.width << "x" << p.height;
}

bool IsInk(const QImage& img, int x, int y) {
  return qGray(img.pixel(x, y)) < 128;
}

// Where the ink lies, and how much of it there is.
struct Ink {
  int count = 0;
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: none
};

Ink FindInk(const QImage& img) {
  Ink ink;
  ink.left = img.width();
  ink.top = img.height();
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (!IsInk(img, x, y)) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

QImage Load(int id) {
  return QImage(vrel::PictureResource(id));
}

TEST(PictureList, NamesEveryPictureOnceInOrder) {
  std::vector<int> listed(vrel::PictureIdsBegin(), vrel::PictureIdsEnd());
  std::vector<int> expected;
  for (const auto& p : kPictures) expected.push_back(p.id);
  EXPECT_EQ(listed, expected);
}

TEST(PictureList, ResourcesHoldNoOtherPicture) {
  std::set<int> known;
  for (const auto& p : kPictures) known.insert(p.id);
  const QStringList names = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
  EXPECT_EQ(names.size(), static_cast<qsizetype>(std::size(kPictures)));
  for (const QString& name : names) {
    bool ok = false;
    const int id = QString(name).remove(QStringLiteral(".png")).toInt(&ok);
    EXPECT_TRUE(ok && name.endsWith(QStringLiteral(".png")) && known.count(id))
        << "unexpected resource :/pictures/" << name.toStdString();
  }
}

class Picture : public ::testing::TestWithParam<PictureSize> {};

TEST_P(Picture, HasItsSizeAndOneBitPerPixel) {
  const PictureSize& p = GetParam();
  const QImage img = Load(p.id);
  ASSERT_FALSE(img.isNull()) << vrel::PictureResource(p.id).toStdString();
  EXPECT_EQ(img.width(), p.width);
  EXPECT_EQ(img.height(), p.height);
  EXPECT_EQ(img.depth(), 1);
  EXPECT_TRUE(img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB)
      << "format " << img.format();
  // The two colours are pure black and pure white, nothing in between.
  ASSERT_EQ(img.colorCount(), 2);
  const std::set<int> greys{qGray(img.color(0)), qGray(img.color(1))};
  EXPECT_EQ(greys, (std::set<int>{0, 255}));
}

TEST_P(Picture, IsABlackFormulaOnWhiteClearOfTheBorder) {
  const PictureSize& p = GetParam();
  const QImage img = Load(p.id);
  ASSERT_FALSE(img.isNull());
  const Ink ink = FindInk(img);
  const int area = img.width() * img.height();
  // Some ink, and mostly paper: a formula, not an empty or inverted bitmap.
  EXPECT_GT(ink.count, area / 100);
  EXPECT_LT(ink.count, area / 4);
  ASSERT_LE(ink.left, ink.right);
  EXPECT_GT(ink.left, 0);
  EXPECT_GT(ink.top, 0);
  EXPECT_LT(ink.right, img.width() - 1);
  EXPECT_LT(ink.bottom, img.height() - 1);
  // Drawn to fill its canvas, and centred in it.
  const int inkWidth = ink.right - ink.left + 1;
  const int inkHeight = ink.bottom - ink.top + 1;
  EXPECT_GE(inkWidth * 10, img.width() * 8);
  EXPECT_GE(inkHeight * 2, img.height());
  EXPECT_LE(std::abs(ink.left - (img.width() - 1 - ink.right)), 2);
  EXPECT_LE(std::abs(ink.top - (img.height() - 1 - ink.bottom)), 2);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, Picture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureSize>& info) {
                           return "Picture" + std::to_string(info.param.id);
                         });

// Picture 205: two halves split by a rule across the full width, two columns
// split by a blank gap in both halves.
TEST(SummaryPicture, HasARuleAcrossAndAGapBetweenTheColumns) {
  const QImage img = Load(205);
  ASSERT_FALSE(img.isNull());
  const Ink ink = FindInk(img);
  std::vector<int> ruleRows;
  for (int y = 0; y < img.height(); ++y) {
    int run = 0;
    for (int x = ink.left; x <= ink.right && IsInk(img, x, y); ++x) ++run;
    if (run == ink.right - ink.left + 1) ruleRows.push_back(y);
  }
  ASSERT_FALSE(ruleRows.empty()) << "no rule across the picture";
  EXPECT_GE((ink.right - ink.left + 1) * 100, img.width() * 98);
  const int rule = ruleRows.front();
  // Both halves hold text.
  EXPECT_GT(rule - ink.top, img.height() / 4);
  EXPECT_GT(ink.bottom - ruleRows.back(), img.height() / 4);
  // A band of blank columns, at least 10 pixels wide, away from both edges,
  // crossed only by the rule.
  int widest = 0;
  int run = 0;
  for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) {
    bool blank = true;
    for (int y = 0; y < img.height() && blank; ++y) {
      const bool onRule = std::find(ruleRows.begin(), ruleRows.end(), y) != ruleRows.end();
      blank = onRule || !IsInk(img, x, y);
    }
    run = blank ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  EXPECT_GE(widest, 10);
}

}  // namespace
