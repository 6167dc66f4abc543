#include "ui/rank_plot_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

#include "engine/integral_rank_cache.h"
#include "engine/progress.h"
#include "entry/ext_number_text.h"
#include "entry/messages.h"
#include "entry/number_text.h"
#include "ui/plot_thinning.h"

namespace vrel {

namespace {

constexpr double kDefaultFrom = 0.5;
constexpr double kDefaultTo = 5;
constexpr int kDefaultCount = 500;
// The worker sends what it has at most this often, so the chart is not
// rebuilt for every sample.
constexpr qint64 kBatchMilliseconds = 30;
// Points in one series at most: a longer run of values goes on in another.
constexpr qsizetype kRunPiece = 2048;
// The log axis comes on by itself above this ratio of largest to smallest.
constexpr double kLogSpan = 1000;
constexpr double kLargestDouble = std::numeric_limits<double>::max();

struct Marker {
  int rank;
  const char* label;
};
constexpr Marker kMarkers[] = {
    {1, QT_TRANSLATE_NOOP("vrel::RankPlotWindow", "+ (1)")},
    {2, QT_TRANSLATE_NOOP("vrel::RankPlotWindow", "x (2)")},
    {3, QT_TRANSLATE_NOOP("vrel::RankPlotWindow", "^ (3)")},
    {4, QT_TRANSLATE_NOOP("vrel::RankPlotWindow", "tower (4)")},
};

QColor CurveColor(int index, bool dark) {
  static constexpr QRgb kLight[] = {0x1f5fb4, 0xc63a1a, 0x2a8a2a};
  static constexpr QRgb kDark[] = {0x6cb4ff, 0xff8f6e, 0x7ee07e};
  const auto i = static_cast<std::size_t>(index % RankPlotWindow::kMaxCurves);
  return QColor::fromRgb(dark ? kDark[i] : kLight[i]);
}

// A number text as the window shows it: with the decimal sign of the
// language (the default locale follows it); exports keep the point.
QString Shown(const std::string& text) {
  QString shown = QString::fromStdString(text);
  const QString sign = QLocale().decimalPoint();
  if (sign != QLatin1String(".")) shown.replace(QLatin1Char('.'), sign);
  return shown;
}

// A number as the calculator writes it ("1e+010"), to the given digits,
// with the language's decimal sign: the read-out, the table and the value
// labels of every range alike.
QString NumberText(double value, int digits) {
  return Shown(FormatExtended(ExtNumber(value), digits));
}

QString Number(double value) {
  return NumberText(value, 10);
}

// The language's numbers, without group separators (ranks and values are
// read digit by digit).
QLocale ChartLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// The value's text: beyond the doubles the extended one, else as in the
// classic range.
QString ValueText(const RankSample& sample, int digits) {
  if (sample.extValue && !sample.extValue->FitsDouble()) {
    return Shown(FormatExtended(*sample.extValue, 6));
  }
  if (!sample.value) return {};
  return NumberText(*sample.value, digits);
}

// P1 or P2: beyond the doubles the extended text.
QString OperandText(const ExtNumber& value) {
  return value.FitsDouble() ? Number(value.ToDouble()) : Shown(FormatExtended(value, 6));
}

// A term field's text: every digit, so that Enter keeps the curve.
QString TermText(const ExtNumber& term) {
  return Shown(term.FitsDouble() ? ShortestText(term.ToDouble()) : FormatExtended(term, 17));
}

// A term field is at least this wide, room for a few digits.
constexpr int kTermFieldWidth = 120;

QString CurveName(const ExtNumber& p1, const ExtNumber& p2) {
  return QStringLiteral("%1 [r] %2").arg(OperandText(p1), OperandText(p2));
}

// A tick step of 1, 2 or 5 times a power of ten giving about `ticks` ticks.
double NiceStep(double span, int ticks) {
  const double raw = span / ticks;
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
}

// SuperLog10 of a double of at least 1.
double SuperLogOfDouble(double v) {
  double tens = 0;
  while (v >= 10) {
    v = std::log10(v);
    ++tens;
  }
  return tens + std::log10(v);
}

// n tens over m (1 <= m < 10): 10^10^...^m, the value at n + log10(m) on the
// super-logarithm scale.
ExtNumber Tower(double n, int m) {
  ExtNumber v = m;
  const double steps = std::min(n, 3.0);
  for (int i = 0; i < steps; ++i) v = Exp10(v);
  // From three tens on the value is off the doubles: each ten is a layer.
  if (n > 3) {
    v = ExtNumber::FromParts(false, v.Layer() + static_cast<std::int64_t>(n - 3), v.Mag());
  }
  return v;
}

struct TowerMark {
  double at;
  QString text;
};

// The labels of the super-logarithm axis over [low, high]: towers of 1, then
// of 1, 2, 5 or of every digit where there is room, their reciprocals below
// 1; where even the whole positions do not fit, every k-th of them.
std::vector<TowerMark> TowerMarks(double low, double high, int room) {
  // Nothing past the top layer, where the towers end.
  const auto markAt = [](double n, int m, bool below) -> std::optional<TowerMark> {
    const ExtNumber v = Tower(n, m);
    if (!v.IsFinite()) return std::nullopt;
    const double at = n + std::log10(static_cast<double>(m));
    return below ? TowerMark{-at, Shown(FormatExtended(ExtNumber(1) / v, 6))}
                 : TowerMark{at, Shown(FormatExtended(v, 6))};
  };
  std::vector<TowerMark> marks;
  const double span = high - low;
  if (!(span > 0)) return marks;
  static const std::vector<int> kDigits[] = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 5}, {1, 3}, {1}};
  if (span <= room + 1) {
    for (const std::vector<int>& digits : kDigits) {
      marks.clear();
      // Tens n with a mark in the range: n + log10(m) lies in [n, n + 1).
      for (const bool below : {true, false}) {
        const double top = below ? -low : high;
        const double bottom = below ? -high : low;
        for (double n = std::max(0.0, std::floor(bottom)); n <= top; ++n) {
          for (const int m : digits) {
            if (below && n == 0 && m == 1) continue;  // 1 once
            std::optional<TowerMark> mark = markAt(n, m, below);
            if (mark && mark->at >= low && mark->at <= high) marks.push_back(std::move(*mark));
          }
        }
      }
      if (static_cast<int>(marks.size()) <= room) break;
    }
  }
  if (marks.empty() || static_cast<int>(marks.size()) > room) {
    marks.clear();
    const double step = std::max(1.0, NiceStep(span, std::max(room, 1)));
    for (double at = std::ceil(low / step) * step; at <= high; at += step) {
      if (std::optional<TowerMark> mark = markAt(std::fabs(at), 1, at < 0)) {
        marks.push_back(std::move(*mark));
      }
    }
  }
  std::sort(marks.begin(), marks.end(),
            [](const TowerMark& a, const TowerMark& b) { return a.at < b.at; });
  return marks;
}

// The labels of a linear value axis over [low, high]: multiples of a step of
// 1, 2 or 5 times a power of ten, at most room of them, with the digits that
// tell neighbours apart.
std::vector<TowerMark> LinearMarks(double low, double high, int room) {
  std::vector<TowerMark> marks;
  const double step = NiceStep(high - low, std::max(room, 1));
  if (!(step > 0) || !std::isfinite(step)) return marks;
  const double first = std::ceil(low / step);
  const double last = std::floor(high / step);
  const double largest = std::max(std::fabs(first), std::fabs(last));
  const int digits = std::clamp(static_cast<int>(std::ceil(std::log10(largest + 1))) + 1, 6, 17);
  for (double k = first; k <= last; ++k) {
    // k * step, with the exact zero a sum of steps would miss.
    const double at = k == 0 ? 0.0 : k * step;
    marks.push_back({at, NumberText(at, digits)});
  }
  return marks;
}

