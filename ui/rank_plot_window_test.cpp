// The rank plot window on the offscreen platform: what the chart draws,
// the value axis, the pointer and the keys, the theme, the curves kept
// side by side and the exports.
#include "ui/rank_plot_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "entry/ext_number_text.h"
#include "entry/number_text.h"
#include "test_support/widget_test_support.h"
#include "ui/plot_thinning.h"
#include "ui/translator.h"

namespace vrel {
namespace {

// The reason a sample or value shows in Russian, empty where there is a value.
template <typename Sample>
std::string ReasonOf(const Sample& s) {
  return s.value || s.extValue ? std::string() : ReasonText(s.messages, Language::kRussian);
}

class RankPlotTest : public ::testing::Test {
 protected:
  void Open(double p1, double p2) {
    window.SetCurve(p1, p2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WaitForCurve();
  }

  // The samples come from the window's worker: back to the event loop
  // until the job has finished.
  void WaitForCurve() {
    if (window.Busy()) {
      QSignalSpy finished(&window, &RankPlotWindow::SamplingFinished);
      ASSERT_TRUE(finished.wait(30000));
      ASSERT_FALSE(window.Busy());
    }
    // The chart lays its legend out before it paints, in a posted event.
    QCoreApplication::sendPostedEvents();
  }

  // Where a rank and value of the chart stand in the chart view.
  QPoint ViewPos(double rank, double value) {
    QChart* chart = window.Chart();
    const QPointF inChart =
        chart->mapToPosition(QPointF(rank, value), window.Curves().back().runs.front());
    return window.ChartView()->mapFromScene(chart->mapToScene(inChart));
  }

  // The samples the active curve's series draw (a long run goes on in a
  // further series from the point before).
  qsizetype PointsDrawn() const {
    qsizetype points = 0;
    const QLineSeries* before = nullptr;
    for (const QLineSeries* run : window.Curves().back().runs) {
      points += run->count();
      if (before != nullptr && run->at(0) == before->at(before->count() - 1)) --points;
      before = run;
    }
    return points;
  }

  RankPlotWindow window;
};

// The CSV as the window writes it in language (English unless said).
std::string CsvOf(const std::vector<RankSample>& samples, Language language = Language::kEnglish) {
  std::ostringstream text;
  WriteSamplesCsv(text, samples, language);
  return text.str();
}

// The window's CSV export, as saved in a file of its own.
std::string SavedCsv(const RankPlotWindow& window) {
  QTemporaryDir dir;
  const QString csv = dir.filePath("plot.csv");
  if (!window.SaveCsv(csv)) return "(not saved)";
  QFile file(csv);
  if (!file.open(QIODevice::ReadOnly)) return "(not read)";
  return file.readAll().toStdString();
}

// Pixels of the highlighted sample's colour (light theme).
int MarkerPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - 0xe0) <= 8 && std::abs(c.green() - 0x90) <= 8 && c.blue() <= 8) {
        ++count;
      }
    }
  }
  return count;
}

TEST_F(RankPlotTest, SeriesCoverTheSamplesAndTheMarkersAreLabelled) {
  Open(2, 3);
  ASSERT_EQ(window.Curves().size(), 1u);
  const RankPlotWindow::Curve& curve = window.Curves().back();
  EXPECT_EQ(curve.samples.front().rank, 0.5);
  EXPECT_EQ(curve.samples.back().rank, 5);

  // The runs, in order, hold exactly the samples with a value; each break
  // between runs is a sample without one.
  std::size_t next = 0;
  for (QLineSeries* run : curve.runs) {
    while (next < curve.samples.size() && !curve.samples[next].value) ++next;
    for (const QPointF& point : run->points()) {
      ASSERT_LT(next, curve.samples.size());
      EXPECT_EQ(point.x(), curve.samples[next].rank);
      EXPECT_EQ(point.y(), *curve.samples[next].value);
      ++next;
    }
    if (next < curve.samples.size()) {
      EXPECT_FALSE(curve.samples[next].value);
    }
  }
  for (; next < curve.samples.size(); ++next) EXPECT_FALSE(curve.samples[next].value);

  QStringList names;
  for (QAbstractSeries* series : window.Chart()->series()) names << series->name();
  for (const char* label : {"+ (1)", "x (2)", "^ (3)", "tower (4)"}) {
    EXPECT_EQ(names.count(label), 1) << label;
  }
  // Each marker stands upright at its rank.
  for (QAbstractSeries* series : window.Chart()->series()) {
    if (series->name() != "x (2)") continue;
    auto* line = static_cast<QLineSeries*>(series);
    ASSERT_EQ(line->count(), 2);
    EXPECT_EQ(line->at(0).x(), 2);
    EXPECT_EQ(line->at(1).x(), 2);
  }
  // One legend entry: the curve, not the markers or the runs after the first.
  int legendEntries = 0;
  for (QLegendMarker* marker : window.Chart()->legend()->markers()) {
    if (marker->isVisible()) {
      ++legendEntries;
      EXPECT_EQ(marker->label(), "2 [r] 3");
    }
  }
  EXPECT_EQ(legendEntries, 1);
  // The table holds every sample.
  EXPECT_EQ(window.Table()->model()->rowCount(), static_cast<int>(curve.samples.size()));
}

TEST_F(RankPlotTest, LogAxisComesOnOverMoreThanThreeDecades) {
  // 10 [r] 10 runs from 1 to 10^10.
  Open(10, 10);
  EXPECT_TRUE(window.LogAxisOn());
  // 2 [r] 4 runs from 0.5 to 256 (above rank 4 it overflows): under three
  // decades, so the axis stays linear.
  window.SetCurve(2, 4);
  WaitForCurve();
  EXPECT_FALSE(window.LogAxisOn());
  const auto& samples = window.Curves().back().samples;
  EXPECT_EQ(ReasonOf(samples.back()), "pow overflow");
  // A negative value rules the log axis out.
  window.SetCurve(-2, 3);
  WaitForCurve();
  EXPECT_FALSE(window.LogAxisOn());
}

// A sample without a value tells why in the window's language, in the table
// and in the exported CSV (with its code), and follows a change of language.
TEST_F(RankPlotTest, ReasonsFollowTheWindowsLanguage) {
  Open(10, 0);  // 10 [0.5] 0 divides by zero
  const QAbstractItemModel* table = window.Table()->model();
  const QModelIndex firstReason = table->index(0, 3);
  ASSERT_EQ(window.Curves().back().samples.front().rank, 0.5);
  EXPECT_EQ(table->data(firstReason).toString(), "Division by zero: the result is infinite");
  QTemporaryDir dir;
  const QString csv = dir.filePath("plot.csv");
  ASSERT_TRUE(window.SaveCsv(csv));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(
      text.startsWith("rank,value,reason,code\n0.5,,Division by zero: the result is "
                      "infinite,division-by-zero\n"))
      << text.left(200).toStdString();

  ASSERT_TRUE(SetApplicationLanguage(Language::kRussian));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(table->data(table->index(0, 3)).toString(), "Деление на ноль: результат бесконечен");
  ASSERT_TRUE(window.SaveCsv(csv));
  file.close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll())
                  .contains("0.5,,Деление на ноль: результат бесконечен,division-by-zero\n"));
  SetApplicationLanguage(Language::kEnglish);
  QCoreApplication::sendPostedEvents();
}

