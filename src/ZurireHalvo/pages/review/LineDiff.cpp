#include "LineDiff.h"

namespace halvo::pages {
namespace {

using Frontier = std::vector<int>; // furthest x per diagonal k, at index k + offset

// The frontiers before each round of the forward search, up to the round that reaches the end.
std::vector<Frontier> forwardTrace(const QStringList &a, const QStringList &b, int offset)
{
    const int n = int(a.size()), m = int(b.size());
    Frontier v(std::size_t(2 * offset + 1), 0);
    std::vector<Frontier> trace;
    for (int d = 0; d <= n + m; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && v[std::size_t(k - 1 + offset)] < v[std::size_t(k + 1 + offset)]);
            int x = down ? v[std::size_t(k + 1 + offset)] : v[std::size_t(k - 1 + offset)] + 1;
            int y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[std::size_t(k + offset)] = x;
            if (x >= n && y >= m)
                return trace;
        }
    }
    return trace;
}

} // namespace

std::vector<bool> insertedLines(const QStringList &from, const QStringList &to)
{
    std::vector<bool> inserted(std::size_t(to.size()), false);
    const int offset = int(from.size() + to.size()) + 1;
    const std::vector<Frontier> trace = forwardTrace(from, to, offset);
    int x = int(from.size()), y = int(to.size());
    for (int d = int(trace.size()) - 1; d > 0; --d) {
        const Frontier &v = trace[std::size_t(d)];
        const int k = x - y;
        const bool down = k == -d || (k != d && v[std::size_t(k - 1 + offset)] < v[std::size_t(k + 1 + offset)]);
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = v[std::size_t(prevK + offset)];
        const int prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x;
            --y;
        }
        if (x == prevX)
            inserted[std::size_t(prevY)] = true; // a step down: to[prevY] comes in
        x = prevX;
        y = prevY;
    }
    return inserted;
}

QStringList displayLines(const QString &text) { return text.split(QLatin1Char('\n')); }

} // namespace halvo::pages
