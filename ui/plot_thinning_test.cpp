/*
 * Checks PlotThinning over eight buckets on curves built by Curve, whose x runs evenly from 0 to
 * 1. Short curves pass through unchanged. Thinned curves keep each bucket's first, last, lowest
 * and highest values. Runs of gaps become single gaps. Drawing a growing curve piece by piece up
 * to its closed buckets gives the same points as thinning the whole curve at once.
 */
#include "ui/plot_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vrel {
namespace {

// With eight buckets, four points a bucket means 32 points at most stay unthinned.
constexpr int kBuckets = 8;

// x from 0 to 1 in count even steps, y from f (none where f gives none).
template <typename F>
std::vector<PlotPoint> Curve(std::size_t count, F f) {
  std::vector<PlotPoint> points;
  for (std::size_t i = 0; i < count; ++i) {
    // The last sample has i = count - 1, so x is exactly 1; count must be at least 2.
    const double x = static_cast<double>(i) / static_cast<double>(count - 1);
    points.push_back({x, f(i, x)});
  }
  return points;
}

bool Same(const PlotPoint& a, const PlotPoint& b) {
  // Exact comparison; two empty optionals compare equal, so a gap matches only a gap.
  return a.x == b.x && a.y == b.y;
}

bool Contains(const std::vector<PlotPoint>& points, const PlotPoint& p) {
  return std::any_of(points.begin(), points.end(), [&](const PlotPoint& q) { return Same(p, q); });
}

TEST(PlotThinningTest, ShortCurvesKeepEverySample) {
  // 32 samples, the most that stays unthinned, with sample 7 a gap to show that gaps pass through
  // too.
  const auto points = Curve(4 * kBuckets, [](std::size_t i, double) {
    return i == 7 ? std::nullopt : std::optional<double>(static_cast<double>(i % 5));
  });
  const PlotThinning thinning(0, 1, points.size(), kBuckets);
  EXPECT_FALSE(thinning.Thins());
  const auto thinned = thinning.Thin(points);
  ASSERT_EQ(thinned.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(Same(thinned[i], points[i])) << i;
  // An unthinned curve counts as closed in full.
  EXPECT_EQ(thinning.ClosedPrefix(points), points.size());
}

TEST(PlotThinningTest, EachBucketKeepsItsExtremesAndTheEnds) {
  // A saw with one spike up and one down: what a plain stride would lose.
  const auto points = Curve(1000, [](std::size_t i, double) {
    if (i == 333) return std::optional<double>(1e6);
    if (i == 667) return std::optional<double>(-1e6);
    return std::optional<double>(static_cast<double>(i % 17));
  });
  const PlotThinning thinning(0, 1, points.size(), kBuckets);
  ASSERT_TRUE(thinning.Thins());
  const auto thinned = thinning.Thin(points);
  // No gaps here, so at most first, lowest, highest and last in each bucket.
  EXPECT_LE(thinned.size(), 4u * kBuckets);
  EXPECT_TRUE(Same(thinned.front(), points.front()));
  EXPECT_TRUE(Same(thinned.back(), points.back()));
  EXPECT_TRUE(std::is_sorted(thinned.begin(), thinned.end(),
                             [](const PlotPoint& a, const PlotPoint& b) { return a.x < b.x; }));
  // The samples have no gaps, so every *p.y holds a value.
  for (int bucket = 0; bucket < kBuckets; ++bucket) {
    double low = INFINITY;
    double high = -INFINITY;
    for (const PlotPoint& p : points) {
      if (thinning.BucketOf(p.x) != bucket) continue;
      low = std::min(low, *p.y);
      high = std::max(high, *p.y);
    }
    double keptLow = INFINITY;
    double keptHigh = -INFINITY;
    for (const PlotPoint& p : thinned) {
      if (thinning.BucketOf(p.x) != bucket) continue;
      keptLow = std::min(keptLow, *p.y);
      keptHigh = std::max(keptHigh, *p.y);
    }
    EXPECT_EQ(keptLow, low) << bucket;
    EXPECT_EQ(keptHigh, high) << bucket;
  }
  EXPECT_TRUE(Contains(thinned, points[333]));
  EXPECT_TRUE(Contains(thinned, points[667]));
}

TEST(PlotThinningTest, GapsStayWithTheSamplesAroundThem) {
  // Gaps inside a bucket, across a bucket's edge, a lone value between two
  // gaps, and gaps at both ends.
  const auto hasValue = [](std::size_t i) {
    // Gaps at the start, inside buckets, a long run from 600 to 699 crossing a bucket edge, a
    // single one at 132, and the last five samples.
    return !((i < 3) || (i >= 40 && i < 45) || (i >= 120 && i < 130) || i == 132 ||
             (i >= 600 && i < 700) || i >= 995);
  };
  const auto points = Curve(1000, [&](std::size_t i, double x) {
    return hasValue(i) ? std::optional<double>(std::sin(40 * x)) : std::nullopt;
  });
  const PlotThinning thinning(0, 1, points.size(), kBuckets);
  const auto thinned = thinning.Thin(points);

  // The same runs of values in the same order, each with its first and last
  // sample; one gap for each run of gaps.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t gaps = 0;
  // A gap counts when it opens a run of gaps; a value opens a run after a gap or at the start, and
  // each later value moves that run's end.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!hasValue(i)) {
      if (i == 0 || hasValue(i - 1)) ++gaps;
      continue;
    }
    if (i == 0 || !hasValue(i - 1)) runs.push_back({i, i});
    runs.back().second = i;
  }
  std::vector<std::vector<PlotPoint>> thinnedRuns;
  std::size_t thinnedGaps = 0;
  for (std::size_t i = 0; i < thinned.size(); ++i) {
    if (!thinned[i].y) {
      ++thinnedGaps;
      continue;
    }
    // A gap point in the thinned curve closes a run; the next value opens a new one.
    if (i == 0 || !thinned[i - 1].y) thinnedRuns.emplace_back();
    thinnedRuns.back().push_back(thinned[i]);
  }
  EXPECT_EQ(thinnedGaps, gaps);
  ASSERT_EQ(thinnedRuns.size(), runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    EXPECT_TRUE(Same(thinnedRuns[r].front(), points[runs[r].first])) << r;
    EXPECT_TRUE(Same(thinnedRuns[r].back(), points[runs[r].second])) << r;
  }
  EXPECT_FALSE(thinned.front().y);
  EXPECT_FALSE(thinned.back().y);
}