TEST_F(RankPlotTest, AClickChoosesTheExpressionUnderThePointer) {
  Open(2, 3);
  QSignalSpy chosen(&window, &RankPlotWindow::ExpressionChosen);
  QTest::mouseClick(window.ChartView()->viewport(), Qt::LeftButton, {}, ViewPos(2.5, 6.9));
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].toDouble(), 2);
  EXPECT_NEAR(chosen[0][1].toDouble(), 2.5, 0.02);
  EXPECT_EQ(chosen[0][2].toDouble(), 3);

  // A kept curve: the click picks the curve nearest the pointer.
  window.KeepCurve();
  window.SetCurve(2, 1.5);
  WaitForCurve();
  ASSERT_EQ(window.Curves().size(), 2u);
  QTest::mouseClick(window.ChartView()->viewport(), Qt::LeftButton, {}, ViewPos(2, 6));
  ASSERT_EQ(chosen.count(), 2);
  EXPECT_EQ(chosen[1][2].toDouble(), 3);
  QTest::mouseClick(window.ChartView()->viewport(), Qt::LeftButton, {}, ViewPos(2, 3));
  ASSERT_EQ(chosen.count(), 3);
  EXPECT_EQ(chosen[2][2].toDouble(), 1.5);
  EXPECT_NEAR(chosen[2][1].toDouble(), 2, 0.02);
}

TEST_F(RankPlotTest, KeysMoveTheReadoutAlongTheSamples) {
  Open(2, 4);
  QWidget* view = window.ChartView();
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(window.Cursor(), 0);
  EXPECT_TRUE(window.ReadoutText().contains("r = 0.5")) << window.ReadoutText().toStdString();
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(window.Cursor(), 2);
  const RankSample& third = window.Curves().back().samples[2];
  EXPECT_TRUE(window.ReadoutText().contains(QString::number(third.rank, 'g', 10)));
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_EQ(window.Cursor(), 1);
  QTest::keyClick(view, Qt::Key_Left);
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_EQ(window.Cursor(), 0);  // stays at the first sample
  // The last sample, rank 5, has no value: the readout says why.
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(window.Cursor(), static_cast<int>(window.Curves().back().samples.size()) - 1);
  EXPECT_TRUE(window.ReadoutText().contains("Power: the result is too large (overflow)"))
      << window.ReadoutText().toStdString();
  // Enter chooses the highlighted expression.
  QSignalSpy chosen(&window, &RankPlotWindow::ExpressionChosen);
  QTest::keyClick(view, Qt::Key_Home);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][1].toDouble(), 0.5);
}

TEST_F(RankPlotTest, ThemeFollowsThePalette) {
  Open(2, 3);
  EXPECT_FALSE(window.DarkTheme());
  EXPECT_EQ(window.Chart()->theme(), QChart::ChartThemeLight);
  QPalette dark = window.palette();
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  window.setPalette(dark);
  EXPECT_TRUE(window.DarkTheme());
  EXPECT_EQ(window.Chart()->theme(), QChart::ChartThemeDark);
  // The curve keeps a colour of its own, not the theme's first one, and
  // still covers its samples.
  ASSERT_FALSE(window.Curves().back().runs.empty());
  EXPECT_EQ(window.Curves().back().runs.front()->color(), QColor(0x6c, 0xb4, 0xff));
  window.setPalette(QPalette());
  EXPECT_EQ(window.Chart()->theme(), QChart::ChartThemeLight);
}

TEST_F(RankPlotTest, UpToThreeCurvesAndClear) {
  Open(2, 3);
  window.KeepCurve();
  window.SetCurve(2, 2);
  WaitForCurve();
  window.KeepCurve();
  window.SetCurve(2, 1.5);
  WaitForCurve();
  window.KeepCurve();  // a fourth is refused
  ASSERT_EQ(window.Curves().size(), 3u);
  EXPECT_EQ(window.Curves()[0].p2, 3);
  EXPECT_EQ(window.Curves()[1].p2, 2);
  EXPECT_EQ(window.Curves()[2].p2, 1.5);
  std::set<QRgb> colours;
  for (const auto& curve : window.Curves()) colours.insert(curve.runs.front()->color().rgb());
  EXPECT_EQ(colours.size(), 3u);
  // The P2 field draws the active curve for another P2.
  window.NextP2Field()->setText("5");
  QTest::keyClick(window.NextP2Field(), Qt::Key_Return);
  WaitForCurve();
  EXPECT_EQ(window.Curves().back().p2, 5);
  EXPECT_EQ(window.Curves().size(), 3u);
  window.ClearKeptCurves();
  ASSERT_EQ(window.Curves().size(), 1u);
  EXPECT_EQ(window.Curves().back().p2, 5);

  // A new range applies to every curve; a range the wrong way round draws nothing new.
  window.SetRange(1, 3);
  WaitForCurve();
  EXPECT_EQ(window.Curves().back().samples.front().rank, 1);
  EXPECT_EQ(window.Curves().back().samples.back().rank, 3);
  window.SetRange(3, 1);
  EXPECT_FALSE(window.Busy());
  EXPECT_EQ(window.Curves().back().samples.back().rank, 3);
}

TEST_F(RankPlotTest, ExportsWriteThePictureAndTheCsv) {
  Open(2, 3);
  QTemporaryDir dir;
  const QString png = dir.filePath("plot.png");
  const QString csv = dir.filePath("plot.csv");
  ASSERT_TRUE(window.SavePng(png));
  const QImage image(png);
  EXPECT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), window.ChartView()->size() * window.ChartView()->devicePixelRatio());
  ASSERT_TRUE(window.SaveCsv(csv));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The worker's samples are the ones SampleRanks gives, byte for byte.
  EXPECT_EQ(file.readAll().toStdString(), CsvOf(SampleRanks(2, 3, 0.5, 5, 500)));
  EXPECT_FALSE(window.SaveCsv(dir.filePath("no/such/folder/plot.csv")));
}