// The labels of the log scale over [low, high] in decades: a power of ten
// every k decades, so that at most room of them stand there.
std::vector<TowerMark> DecadeMarks(double low, double high, int room) {
  std::vector<TowerMark> marks;
  const double perLabel = std::max(1.0, std::ceil((high - low) / std::max(room, 1)));
  for (double k = std::ceil(low / perLabel) * perLabel; k <= high; k += perLabel) {
    marks.push_back({k, NumberText(std::pow(10.0, k), 6)});
  }
  return marks;
}

void HideFromLegend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

// The worker's hook: a stopped job ends at the engine's next report, a few
// milliseconds into even the longest single sample.
class StopWhenAsked : public IProgress {
 public:
  explicit StopWhenAsked(const std::atomic<bool>& stop) : m_stop(stop) {}
  void OnProgress(std::uint64_t, std::uint64_t) override {
    if (m_stop.load(std::memory_order_relaxed)) throw EvaluationCancelled();
  }

 private:
  const std::atomic<bool>& m_stop;
};

struct JobCurve {
  std::size_t index;
  ExtNumber p1;
  ExtNumber p2;
};

// The language the window is shown in: the default locale follows it.
Language ShownLanguage() {
  return QLocale().language() == QLocale::Russian ? Language::kRussian : Language::kEnglish;
}

// Why a sample has no value, in the language shown (empty where it has one).
QString ReasonOf(const RankSample& sample) {
  if (sample.value || sample.extValue) return {};
  return QString::fromStdString(ReasonText(sample.messages, ShownLanguage()));
}

// Why a sample has no value, as the chart tells it when none has one.
enum class NoValue { kTooLarge, kTooSmall, kTooManySteps, kUndefined };

NoValue NoValueOf(const RankSample& sample) {
  for (const EvalMessage& m : sample.messages) {
    switch (m.id) {
      case MessageId::kPowOverflow:
      case MessageId::kInfinite:
      case MessageId::kDivisionByZero:
      case MessageId::kNumberTooLarge:
        return NoValue::kTooLarge;
      case MessageId::kPowUnderflow:
        return NoValue::kTooSmall;
      case MessageId::kTooManySteps:
        return NoValue::kTooManySteps;
      default:
        break;
    }
  }
  return NoValue::kUndefined;
}

}  // namespace

double SuperLog10(const ExtNumber& positive) {
  const double layer = static_cast<double>(positive.Layer());
  if (layer > 0) return layer + SuperLogOfDouble(positive.Mag());
  if (layer < 0) return layer - SuperLogOfDouble(positive.Mag());
  const double v = positive.Mag();
  if (v >= 1) return SuperLogOfDouble(v);
  // -SuperLog10(1 / v), without the overflow of 1 / v for the smallest v.
  const double t = -std::log10(v);
  return t < 1 ? -t : -1 - SuperLogOfDouble(t);
}

// The samples of every curve, one row a sample, for screen readers.
class RankSamplesModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Reset(const std::vector<RankPlotWindow::Curve>* curves) {
    beginResetModel();
    m_curves = curves;
    m_rows.clear();
    for (std::size_t c = 0; c < curves->size(); ++c) {
      for (std::size_t s = 0; s < (*curves)[c].samples.size(); ++s) m_rows.push_back({c, s});
    }
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
      return {};
    }
    const auto [c, s] = m_rows[static_cast<std::size_t>(index.row())];
    const RankPlotWindow::Curve& curve = (*m_curves)[c];
    const RankSample& sample = curve.samples[s];
    switch (index.column()) {
      case 0:
        return CurveName(curve.p1, curve.p2);
      case 1:
        return Number(sample.rank);
      case 2:
        if (sample.extValue && !sample.extValue->FitsDouble()) return ValueText(sample, 6);
        return sample.value ? Number(*sample.value) : RankPlotWindow::tr("no value");
      default:
        return ReasonOf(sample);
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
      case 0:
        return RankPlotWindow::tr("Curve");
      case 1:
        return RankPlotWindow::tr("Rank");
      case 2:
        return RankPlotWindow::tr("Value");
      default:
        return RankPlotWindow::tr("Reason");
    }
  }

 private:
  const std::vector<RankPlotWindow::Curve>* m_curves = nullptr;
  std::vector<std::pair<std::size_t, std::size_t>> m_rows;
};

// The chart view that reports the pointer and the keys to the window.
class RankPlotView : public QChartView {
 public:
  RankPlotView(QChart* chart, RankPlotWindow* window) : QChartView(chart), m_window(window) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    m_window->HoverAt(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) m_window->ClickAt(event->position().toPoint());
    QChartView::mousePressEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        m_window->keyPressEvent(event);
        return;
      default:
        QChartView::keyPressEvent(event);
    }
  }

 private:
  RankPlotWindow* m_window;
};

