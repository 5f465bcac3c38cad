#pragma once

// Coding a large library's projects on several threads. Each project is read or written whole by
// one thread; the results are put together in project order, so the outcome (bytes, values and
// the error reported) is the same as coding them one after the other.

#include "Records.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace halvo::Codec::parallel {

// Below this many shots, takes and call-sheet people a library is coded on the calling thread:
// starting threads would cost more than it saves.
constexpr std::size_t minimumRecords = 4000;
// Documents shorter than this are decoded on the calling thread.
constexpr std::size_t minimumBytes = 1u << 20;
constexpr unsigned maximumThreads = 8;

inline std::size_t records(const Project &project)
{
    std::size_t count = 0;
    for (const Act &act : project.acts) {
        count += act.shots.size();
        for (const Shot &shot : act.shots)
            count += shot.takes.size();
    }
    if (project.callSheetRecords)
        for (const CallSheet &sheet : *project.callSheetRecords)
            count += 1 + sheet.people.size();
    return count;
}

inline std::size_t records(const Library &library)
{
    std::size_t count = 0;
    for (const Project &p : library.projects)
        count += records(p);
    return count;
}

// Calls work(i) for every i below count, on up to maximumThreads threads (the caller's among
// them). Every index is run even when another one throws; the exception of the lowest index that
// threw is rethrown, as a loop in index order would have thrown first.
template <class Work>
void forEach(std::size_t count, Work &&work)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({count, hardware, maximumThreads}) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(loop);
        } catch (const std::system_error &) {
            break; // no more threads: the others and the caller share the work
        }
    }
    loop();
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

// Calls work(begin, end) for consecutive ranges of at most `chunk` indices that cover
// [0, count), on several threads when there is more than one (exceptions as in forEach).
template <class Work>
void forEachRange(std::size_t count, std::size_t chunk, Work &&work)
{
    const std::size_t ranges = (count + chunk - 1) / chunk;
    const auto range = [&](std::size_t r) { work(r * chunk, std::min(count, (r + 1) * chunk)); };
    if (ranges > 1)
        forEach(ranges, range);
    else if (ranges == 1)
        range(0);
}

// Whether each pair of projects is equal, the pairs of a large library compared on several
// threads (the answer is that of comparing them in turn). A project shared by both sides is
// equal at once.
inline std::vector<char> equalPairs(const std::vector<std::pair<const Project *, const Project *>> &pairs)
{
    std::vector<char> same(pairs.size(), 0);
    std::size_t count = 0;
    for (const auto &[a, b] : pairs)
        if (a != b)
            count += records(*b);
    const auto compare = [&](std::size_t i) {
        same[i] = pairs[i].first == pairs[i].second || *pairs[i].first == *pairs[i].second;
    };
    if (count >= minimumRecords && pairs.size() > 1)
        forEach(pairs.size(), compare);
    else
        for (std::size_t i = 0; i < pairs.size(); ++i)
            compare(i);
    return same;
}

// a == b, a large library's projects compared on several threads.
inline bool equal(const Library &a, const Library &b)
{
    if (a.format != b.format || a.version != b.version || a.projects.size() != b.projects.size())
        return false;
    if (a.projects.sharesWith(b.projects))
        return true;
    std::vector<std::pair<const Project *, const Project *>> pairs;
    pairs.reserve(a.projects.size());
    for (std::size_t i = 0; i < a.projects.size(); ++i)
        pairs.emplace_back(&a.projects[i], &b.projects[i]);
    const std::vector<char> same = equalPairs(pairs);
    return std::all_of(same.begin(), same.end(), [](char s) { return s != 0; });
}

} // namespace halvo::Codec::parallel