TEST_F(RankPlotTest, ExportsWaitForTheFinishedCurve) {
  Open(2, 3);
  QTemporaryDir dir;
  QPushButton* png = nullptr;
  QPushButton* csv = nullptr;
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == "Export P&NG...") png = button;
    if (button->text() == "Export &CSV...") csv = button;
  }
  ASSERT_TRUE(png != nullptr && csv != nullptr);
  EXPECT_TRUE(png->isEnabled() && csv->isEnabled());
  // 1.0001 [r] 1e15 over 4.9 to 5.1 works for most of a second.
  window.SetCurve(1.0001, 1e15);
  window.SetRange(4.9, 5.1);
  ASSERT_TRUE(window.Busy());
  EXPECT_FALSE(png->isEnabled() || csv->isEnabled());
  EXPECT_FALSE(window.SaveCsv(dir.filePath("busy.csv")));
  EXPECT_FALSE(window.SavePng(dir.filePath("busy.png")));
  EXPECT_FALSE(QFile::exists(dir.filePath("busy.csv")) || QFile::exists(dir.filePath("busy.png")));
  WaitForCurve();
  EXPECT_TRUE(png->isEnabled() && csv->isEnabled());
  ASSERT_TRUE(window.SaveCsv(dir.filePath("done.csv")));
  QFile file(dir.filePath("done.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), CsvOf(window.Curves().back().samples));
  EXPECT_EQ(window.Curves().back().samples.size(), PlotRanks(4.9, 5.1, 500).size());
}

TEST_F(RankPlotTest, ThePictureHasNoHighlightedSample) {
  Open(2, 3);
  QTest::keyClick(window.ChartView(), Qt::Key_Home);
  ASSERT_EQ(window.Cursor(), 0);
  QTest::qWait(50);
  // The window shows the marker: the check below can see it.
  ASSERT_GE(MarkerPixels(window.ChartView()->grab().toImage()), 5);
  QTemporaryDir dir;
  ASSERT_TRUE(window.SavePng(dir.filePath("plot.png")));
  const QImage image(dir.filePath("plot.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(MarkerPixels(image), 0);
  // The window keeps it.
  EXPECT_GE(MarkerPixels(window.ChartView()->grab().toImage()), 5);
}

// The window's longest wait. Built with the sanitizers, every step costs
// several times more: their run checks the logic, this figure is the
// product's.
#ifdef __SANITIZE_ADDRESS__
constexpr qint64 kLongestGap = 150;
#else
constexpr qint64 kLongestGap = 50;
#endif

TEST_F(RankPlotTest, ARangeChangeNeverBlocksTheWindow) {
  Open(1.0001, 1e15);
  QElapsedTimer call;
  call.start();
  window.SetRange(4.9, 5.1);
  EXPECT_LT(call.elapsed(), 50);
  ASSERT_TRUE(window.Busy());
  EXPECT_TRUE(window.NoticeText().startsWith("Computing...")) << window.NoticeText().toStdString();

  // A 16 ms timer keeps its beat while the job runs.
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  int ticks = 0;
  QTimer beat;
  beat.setInterval(16);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.restart());
    ++ticks;
  });
  QElapsedTimer job;
  job.start();
  sinceTick.start();
  beat.start();
  WaitForCurve();
  beat.stop();
  // Long enough for the beat to mean something.
  EXPECT_GT(job.elapsed(), 200);
  EXPECT_GT(ticks, 5);
  EXPECT_LE(longestGap, kLongestGap);
}

TEST_F(RankPlotTest, TheCurveGrowsAsTheSamplesArrive) {
  window.SetSampleCount(100000);
  Open(2, 3);
  window.SetCurve(2, 2.5);
  ASSERT_TRUE(window.Busy());
  std::vector<qsizetype> seen{PointsDrawn()};
  QTimer beat;
  beat.setInterval(16);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    if (window.Busy() && PointsDrawn() != seen.back()) seen.push_back(PointsDrawn());
  });
  beat.start();
  WaitForCurve();
  beat.stop();
  EXPECT_EQ(seen.front(), 0);
  EXPECT_GE(seen.size(), 4u) << "the curve came in one piece";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  const auto& samples = window.Curves().back().samples;
  const auto values = std::count_if(samples.begin(), samples.end(),
                                    [](const RankSample& s) { return s.value.has_value(); });
  // The chart holds the samples thinned per bucket of the range (the
  // samples themselves stay whole).
  std::vector<PlotPoint> points;
  for (const RankSample& s : samples) points.push_back({s.rank, s.value});
  const std::vector<PlotPoint> thinned = PlotThinning(0.5, 5, samples.size()).Thin(points);
  const auto thinnedValues = std::count_if(thinned.begin(), thinned.end(),
                                           [](const PlotPoint& p) { return p.y.has_value(); });
  EXPECT_LT(thinnedValues, values / 10);
  EXPECT_LE(seen.back(), thinnedValues);
  EXPECT_EQ(PointsDrawn(), thinnedValues);
  EXPECT_EQ(CsvOf(samples), CsvOf(SampleRanks(2, 2.5, 0.5, 5, 100000)));
}

TEST_F(RankPlotTest, ALongCurveGrowingNeverBlocksTheWindow) {
  window.SetSampleCount(20000);
  window.SetRange(0.5, 6);
  Open(2, 3);
  // The longest wait of a 16 ms timer while the curve grows; a busy machine
  // misses a beat now and then, a window that repaints every point misses
  // them all: the best of three curves.
  qint64 best = std::numeric_limits<qint64>::max();
  for (const double p2 : {2.5, 3.5, 1.5}) {
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setInterval(16);
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    beat.start();
    window.SetCurve(2, p2);
    ASSERT_TRUE(window.Busy());
    WaitForCurve();
    // The finished chart painted, too.
    window.ChartView()->viewport()->update();
    QTest::qWait(50);
    beat.stop();
    best = std::min(best, longestGap);
    ASSERT_GE(window.Curves().back().samples.size(), 20000u);
  }
  EXPECT_LE(best, kLongestGap);
}

TEST_F(RankPlotTest, ANewRangeReplacesTheRunningJob) {
  window.SetRange(5, 5.1);
  Open(2, 3);
  // The first sample, rank 5, runs to its step budget: about half a second.
  window.SetCurve(1.0001, 1e15);
  ASSERT_TRUE(window.Busy());
  QTest::qWait(150);
  ASSERT_TRUE(window.Busy());
  ASSERT_TRUE(window.Curves().back().samples.empty());
  // The new ranges stop it inside that sample.
  window.SetRange(5.02, 5.05);
  window.SetRange(1, 2);
  QElapsedTimer replaced;
  replaced.start();
  EXPECT_TRUE(window.Curves().back().samples.empty());
  WaitForCurve();
  EXPECT_LT(replaced.elapsed(), 400);
  // Only the last range's samples, each once: nothing of the stopped jobs.
  const RankPlotWindow::Curve& curve = window.Curves().back();
  EXPECT_EQ(CsvOf(curve.samples), CsvOf(SampleRanks(1.0001, 1e15, 1, 2, 500)));
  ASSERT_FALSE(curve.runs.empty());
  for (QLineSeries* run : curve.runs) {
    for (const QPointF& point : run->points()) {
      EXPECT_GE(point.x(), 1);
      EXPECT_LE(point.x(), 2);
    }
  }
}