RankPlotWindow::RankPlotWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);

  m_chart = new QChart;
  m_chart->legend()->setAlignment(Qt::AlignBottom);
  // Thin edges: at 200 % on a small screen every pixel goes to the plot.
  m_chart->setMargins(QMargins(4, 2, 8, 2));
  m_chart->layout()->setContentsMargins(0, 0, 0, 0);
  m_chart->setBackgroundRoundness(0);
  // Axis labels with the language's decimal sign, without group separators.
  m_chart->setLocalizeNumbers(true);
  m_chart->setLocale(ChartLocale());
  m_view = new RankPlotView(m_chart, this);
  // Room for the plot on a 640 x 400 screen with the controls around it.
  m_view->setMinimumSize(320, 160);
  connect(m_chart, &QChart::plotAreaChanged, this, [this] {
    ThinValueLabels();
    PlaceMarkerLabels();
  });
  m_notice = new QGraphicsSimpleTextItem(m_chart);
  m_notice->setZValue(20);
  m_progress = new QGraphicsSimpleTextItem(m_chart);
  m_progress->setZValue(20);

  m_from = new QDoubleSpinBox;
  m_to = new QDoubleSpinBox;
  for (QDoubleSpinBox* box : {m_from, m_to}) {
    box->setRange(-100, 100);
    box->setDecimals(3);
    box->setSingleStep(0.5);
  }
  m_from->setValue(kDefaultFrom);
  m_to->setValue(kDefaultTo);
  m_count = new QSpinBox;
  m_count->setRange(2, kMaxPlotSamples);
  m_count->setSingleStep(100);
  m_count->setValue(kDefaultCount);
  m_shown = {kDefaultFrom, kDefaultTo, kDefaultCount};
  // Typed ranges and counts apply on Enter, not at every digit: a refused
  // one goes back to what the plot shows (PlotRanksOrRefuse).
  for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{m_from, m_to, m_count}) {
    box->setKeyboardTracking(false);
  }
  m_log = new QCheckBox;
  // One validator for both terms; taken off both in the extended range.
  auto* validator = new QDoubleValidator(this);
  // The language's decimal sign, as the fields show it.
  validator->setLocale(ChartLocale());
  m_termValidator = validator;
  m_p1Field = new QLineEdit;
  m_nextP2 = new QLineEdit;
  for (QLineEdit* field : {m_p1Field, m_nextP2}) {
    field->setValidator(validator);
    field->setMinimumWidth(kTermFieldWidth);
    connect(field, &QLineEdit::returnPressed, this, [this] { ChooseTerms(); });
  }
  m_keep = new QPushButton;
  m_clear = new QPushButton;
  m_exportPng = new QPushButton;
  m_exportCsv = new QPushButton;

  m_fromLabel = new QLabel;
  m_fromLabel->setBuddy(m_from);
  m_toLabel = new QLabel;
  m_toLabel->setBuddy(m_to);
  m_countLabel = new QLabel;
  m_countLabel->setBuddy(m_count);
  m_p1Label = new QLabel;
  m_p1Label->setBuddy(m_p1Field);
  m_p2Label = new QLabel;
  m_p2Label->setBuddy(m_nextP2);

  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(m_fromLabel);
  rangeRow->addWidget(m_from);
  rangeRow->addWidget(m_toLabel);
  rangeRow->addWidget(m_to);
  rangeRow->addWidget(m_countLabel);
  rangeRow->addWidget(m_count);
  rangeRow->addWidget(m_log);
  rangeRow->addStretch();
  auto* curveRow = new QHBoxLayout;
  curveRow->addWidget(m_p1Label);
  curveRow->addWidget(m_p1Field);
  curveRow->addWidget(m_p2Label);
  curveRow->addWidget(m_nextP2);
  curveRow->addWidget(m_keep);
  curveRow->addWidget(m_clear);
  curveRow->addStretch();

  m_readout = new QLabel;
  m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_status = new QLabel;
  m_status->setWordWrap(true);
  m_status->hide();  // shown with a text only: the plot keeps the room

  m_model = new RankSamplesModel(this);
  m_table = new QTableView;
  m_table->setModel(m_model);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->verticalHeader()->setVisible(false);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

  m_tabs = new QTabWidget;
  m_tabs->addTab(m_view, QString());
  m_tabs->addTab(m_table, QString());
  // The exports beside the tabs: the rows above stay narrow enough for a
  // screen of 640 logical pixels (1280 at 200 %).
  auto* exports = new QWidget;
  auto* exportRow = new QHBoxLayout(exports);
  exportRow->setContentsMargins(0, 0, 0, 2);
  exportRow->addWidget(m_exportPng);
  exportRow->addWidget(m_exportCsv);
  m_tabs->setCornerWidget(exports, Qt::TopRightCorner);

  auto* layout = new QVBoxLayout(this);
  // Narrow edges and gaps: the plot gets the height (200 % on 1280 x 800).
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addLayout(rangeRow);
  layout->addLayout(curveRow);
  layout->addWidget(m_tabs, 1);
  layout->addWidget(m_readout);
  layout->addWidget(m_status);

  auto replot = [this] {
    if (!m_updating) Replot();
  };
  connect(m_from, &QDoubleSpinBox::valueChanged, this, replot);
  connect(m_to, &QDoubleSpinBox::valueChanged, this, replot);
  connect(m_count, &QSpinBox::valueChanged, this, replot);
  connect(m_log, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating) return;
    ApplyValueAxis(on);
  });
  connect(m_keep, &QPushButton::clicked, this, [this] { KeepCurve(); });
  connect(m_clear, &QPushButton::clicked, this, [this] { ClearKeptCurves(); });
  connect(m_exportPng, &QPushButton::clicked, this, [this] { Export(true); });
  connect(m_exportCsv, &QPushButton::clicked, this, [this] { Export(false); });

  m_closeAction = new QAction(this);
  QAction* closeAction = m_closeAction;
  closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  closeAction->setShortcutContext(Qt::WindowShortcut);
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);

  // The jobs run one after the other on this thread; a queued one starts
  // when the one before has seen its stop token.
  m_thread = new QThread(this);
  m_thread->setObjectName(QStringLiteral("Rank plot samples"));
  m_sampler = new QObject;
  m_sampler->moveToThread(m_thread);
  connect(m_thread, &QThread::finished, m_sampler, &QObject::deleteLater);
  m_thread->start();

  Retranslate();
  ApplyTheme();
  RebuildSeries();
  UpdateButtons();
  resize(760, 560);
}

RankPlotWindow::~RankPlotWindow() {
  // A stopped job ends at its next sample or progress report: this waits
  // milliseconds, not for the sample.
  StopSampling();
  m_thread->quit();
  m_thread->wait();
}

void RankPlotWindow::Retranslate() {
  // Every mnemonic once in each language: the tab, the fields and the buttons
  // share the window's Alt keys.
  m_view->setAccessibleName(tr("Rank plot"));
  m_log->setText(tr("&Logarithmic values"));
  m_p1Field->setToolTip(tr("P1 of the active curve: type another and press Enter"));
  m_nextP2->setToolTip(tr("P2 of the active curve: type another and press Enter"));
  m_keep->setText(tr("&Keep curve"));
  m_clear->setText(tr("Clea&r"));
  m_exportPng->setText(tr("Export P&NG..."));
  m_exportCsv->setText(tr("Export &CSV..."));
  m_fromLabel->setText(tr("&From rank"));
  m_toLabel->setText(tr("&to"));
  m_countLabel->setText(tr("&Samples"));
  m_p1Label->setText(tr("P&1"));
  m_p2Label->setText(tr("P&2"));
  m_readout->setAccessibleName(tr("Readout"));
  m_table->setAccessibleName(tr("Samples"));
  m_tabs->setTabText(0, tr("&Plot"));
  m_tabs->setTabText(1, tr("T&able"));
  m_closeAction->setText(tr("Close"));
  if (m_curves.empty()) {
    setWindowTitle(tr("Rank plot"));
  } else {
    const Curve& curve = m_curves.back();
    setWindowTitle(tr("Rank plot: %1").arg(CurveName(curve.p1, curve.p2)));
    SetTermText(m_p1Field, curve.p1);
    SetTermText(m_nextP2, curve.p2);
  }
}

void RankPlotWindow::SetTermText(QLineEdit* field, const ExtNumber& value) {
  const QString text = TermText(value);
  field->setText(text);
  // Wide enough for the whole number, and its first digits in sight.
  const QFontMetrics metrics(field->font());
  const int room = metrics.horizontalAdvance(text + QStringLiteral("00")) + 16;
  const int widest = std::max(kTermFieldWidth, metrics.horizontalAdvance(QString(32, u'0')));
  field->setMinimumWidth(std::min(std::max(room, kTermFieldWidth), widest));
  field->setCursorPosition(0);
}

void RankPlotWindow::SetCurve(double p1, double p2) {
  SetCurve(ExtNumber(p1), ExtNumber(p2));
}

void RankPlotWindow::SetCurve(const ExtNumber& p1, const ExtNumber& p2) {
  // No key types an infinity or not-a-number.
  if (!p1.IsFinite() || !p2.IsFinite() || p1.IsNaN() || p2.IsNaN()) return;
  std::optional<std::vector<double>> ranks = PlotRanksOrRefuse();
  if (!ranks) return;
  Curve curve;
  curve.p1 = p1;
  curve.p2 = p2;
  if (m_curves.empty()) {
    m_curves.push_back(std::move(curve));
  } else {
    m_curves.back() = std::move(curve);
  }
  SetTermText(m_p1Field, p1);
  SetTermText(m_nextP2, p2);
  setWindowTitle(tr("Rank plot: %1").arg(CurveName(p1, p2)));
  m_cursor = -1;
  m_ranks = std::move(*ranks);
  StartSampling();
}

void RankPlotWindow::SetRange(double from, double to) {
  m_updating = true;
  m_from->setValue(from);
  m_to->setValue(to);
  m_updating = false;
  Replot();
}

