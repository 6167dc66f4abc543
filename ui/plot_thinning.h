// The points of a curve thinned for the chart: the chart repaints and
// rescales every point it holds, so tens of thousands of samples would stall
// the window. The x range is cut into equal buckets (about a pixel column
// each); in every bucket each unbroken run of values keeps its first, lowest,
// highest and last point, in x order. The line drawn through them covers the
// same pixels as the whole curve, and every gap (a sample without a value)
// stays a gap. The samples themselves stay whole for the table, the read-out
// and the export.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vrel {

struct PlotPoint {
  double x = 0;
  std::optional<double> y;  // none: a gap
};

class PlotThinning {
 public:
  // Buckets over [from, to]; a curve of at most four points a bucket is
  // never thinned, so short curves keep every sample.
  PlotThinning(double from, double to, std::size_t sampleCount, int buckets = kBuckets);

  static constexpr int kBuckets = 1024;

  bool Thins() const { return m_thins; }
  int BucketOf(double x) const;

  // The points of [points, end) in x order, a gap kept as a point without a
  // value (one for each run of gaps). The slice starts at a bucket's first
  // point and ends after a bucket's last one (or at the end of the curve).
  std::vector<PlotPoint> Thin(std::span<const PlotPoint> points) const;

  // How many of points (a prefix of the curve, in x order) belong to buckets
  // that are closed: a later point lies in a later bucket. The last bucket's
  // points may still grow, so they are drawn once it closes.
  std::size_t ClosedPrefix(std::span<const PlotPoint> points) const;

 private:
  double m_from;
  double m_to;
  int m_buckets;
  bool m_thins;
};

}  // namespace vrel