TEST(RankPlotWindowLifetime, ClosingStopsALongSample) {
  auto window = std::make_unique<RankPlotWindow>();
  window->SetRange(5, 5.1);
  window->SetCurve(1.0001, 1e15);
  QTest::qWait(150);
  ASSERT_TRUE(window->Busy());
  ASSERT_TRUE(window->Curves().back().samples.empty());
  QElapsedTimer destroyed;
  destroyed.start();
  window.reset();
  EXPECT_LT(destroyed.elapsed(), 100);
}

TEST_F(RankPlotTest, ARangeWithoutValuesSaysWhy) {
  Open(2, 3);
  EXPECT_EQ(window.NoticeText(), "");
  struct Case {
    double p1, p2, from, to;
    const char* notice;
  };
  const Case cases[] = {
      {10, 10, 4, 5, "Every value is beyond the largest number"},
      {-2, 0.5, 3.2, 3.8, "The operation is not defined here"},
      {0.5, 1e15, 3.1, 3.9, "Every value is too small for a number"},
      {1.0001, 1e15, 4.9, 5.1, "No rank of this range has a value:\n"},
  };
  for (const Case& c : cases) {
    window.SetRange(c.from, c.to);
    window.SetCurve(c.p1, c.p2);
    WaitForCurve();
    EXPECT_TRUE(window.NoticeText().startsWith(c.notice)) << window.NoticeText().toStdString();
    // On the chart, in the middle of the plot area.
    const QGraphicsSimpleTextItem* shown = nullptr;
    for (QGraphicsItem* item : window.Chart()->childItems()) {
      auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
      if (text != nullptr && text->isVisible() && text->text() == window.NoticeText()) shown = text;
    }
    ASSERT_TRUE(shown != nullptr) << c.notice;
    const QPointF centre = shown->mapToParent(shown->boundingRect().center());
    EXPECT_LT(QLineF(centre, window.Chart()->plotArea().center()).length(), 2) << c.notice;
  }
  // Both kinds counted: rank 5 needs too many steps, the ranks above it overflow.
  EXPECT_TRUE(window.NoticeText().contains("need too many steps"));
  EXPECT_TRUE(window.NoticeText().contains("beyond the largest number"));
  window.SetRange(1, 2);
  WaitForCurve();
  EXPECT_EQ(window.NoticeText(), "");
}

TEST_F(RankPlotTest, EscapeAndCtrlWClose) {
  Open(2, 3);
  for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.ChartView(), key.key(), key.keyboardModifiers());
    EXPECT_FALSE(window.isVisible()) << key.key();
  }
  // Closed while it works, the job stops; shown again, it starts over.
  window.show();
  window.SetRange(4.9, 5.1);
  ASSERT_TRUE(window.Busy());
  window.close();
  EXPECT_FALSE(window.Busy());
  window.show();
  EXPECT_TRUE(window.Busy());
  WaitForCurve();
  EXPECT_EQ(window.Curves().back().samples.size(), PlotRanks(4.9, 5.1, 500).size());
}

TEST_F(RankPlotTest, LabelsAndFieldsHaveRoomForTheirText) {
  window.resize(760, 560);
  Open(1.0001, 1e15);
  // Values from 1e-15 to 1e15 and beyond: a label every few decades.
  ASSERT_TRUE(window.LogAxisOn());
  auto* axis = qobject_cast<QCategoryAxis*>(window.Chart()->axes(Qt::Vertical).value(0));
  ASSERT_TRUE(axis != nullptr);
  const QStringList decades = axis->categoriesLabels();
  ASSERT_GE(decades.size(), 2);
  const double perLabel = axis->endValue(decades[1]) - axis->endValue(decades[0]);
  const double lineHeight = QFontMetrics(axis->labelsFont()).height();
  EXPECT_GT(perLabel, 1);
  EXPECT_LE(decades.size() * lineHeight * 1.5, window.Chart()->plotArea().height());
  window.SetRange(1, 2);  // 1e15 to 1.0001e15 on a linear axis
  WaitForCurve();
  EXPECT_FALSE(window.LogAxisOn());
  axis = qobject_cast<QCategoryAxis*>(window.Chart()->axes(Qt::Vertical).value(0));
  ASSERT_TRUE(axis != nullptr);
  EXPECT_LE(axis->categoriesLabels().size() * lineHeight * 1.5,
            window.Chart()->plotArea().height());

  // The P2 field shows the whole of 1e15 from its first digit.
  QLineEdit* p2 = window.NextP2Field();
  EXPECT_EQ(p2->text(), "1000000000000000");
  EXPECT_EQ(p2->cursorPosition(), 0);
  EXPECT_GT(p2->contentsRect().width(), QFontMetrics(p2->font()).horizontalAdvance(p2->text()));
}

TEST(SuperLog10Test, PlacesTowersAtWholePositionsAndKeepsTheOrder) {
  // Ascending values across the layer edges, with their places where known.
  const ExtNumber tower3 = ExtNumber::FromParts(false, 1, 1e10);  // 10^1e10
  const struct {
    ExtNumber value;
    double at;  // NaN: only the order is checked
  } kCases[] = {
      {ExtNumber(1) / ExtNumber::FromParts(false, 5, 1e10), -7},
      {ExtNumber(1) / tower3, -3},
      {ExtNumber::FromParts(false, -1, 400), NAN},
      {4.9e-324, NAN},
      {1e-300, NAN},
      {1e-10, -2},
      {0.1, -1},
      {0.5, -std::log10(2.0)},
      {1, 0},
      {2, std::log10(2.0)},
      {10, 1},
      {100, 1 + std::log10(2.0)},
      {1e10, 2},
      {1e300, NAN},
      {1.7976931348623157e308, NAN},
      {ExtNumber::FromParts(false, 1, 309), NAN},
      {tower3, 3},
      {ExtNumber::FromParts(false, 1, 1e100), 3 + std::log10(2.0)},
      {ExtNumber::FromParts(false, 2, 1e10), 4},
      {ExtNumber::FromParts(false, 5, 1e10), 7},
      {ExtNumber::Largest(), NAN},
  };
  double before = -std::numeric_limits<double>::infinity();
  for (const auto& c : kCases) {
    const double at = SuperLog10(c.value);
    SCOPED_TRACE(FormatExtended(c.value, 6));
    EXPECT_TRUE(std::isfinite(at));
    EXPECT_GT(at, before);
    if (!std::isnan(c.at)) {
      EXPECT_NEAR(at, c.at, 1e-9);
    }
    before = at;
  }
}

class ExtendedPlotTest : public RankPlotTest {
 protected:
  void SetUp() override {
    window.SetRange(0.5, 6);
    window.SetRange(NumberRange::kExtended);
    Open(3, 4);
  }
};

