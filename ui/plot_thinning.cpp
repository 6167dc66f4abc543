/*
 * Thins a sampled curve for drawing by cutting the span from..to into equal buckets. Each run of
 * valued points within one bucket keeps only its first, lowest, highest and last point, and each
 * run of gaps keeps one gap. Thinning is on only when the span is positive and there are more than
 * four samples per bucket; otherwise Thin copies the points. ClosedPrefix counts the points before
 * the final run that shares the last point's bucket.
 */
#include "ui/plot_thinning.h"

#include <algorithm>
#include <array>

namespace vrel {

PlotThinning::PlotThinning(double from, double to, std::size_t sampleCount, int buckets)
    : m_from(from),
      m_to(to),
      m_buckets(std::max(buckets, 1)),
      m_thins(to > from && sampleCount > 4 * static_cast<std::size_t>(std::max(buckets, 1))) {}

int PlotThinning::BucketOf(double x) const {
  const double at = (x - m_from) / (m_to - m_from) * m_buckets;
  // Points left of from, and NaN, go to bucket 0; points at or past to go to the last bucket.
  if (!(at > 0)) return 0;
  return at >= m_buckets ? m_buckets - 1 : static_cast<int>(at);
}

std::vector<PlotPoint> PlotThinning::Thin(std::span<const PlotPoint> points) const {
  if (!m_thins) return {points.begin(), points.end()};
  std::vector<PlotPoint> thinned;
  std::size_t i = 0;
  while (i < points.size()) {
    if (!points[i].y) {
      // A run of gaps is one gap on the chart.
      if (thinned.empty() || thinned.back().y) thinned.push_back(points[i]);
      ++i;
      continue;
    }
    // The run of values from i within i's bucket.
    const int bucket = BucketOf(points[i].x);
    std::size_t lowest = i;
    std::size_t highest = i;
    std::size_t end = i + 1;
    for (; end < points.size() && points[end].y && BucketOf(points[end].x) == bucket; ++end) {
      if (*points[end].y < *points[lowest].y) lowest = end;
      if (*points[end].y > *points[highest].y) highest = end;
    }
    std::array<std::size_t, 4> kept{i, lowest, highest, end - 1};
    std::sort(kept.begin(), kept.end());
    // At most four points are kept per run, fewer when some coincide, and they stay in index
    // order.
    const auto last = std::unique(kept.begin(), kept.end());
    for (auto k = kept.begin(); k != last; ++k) thinned.push_back(points[*k]);
    i = end;
  }
  return thinned;
}

std::size_t PlotThinning::ClosedPrefix(std::span<const PlotPoint> points) const {
  if (!m_thins || points.empty()) return points.size();
  const int open = BucketOf(points.back().x);
  std::size_t closed = points.size();
  while (closed > 0 && BucketOf(points[closed - 1].x) == open) --closed;
  return closed;
}

}  // namespace vrel