TEST(PlotThinningTest, AGrowingCurveDrawnByClosedBucketsIsTheWholeCurveThinned) {
  // As the window draws it: batches of uneven size, each drawn up to its last
  // closed bucket, the rest once the curve is complete.
  const auto points = Curve(5000, [](std::size_t i, double x) {
    return i % 97 == 5 ? std::nullopt : std::optional<double>(std::cos(30 * x) * x);
  });
  const PlotThinning thinning(0, 1, points.size(), kBuckets);
  std::vector<PlotPoint> drawn;
  std::size_t done = 0;
  std::size_t arrived = 0;
  // The batches add up to exactly 5000; the min keeps arrived within the curve.
  for (const std::size_t batch : {1, 7, 300, 2, 1500, 611, 1, 1, 2000, 577}) {
    arrived = std::min(points.size(), arrived + batch);
    // Fresh starts at the first undrawn point, so points held back by an open bucket come again
    // with the next batch.
    const std::span<const PlotPoint> fresh =
        std::span<const PlotPoint>(points).subspan(done, arrived - done);
    // Done always ends at a bucket edge, so each slice begins at a bucket's first point, as Thin
    // requires.
    const std::size_t closed = thinning.ClosedPrefix(fresh);
    ASSERT_LE(closed, fresh.size());
    const auto piece = thinning.Thin(fresh.first(closed));
    drawn.insert(drawn.end(), piece.begin(), piece.end());
    done += closed;
  }
  ASSERT_EQ(arrived, points.size());
  // The last bucket has no later point to close it, so it is drawn only here.
  ASSERT_LT(done, points.size());  // the last bucket waits
  const auto rest = thinning.Thin(std::span<const PlotPoint>(points).subspan(done));
  drawn.insert(drawn.end(), rest.begin(), rest.end());

  // Equal only if cutting the curve at bucket edges changes no bucket's points.
  const auto whole = thinning.Thin(points);
  ASSERT_EQ(drawn.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(Same(drawn[i], whole[i])) << i;
}

}  // namespace
}  // namespace vrel