TEST_F(ExtendedPlotTest, TheCurveOfThreeAndFourRunsWholePastTheDoubles) {
  const RankPlotWindow::Curve& curve = window.Curves().back();
  ASSERT_EQ(curve.samples.back().rank, 6);
  // Past rank 4 the classic range overflows (3 [4.25] 4 is
  // 10^2.0097e+3327237905); here every sample has a value.
  std::size_t beyond = 0;
  std::size_t pastFour = 0;
  for (const RankSample& s : curve.samples) {
    ASSERT_TRUE(s.extValue) << s.rank << ": " << ReasonOf(s);
    EXPECT_TRUE(s.extValue->IsFinite());
    if (s.rank > 4) ++pastFour;
    if (!s.extValue->FitsDouble()) {
      ++beyond;
      EXPECT_FALSE(s.value);
    }
  }
  EXPECT_GT(pastFour, 100u);
  EXPECT_GT(beyond, 10u);
  EXPECT_FALSE(curve.samples.back().extValue->FitsDouble());

  // One run, at the super-logarithm of every value.
  ASSERT_EQ(PointsDrawn(), static_cast<qsizetype>(curve.samples.size()));
  std::size_t i = 0;
  for (QLineSeries* run : curve.runs) {
    for (qsizetype p = run == curve.runs.front() ? 0 : 1; p < run->count(); ++p, ++i) {
      EXPECT_EQ(run->at(p).x(), curve.samples[i].rank);
      EXPECT_DOUBLE_EQ(run->at(p).y(), SuperLog10(*curve.samples[i].extValue));
    }
  }
  EXPECT_TRUE(window.NoticeText().isEmpty());
}

TEST_F(ExtendedPlotTest, POneAndPTwoBeyondTheDoubles) {
  // Up to rank 4: past it a tower of 1e+400 spends the whole step allowance
  // at many ranks, a second each under the sanitizers.
  window.SetRange(0.5, 4);
  window.SetSampleCount(60);
  const ExtNumber p1 = *ParseExtended("1e+400");
  window.SetCurve(p1, ExtNumber(2.0));
  WaitForCurve();
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("1e+400 [r] 2")))
      << window.windowTitle().toStdString();
  const RankPlotWindow::Curve& curve = window.Curves().back();
  EXPECT_EQ(CsvOf(curve.samples),
            CsvOf(SampleRanks(p1, 2.0, 0.5, 4, 60, {}, NumberRange::kExtended)));
  // The P2 field takes an extended text and draws its curve.
  QSignalSpy chosen(&window, &RankPlotWindow::ExpressionChosen);
  window.NextP2Field()->setText(QStringLiteral("10^10^5"));
  QTest::keyClick(window.NextP2Field(), Qt::Key_Return);
  WaitForCurve();
  EXPECT_TRUE(window.Curves().back().p2 == *ParseExtended("10^10^5"));
  EXPECT_EQ(window.Curves().back().samples.size(), curve.samples.size());
  // Enter on a sample chooses no expression: the calculator takes doubles.
  QTest::keyClick(&window, Qt::Key_Left);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(chosen.count(), 0);
  // Back in the classic range the field takes doubles only again.
  window.SetRange(NumberRange::kClassic);
  WaitForCurve();
  window.NextP2Field()->setText(QString());
  QTest::keyClicks(window.NextP2Field(), QStringLiteral("10^5"));
  EXPECT_EQ(window.NextP2Field()->text(), QStringLiteral("105"));
}

TEST_F(ExtendedPlotTest, TheValueAxisIsTheTowerScale) {
  EXPECT_TRUE(window.SuperLogAxisOn());
  EXPECT_FALSE(window.LogAxisOn());
  auto* axis = qobject_cast<QCategoryAxis*>(window.Chart()->axes(Qt::Vertical).value(0));
  ASSERT_TRUE(axis != nullptr);
  // The whole curve within the axis.
  for (const RankSample& s : window.Curves().back().samples) {
    const double at = SuperLog10(*s.extValue);
    EXPECT_GE(at, axis->min());
    EXPECT_LE(at, axis->max());
  }
  // Each label is a tower text that reads back to a value at its place,
  // the places rising; thinned to the plot's height.
  const QStringList labels = axis->categoriesLabels();
  ASSERT_GE(labels.size(), 3);
  EXPECT_TRUE(labels.contains("1"));
  // The top of the curve is a tower of six tens and more.
  EXPECT_TRUE(labels.back().contains("^")) << labels.back().toStdString();
  EXPECT_GE(axis->endValue(labels.back()), 6);
  const double lineHeight = QFontMetrics(axis->labelsFont()).height();
  EXPECT_LE(labels.size() * lineHeight * 1.5, window.Chart()->plotArea().height());
  double before = axis->min();
  for (const QString& label : labels) {
    SCOPED_TRACE(label.toStdString());
    const double at = axis->endValue(label);
    EXPECT_GT(at, before);
    EXPECT_LE(at, axis->max());
    const std::optional<ExtNumber> value = ParseExtended(label.toStdString());
    ASSERT_TRUE(value);
    EXPECT_NEAR(SuperLog10(*value), at, 1e-4);
    before = at;
  }

  // A small window leaves fewer labels, still in order.
  window.resize(500, 380);
  QCoreApplication::sendPostedEvents();
  QTest::qWait(50);
  EXPECT_LE(axis->categoriesLabels().size(), labels.size());
  EXPECT_LE(axis->categoriesLabels().size() * lineHeight * 1.5,
            window.Chart()->plotArea().height());
}

TEST_F(ExtendedPlotTest, ReadoutTableAndCsvWriteTheExtendedTexts) {
  const RankPlotWindow::Curve& curve = window.Curves().back();
  const RankSample& last = curve.samples.back();
  const QString text = QString::fromStdString(FormatExtended(*last.extValue, 6));
  ASSERT_TRUE(text.contains(u'^')) << text.toStdString();
  QTest::keyClick(window.ChartView(), Qt::Key_End);
  EXPECT_TRUE(window.ReadoutText().endsWith(" = " + text)) << window.ReadoutText().toStdString();
  EXPECT_EQ(window.Cursor(), static_cast<int>(curve.samples.size()) - 1);

  QAbstractItemModel* model = window.Table()->model();
  const int row = model->rowCount() - 1;
  EXPECT_EQ(model->index(row, 2).data().toString(), text);
  EXPECT_EQ(model->index(row, 3).data().toString(), QString());

  EXPECT_EQ(SavedCsv(window), CsvOf(SampleRanks(3, 4, 0.5, 6, 500, {}, NumberRange::kExtended)));
}

