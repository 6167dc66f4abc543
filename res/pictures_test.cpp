// The formula pictures as the window gets them: through the Qt resources, by
// number, language and screen scale. Each must be a one-bit bitmap of its
// exact size (twice it at @2x) with a black formula on white, clear of the
// border; FormulaPixmap gives the same formula in a chosen ink on a
// transparent background.
#include "res/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using vrel::PictureLanguage;

std::string LanguageName(PictureLanguage language) {
  return language == PictureLanguage::kEnglish ? "English" : "Russian";
}

}  // namespace

namespace vrel {
void PrintTo(PictureLanguage language, std::ostream* os) {
  *os << LanguageName(language);
}
}  // namespace vrel

namespace {

// Pixmaps need a GUI application; the offscreen platform needs no display.
class GuiAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pictures_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] const bool kGuiAppRegistered =
    (::testing::AddGlobalTestEnvironment(new GuiAppEnvironment), true);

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
    {187, 422, 72}, {188, 405, 72}, {205, 531, 232}, {206, 370, 59}, {207, 390, 60},
};

// The pictures whose English differs from the Russian: those with decimals
// (a point for the comma) or words (172 and 205).
const std::set<int> kEnglishPictures{157, 158, 159, 160, 162, 164, 166, 169,
                                     171, 172, 175, 177, 179, 205, 206};

constexpr PictureLanguage kLanguages[] = {PictureLanguage::kRussian, PictureLanguage::kEnglish};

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

QImage Load(int id, PictureLanguage language = PictureLanguage::kRussian, int scale = 1) {
  return QImage(vrel::PictureResource(id, language, scale));
}

TEST(PictureList, NamesEveryPictureOnceInOrder) {
  std::vector<int> listed(vrel::PictureIdsBegin(), vrel::PictureIdsEnd());
  std::vector<int> expected;
  for (const auto& p : kPictures) expected.push_back(p.id);
  EXPECT_EQ(listed, expected);
}

// Russian: every picture at 1x and @2x. English: both scales of exactly the
// pictures that differ.
TEST(PictureList, ResourcesHoldNoOtherPicture) {
  std::set<QString> russian;
  std::set<QString> english;
  for (const auto& p : kPictures) {
    const QStringList names{QStringLiteral("%1.pbm").arg(p.id),
                            QStringLiteral("%1@2x.pbm").arg(p.id)};
    russian.insert(names.begin(), names.end());
    if (kEnglishPictures.count(p.id)) english.insert(names.begin(), names.end());
  }
  const auto files = [](const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    return std::set<QString>(names.begin(), names.end());
  };
  EXPECT_EQ(files(QStringLiteral(":/pictures")), russian);
  EXPECT_EQ(files(QStringLiteral(":/pictures/en")), english);
  EXPECT_EQ(QDir(QStringLiteral(":/pictures")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("en")});
}

// The build writes the pictures as PBM and the icon as BMP from the
// committed PNGs: every resource must hold its source's pixels exactly,
// transparency and all.
TEST(PictureList, EveryResourceHoldsItsSourcePngPixelForPixel) {
  const QDir sources(QStringLiteral(VREL_RESOURCE_SOURCES));
  int compared = 0;
  for (const QString& folder :
       {QStringLiteral("pictures"), QStringLiteral("pictures/en"), QStringLiteral("icons")}) {
    const QStringList names = QDir(QStringLiteral(":/") + folder).entryList(QDir::Files);
    for (const QString& name : names) {
      if (name.endsWith(QLatin1String(".svg"))) continue;
      const QString resource = QStringLiteral(":/") + folder + QLatin1Char('/') + name;
      const QString png = sources.filePath(
          folder + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
      SCOPED_TRACE(resource.toStdString());
      const QImage read = vrel::ReadImage(resource);
      ASSERT_FALSE(read.isNull());
      const QImage source(png);
      ASSERT_FALSE(source.isNull()) << png.toStdString();
      EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
                source.convertToFormat(QImage::Format_ARGB32));
      ++compared;
    }
  }
  EXPECT_EQ(compared, static_cast<int>(2 * std::size(kPictures) + 2 * kEnglishPictures.size() + 2));
}

