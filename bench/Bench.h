#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace halvo::bench {

using BenchFn = std::function<int(const std::vector<std::string> &args)>;

// Registers a subcommand of halvo-bench; use through HALVO_BENCH (or HALVO_GUI_BENCH for one
// that shows windows: the run then gets a QApplication on the offscreen platform).
struct Registration {
    Registration(const char *name, BenchFn fn, bool gui = false);
};

// Best wall time in seconds of `runs` calls of fn (at least 5).
inline double bestOf(int runs, const std::function<void()> &fn)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

inline void report(const char *label, double seconds)
{
    std::printf("%-40s %10.3f ms\n", label, seconds * 1000.0);
}

// The median, 99th percentile and maximum of main-thread times per `unit` (ms), then the last
// line "<figure> <p99 / 16.7 ms>".
inline void reportFrameTimes(std::vector<double> costs, const char *unit, const char *figure)
{
    if (costs.empty())
        return;
    std::sort(costs.begin(), costs.end());
    const auto percentile = [&](double p) {
        return costs[std::min(costs.size() - 1, static_cast<std::size_t>(p * costs.size()))];
    };
    std::printf("median main-thread time per %-12s %10.3f ms\n", unit, percentile(0.5));
    std::printf("p99 main-thread time per %-15s %10.3f ms\n", unit, percentile(0.99));
    std::printf("max main-thread time per %-15s %10.3f ms\n", unit, costs.back());
    std::printf("%s %.3f\n", figure, percentile(0.99) / 16.7);
}

} // namespace halvo::bench

#define HALVO_BENCH_CONCAT2(a, b) a##b
#define HALVO_BENCH_CONCAT(a, b) HALVO_BENCH_CONCAT2(a, b)
#define HALVO_BENCH(name, fn) \
    static ::halvo::bench::Registration HALVO_BENCH_CONCAT(halvoBench, __LINE__)(name, fn)
#define HALVO_GUI_BENCH(name, fn) \
    static ::halvo::bench::Registration HALVO_BENCH_CONCAT(halvoBench, __LINE__)(name, fn, true)
