#pragma once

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

} // namespace halvo::bench

#define HALVO_BENCH_CONCAT2(a, b) a##b
#define HALVO_BENCH_CONCAT(a, b) HALVO_BENCH_CONCAT2(a, b)
#define HALVO_BENCH(name, fn) \
    static ::halvo::bench::Registration HALVO_BENCH_CONCAT(halvoBench, __LINE__)(name, fn)
#define HALVO_GUI_BENCH(name, fn) \
    static ::halvo::bench::Registration HALVO_BENCH_CONCAT(halvoBench, __LINE__)(name, fn, true)