void RankPlotWindow::SetSampleCount(int count) {
  m_updating = true;
  m_count->setValue(count);
  m_updating = false;
  Replot();
}

void RankPlotWindow::SetRange(NumberRange range) {
  if (range == m_range) return;
  m_range = range;
  // The extended texts are no doubles: the field takes any text there and
  // reads it on Enter.
  for (QLineEdit* field : {m_p1Field, m_nextP2}) {
    field->setValidator(range == NumberRange::kExtended ? nullptr : m_termValidator);
  }
  for (Curve& curve : m_curves) curve.complete = false;
  m_cursor = -1;
  // A refused rank range in the spin boxes keeps the ranks drawn last: the
  // curves are drawn again over them, in the new range.
  if (std::optional<std::vector<double>> ranks = PlotRanksOrRefuse()) m_ranks = std::move(*ranks);
  StartSampling();
}

void RankPlotWindow::KeepCurve() {
  if (m_curves.empty() || static_cast<int>(m_curves.size()) >= kMaxCurves) return;
  m_curves.push_back(m_curves.back());
  // The running job knows the curves by their place: it starts again.
  if (m_busy) {
    StartSampling();
  } else {
    RebuildSeries();
  }
  UpdateButtons();
  m_nextP2->setFocus();
  m_nextP2->selectAll();
}

void RankPlotWindow::ClearKeptCurves() {
  if (m_curves.size() > 1) m_curves.erase(m_curves.begin(), m_curves.end() - 1);
  if (m_busy) {
    StartSampling();
  } else {
    RebuildSeries();
  }
  UpdateButtons();
}

std::optional<ExtNumber> RankPlotWindow::ReadTerm(const QLineEdit* field) const {
  // Either decimal sign, as the calculator's paste takes them.
  const QString text = field->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
  if (m_range == NumberRange::kExtended) {
    // Any extended text, 1e+400 or 10^10^5 as well.
    const QByteArray bytes = text.toUtf8();
    std::optional<ExtNumber> term =
        ParseExtended(std::string_view(bytes.constData(), bytes.size()));
    if (term && (!term->IsFinite() || term->IsNaN())) return std::nullopt;
    return term;
  }
  bool ok = false;
  const double term = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(term)) return std::nullopt;
  return ExtNumber(term);
}

void RankPlotWindow::ChooseTerms() {
  const std::optional<ExtNumber> p1 = ReadTerm(m_p1Field);
  const std::optional<ExtNumber> p2 = ReadTerm(m_nextP2);
  if (!p1 || !p2) {
    SetStatus(tr("Type a number in %1 to draw its curve.")
                  .arg(p1 ? QStringLiteral("P2") : QStringLiteral("P1")));
    (p1 ? m_nextP2 : m_p1Field)->setFocus();
    return;
  }
  SetCurve(*p1, *p2);
}

void RankPlotWindow::SetStatus(const QString& text) {
  m_status->setText(text);
  m_status->setVisible(!text.isEmpty());
}

void RankPlotWindow::UpdateButtons() {
  m_keep->setEnabled(!m_curves.empty() && static_cast<int>(m_curves.size()) < kMaxCurves);
  m_clear->setEnabled(m_curves.size() > 1);
  // An export holds finished curves only.
  const bool finished = !m_busy && !m_curves.empty();
  m_exportPng->setEnabled(finished);
  m_exportCsv->setEnabled(finished);
}

std::optional<std::vector<double>> RankPlotWindow::PlotRanksOrRefuse() {
  const double from = m_from->value();
  const double to = m_to->value();
  const int count = m_count->value();
  try {
    std::vector<double> ranks = PlotRanks(from, to, count);
    SetStatus({});
    m_shown = {from, to, count};
    return ranks;
  } catch (const std::invalid_argument&) {
    // The whole ranks inside the range count against the cap as well.
    SetStatus(from < to ? tr("The range and the whole ranks inside it need more than %L1 "
                             "samples.")
                              .arg(kMaxPlotSamples)
                        : tr("The first rank must be below the last."));
    // The boxes go back to the range the plot shows.
    m_updating = true;
    m_from->setValue(m_shown.from);
    m_to->setValue(m_shown.to);
    m_count->setValue(m_shown.count);
    m_updating = false;
    return std::nullopt;
  }
}

void RankPlotWindow::Replot() {
  std::optional<std::vector<double>> ranks = PlotRanksOrRefuse();
  if (!ranks) return;
  m_ranks = std::move(*ranks);
  for (Curve& curve : m_curves) curve.complete = false;
  StartSampling();
}

void RankPlotWindow::StopSampling() {
  if (m_stop) m_stop->store(true, std::memory_order_relaxed);
  m_stop.reset();
  m_busy = false;
  ++m_job;  // whatever it has sent already is dropped
}

