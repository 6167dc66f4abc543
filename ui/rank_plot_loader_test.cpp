// The plot comes from its module, loaded on its first use from the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>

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

}  // namespace
}  // namespace vrel