TEST_F(ExtendedPlotTest, BackToClassicDrawsTodaysCurve) {
  window.SetRange(NumberRange::kClassic);
  WaitForCurve();
  RankPlotWindow classic;
  classic.SetRange(0.5, 6);
  classic.SetCurve(3, 4);
  if (classic.Busy()) {
    QSignalSpy finished(&classic, &RankPlotWindow::SamplingFinished);
    ASSERT_TRUE(finished.wait(30000));
  }
  EXPECT_FALSE(window.SuperLogAxisOn());
  EXPECT_EQ(window.LogAxisOn(), classic.LogAxisOn());
  const RankPlotWindow::Curve& now = window.Curves().back();
  const RankPlotWindow::Curve& today = classic.Curves().back();
  ASSERT_EQ(now.samples.size(), today.samples.size());
  for (std::size_t i = 0; i < now.samples.size(); ++i) {
    EXPECT_EQ(now.samples[i].value, today.samples[i].value);
    EXPECT_EQ(ReasonOf(now.samples[i]), ReasonOf(today.samples[i]));
    EXPECT_FALSE(now.samples[i].extValue);
  }
  ASSERT_EQ(now.runs.size(), today.runs.size());
  for (std::size_t r = 0; r < now.runs.size(); ++r) {
    EXPECT_EQ(now.runs[r]->points(), today.runs[r]->points());
  }
  // Past the doubles the classic range has no value again.
  EXPECT_FALSE(now.samples.back().value);
}

TEST_F(RankPlotTest, TheTowerScaleSaysWhenNoValueIsAboveZero) {
  window.SetRange(0.5, 2);
  window.SetRange(NumberRange::kExtended);
  Open(-5, 3);
  // Every value is negative: none is drawn, the read-out still has them.
  EXPECT_TRUE(window.Curves().back().runs.empty());
  EXPECT_EQ(window.NoticeText(), "The tower scale draws values above zero only");
  QTest::keyClick(window.ChartView(), Qt::Key_Home);
  EXPECT_TRUE(window.ReadoutText().endsWith(" = -1.66667")) << window.ReadoutText().toStdString();
}

TEST_F(RankPlotTest, ANewNumberRangeRedrawsOverTheLastRanksWhenTheBoxesAreRefused) {
  Open(3, 4);
  window.SetRange(5, 1);  // refused: the curve of 0.5 to 5 stays
  window.SetRange(NumberRange::kExtended);
  WaitForCurve();
  EXPECT_TRUE(window.SuperLogAxisOn());
  const RankPlotWindow::Curve& curve = window.Curves().back();
  ASSERT_EQ(curve.samples.size(), PlotRanks(0.5, 5, 500).size());
  EXPECT_EQ(curve.samples.back().rank, 5);
  EXPECT_TRUE(std::all_of(curve.samples.begin(), curve.samples.end(),
                          [](const RankSample& s) { return s.extValue.has_value(); }));
  EXPECT_EQ(PointsDrawn(), static_cast<qsizetype>(curve.samples.size()));
}

// The window's numbers take the language's decimal sign (the default
// locale follows the language); the CSV keeps the point.
TEST_F(RankPlotTest, NumbersShowTheLanguagesDecimalSign) {
  struct DefaultLocale {
    QLocale before;
    ~DefaultLocale() { QLocale::setDefault(before); }
  } restore;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Open(1.5, 2.5);
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(&window, &change);

  EXPECT_EQ(window.NextP2Field()->text(), QStringLiteral("2,5"));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("1,5 [r] 2,5")))
      << window.windowTitle().toStdString();
  EXPECT_EQ(window.Chart()->locale().decimalPoint(), QStringLiteral(","));
  EXPECT_TRUE(window.Chart()->localizeNumbers());
  // The axes draw their numbers, with the comma (the ranks 0,5 to 5 in
  // steps of 0,5), once the chart has laid them out again.
  QStringList drawn;
  const auto readLabels = [&] {
    drawn.clear();
    for (const QGraphicsItem* item : window.ChartView()->scene()->items()) {
      if (const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item)) {
        drawn << text->toPlainText();
      }
    }
    // The value labels are ours and follow at once; the ranks follow once
    // the chart has laid its axis out again.
    return drawn.contains(QStringLiteral("1,5")) && !drawn.join(QString()).contains(u'.');
  };
  EXPECT_TRUE(QTest::qWaitFor(readLabels, 2000)) << drawn.join(u'|').toStdString();
  EXPECT_FALSE(drawn.join(QString()).contains(u'.')) << drawn.join(u'|').toStdString();
  const QList<QDoubleSpinBox*> boxes = window.findChildren<QDoubleSpinBox*>();
  ASSERT_FALSE(boxes.isEmpty());
  for (const QDoubleSpinBox* box : boxes) {
    EXPECT_TRUE(box->text().contains(u',')) << box->text().toStdString();
  }

  QAbstractItemModel* model = window.Table()->model();
  bool decimal = false;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QString rank = model->index(row, 1).data().toString();
    EXPECT_FALSE(rank.contains(u'.')) << rank.toStdString();
    decimal = decimal || rank.contains(u',');
  }
  EXPECT_TRUE(decimal);
  QTest::keyClick(window.ChartView(), Qt::Key_End);
  EXPECT_FALSE(window.ReadoutText().contains(u'.')) << window.ReadoutText().toStdString();

  // A comma typed into P2 is the decimal sign.
  window.NextP2Field()->setText(QStringLiteral("3,5"));
  QTest::keyClick(window.NextP2Field(), Qt::Key_Return);
  WaitForCurve();
  EXPECT_EQ(window.Curves().back().p2, 3.5);

  // The reasons in Russian, the numbers with the point.
  EXPECT_EQ(SavedCsv(window), CsvOf(window.Curves().back().samples, Language::kRussian));
  EXPECT_TRUE(CsvOf(window.Curves().back().samples).find('.') != std::string::npos);
}

// The P1 field beside P2: Enter in either draws the curve of both, after
// any curve before; a field without a number draws nothing and says which.
TEST_F(RankPlotTest, POneAndPTwoFieldsDrawTheirCurve) {
  Open(2, 3);
  QLineEdit* p1 = window.P1Field();
  QLineEdit* p2 = window.NextP2Field();
  ASSERT_TRUE(p1 != nullptr);
  EXPECT_EQ(p1->text(), "2");
  EXPECT_EQ(p2->text(), "3");
  const struct {
    const char* p1;
    const char* p2;
    double wantP1;
    double wantP2;
    bool enterInP2;
  } kCases[] = {
      {"3", "3", 3, 3, false},        // 3 [r] 3 without typing anything with 3
      {"-2.5", "3", -2.5, 3, false},  // a sign and a digit that would show when lost
      {"0.75", "-1.25", 0.75, -1.25, true},
      {"3", "3", 3, 3, true},  // back again after the others
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.p1) + " [r] " + c.p2);
    p1->setText(QString::fromLatin1(c.p1));
    p2->setText(QString::fromLatin1(c.p2));
    QTest::keyClick(c.enterInP2 ? p2 : p1, Qt::Key_Return);
    WaitForCurve();
    const RankPlotWindow::Curve& curve = window.Curves().back();
    EXPECT_EQ(curve.p1.ToDouble(), c.wantP1);
    EXPECT_EQ(curve.p2.ToDouble(), c.wantP2);
    EXPECT_EQ(CsvOf(curve.samples), CsvOf(SampleRanks(c.wantP1, c.wantP2, 0.5, 5, 500)));
    EXPECT_TRUE(window.windowTitle().endsWith(QString::fromLatin1(c.p1) + " [r] " +
                                              QString::fromLatin1(c.p2)))
        << window.windowTitle().toStdString();
  }
  // An empty P1: no new curve, a note that names the field.
  p1->clear();
  p2->setText("7");
  QTest::keyClick(p2, Qt::Key_Return);
  EXPECT_FALSE(window.Busy());
  EXPECT_EQ(window.Curves().back().p2.ToDouble(), 3);
  bool told = false;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    told = told || (label->isVisible() && label->text().contains("P1"));
  }
  EXPECT_TRUE(told);
  // The extended range reads any extended text in P1 and refuses others.
  window.SetRange(NumberRange::kExtended);
  WaitForCurve();
  p1->setText("1e+400");
  p2->setText("2");
  window.SetRange(0.5, 2);
  WaitForCurve();
  QTest::keyClick(p1, Qt::Key_Return);
  WaitForCurve();
  EXPECT_TRUE(window.Curves().back().p1 == *ParseExtended("1e+400"));
  p1->setText("ten");
  QTest::keyClick(p1, Qt::Key_Return);
  EXPECT_TRUE(window.Curves().back().p1 == *ParseExtended("1e+400"));
}