void RankPlotWindow::StartSampling() {
  StopSampling();
  std::vector<JobCurve> work;
  for (std::size_t c = 0; c < m_curves.size(); ++c) {
    if (m_curves[c].complete) continue;
    m_curves[c].samples.clear();
    m_curves[c].samples.reserve(m_ranks.size());
    work.push_back({c, m_curves[c].p1, m_curves[c].p2});
  }
  if (!work.empty()) {
    m_busy = true;
    m_samplesDone = 0;
    m_samplesTotal = work.size() * m_ranks.size();
  }
  m_cursor = -1;
  RebuildSeries();
  UpdateButtons();
  UpdateNotice();
  if (work.empty()) return;

  const int job = m_job;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  m_stop = stop;
  // On the sampler's thread: it only reads its copies and the stop token,
  // and hands the samples over in queued calls to the window.
  QMetaObject::invokeMethod(
      m_sampler,
      [this, job, stop, work = std::move(work), ranks = m_ranks, range = m_range] {
        if (stop->load(std::memory_order_relaxed)) return;
        StopWhenAsked hook(*stop);
        ProgressScope scope(hook);
        const auto send = [this, job](std::size_t index, std::vector<RankSample> samples) {
          QMetaObject::invokeMethod(
              this,
              [this, job, index, samples = std::move(samples)]() mutable {
                AddSamples(job, index, std::move(samples));
              },
              Qt::QueuedConnection);
        };
        QElapsedTimer sinceSent;
        sinceSent.start();
        try {
          for (const JobCurve& curve : work) {
            // As SampleRanks: the integral ranks a curve needs are worked out once.
            IntegralRankCache cache;
            std::vector<RankSample> batch;
            for (const double rank : ranks) {
              if (stop->load(std::memory_order_relaxed)) return;
              const bool doubles = curve.p1.FitsDouble() && curve.p2.FitsDouble();
              RankValue value = range == NumberRange::kClassic && doubles
                                    ? EvaluateAtRank(curve.p1.ToDouble(), rank, curve.p2.ToDouble())
                                    : EvaluateAtRank(curve.p1, rank, curve.p2, range);
              batch.push_back({rank, value.value, std::move(value.messages), value.extValue});
              if (sinceSent.elapsed() >= kBatchMilliseconds) {
                send(curve.index, std::move(batch));
                batch = {};
                sinceSent.restart();
              }
            }
            if (!batch.empty()) send(curve.index, std::move(batch));
          }
        } catch (const EvaluationCancelled&) {
          return;
        } catch (const std::exception& e) {
          const QString what = QString::fromUtf8(e.what());
          QMetaObject::invokeMethod(
              this, [this, job, what] { FailSampling(job, what); }, Qt::QueuedConnection);
          return;
        }
        QMetaObject::invokeMethod(
            this, [this, job] { FinishSampling(job); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void RankPlotWindow::AddSamples(int job, std::size_t curveIndex, std::vector<RankSample> samples) {
  if (job != m_job || !m_busy || curveIndex >= m_curves.size()) return;
  std::vector<RankSample>& kept = m_curves[curveIndex].samples;
  kept.insert(kept.end(), std::make_move_iterator(samples.begin()),
              std::make_move_iterator(samples.end()));
  m_samplesDone += samples.size();
  // A redraw of everything has drawn the new samples too.
  if (FollowNewValues()) AppendToSeries(curveIndex);
  UpdateNotice();
}

void RankPlotWindow::FinishSampling(int job) {
  if (job != m_job || !m_busy) return;
  m_busy = false;
  m_stop.reset();
  for (Curve& curve : m_curves) curve.complete = true;
  // The series are drawn already: the axis takes the exact range of the
  // values, and the table and the read-out the finished samples.
  double low = 0;
  double high = 0;
  if (!ValueRange(low, high)) {
    RebuildSeries();
  } else if (FollowNewValues()) {
    // The last bucket of each curve, held back while it could still grow.
    for (std::size_t c = 0; c < m_curves.size(); ++c) AppendToSeries(c);
    m_yMin = low;
    m_yMax = high;
    ApplyValueRange();
    m_model->Reset(&m_curves);
    MoveCursor(m_cursor);
  }
  UpdateButtons();
  UpdateNotice();
  emit SamplingFinished();
}

void RankPlotWindow::FailSampling(int job, const QString& what) {
  if (job != m_job || !m_busy) return;
  m_busy = false;
  m_stop.reset();
  // Not tried again by itself: the same terms would fail the same way.
  for (Curve& curve : m_curves) curve.complete = true;
  SetStatus(tr("The samples could not be worked out: %1").arg(what));
  RebuildSeries();
  UpdateButtons();
  UpdateNotice();
  emit SamplingFinished();
}

void RankPlotWindow::closeEvent(QCloseEvent* event) {
  // Nobody sees the curve grow: the job stops and starts again on show.
  if (m_busy) {
    StopSampling();
    UpdateButtons();
    UpdateNotice();
  }
  QWidget::closeEvent(event);
}

void RankPlotWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const bool incomplete = std::any_of(m_curves.begin(), m_curves.end(),
                                      [](const Curve& curve) { return !curve.complete; });
  if (!m_busy && incomplete && !m_ranks.empty()) StartSampling();
}

bool RankPlotWindow::LogAxisOn() const {
  return m_logScale;
}

bool RankPlotWindow::SuperLogAxisOn() const {
  return m_superLogScale;
}

std::optional<double> RankPlotWindow::AxisValue(const RankSample& sample) const {
  if (m_range == NumberRange::kClassic) return sample.value;
  if (!sample.extValue || !sample.extValue->IsFinite() || !(*sample.extValue > 0.0)) {
    return std::nullopt;
  }
  return SuperLog10(*sample.extValue);
}

std::optional<double> RankPlotWindow::PlotValue(const RankSample& sample) const {
  const std::optional<double> value = AxisValue(sample);
  if (!value || !m_logScale) return value;
  if (!(*value > 0)) return std::nullopt;
  return std::log10(*value);
}

bool RankPlotWindow::HasValue(const RankSample& sample) const {
  return sample.value || (m_range == NumberRange::kExtended && sample.extValue);
}

bool RankPlotWindow::ValueRange(double& low, double& high) const {
  low = std::numeric_limits<double>::infinity();
  high = -low;
  for (const Curve& curve : m_curves) {
    for (const RankSample& s : curve.samples) {
      const std::optional<double> y = AxisValue(s);
      if (!y) continue;
      low = std::min(low, *y);
      high = std::max(high, *y);
    }
  }
  return low <= high;
}

void RankPlotWindow::RebuildSeries() {
  double low = 0;
  double high = 0;
  const bool haveValues = ValueRange(low, high);
  // The super-logarithm scale has no log axis over it.
  const bool allPositive = m_range == NumberRange::kClassic && haveValues && low > 0;
  m_autoLog = allPositive && high / low > kLogSpan;
  m_updating = true;
  m_log->setEnabled(allPositive);
  m_log->setChecked(m_autoLog);
  m_updating = false;
  if (!haveValues) {
    low = 0;
    high = 1;
  }
  m_haveValues = haveValues;
  m_yMin = low;
  m_yMax = high;
  ApplyValueAxis(m_autoLog);
}

void RankPlotWindow::ApplyValueAxis(bool logarithmic) {
  for (QGraphicsSimpleTextItem* label : m_markerLabels) delete label;
  m_markerLabels.clear();
  m_markers.clear();
  m_highlight = nullptr;
  m_chart->removeAllSeries();
  for (QAbstractAxis* axis : m_chart->axes()) {
    m_chart->removeAxis(axis);
    delete axis;
  }

  // The range of the samples drawn, which a refused range in the spin
  // boxes has not replaced.
  const double from = m_ranks.empty() ? m_from->value() : m_ranks.front();
  const double to = m_ranks.empty() ? m_to->value() : m_ranks.back();
  auto* x = new QValueAxis;
  x->setRange(from, to);
  x->setTitleText(tr("rank r"));
  x->setLabelFormat(QStringLiteral("%.6g"));
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0);
  x->setTickInterval(NiceStep(to - from, 10));
  m_chart->addAxis(x, Qt::AlignBottom);
  m_xAxis = x;

  // Labels at chosen places in the calculator's own number texts, the same
  // in every range: the chart's localized numbers would write 1E+12. The
  // log scale draws log10 of the values (ApplyValueRange writes the labels).
  m_superLogScale = m_range == NumberRange::kExtended;
  m_logScale = !m_superLogScale && logarithmic;
  auto* y = new QCategoryAxis;
  y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  m_yAxis = y;
  m_yAxis->setTitleText(tr("value y"));
  m_chart->addAxis(m_yAxis, Qt::AlignLeft);

  // The operations of whole rank, as dashed upright lines (their ends
  // follow the value axis).
  const QColor markerColor = m_dark ? QColor(0x90, 0x90, 0x90) : QColor(0x80, 0x80, 0x80);
  for (const Marker& marker : kMarkers) {
    if (marker.rank < from || marker.rank > to) continue;
    auto* line = new QLineSeries;
    line->setName(tr(marker.label));
    line->append(marker.rank, 0);
    line->append(marker.rank, 1);
    QPen pen(markerColor);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(1);
    line->setPen(pen);
    m_chart->addSeries(line);
    line->attachAxis(m_xAxis);
    line->attachAxis(m_yAxis);
    HideFromLegend(m_chart, line);
    m_markers.push_back(line);
    auto* label = new QGraphicsSimpleTextItem(tr(marker.label), m_chart);
    label->setBrush(markerColor);
    label->setZValue(10);
    m_markerLabels.push_back(label);
  }
  ApplyValueRange();

  // Each curve: one series per unbroken run of values, so the gaps stay open.
  for (std::size_t c = 0; c < m_curves.size(); ++c) {
    m_curves[c].runs.clear();
    m_curves[c].drawn = 0;
    AppendToSeries(c);
  }

  m_highlight = new QScatterSeries;
  m_highlight->setName(tr("Highlighted sample"));
  m_highlight->setMarkerSize(11);
  m_highlight->setColor(m_dark ? QColor(0xff, 0xe0, 0x60) : QColor(0xe0, 0x90, 0x00));
  m_highlight->setBorderColor(m_dark ? Qt::white : Qt::black);
  m_chart->addSeries(m_highlight);
  m_highlight->attachAxis(m_xAxis);
  m_highlight->attachAxis(m_yAxis);
  HideFromLegend(m_chart, m_highlight);
  m_chart->legend()->setVisible(!m_curves.empty());

  m_model->Reset(&m_curves);
  PlaceMarkerLabels();
  MoveCursor(m_cursor);
}

void RankPlotWindow::ApplyValueRange() {
  const int room = m_labelRoom > 0 ? m_labelRoom : 8;
  double yLow = m_yMin;
  double yHigh = m_yMax;
  auto* axis = qobject_cast<QCategoryAxis*>(m_yAxis);
  if (axis == nullptr) return;
  std::vector<TowerMark> marks;
  if (m_superLogScale) {
    const double pad = std::max((yHigh - yLow) * 0.05, 0.1);
    yLow -= pad;
    yHigh += pad;
    marks = TowerMarks(yLow, yHigh, room);
  } else if (m_logScale) {
    // A factor of two beyond the values, a label every k decades so that
    // they fit: 300 decades are a column of "..." otherwise.
    // (Values above zero only: before any, the decade of 1.)
    if (!(yLow > 0)) yLow = 1;
    if (!(yHigh >= yLow)) yHigh = yLow;
    yLow = std::log10(yLow / 2);
    yHigh = std::min(std::log10(yHigh) + std::log10(2.0), std::log10(kLargestDouble));
    if (!(yHigh > yLow)) yHigh = yLow + 1;
    marks = DecadeMarks(yLow, yHigh, room);
  } else {
    double pad = yHigh > yLow ? (yHigh - yLow) * 0.05 : std::max(std::fabs(yHigh) * 0.1, 1.0);
    if (!std::isfinite(pad) || !std::isfinite(yLow - pad) || !std::isfinite(yHigh + pad)) pad = 0;
    // The padding does not cross zero: values of one sign keep zero as their edge.
    yLow = m_yMin >= 0 ? std::max(yLow - pad, 0.0) : yLow - pad;
    yHigh = m_yMax <= 0 ? std::min(yHigh + pad, 0.0) : yHigh + pad;
    if (!(yHigh > yLow)) yHigh = yLow + 1;
    marks = LinearMarks(yLow, yHigh, room);
  }
  // A label on the lower edge needs a start below it.
  const double start =
      !marks.empty() && marks.front().at <= yLow ? yLow - (yHigh - yLow) * 1e-9 : yLow;
  // The labels change only when they differ: each change lays the chart out.
  const QStringList before = axis->categoriesLabels();
  const bool same = before.size() == static_cast<qsizetype>(marks.size()) &&
                    std::equal(marks.begin(), marks.end(), before.begin(),
                               [&](const TowerMark& m, const QString& l) {
                                 return m.text == l && axis->endValue(l) == m.at;
                               });
  if (same && !marks.empty() && start < marks.front().at) {
    if (axis->startValue() != start) axis->setStartValue(start);
  } else {
    for (const QString& label : before) axis->remove(label);
    axis->setStartValue(start);
    for (const TowerMark& mark : marks) {
      if (mark.at > start && !axis->categoriesLabels().contains(mark.text)) {
        axis->append(mark.text, mark.at);
      }
    }
  }
  axis->setRange(start, yHigh);
  for (QLineSeries* line : m_markers) {
    const double rank = line->at(0).x();
    line->replace({QPointF(rank, start), QPointF(rank, yHigh)});
  }
  PlaceMarkerLabels();
}

void RankPlotWindow::ThinValueLabels() {
  if (m_yAxis == nullptr) return;
  // A label and a line of space below it.
  const int lineHeight = QFontMetrics(m_yAxis->labelsFont()).height();
  const qreal height = m_chart->plotArea().height();
  if (height <= 0 || lineHeight <= 0) return;
  const int room = std::max(2, static_cast<int>(height / (2 * lineHeight)));
  if (room == m_labelRoom) return;
  m_labelRoom = room;
  ApplyValueRange();
}

QLineSeries* RankPlotWindow::AddRun(std::size_t curveIndex, const QList<QPointF>& points) {
  Curve& curve = m_curves[curveIndex];
  QPen pen(CurveColor(static_cast<int>(curveIndex), m_dark));
  pen.setWidthF(2);
  auto* series = new QLineSeries;
  series->setName(CurveName(curve.p1, curve.p2));
  series->setPen(pen);
  series->setColor(pen.color());
  // Points before the chart: the legend leaves out a series added empty.
  series->replace(points);
  m_chart->addSeries(series);
  series->attachAxis(m_xAxis);
  series->attachAxis(m_yAxis);
  if (!curve.runs.empty()) HideFromLegend(m_chart, series);
  curve.runs.push_back(series);
  return series;
}

bool RankPlotWindow::FollowNewValues() {
  double low = 0;
  double high = 0;
  if (!ValueRange(low, high)) return true;
  const bool allPositive = m_range == NumberRange::kClassic && low > 0;
  const bool autoLog = allPositive && high / low > kLogSpan;
  if (autoLog != m_autoLog || (LogAxisOn() && !allPositive)) {
    RebuildSeries();
    return false;
  }
  if (m_log->isEnabled() != allPositive) {
    m_updating = true;
    m_log->setEnabled(allPositive);
    m_updating = false;
  }
  const bool lowGrew = !m_haveValues || low < m_yMin;
  const bool highGrew = !m_haveValues || high > m_yMax;
  if (!lowGrew && !highGrew) return true;
  // Room to grow into beyond the side that grew: a new range redraws every
  // point, so it comes a few times a job, not every batch. The finished
  // curve gets its exact range.
  double from = low;
  double to = high;
  if (LogAxisOn()) {
    double a = std::log10(low);
    double b = std::log10(high);
    const double span = std::max(b - a, 1.0);
    if (lowGrew) a -= span / 2;
    if (highGrew) b += span / 2;
    from = std::pow(10.0, a);
    to = std::pow(10.0, b);
    if (!(from > 0)) from = low;
    if (!std::isfinite(to)) to = std::numeric_limits<double>::max();
  } else {
    const double span = high > low ? high - low : std::max(std::fabs(high), 1.0);
    if (lowGrew) from = low >= 0 ? std::max(low - span / 2, 0.0) : low - span / 2;
    if (highGrew) to = high <= 0 ? std::min(high + span / 2, 0.0) : high + span / 2;
    if (!std::isfinite(from) || !std::isfinite(to)) {
      from = low;
      to = high;
    }
  }
  m_haveValues = true;
  m_yMin = from;
  m_yMax = to;
  ApplyValueRange();
  return true;
}

void RankPlotWindow::AppendToSeries(std::size_t curveIndex) {
  Curve& curve = m_curves[curveIndex];
  const std::size_t firstNew = curve.drawn;
  // Thinned over the job's whole range: a bucket's points are final once a
  // later sample lies beyond it, so a growing curve is drawn bucket by
  // bucket and never again.
  const PlotThinning thinning(m_ranks.empty() ? 0 : m_ranks.front(),
                              m_ranks.empty() ? 0 : m_ranks.back(), m_ranks.size());
  std::vector<PlotPoint> fresh;
  fresh.reserve(curve.samples.size() - firstNew);
  for (std::size_t i = firstNew; i < curve.samples.size(); ++i) {
    fresh.push_back({curve.samples[i].rank, PlotValue(curve.samples[i])});
  }
  const bool growing = m_busy && !curve.complete;
  const std::size_t closed = growing ? thinning.ClosedPrefix(fresh) : fresh.size();
  if (closed == 0) return;
  curve.drawn += closed;
  const std::vector<PlotPoint> points =
      thinning.Thin(std::span<const PlotPoint>(fresh).first(closed));

  // The last run goes on when the sample before the new ones has a value.
  QLineSeries* run = firstNew > 0 && PlotValue(curve.samples[firstNew - 1]) && !curve.runs.empty()
                         ? curve.runs.back()
                         : nullptr;
  QList<QPointF> batch;
  auto flush = [&] {
    qsizetype next = 0;
    while (next < batch.size()) {
      std::optional<QPointF> joined;
      if (run != nullptr && run->count() >= kRunPiece) {
        // A long run goes on in a new series from its last point: a batch
        // redraws a piece, not the whole run.
        joined = run->at(run->count() - 1);
        run = nullptr;
      }
      QList<QPointF> piece = batch.mid(next, kRunPiece - (run != nullptr ? run->count() : 0));
      next += piece.size();
      if (run == nullptr) {
        if (joined) piece.prepend(*joined);
        run = AddRun(curveIndex, piece);
      } else {
        // One replace, not an append: the chart redraws its whole series
        // for every point appended.
        QList<QPointF> all = run->points();
        all.append(piece);
        run->replace(all);
      }
      // A run of one sample is a dot.
      const bool dot = run->count() == 1;
      if (run->pointsVisible() != dot) {
        run->setPointsVisible(dot);
        run->setMarkerSize(6);
      }
    }
    batch.clear();
  };
  for (const PlotPoint& point : points) {
    if (point.y) {
      batch.append(QPointF(point.x, *point.y));
    } else {
      flush();
      run = nullptr;
    }
  }
  flush();
}

QString RankPlotWindow::NoticeText() const {
  if (m_busy) {
    return tr("Computing... %L1 of %L2 samples").arg(m_samplesDone).arg(m_samplesTotal);
  }
  if (m_curves.empty() || m_curves.back().samples.empty()) return {};
  const std::vector<RankSample>& samples = m_curves.back().samples;
  std::size_t counts[4] = {};
  bool valueNotDrawn = false;
  for (const RankSample& s : samples) {
    if (PlotValue(s)) return {};
    if (HasValue(s)) {
      valueNotDrawn = true;
    } else {
      ++counts[static_cast<std::size_t>(NoValueOf(s))];
    }
  }
  if (valueNotDrawn) return tr("The tower scale draws values above zero only");
  const std::size_t kinds = static_cast<std::size_t>(
      std::count_if(std::begin(counts), std::end(counts), [](std::size_t n) { return n > 0; }));
  if (kinds == 1) {
    if (counts[static_cast<std::size_t>(NoValue::kTooLarge)] > 0) {
      return tr("Every value is beyond the largest number");
    }
    if (counts[static_cast<std::size_t>(NoValue::kTooSmall)] > 0) {
      return tr("Every value is too small for a number");
    }
    if (counts[static_cast<std::size_t>(NoValue::kTooManySteps)] > 0) {
      return tr("Every value needs more steps than the calculator allows");
    }
    return tr("The operation is not defined here");
  }
  QStringList lines{tr("No rank of this range has a value:")};
  const auto add = [&](NoValue kind, const QString& line) {
    const std::size_t n = counts[static_cast<std::size_t>(kind)];
    if (n > 0) lines << line.arg(n);
  };
  add(NoValue::kTooLarge, tr("%L1 beyond the largest number"));
  add(NoValue::kTooSmall, tr("%L1 too small for a number"));
  add(NoValue::kTooManySteps, tr("%L1 need too many steps"));
  add(NoValue::kUndefined, tr("%L1 not defined"));
  return lines.join(u'\n');
}

QString RankPlotWindow::EndNoteText() const {
  // The extended range goes on past the doubles: only the classic one ends.
  if (m_busy || m_range != NumberRange::kClassic || m_curves.empty()) return {};
  const std::vector<RankSample>& samples = m_curves.back().samples;
  const auto lastValue = std::find_if(samples.rbegin(), samples.rend(),
                                      [](const RankSample& s) { return s.value.has_value(); });
  if (lastValue == samples.rend() || lastValue == samples.rbegin()) return {};
  const RankSample& after = *(lastValue - 1);
  const bool overflow =
      std::any_of(after.messages.begin(), after.messages.end(), [](const EvalMessage& m) {
        return m.id == MessageId::kPowOverflow || m.id == MessageId::kInfinite;
      });
  if (!overflow) return {};
  // The rank to the spacing of the samples, which is all the plot knows.
  const double step = after.rank - lastValue->rank;
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 0, 6);
  QString rank = QString::number(lastValue->rank, 'f', decimals);
  if (rank.contains(QLatin1Char('.'))) {
    while (rank.endsWith(QLatin1Char('0'))) rank.chop(1);
    if (rank.endsWith(QLatin1Char('.'))) rank.chop(1);
  }
  return tr("Beyond rank %1 the values pass 1.8e308: View > Numbers beyond 1.8e308")
      .arg(Shown(rank.toStdString()));
}

void RankPlotWindow::UpdateNotice() {
  const QBrush brush(m_dark ? QColor(0xe0, 0xe0, 0xe0) : QColor(0x30, 0x30, 0x30));
  m_notice->setBrush(brush);
  m_progress->setBrush(brush);
  const QString text = NoticeText();
  m_progress->setText(m_busy ? text : QString());
  m_progress->setVisible(m_busy);
  m_notice->setText(m_busy ? QString() : text);
  m_notice->setVisible(!m_busy && !text.isEmpty());
  if (m_busy) m_readout->setText(text);
  // Over the chart, so that the picture export says it too.
  const QString end = EndNoteText();
  if (end != m_chart->title()) m_chart->setTitle(end);
  PlaceMarkerLabels();
}

void RankPlotWindow::PlaceMarkerLabels() {
  const QRectF area = m_chart->plotArea();
  // Each label right of its line, or left of it where the plot ends first;
  // one that would cover a label before it goes below that one.
  std::vector<QRectF> placed;
  for (std::size_t i = 0; i < m_markerLabels.size() && i < m_markers.size(); ++i) {
    QLineSeries* line = m_markers[i];
    if (line->count() < 2) continue;
    const QPointF top = m_chart->mapToPosition(line->at(1), line);
    QGraphicsSimpleTextItem* label = m_markerLabels[i];
    const QSizeF size = label->boundingRect().size();
    double x = top.x() + 3;
    if (x + size.width() > area.right()) x = top.x() - 3 - size.width();
    x = std::max(x, area.left() + 1);
    QRectF at(QPointF(x, top.y() + 2), size);
    for (const QRectF& other : placed) {
      if (at.intersects(other)) at.moveTop(other.bottom() + 1);
    }
    label->setPos(at.topLeft());
    placed.push_back(at);
  }
  const QRectF notice = m_notice->boundingRect();
  m_notice->setPos(area.center() - notice.center());
  const QRectF progress = m_progress->boundingRect();
  m_progress->setPos(area.right() - progress.width() - 6, area.top() + 4);
}

void RankPlotWindow::ApplyTheme() {
  m_dark = palette().color(QPalette::Window).lightness() < 128;
  m_chart->setTheme(m_dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
  // The note over the chart in the window's text size, not a headline's.
  m_chart->setTitleFont(font());
  m_chart->legend()->setAlignment(Qt::AlignBottom);
}

void RankPlotWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && m_chart != nullptr) {
    // The language brings its decimal sign: spin boxes, labels, table.
    setLocale(QLocale());
    m_chart->setLocale(ChartLocale());
    m_termValidator->setLocale(ChartLocale());
    Retranslate();
    ApplyValueAxis(LogAxisOn());
    m_model->Reset(&m_curves);
    UpdateNotice();
  }
  if (event->type() == QEvent::PaletteChange && m_chart != nullptr) {
    ApplyTheme();
    // The theme resets the series' colours: draw them again in ours.
    ApplyValueAxis(LogAxisOn());
    UpdateNotice();
  }
  QWidget::changeEvent(event);
}

int RankPlotWindow::NearestSample(double rank) const {
  if (m_curves.empty() || m_curves.back().samples.empty()) return -1;
  const std::vector<RankSample>& samples = m_curves.back().samples;
  const auto it = std::lower_bound(samples.begin(), samples.end(), rank,
                                   [](const RankSample& s, double r) { return s.rank < r; });
  int index = static_cast<int>(it - samples.begin());
  if (index >= static_cast<int>(samples.size())) return static_cast<int>(samples.size()) - 1;
  if (index > 0 && rank - samples[static_cast<std::size_t>(index) - 1].rank <
                       samples[static_cast<std::size_t>(index)].rank - rank) {
    --index;
  }
  return index;
}

void RankPlotWindow::MoveCursor(int index) {
  if (m_busy) {
    // The read-out follows finished curves only.
    m_cursor = -1;
    if (m_highlight != nullptr) m_highlight->clear();
    m_readout->setText(NoticeText());
    return;
  }
  if (m_curves.empty() || m_curves.back().samples.empty()) {
    m_cursor = -1;
  } else {
    m_cursor = std::clamp(index, 0, static_cast<int>(m_curves.back().samples.size()) - 1);
  }
  if (m_highlight != nullptr) m_highlight->clear();
  if (m_cursor < 0) {
    m_readout->setText(m_curves.empty() ? tr("No curve yet.")
                                        : tr("Left and Right move along the samples."));
    return;
  }
  const Curve& curve = m_curves.back();
  const RankSample& s = curve.samples[static_cast<std::size_t>(m_cursor)];
  if (HasValue(s)) {
    const std::optional<double> y = PlotValue(s);
    if (m_highlight != nullptr && y) m_highlight->append(s.rank, *y);
    m_readout->setText(
        tr("r = %1    y = %2 [%1] %3 = %4")
            .arg(Number(s.rank), OperandText(curve.p1), OperandText(curve.p2), ValueText(s, 6)));
  } else {
    m_readout->setText(tr("r = %1    no value: %2").arg(Number(s.rank), ReasonOf(s)));
  }
  m_view->setAccessibleDescription(m_readout->text());
}

QString RankPlotWindow::ReadoutText() const {
  return m_readout->text();
}

void RankPlotWindow::keyPressEvent(QKeyEvent* event) {
  const int last = m_curves.empty() ? -1 : static_cast<int>(m_curves.back().samples.size()) - 1;
  switch (event->key()) {
    case Qt::Key_Left:
      MoveCursor(m_cursor < 0 ? last : m_cursor - 1);
      break;
    case Qt::Key_Right:
      MoveCursor(m_cursor + 1);
      break;
    case Qt::Key_Home:
      MoveCursor(0);
      break;
    case Qt::Key_End:
      MoveCursor(last);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_cursor >= 0) {
        const Curve& curve = m_curves.back();
        ChooseExpression(curve, curve.samples[static_cast<std::size_t>(m_cursor)].rank);
      }
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

QPointF RankPlotWindow::ValueAt(const QPoint& viewPos) const {
  const QPointF chartPos = m_chart->mapFromScene(m_view->mapToScene(viewPos));
  return m_chart->mapToValue(chartPos, m_highlight);
}

void RankPlotWindow::HoverAt(const QPoint& viewPos) {
  const QPointF chartPos = m_chart->mapFromScene(m_view->mapToScene(viewPos));
  if (!m_chart->plotArea().contains(chartPos) || m_curves.empty() || m_busy) return;
  const int index = NearestSample(ValueAt(viewPos).x());
  MoveCursor(index);
  if (index < 0) return;
  const RankSample& s = m_curves.back().samples[static_cast<std::size_t>(index)];
  if (HasValue(s)) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(m_view->mapToGlobal(viewPos), ReasonOf(s), m_view);
  }
}

void RankPlotWindow::ClickAt(const QPoint& viewPos) {
  const QPointF chartPos = m_chart->mapFromScene(m_view->mapToScene(viewPos));
  if (!m_chart->plotArea().contains(chartPos) || m_curves.empty()) return;
  const QPointF value = ValueAt(viewPos);
  // The rank to a thousandth of the range, so the calculator gets a short
  // number and a click near a whole rank gives that rank.
  const double resolution = (m_to->value() - m_from->value()) / 1000;
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(resolution))));
  const double rank = QString::number(value.x(), 'f', decimals).toDouble();

  // The curve nearest to the pointer at this rank.
  const Curve* chosen = &m_curves.back();
  double best = std::numeric_limits<double>::infinity();
  for (const Curve& curve : m_curves) {
    const auto it = std::lower_bound(curve.samples.begin(), curve.samples.end(), rank,
                                     [](const RankSample& s, double r) { return s.rank < r; });
    for (auto near : {it, it == curve.samples.begin() ? it : it - 1}) {
      if (near == curve.samples.end() || curve.runs.empty()) continue;
      const std::optional<double> y = PlotValue(*near);
      if (!y) continue;
      const QPointF at = m_chart->mapToPosition(QPointF(near->rank, *y), m_highlight);
      const double distance = std::fabs(at.y() - chartPos.y());
      if (distance < best) {
        best = distance;
        chosen = &curve;
      }
    }
  }
  ChooseExpression(*chosen, rank);
}

