// The rank plot as the main window knows it: a window made by the plot
// module (vrel-rank-plot.so), which is loaded on the first use of the plot,
// so that the charts library costs a session nothing until then.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "evaluate/evaluation.h"

class QWidget;

namespace vrel {

// A click on the curve: the expression P1 [rank] P2 to type.
using ExpressionChosenFn = std::function<void(double p1, double rank, double p2)>;

class RankPlot {
 public:
  virtual ~RankPlot() = default;
  // The plot's window; a child of the parent it was made for, which owns it.
  virtual QWidget* Window() const = 0;
  // Draws y(r) = P1 [r] P2 as the active curve (P1 and P2 beyond the
  // doubles in the extended range).
  virtual void SetCurve(const ExtNumber& p1, const ExtNumber& p2) = 0;
  // The numbers of the samples: a change draws the curves again.
  virtual void SetRange(NumberRange range) = 0;
};

// The module's entry point, of C linkage so that it is found by name.
inline constexpr const char* kRankPlotFactorySymbol = "vrel_create_rank_plot";
using RankPlotFactory = RankPlot* (*)(QWidget* parent, const ExpressionChosenFn* chosen);

// The module's file name, and where it is looked for: beside the program,
// then in the library folder of its installation.
inline constexpr const char* kRankPlotModuleName = "vrel-rank-plot.so";
QStringList RankPlotModulePaths();

// The plot window from the module, or null with the reason in error.
std::unique_ptr<RankPlot> CreateRankPlot(QWidget* parent, ExpressionChosenFn chosen,
                                         QString* error);

}  // namespace vrel