TEST(PictureResource, ChoosesLanguageAndScaleAndFallsBackToRussian) {
  struct Case {
    int id;
    PictureLanguage language;
    qreal dpr;
    const char* expected;
  };
  const Case cases[] = {
      {157, PictureLanguage::kRussian, 1.0, ":/pictures/157.pbm"},
      {157, PictureLanguage::kRussian, 2.0, ":/pictures/157@2x.pbm"},
      {157, PictureLanguage::kEnglish, 1.0, ":/pictures/en/157.pbm"},
      {157, PictureLanguage::kEnglish, 2.0, ":/pictures/en/157@2x.pbm"},
      // Fractional screens take the sharper file and let it be scaled down.
      {157, PictureLanguage::kEnglish, 1.25, ":/pictures/en/157@2x.pbm"},
      {157, PictureLanguage::kRussian, 3.0, ":/pictures/157@2x.pbm"},
      {157, PictureLanguage::kEnglish, 0.5, ":/pictures/en/157.pbm"},
      // No words, no decimals: the English is the Russian picture.
      {161, PictureLanguage::kEnglish, 1.0, ":/pictures/161.pbm"},
      {161, PictureLanguage::kEnglish, 2.0, ":/pictures/161@2x.pbm"},
      {205, PictureLanguage::kEnglish, 2.0, ":/pictures/en/205@2x.pbm"},
      // An unknown picture: the name of the Russian file, which does not exist.
      {999, PictureLanguage::kEnglish, 2.0, ":/pictures/999.pbm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vrel::PictureResource(c.id, c.language, c.dpr).toStdString(), c.expected)
        << c.id << " " << LanguageName(c.language) << " at " << c.dpr;
  }
  // The one-argument form stays the Russian 1x file.
  for (const auto& p : kPictures) {
    EXPECT_EQ(vrel::PictureResource(p.id),
              vrel::PictureResource(p.id, PictureLanguage::kRussian, 1.0));
  }
  EXPECT_EQ(vrel::PictureResource(157), QStringLiteral(":/pictures/157.pbm"));
}

// The translated pictures differ from the Russian at both scales, the others
// are the Russian ones.
TEST(PictureLanguages, EnglishDiffersExactlyInTheExpectedPictures) {
  for (const auto& p : kPictures) {
    for (const int scale : {1, 2}) {
      const QImage russian = Load(p.id, PictureLanguage::kRussian, scale);
      const QImage english = Load(p.id, PictureLanguage::kEnglish, scale);
      ASSERT_FALSE(russian.isNull() || english.isNull()) << p.id;
      EXPECT_EQ(russian != english, kEnglishPictures.count(p.id) == 1)
          << "picture " << p.id << " at " << scale << "x";
    }
  }
}

using Variant = std::tuple<PictureSize, PictureLanguage, int>;  // picture, language, scale

std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
  const auto& [p, language, scale] = info.param;
  return "Picture" + std::to_string(p.id) + LanguageName(language) + std::to_string(scale) + "x";
}

class Picture : public ::testing::TestWithParam<Variant> {
 protected:
  const PictureSize& Size() const { return std::get<0>(GetParam()); }
  PictureLanguage Language() const { return std::get<1>(GetParam()); }
  int Scale() const { return std::get<2>(GetParam()); }
  QImage Image() const { return Load(Size().id, Language(), Scale()); }
};

TEST_P(Picture, HasItsSizeAndOneBitPerPixel) {
  const QImage img = Image();
  ASSERT_FALSE(img.isNull()) << vrel::PictureResource(Size().id, Language(), Scale()).toStdString();
  EXPECT_EQ(img.width(), Size().width * Scale());
  EXPECT_EQ(img.height(), Size().height * Scale());
  EXPECT_EQ(img.depth(), 1);
  EXPECT_TRUE(img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB)
      << "format " << img.format();
  // The two colours are pure black and pure white, nothing in between.
  ASSERT_EQ(img.colorCount(), 2);
  const std::set<int> greys{qGray(img.color(0)), qGray(img.color(1))};
  EXPECT_EQ(greys, (std::set<int>{0, 255}));
}

TEST_P(Picture, IsABlackFormulaOnWhiteClearOfTheBorder) {
  const QImage img = Image();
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
  EXPECT_LE(std::abs(ink.left - (img.width() - 1 - ink.right)), 2 * Scale());
  EXPECT_LE(std::abs(ink.top - (img.height() - 1 - ink.bottom)), 2 * Scale());
}