// In the classic range a curve whose values pass the largest double ends
// early: the chart says where, and how to see the rest, in both languages.
TEST_F(RankPlotTest, ACurveEndingEarlySaysWhereAndWhy) {
  Open(3, 3);
  const std::vector<RankSample>& samples = window.Curves().back().samples;
  const auto last = std::find_if(samples.rbegin(), samples.rend(),
                                 [](const RankSample& s) { return s.value.has_value(); });
  ASSERT_TRUE(last != samples.rend() && last != samples.rbegin());
  EXPECT_GE(last->rank, 4);
  EXPECT_LT(last->rank, 5);
  const QString note = window.EndNoteText();
  EXPECT_TRUE(note.startsWith("Beyond rank 4")) << note.toStdString();
  EXPECT_TRUE(note.endsWith("the values pass 1.8e308: View > Numbers beyond 1.8e308"))
      << note.toStdString();
  // The rank is the last one with a value, to the spacing of the samples.
  const QString rank = note.section(' ', 2, 2);
  EXPECT_NEAR(rank.toDouble(), last->rank, 0.01) << rank.toStdString();
  EXPECT_EQ(window.Chart()->title(), note);
  // The picture says it too: the note is in the chart, above the plot.
  EXPECT_LT(window.Chart()->plotArea().top(), window.Chart()->size().height() / 4);

  ASSERT_TRUE(SetApplicationLanguage(Language::kRussian));
  QCoreApplication::sendPostedEvents();
  const QString russian = window.EndNoteText();
  SetApplicationLanguage(Language::kEnglish);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(russian.contains(QString::fromUtf8("Вид > Числа больше 1,8e308")))
      << russian.toStdString();
  EXPECT_TRUE(russian.contains(QString(rank).replace(u'.', u','))) << russian.toStdString();

  // No note where the curve does not end early, nor in the extended range.
  const struct {
    double p1;
    double p2;
    const char* why;
  } kQuiet[] = {
      {2, 3, "values all the way"},
      {10, 0, "no value at all (division by zero at first)"},
      {-2, 3, "negative values"},
  };
  for (const auto& c : kQuiet) {
    SCOPED_TRACE(c.why);
    window.SetCurve(c.p1, c.p2);
    WaitForCurve();
    EXPECT_EQ(window.EndNoteText(), QString());
    EXPECT_EQ(window.Chart()->title(), QString());
  }
  window.SetCurve(3, 3);
  window.SetRange(NumberRange::kExtended);
  WaitForCurve();
  EXPECT_EQ(window.EndNoteText(), QString());
}

// The whole-rank markers stand inside the plot whatever the range: a label
// with no room right of its line goes left of it, and none covers another;
// the picture export is the same drawing.
TEST_F(RankPlotTest, MarkerLabelsStayInsideThePlot) {
  Open(2, 3);
  const struct {
    double from;
    double to;
    int width;
  } kCases[] = {
      {0.5, 4, 760},     // tower (4) on the right edge
      {1, 4, 760},       // + (1) on the left edge too
      {3.9, 4, 760},     // one marker, on the very edge
      {-100, 100, 760},  // all four crowded together
      {0.5, 4, 420},     // a narrow window
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " +
                 std::to_string(c.width));
    window.resize(c.width, 560);
    window.SetRange(c.from, c.to);
    WaitForCurve();
    QTest::qWait(20);
    const QRectF area = window.Chart()->mapRectToScene(window.Chart()->plotArea());
    const QRectF view = window.ChartView()->mapToScene(window.ChartView()->rect()).boundingRect();
    std::vector<QRectF> labels;
    for (QGraphicsItem* item : window.Chart()->childItems()) {
      const auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
      if (text == nullptr || !text->isVisible() || !text->text().contains('(')) continue;
      const QRectF at = text->sceneBoundingRect();
      SCOPED_TRACE(text->text().toStdString());
      EXPECT_TRUE(area.contains(at))
          << at.x() << "+" << at.width() << " in " << area.x() << "+" << area.width();
      EXPECT_TRUE(view.contains(at));
      for (const QRectF& other : labels) EXPECT_FALSE(at.intersects(other));
      labels.push_back(at);
    }
    std::size_t markers = 0;
    for (int rank = 1; rank <= 4; ++rank) markers += rank >= c.from && rank <= c.to ? 1 : 0;
    EXPECT_EQ(labels.size(), markers);
  }
}

