#include "Bench.h"

#include <QCoreApplication>
#ifdef HALVO_BENCH_GUI
#include <QApplication>
#endif

#include <map>

#include "support/SanitizerOptions.h"

namespace halvo::bench {

static std::map<std::string, BenchFn> &registry()
{
    static std::map<std::string, BenchFn> benches;
    return benches;
}

Registration::Registration(const char *name, BenchFn fn)
{
    registry().emplace(name, std::move(fn));
}

} // namespace halvo::bench

// halvo-bench [name...]: runs the named benchmarks, or all of them.
int main(int argc, char **argv)
{
#ifdef HALVO_BENCH_GUI
    // Window benchmarks draw offscreen with the software scene graph.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    auto &benches = halvo::bench::registry();
    std::vector<std::string> names(argv + 1, argv + argc);
    if (names.empty())
        for (const auto &entry : benches)
            names.push_back(entry.first);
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
