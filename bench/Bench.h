#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace halvo::bench {

using BenchFn = std::function<int(const std::vector<std::string> &args)>;

// Registers a subcommand of halvo-bench; use through HALVO_BENCH.
struct Registration {
    Registration(const char *name, BenchFn fn);
};

// A pass that only checks that the benchmarks run to their end (HALVO_BENCH_ONCE set, as under
// the sanitizers) takes every repeated measurement once: its figures mean nothing.
inline bool onceOnly()
{
    static const bool once = std::getenv("HALVO_BENCH_ONCE") != nullptr;
    return once;
}

inline int repeats(int times) { return onceOnly() ? 1 : times; }

// Best wall time in seconds of `runs` calls of fn (at least 5).
inline double bestOf(int runs, const std::function<void()> &fn)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < repeats(runs); ++i) {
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

// Wall time in seconds of one call of fn.
inline double timed(const std::function<void()> &fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which the fraction q of values lie (linear between neighbours).
inline double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    const double at = q * double(values.size() - 1);
    const std::size_t below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Figures of a benchmark repeated on a busy machine: the median and how far the runs spread.
struct Spread {
    std::vector<double> values;
    double median() const { return bench::median(values); }
    // "min / q1 / q3 / max" of the values.
    void print(const char *label, const char *unit = "") const
    {
        std::printf("%s spread over %zu: min %.3f%s, q1 %.3f%s, q3 %.3f%s, max %.3f%s\n", label, values.size(),
                    quantile(values, 0), unit, quantile(values, 0.25), unit, quantile(values, 0.75), unit,
                    quantile(values, 1), unit);
    }
};

constexpr int minimumPairs = 7;

// A ratio a / b measured on a shared machine: the two sides run interleaved (A, B, A, B, ...) so
// that a busy spell weighs on both, and the figure is the median of the per-pair ratios. Each side
// returns the seconds it measured (setting up and freeing outside its clock).
struct Paired {
    Spread a, b, ratios;
};

inline Paired interleaved(int pairs, const std::function<double()> &a, const std::function<double()> &b)
{
    Paired out;
    for (int i = 0; i < repeats(std::max(pairs, minimumPairs)); ++i) {
        const double first = a();
        const double second = b();
        out.a.values.push_back(first);
        out.b.values.push_back(second);
        out.ratios.values.push_back(first / second);
    }
    return out;
}

// The medians of both sides, the spread of the ratios, and last "<name> <median ratio>".
inline void reportPaired(const char *labelA, const char *labelB, const char *name, const Paired &paired)
{
    report((std::string(labelA) + " (median)").c_str(), paired.a.median());
    report((std::string(labelB) + " (median)").c_str(), paired.b.median());
    paired.ratios.print(name);
    std::printf("%s %.3f\n", name, paired.ratios.median());
}

// The frame a cost per step of a window or typing benchmark is measured in.
constexpr double frameMs = 16.7;

// Runs of a paced interaction (keys, edits, scroll steps) on a busy machine: each run's costs per
// step (ms) give one line, "run N: <detail>median, p99, max per <step>", and the run's 99th
// percentile over a frame; the figure is the median of those.
class FrameRuns {
public:
    FrameRuns(std::string name, std::string step) : m_name(std::move(name)), m_step(std::move(step)) {}

    // How many runs to make.
    static int count() { return repeats(minimumPairs); }

    void add(const std::vector<double> &costs, const std::string &detail = {})
    {
        std::printf("run %zu: %smedian %.3f ms, p99 %.3f ms, max %.3f ms per %s\n", m_fractions.values.size() + 1,
                    detail.c_str(), median(costs), quantile(costs, 0.99), quantile(costs, 1), m_step.c_str());
        m_fractions.values.push_back(quantile(costs, 0.99) / frameMs);
    }

    // The spread of the runs' fractions and, last, "<name> <median fraction>".
    void report() const
    {
        m_fractions.print(m_name.c_str());
        std::printf("%s %.3f\n", m_name.c_str(), m_fractions.median());
    }

private:
    std::string m_name;
    std::string m_step;
    Spread m_fractions;
};

} // namespace halvo::bench

#define HALVO_BENCH_CONCAT2(a, b) a##b
#define HALVO_BENCH_CONCAT(a, b) HALVO_BENCH_CONCAT2(a, b)
#define HALVO_BENCH(name, fn) \
    static ::halvo::bench::Registration HALVO_BENCH_CONCAT(halvoBench, __LINE__)(name, fn)