// Every value label is written as the calculator writes numbers ("1e+010",
// not "1E+10"), the same in the classic and the extended range and in the
// read-out, and tells its place.
TEST_F(RankPlotTest, ValueLabelsAreWrittenOneWayInBothRanges) {
  const auto labelsOf = [&] {
    auto* axis = qobject_cast<QCategoryAxis*>(window.Chart()->axes(Qt::Vertical).value(0));
    EXPECT_TRUE(axis != nullptr);
    std::vector<std::pair<QString, double>> labels;
    if (axis == nullptr) return labels;
    for (const QString& label : axis->categoriesLabels()) {
      labels.emplace_back(label, axis->endValue(label));
    }
    return labels;
  };
  // 10 [r] 10 from 1 to 1e10 on the log scale, 1e15 to 1.0001e15 linear.
  window.SetRange(0.5, 3);
  Open(10, 10);
  ASSERT_TRUE(window.LogAxisOn());
  const auto decades = labelsOf();
  ASSERT_GE(decades.size(), 3u);
  std::set<QString> classic;
  for (const auto& [text, at] : decades) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.contains('E'));
    EXPECT_EQ(at, std::round(at));  // a power of ten
    EXPECT_EQ(text.toStdString(), FormatExtended(std::pow(10.0, at), 6));
    classic.insert(text);
  }
  EXPECT_TRUE(classic.count("1e+010") == 1 || classic.count("1e+008") == 1 ||
              classic.count("1e+009") == 1);
  // The read-out writes the top value the same way.
  QTest::keyClick(window.ChartView(), Qt::Key_End);
  EXPECT_TRUE(window.ReadoutText().endsWith("= 1e+010")) << window.ReadoutText().toStdString();

  window.SetCurve(1.0001, 1e15);
  window.SetRange(1, 2);
  WaitForCurve();
  ASSERT_FALSE(window.LogAxisOn());
  const auto linear = labelsOf();
  ASSERT_GE(linear.size(), 3u);
  for (const auto& [text, at] : linear) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.contains('E'));
    EXPECT_TRUE(text.contains("e+015"));
    // Neighbours tell apart: each label reads back to its place.
    EXPECT_NEAR(ReadNumber(text.toStdString()).value_or(0), at, 1e-9 * at);
  }

  // The same curve in the extended range: labels within the doubles are
  // the classic texts.
  window.SetCurve(10, 10);
  window.SetRange(0.5, 3);
  window.SetRange(NumberRange::kExtended);
  WaitForCurve();
  ASSERT_TRUE(window.SuperLogAxisOn());
  int shared = 0;
  for (const auto& [text, at] : labelsOf()) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.contains('E'));
    const std::optional<ExtNumber> value = ParseExtended(text.toStdString());
    ASSERT_TRUE(value);
    if (value->FitsDouble()) {
      EXPECT_EQ(text.toStdString(), FormatExtended(*value, 6));
      shared += classic.count(text) > 0 ? 1 : 0;
    }
  }
  EXPECT_GE(shared, 1);
}

// A range or count the plot would refuse never stays in its box: the box
// goes back to what the plot shows, and the line under it says why. Typed
// digits apply on Enter, so a range is not refused halfway through typing.
TEST_F(RankPlotTest, BoxesRefuseWhatThePlotRefuses) {
  Open(2, 3);
  auto* from = window.findChildren<QDoubleSpinBox*>().value(0);
  auto* to = window.findChildren<QDoubleSpinBox*>().value(1);
  auto* count = window.findChild<QSpinBox*>();
  ASSERT_TRUE(from != nullptr && to != nullptr && count != nullptr);
  ASSERT_EQ(from->value(), 0.5);
  ASSERT_EQ(to->value(), 5);
  const auto type = [](QAbstractSpinBox* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Return);
  };
  const struct {
    QAbstractSpinBox* box;
    const char* typed;
    bool refused;
    double from;
    double to;
    int count;
  } kCases[] = {
      {to, "4.75", false, 0.5, 4.75, 500},
      // 1, 2, 3 and 4 are not among the 100,000: past the cap with them
      {count, "100000", true, 0.5, 4.75, 500},
      {from, "6", true, 0.5, 4.75, 500},    // above the last rank
      {to, "0.25", true, 0.5, 4.75, 500},   // below the first rank
      {to, "0.75", false, 0.5, 0.75, 500},  // "0" alone would be refused
      {count, "1000", false, 0.5, 0.75, 1000},
      {from, "-1.5", false, -1.5, 0.75, 1000},
      {count, "99999", true, -1.5, 0.75, 1000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    type(c.box, c.typed);
    WaitForCurve();
    EXPECT_EQ(from->value(), c.from);
    EXPECT_EQ(to->value(), c.to);
    EXPECT_EQ(count->value(), c.count);
    const std::vector<RankSample>& samples = window.Curves().back().samples;
    ASSERT_EQ(samples.size(), PlotRanks(c.from, c.to, c.count).size());
    EXPECT_EQ(samples.front().rank, c.from);
    EXPECT_EQ(samples.back().rank, c.to);
    bool told = false;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      told = told || (label->isVisible() && (label->text().contains("samples") ||
                                             label->text().contains("below the last")));
    }
    EXPECT_EQ(told, c.refused);
  }
}

// Each Alt key reaches one control, in English and in Russian.
TEST(RankPlotMnemonics, AreUniqueInBothLanguages) {
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    SCOPED_TRACE(language == Language::kRussian ? "Russian" : "English");
    ASSERT_TRUE(SetApplicationLanguage(language));
    RankPlotWindow window;
    QCoreApplication::sendPostedEvents();
    QStringList texts;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
      texts << button->text();
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      if (label->buddy() != nullptr) texts << label->text();
    }
    const QTabWidget* tabs = window.Tabs();
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    std::map<QChar, QString> keys;
    for (const QString& text : texts) {
      const qsizetype at = text.indexOf(u'&');
      if (at < 0 || at + 1 >= text.size()) continue;
      const QChar key = text.at(at + 1).toLower();
      EXPECT_TRUE(keys.emplace(key, text).second)
          << text.toStdString() << " and " << keys[key].toStdString();
    }
    // The tabs, five fields, the check box and four buttons.
    EXPECT_EQ(keys.size(), 12u);
  }
  SetApplicationLanguage(Language::kEnglish);
}

// At 200 % on a 1280 x 800 screen the window has 640 x 400 logical pixels,
// less a title bar: it fits in either language, and the plot keeps room
// for its curve and a handful of value labels.
TEST(RankPlotOnASmallScreen, KeepsAPlotAreaToUseAtTwoHundredPercent) {
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    SCOPED_TRACE(language == Language::kRussian ? "Russian" : "English");
    ASSERT_TRUE(SetApplicationLanguage(language));
    RankPlotWindow window;
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(window.minimumSizeHint().width(), 640);
    window.resize(640, 370);
    // The longest texts: the note over the chart where 3 [r] 3 ends.
    window.SetCurve(3, 3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (window.Busy()) {
      QSignalSpy finished(&window, &RankPlotWindow::SamplingFinished);
      ASSERT_TRUE(finished.wait(30000));
    }
    QCoreApplication::sendPostedEvents();
    QTest::qWait(50);
    ASSERT_FALSE(window.EndNoteText().isEmpty());
    EXPECT_LE(window.width(), 640);
    const QRectF area = window.Chart()->plotArea();
    EXPECT_GE(area.height(), 150) << area.height();
    EXPECT_GE(area.width(), 400) << area.width();
    // The note is whole.
    EXPECT_LE(QFontMetrics(window.Chart()->titleFont()).horizontalAdvance(window.EndNoteText()),
              window.Chart()->size().width());
    auto* axis = qobject_cast<QCategoryAxis*>(window.Chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(axis != nullptr);
    EXPECT_GE(axis->categoriesLabels().size(), 4);
  }
  SetApplicationLanguage(Language::kEnglish);
}

}  // namespace
}  // namespace vrel
