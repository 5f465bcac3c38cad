#include "Bench.h"

#include <QApplication>

#include <algorithm>

#include <map>
#include <memory>
#include <set>

namespace halvo::bench {

static std::map<std::string, BenchFn> &registry()
{
    static std::map<std::string, BenchFn> benches;
    return benches;
}

std::set<std::string> &guiBenches()
{
    static std::set<std::string> names;
    return names;
}

Registration::Registration(const char *name, BenchFn fn, bool gui)
{
    registry().emplace(name, std::move(fn));
    if (gui)
        guiBenches().insert(name);
}

} // namespace halvo::bench

// halvo-bench [name...]: runs the named benchmarks, or all of them.
int main(int argc, char **argv)
{
    auto &benches = halvo::bench::registry();
    std::vector<std::string> names(argv + 1, argv + argc);
    if (names.empty())
        for (const auto &entry : benches)
            names.push_back(entry.first);
    const bool gui = std::any_of(names.begin(), names.end(),
                                 [](const std::string &n) { return halvo::bench::guiBenches().count(n) > 0; });
    std::unique_ptr<QCoreApplication> app;
    if (gui) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
            qputenv("QSG_RENDER_LOOP", "basic"); // the frame is drawn on the main thread, where it is timed
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    int status = 0;
    for (const auto &name : names) {
        auto it = benches.find(name);
        if (it == benches.end()) {
            std::fprintf(stderr, "halvo-bench: unknown benchmark %s\n", name.c_str());
            return 2;
        }
        std::printf("== %s\n", name.c_str());
        std::fflush(stdout);
        status |= it->second({});
        std::fflush(stdout);
    }
    return status;
}
