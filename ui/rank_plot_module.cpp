// The plot module (vrel-rank-plot.so): the rank plot window and the one
// function the program looks up to make it.
#include "ui/rank_plot.h"
#include "ui/rank_plot_window.h"

namespace vrel {
namespace {

class ModuleRankPlot : public RankPlot {
 public:
  ModuleRankPlot(QWidget* parent, ExpressionChosenFn chosen)
      : m_window(new RankPlotWindow(parent)) {
    m_window->setWindowFlag(Qt::Window);
    QObject::connect(m_window, &RankPlotWindow::ExpressionChosen, m_window,
                     [chosen = std::move(chosen)](double p1, double rank, double p2) {
                       if (chosen) chosen(p1, rank, p2);
                     });
  }
  QWidget* Window() const override { return m_window; }
  void SetCurve(const ExtNumber& p1, const ExtNumber& p2) override { m_window->SetCurve(p1, p2); }
  void SetRange(NumberRange range) override { m_window->SetRange(range); }

 private:
  RankPlotWindow* m_window;  // owned by its parent
};

}  // namespace
}  // namespace vrel

extern "C" __attribute__((visibility("default"))) vrel::RankPlot* vrel_create_rank_plot(
    QWidget* parent, const vrel::ExpressionChosenFn* chosen) {
  return new vrel::ModuleRankPlot(parent, chosen != nullptr ? *chosen : vrel::ExpressionChosenFn());
}
