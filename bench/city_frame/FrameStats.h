#pragma once
// Summary of per-frame times: mean, median, 95th percentile and worst.
#include <algorithm>
#include <cmath>
#include <vector>

namespace cityframe {

struct FrameStats {
  double mean = 0.0, median = 0.0, p95 = 0.0, max = 0.0;

  static FrameStats of(std::vector<double> values) {
    FrameStats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (double v : values) sum += v;
    const size_t n = values.size();
    s.mean = sum / double(n);
    s.median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    // Nearest rank: the smallest value with at least 95 % of the frames at or below it.
    s.p95 = values[size_t(std::ceil(0.95 * double(n))) - 1];
    s.max = values.back();
    return s;
  }
};

}  // namespace cityframe
