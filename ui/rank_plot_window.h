// The rank plot: y(r) = P1 [r] P2 as the rank runs, drawn from the
// calculator's own "=" at every sample, up to three curves at once. The
// samples are worked out on a thread of the window's own, one job at a time:
// the curve grows as they arrive and the window never waits for them.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ext_number.h"
#include "evaluate/evaluation.h"
#include "evaluate/rank_samples.h"

class QAbstractAxis;
class QAction;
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
class QValidator;
class QThread;

namespace vrel {

class RankSamplesModel;

// Where the extended range's value axis puts a value above zero: the
// super-logarithm, log10(v) on [1, 10) and 1 + SuperLog10(log10 v) above,
// -SuperLog10(1 / v) below 1. So 1, 10, 1e10, 10^1e10 ... stand at 0, 1, 2,
// 3 ..., and a value's layer is its whole part once it is off the doubles.
double SuperLog10(const ExtNumber& positive);

class RankPlotWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxCurves = 3;

  explicit RankPlotWindow(QWidget* parent = nullptr);
  ~RankPlotWindow() override;

  // Draws y(r) for these terms as the active curve; the kept curves stay.
  // The samples come in the background (SamplingFinished when all are in).
  void SetCurve(double p1, double p2);
  // The same for P1 and P2 beyond the doubles (the extended range).
  void SetCurve(const ExtNumber& p1, const ExtNumber& p2);
  // The rank range and the sample count (the spin boxes), then a redraw: a
  // job still running is stopped and its samples are dropped.
  void SetRange(double from, double to);
  void SetSampleCount(int count);
  // The numbers the samples are worked out with. The extended range draws
  // the values on the super-logarithm scale (those at or below zero are
  // left out) and writes them in the extended texts. A change redraws.
  void SetRange(NumberRange range);
  NumberRange Range() const { return m_range; }
  // Keeps the active curve on the plot, so another P2 draws beside it.
  void KeepCurve();
  // Removes the kept curves.
  void ClearKeptCurves();

  // Exports: the plot as a PNG picture, the active curve's samples as CSV
  // (the same CSV as vrel-keys --curve). False when the file could not be
  // written, and while the samples are being worked out (the buttons are
  // off then): an export holds only finished curves. The picture leaves
  // the highlighted sample out.
  bool SavePng(const QString& path);
  bool SaveCsv(const QString& path) const;

  // True while a job works out samples.
  bool Busy() const { return m_busy; }
  // The text over the chart: the progress while busy, else why the active
  // curve has no value in the range (empty when it has one).
  QString NoticeText() const;
  // Over the chart when the classic range's curve ends early: the rank
  // past which the values overflow, and the option that draws them.
  QString EndNoteText() const;

  // What is drawn, for the tests and the screen readers' table.
  struct Curve {
    ExtNumber p1 = 0.0;  // beyond the doubles only in the extended range
    ExtNumber p2 = 0.0;
    std::vector<RankSample> samples;
    // One series per unbroken run of values, thinned above 4,096 samples
    // (ui/plot_thinning.h); a run of more than 2,048 points goes on in
    // further series, each from the last point before.
    std::vector<QLineSeries*> runs;
    std::size_t drawn = 0;  // samples given to the runs so far
    bool complete = false;  // samples hold the whole range
  };
  const std::vector<Curve>& Curves() const { return m_curves; }
  QChart* Chart() const { return m_chart; }
  QChartView* ChartView() const { return m_view; }
  bool LogAxisOn() const;
  // The value axis of the extended range: its labels are towers.
  bool SuperLogAxisOn() const;
  // The highlighted sample of the active curve (-1 when none).
  int Cursor() const { return m_cursor; }
  QString ReadoutText() const;
  QTableView* Table() const { return m_table; }
  QTabWidget* Tabs() const { return m_tabs; }
  bool DarkTheme() const { return m_dark; }
  QLineEdit* P1Field() const { return m_p1Field; }
  QLineEdit* NextP2Field() const { return m_nextP2; }

 signals:
  // A click on the curve (or Enter on the highlighted sample): the
  // expression P1 [rank] P2 to type into the calculator (a curve with P1 or
  // P2 beyond the doubles gives none).
  void ExpressionChosen(double p1, double rank, double p2);
  // Every curve holds the samples of the whole range.
  void SamplingFinished();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class RankPlotView;

