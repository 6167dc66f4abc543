// The rank plot: y(r) = P1 [r] P2 as the rank runs, drawn from the
// calculator's own "=" at every sample, up to three curves at once.
#pragma once

#include <QWidget>
#include <vector>

#include "evaluate/rank_samples.h"

class QAbstractAxis;
class QCheckBox;
class QChart;
class QChartView;
class QDoubleSpinBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace vrel {

class RankSamplesModel;

class RankPlotWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxCurves = 3;

  explicit RankPlotWindow(QWidget* parent = nullptr);
  ~RankPlotWindow() override;

  // Draws y(r) for these terms as the active curve; the kept curves stay.
  void SetCurve(double p1, double p2);
  // The rank range and the sample count (the spin boxes), then a redraw.
  void SetRange(double from, double to);
  void SetSampleCount(int count);
  // Keeps the active curve on the plot, so another P2 draws beside it.
  void KeepCurve();
  // Removes the kept curves.
  void ClearKeptCurves();

  // Exports: the plot as a PNG picture, the active curve's samples as CSV
  // (the same CSV as vrel-keys --curve). False when the file could not be
  // written.
  bool SavePng(const QString& path);
  bool SaveCsv(const QString& path) const;

  // What is drawn, for the tests and the screen readers' table.
  struct Curve {
    double p1 = 0;
    double p2 = 0;
    std::vector<RankSample> samples;
    std::vector<QLineSeries*> runs;  // one series per unbroken run of values
  };
  const std::vector<Curve>& Curves() const { return m_curves; }
  QChart* Chart() const { return m_chart; }
  QChartView* ChartView() const { return m_view; }
  bool LogAxisOn() const;
  // The highlighted sample of the active curve (-1 when none).
  int Cursor() const { return m_cursor; }
  QString ReadoutText() const;
  QTableView* Table() const { return m_table; }
  QTabWidget* Tabs() const { return m_tabs; }
  bool DarkTheme() const { return m_dark; }
  QLineEdit* NextP2Field() const { return m_nextP2; }

 signals:
  // A click on the curve (or Enter on the highlighted sample): the
  // expression P1 [rank] P2 to type into the calculator.
  void ExpressionChosen(double p1, double rank, double p2);

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class RankPlotView;

  void Replot();
  // Samples the active curve again over the range; false when cancelled or
  // refused (the status line says why).
  bool Resample(Curve& curve);
  void RebuildSeries();
  void ApplyValueAxis(bool logarithmic);
  void ApplyTheme();
  void PlaceMarkerLabels();
  void MoveCursor(int index);
  // Rank and value at a point of the chart view.
  QPointF ValueAt(const QPoint& viewPos) const;
  int NearestSample(double rank) const;
  void HoverAt(const QPoint& viewPos);
  void ClickAt(const QPoint& viewPos);
  void ChooseNextP2();
  // The file dialog, then SavePng (picture) or SaveCsv.
  void Export(bool picture);
  void UpdateButtons();

  std::vector<Curve> m_curves;  // kept ones first, the active one last
  QChart* m_chart = nullptr;
  QChartView* m_view = nullptr;
  QAbstractAxis* m_xAxis = nullptr;
  QAbstractAxis* m_yAxis = nullptr;
  std::vector<QLineSeries*> m_markers;
  std::vector<QGraphicsSimpleTextItem*> m_markerLabels;
  QScatterSeries* m_highlight = nullptr;
  double m_yMin = 0;
  double m_yMax = 1;
  int m_cursor = -1;
  bool m_dark = false;

  QDoubleSpinBox* m_from = nullptr;
  QDoubleSpinBox* m_to = nullptr;
  QSpinBox* m_count = nullptr;
  QCheckBox* m_log = nullptr;
  QLineEdit* m_nextP2 = nullptr;
  QPushButton* m_keep = nullptr;
  QPushButton* m_clear = nullptr;
  QLabel* m_readout = nullptr;
  QLabel* m_status = nullptr;
  QTabWidget* m_tabs = nullptr;
  QTableView* m_table = nullptr;
  RankSamplesModel* m_model = nullptr;
  bool m_updating = false;  // spin boxes set by code do not redraw
};

}  // namespace vrel