void RankPlotWindow::ChooseExpression(const Curve& curve, double rank) {
  // The calculator takes P1 and P2 as doubles; a curve beyond them is only
  // read off the plot.
  if (!curve.p1.FitsDouble() || !curve.p2.FitsDouble()) return;
  emit ExpressionChosen(curve.p1.ToDouble(), rank, curve.p2.ToDouble());
}

bool RankPlotWindow::SavePng(const QString& path) {
  if (m_busy) return false;
  // The picture is of the curves, not of where the pointer happens to be.
  const QList<QPointF> highlighted =
      m_highlight != nullptr ? m_highlight->points() : QList<QPointF>();
  if (m_highlight != nullptr) m_highlight->clear();
  const bool saved = m_view->grab().save(path, "PNG");
  if (m_highlight != nullptr) m_highlight->replace(highlighted);
  return saved;
}

bool RankPlotWindow::SaveCsv(const QString& path) const {
  if (m_curves.empty() || m_busy) return false;
  std::ostringstream text;
  WriteSamplesCsv(text, m_curves.back().samples, ShownLanguage());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::string bytes = text.str();
  return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size()) &&
         file.flush();
}

void RankPlotWindow::Export(bool picture) {
  const QString path = QFileDialog::getSaveFileName(
      this, picture ? tr("Export the plot") : tr("Export the samples"),
      picture ? QStringLiteral("rank-plot.png") : QStringLiteral("rank-plot.csv"),
      picture ? tr("PNG pictures (*.png)") : tr("CSV files (*.csv)"));
  if (path.isEmpty()) return;
  if (!(picture ? SavePng(path) : SaveCsv(path))) {
    QMessageBox::warning(this, windowTitle(), tr("Could not write %1.").arg(path));
  }
}

}  // namespace vrel