// The tinted pixmap: ink exactly where the file has ink, transparent paper,
// and the 1x size in logical pixels whichever file it came from.
TEST_P(Picture, FormulaPixmapIsInkOnTransparentAtTheLogicalSize) {
  const QColor ink(200, 30, 90);
  const QPixmap pixmap = vrel::FormulaPixmap(Size().id, Language(), Scale(), ink);
  ASSERT_FALSE(pixmap.isNull());
  EXPECT_EQ(pixmap.devicePixelRatio(), Scale());
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(Size().width, Size().height));
  const QImage source = Image();
  const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), source.size());
  int inked = 0;
  int wrong = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb pixel = shown.pixel(x, y);
      if (IsInk(source, x, y)) {
        ++inked;
        wrong += pixel != ink.rgba();
      } else {
        wrong += qAlpha(pixel) != 0;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(inked, FindInk(source).count);
  EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, Picture,
                         ::testing::Combine(::testing::ValuesIn(kPictures),
                                            ::testing::ValuesIn(kLanguages),
                                            ::testing::Values(1, 2)),
                         VariantName);

// The @2x picture is the 1x layout drawn at twice the resolution: its ink
// covers twice the extent, and it is no pixel-doubled copy (where every
// aligned 2x2 block would be of one colour).
class PictureAtTwoX : public ::testing::TestWithParam<std::tuple<PictureSize, PictureLanguage>> {};

TEST_P(PictureAtTwoX, IsTheSameFormulaDrawnFiner) {
  const auto [size, language] = GetParam();
  const QImage one = Load(size.id, language, 1);
  const QImage two = Load(size.id, language, 2);
  ASSERT_FALSE(one.isNull() || two.isNull());
  const Ink inkOne = FindInk(one);
  const Ink inkTwo = FindInk(two);
  const auto near = [](int doubled, int measured) {
    return std::abs(doubled - measured) <= 4 + doubled / 25;
  };
  EXPECT_TRUE(near(2 * (inkOne.right - inkOne.left + 1), inkTwo.right - inkTwo.left + 1));
  EXPECT_TRUE(near(2 * (inkOne.bottom - inkOne.top + 1), inkTwo.bottom - inkTwo.top + 1));
  int mixedBlocks = 0;
  for (int y = 0; y + 1 < two.height(); y += 2) {
    for (int x = 0; x + 1 < two.width(); x += 2) {
      const bool a = IsInk(two, x, y);
      if (IsInk(two, x + 1, y) != a || IsInk(two, x, y + 1) != a || IsInk(two, x + 1, y + 1) != a) {
        ++mixedBlocks;
      }
    }
  }
  EXPECT_GT(mixedBlocks, inkTwo.count / 50);
}

INSTANTIATE_TEST_SUITE_P(
    AllPictures, PictureAtTwoX,
    ::testing::Combine(::testing::ValuesIn(kPictures), ::testing::ValuesIn(kLanguages)),
    [](const ::testing::TestParamInfo<std::tuple<PictureSize, PictureLanguage>>& info) {
      return "Picture" + std::to_string(std::get<0>(info.param).id) +
             LanguageName(std::get<1>(info.param));
    });

TEST(FormulaPixmap, TakesTheSharperFileOnAnyHighDensityScreen) {
  const struct {
    qreal screen;
    qreal expected;
  } cases[] = {{0.5, 1}, {1.0, 1}, {1.25, 2}, {1.5, 2}, {2.0, 2}, {3.0, 2}};
  for (const auto& c : cases) {
    const QPixmap pixmap = vrel::FormulaPixmap(205, PictureLanguage::kEnglish, c.screen, Qt::black);
    ASSERT_FALSE(pixmap.isNull()) << c.screen;
    EXPECT_EQ(pixmap.devicePixelRatio(), c.expected) << c.screen;
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(531, 232)) << c.screen;
  }
}

TEST(FormulaPixmap, IsNullForAnUnknownPicture) {
  for (const int id : {0, -1, 156, 189, 204, 208, 999}) {
    for (const PictureLanguage language : kLanguages) {
      for (const qreal dpr : {1.0, 2.0}) {
        EXPECT_TRUE(vrel::FormulaPixmap(id, language, dpr, Qt::black).isNull())
            << id << " " << LanguageName(language) << " at " << dpr;
      }
    }
  }
}

