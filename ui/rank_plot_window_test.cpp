// The rank plot window on the offscreen platform: what the chart draws,
// the value axis, the pointer and the keys, the theme, the curves kept
// side by side and the exports.
#include "ui/rank_plot_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <cmath>
#include <set>
#include <sstream>

#include "test_support/widget_test_support.h"

namespace vrel {
namespace {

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

  RankPlotWindow window;
};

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
  EXPECT_EQ(samples.back().reason, "pow overflow");
  // A negative value rules the log axis out.
  window.SetCurve(-2, 3);
  WaitForCurve();
  EXPECT_FALSE(window.LogAxisOn());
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
  EXPECT_TRUE(window.ReadoutText().contains("pow overflow")) << window.ReadoutText().toStdString();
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
  std::ostringstream expected;
  WriteSamplesCsv(expected, window.Curves().back().samples);
  EXPECT_EQ(file.readAll().toStdString(), expected.str());
  EXPECT_FALSE(window.SaveCsv(dir.filePath("no/such/folder/plot.csv")));
}

}  // namespace
}  // namespace vrel