  void Replot();
  // Emits ExpressionChosen for P1 [rank] P2 of the curve, when it can.
  void ChooseExpression(const Curve& curve, double rank);
  // The ranks of the range and count; nothing when refused: the status line
  // says why and the boxes go back to the range drawn last.
  std::optional<std::vector<double>> PlotRanksOrRefuse();
  // Stops the running job, then starts one over m_ranks for every curve
  // not complete.
  void StartSampling();
  // Tells the running job to stop; its samples will not be drawn.
  void StopSampling();
  // The worker's reports, on the window's thread; a stopped job's are dropped.
  void AddSamples(int job, std::size_t curveIndex, std::vector<RankSample> samples);
  void FinishSampling(int job);
  void FailSampling(int job, const QString& what);
  // The value axis after new samples: false when it had to draw everything
  // again (a change between log and linear).
  bool FollowNewValues();
  // Draws the samples of a curve not drawn yet onto its runs, thinned; while
  // the curve grows, its last bucket waits for the samples after it.
  void AppendToSeries(std::size_t curveIndex);
  QLineSeries* AddRun(std::size_t curveIndex, const QList<QPointF>& points);
  // The values of every curve: false when none has one.
  bool ValueRange(double& low, double& high) const;
  void RebuildSeries();
  void ApplyValueAxis(bool logarithmic);
  // A sample's value on the value axis: nothing for no value, and in the
  // extended range its super-logarithm, nothing at or below zero.
  std::optional<double> AxisValue(const RankSample& sample) const;
  // Where it is drawn: AxisValue, its log10 on the log scale.
  std::optional<double> PlotValue(const RankSample& sample) const;
  bool HasValue(const RankSample& sample) const;
  // The value axis' range and the upright markers from m_yMin and m_yMax.
  void ApplyValueRange();
  // As many value labels as the plot's height leaves room for.
  void ThinValueLabels();
  void UpdateNotice();
  void ApplyTheme();
  void PlaceMarkerLabels();
  void MoveCursor(int index);
  // Rank and value at a point of the chart view.
  QPointF ValueAt(const QPoint& viewPos) const;
  int NearestSample(double rank) const;
  void HoverAt(const QPoint& viewPos);
  void ClickAt(const QPoint& viewPos);
  // The texts of the language in effect.
  void Retranslate();
  // A term field's text: every digit, the field wide enough for it.
  static void SetTermText(QLineEdit* field, const ExtNumber& value);
  // The number in a term field, read as the range reads it; nothing for a
  // text that is none.
  std::optional<ExtNumber> ReadTerm(const QLineEdit* field) const;
  // Enter in P1 or P2: the curve of both fields.
  void ChooseTerms();
  // The file dialog, then SavePng (picture) or SaveCsv.
  void Export(bool picture);
  void UpdateButtons();
  // The line under the plot: why a range or a term was refused.
  void SetStatus(const QString& text);

  std::vector<Curve> m_curves;  // kept ones first, the active one last
  QChart* m_chart = nullptr;
  QChartView* m_view = nullptr;
  QAbstractAxis* m_xAxis = nullptr;
  QAbstractAxis* m_yAxis = nullptr;
  std::vector<QLineSeries*> m_markers;
  std::vector<QGraphicsSimpleTextItem*> m_markerLabels;
  QGraphicsSimpleTextItem* m_notice = nullptr;    // centred: why there is no value
  QGraphicsSimpleTextItem* m_progress = nullptr;  // top right: what part is done
  QScatterSeries* m_highlight = nullptr;
  double m_yMin = 0;
  double m_yMax = 1;
  bool m_haveValues = false;     // m_yMin and m_yMax come from values
  bool m_autoLog = false;        // the values asked for the log axis when last drawn
  bool m_logScale = false;       // the classic values drawn as their log10
  bool m_superLogScale = false;  // the extended values drawn as SuperLog10
  int m_labelRoom = 0;           // value labels the plot's height has room for
  int m_cursor = -1;
  bool m_dark = false;
  NumberRange m_range = NumberRange::kClassic;

  QDoubleSpinBox* m_from = nullptr;
  QDoubleSpinBox* m_to = nullptr;
  QSpinBox* m_count = nullptr;
  QCheckBox* m_log = nullptr;
  QLineEdit* m_p1Field = nullptr;
  QLineEdit* m_nextP2 = nullptr;
  QValidator* m_termValidator = nullptr;  // the classic range's, for both fields
  QLabel* m_fromLabel = nullptr;
  QLabel* m_toLabel = nullptr;
  QLabel* m_countLabel = nullptr;
  QLabel* m_p1Label = nullptr;
  QLabel* m_p2Label = nullptr;
  QAction* m_closeAction = nullptr;
  QPushButton* m_keep = nullptr;
  QPushButton* m_clear = nullptr;
  QPushButton* m_exportPng = nullptr;
  QPushButton* m_exportCsv = nullptr;
  QLabel* m_readout = nullptr;
  QLabel* m_status = nullptr;
  QTabWidget* m_tabs = nullptr;
  QTableView* m_table = nullptr;
  RankSamplesModel* m_model = nullptr;
  bool m_updating = false;  // spin boxes set by code do not redraw
  // The range and count last taken, which the boxes go back to on a refusal.
  struct ShownRange {
    double from;
    double to;
    int count;
  };
  ShownRange m_shown{};

  // The sampling thread and the object its jobs run on.
  QThread* m_thread = nullptr;
  QObject* m_sampler = nullptr;
  int m_job = 0;  // the running (or last) job; reports of others are dropped
  std::shared_ptr<std::atomic<bool>> m_stop;  // the running job's stop token
  std::vector<double> m_ranks;                // of the running (or last) job
  bool m_busy = false;
  std::size_t m_samplesDone = 0;
  std::size_t m_samplesTotal = 0;
};

}  // namespace vrel