// Drawn smaller, a picture keeps its ink: each pixel is the share of the
// picture it covers, so the alphas add up to the picture's ink wherever the
// sizes fall; in the ink's colour, with nothing outside the picture.
TEST(InkAtSize, KeepsTheInkAtAnySize) {
  const QImage bits = vrel::FormulaBits(205, PictureLanguage::kEnglish, 1.0);
  ASSERT_EQ(bits.format(), QImage::Format_Mono);
  double ink = 0;
  const QImage black = vrel::InkAtSize(bits, bits.size(), Qt::black);
  for (int y = 0; y < black.height(); ++y) {
    for (int x = 0; x < black.width(); ++x) ink += qAlpha(black.pixel(x, y)) == 255 ? 1 : 0;
  }
  ASSERT_GT(ink, 1000);
  const QColor blue(0x20, 0x40, 0xc0);
  for (const QSize size : {QSize(531, 232), QSize(400, 175), QSize(265, 116), QSize(133, 58)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    const QImage drawn = vrel::InkAtSize(bits, size, blue);
    ASSERT_EQ(drawn.size(), size);
    double alphas = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor c = drawn.pixelColor(x, y);
        alphas += c.alphaF();
        if (c.alpha() > 128) {  // the colour back from premultiplied, within rounding
          EXPECT_NEAR(c.red(), blue.red(), 2) << x << "," << y;
          EXPECT_NEAR(c.green(), blue.green(), 2) << x << "," << y;
          EXPECT_NEAR(c.blue(), blue.blue(), 2) << x << "," << y;
        }
      }
    }
    const double area = (531.0 / size.width()) * (232.0 / size.height());
    EXPECT_NEAR(alphas * area, ink, ink * 0.005);
  }
  // Two pixels of four inked, drawn as one: half ink.
  QImage checks(2, 2, QImage::Format_Mono);
  checks.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  checks.fill(0);
  checks.setPixel(0, 0, 1);
  checks.setPixel(1, 1, 1);
  EXPECT_EQ(qAlpha(vrel::InkAtSize(checks, QSize(1, 1), Qt::black).pixel(0, 0)), 128);
}

// Drawn a strip at a time, the picture is the same pixels as drawn whole,
// at its own size and shrunk, with a last strip shorter than the others.
TEST(InkAtSize, StripsStackUpToTheWholePicture) {
  const QImage bits = vrel::FormulaBits(205, PictureLanguage::kEnglish, 1.0);
  const QColor ink(0x20, 0x40, 0xc0);
  for (const QSize size : {QSize(531, 232), QSize(400, 175), QSize(133, 58)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    const QImage whole = vrel::InkAtSize(bits, size, ink);
    QImage stacked(size, QImage::Format_ARGB32_Premultiplied);
    stacked.fill(Qt::red);
    for (int top = 0; top < size.height(); top += 32) {
      const QImage strip = vrel::InkAtSizeRows(bits, size, ink, top, 32);
      ASSERT_EQ(strip.width(), size.width());
      ASSERT_EQ(strip.height(), std::min(32, size.height() - top));
      for (int y = 0; y < strip.height(); ++y) {
        std::copy_n(strip.constScanLine(y), strip.bytesPerLine(), stacked.scanLine(top + y));
      }
    }
    EXPECT_EQ(stacked, whole);
  }
  // Rows outside the picture: nothing.
  EXPECT_TRUE(vrel::InkAtSizeRows(bits, bits.size(), ink, bits.height(), 8).isNull());
  EXPECT_TRUE(vrel::InkAtSizeRows(bits, bits.size(), ink, -1, 8).isNull());
  EXPECT_TRUE(vrel::InkAtSizeRows(bits, bits.size(), ink, 0, 0).isNull());
}

// Picture 205: two halves split by a rule across the full width, two columns
// split by a blank gap in both halves, in both languages and at both scales.
class SummaryPicture : public ::testing::TestWithParam<std::tuple<PictureLanguage, int>> {};

TEST_P(SummaryPicture, HasARuleAcrossAndAGapBetweenTheColumns) {
  const auto [language, scale] = GetParam();
  const QImage img = Load(205, language, scale);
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
  // A band of blank columns, at least 10 pixels wide at 1x, away from both
  // edges, crossed only by the rule.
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
  EXPECT_GE(widest, 10 * scale);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguagesBothScales, SummaryPicture,
    ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<PictureLanguage, int>>& info) {
      return LanguageName(std::get<0>(info.param)) + std::to_string(std::get<1>(info.param)) + "x";
    });

}  // namespace
