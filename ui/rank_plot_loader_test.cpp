// The plot comes from its module, loaded on its first use from the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include "test_support/widget_readers.h"
#include "test_support/widget_test_support.h"
#include "ui/main_window.h"
#include "ui/rank_plot.h"

namespace vrel {
namespace {

TEST(RankPlotModule, TheWindowOpensThePlotFromTheModuleAndTakesItsClicks) {
  ASSERT_TRUE(QFileInfo::exists(RankPlotModulePaths().constFirst()))
      << RankPlotModulePaths().constFirst().toStdString();
  RecordingDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.PlotWindow(), nullptr);
  ASSERT_TRUE(dlg.PasteText(QStringLiteral("2 [3] 4")));
  dlg.OpenRankPlot();
  QWidget* plot = dlg.PlotWindow();
  ASSERT_NE(plot, nullptr) << dlg.statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(plot->inherits("vrel::RankPlotWindow"));
  EXPECT_TRUE(plot->isVisible());
  EXPECT_TRUE(plot->isWindow());
  // A click on the curve types its point's expression into the calculator.
  ASSERT_TRUE(QMetaObject::invokeMethod(plot, "ExpressionChosen", Q_ARG(double, 2),
                                        Q_ARG(double, 2.5), Q_ARG(double, 4)));
  EXPECT_EQ(dlg.LineNotation(), "2 [2.5] 4");
  // Opened again: the same window.
  dlg.OpenRankPlot();
  EXPECT_EQ(dlg.PlotWindow(), plot);
}

TEST(RankPlotModule, TheNumberRangeReachesTheModulesWindow) {
  QWidget parent;
  QString error;
  std::unique_ptr<RankPlot> plot = CreateRankPlot(&parent, {}, &error);
  ASSERT_NE(plot, nullptr) << error.toStdString();
  // The module has its own copy of the window's class: signals by name.
  QSignalSpy finished(plot->Window(), SIGNAL(SamplingFinished()));
  plot->SetRange(NumberRange::kExtended);
  plot->SetCurve(3, 4);
  ASSERT_TRUE(finished.wait(30000));
  auto* view = plot->Window()->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Vertical);
  ASSERT_EQ(axes.size(), 1);
  EXPECT_EQ(axes.front()->type(), QAbstractAxis::AxisTypeCategory);
}

}  // namespace
}  // namespace vrel
