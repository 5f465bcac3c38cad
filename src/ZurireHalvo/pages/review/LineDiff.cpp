#include "LineDiff.h"

namespace halvo::pages {

QStringList textLines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

namespace {

// Whether the furthest path of diagonal k came down (an insertion) from diagonal k + 1.
bool fromAbove(const std::vector<int> &v, int offset, int k, int d)
{
    return k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]);
}

// The furthest x reached on each diagonal before every step d, until both ends meet.
std::vector<std::vector<int>> frontiers(const QStringList &from, const QStringList &to)
{
    const int n = int(from.size()), m = int(to.size()), offset = n + m + 1;
    std::vector<int> v(2 * offset + 1, 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= n + m; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = fromAbove(v, offset, k, d) ? v[offset + k + 1] : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && from[x] == to[y]) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m)
                return trace;
        }
    }
    return trace;
}

} // namespace

std::vector<bool> insertedLines(const QStringList &from, const QStringList &to)
{
    std::vector<bool> inserted(to.size(), false);
    const std::vector<std::vector<int>> trace = frontiers(from, to);
    const int offset = int(from.size() + to.size()) + 1;
    int x = int(from.size()), y = int(to.size());
    for (int d = int(trace.size()) - 1; d > 0; --d) {
        const std::vector<int> &v = trace[d];
        const int k = x - y;
        const bool down = fromAbove(v, offset, k, d);
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = v[offset + previousK], previousY = previousX - previousK;
        if (down)
            inserted[previousY] = true;
        x = previousX;
        y = previousY;
    }
    return inserted;
}

} // namespace halvo::pages
