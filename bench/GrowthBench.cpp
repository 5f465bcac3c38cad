// halvo-bench growth: how the store's open, one-field save and log projection grow with the
// library: 1, 2 and 4 copies of the large library's projects (4, 8 and 16 projects, with their
// logs), reported as the slope of log(time) against log(size).

#include "Bench.h"
#include "BenchLibrary.h"

#include "sync/SyncDatabase.h"

#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

using namespace halvo;

const std::string account = "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d";

struct Size {
    int copies = 1;
    QTemporaryDir dir;
    QString root;
    bench::Spread open, save, projection;
};

void prepare(Size &size)
{
    bench::LibraryShape shape;
    shape.projects *= size.copies;
    shape.callSheets *= size.copies;
    const Library library = bench::largeLibrary(shape);
    size.root = size.dir.filePath("data");
    SyncDatabase store(size.root);
    store.commitLocal(Library(), library);
    std::set<Uuid> projects;
    for (const Project &p : library.projects)
        projects.insert(p.id);
    store.enable(account, projects);
    store.writeJSONProjection(library);
    std::printf("%d copies: %zu projects, %zu operations\n", size.copies, library.projects.size(),
                store.operations(account).size());
}

// One round on one size: open and read, save one field (commit and compatibility copy), project
// the log. The edited copy is made, and everything freed, outside the clocks.
void round(Size &size, int counter)
{
    std::unique_ptr<SyncDatabase> store;
    Library library;
    size.open.values.push_back(bench::timed([&] {
        store = std::make_unique<SyncDatabase>(size.root);
        library = store->read();
    }));
    Library next = library;
    next.projects[0].acts[0].shots[0].takes[0].notes = "edit " + std::to_string(counter);
    size.save.values.push_back(bench::timed([&] {
        store->commitLocal(library, next);
        store->writeJSONProjection(next, *store->readEncoded());
    }));
    SyncProjection projection;
    size.projection.values.push_back(bench::timed([&] { projection = store->projection(account); }));
    if (!(projection.library == next))
        std::abort();
}

// Least-squares slope of log(time) against log(copies).
double exponent(const std::vector<std::unique_ptr<Size>> &sizes, bench::Spread Size::*figure)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &size : sizes) {
        const double x = std::log(double(size->copies));
        const double y = std::log(((*size).*figure).median());
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(sizes.size());
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

int growth(const std::vector<std::string> &)
{
    std::vector<std::unique_ptr<Size>> sizes;
    for (int copies : {1, 2, 4}) {
        sizes.push_back(std::make_unique<Size>());
        sizes.back()->copies = copies;
        prepare(*sizes.back());
    }
    // The sizes take turns, so that a busy spell of the machine weighs on all of them.
    for (int run = 0; run < bench::repeats(bench::minimumPairs); ++run)
        for (auto &size : sizes)
            round(*size, run);
    for (const auto &size : sizes) {
        std::printf("%d copies: open %.1f ms, save %.1f ms, projection %.1f ms (medians)\n", size->copies,
                    size->open.median() * 1000, size->save.median() * 1000, size->projection.median() * 1000);
        const std::string label = std::to_string(size->copies) + " copies:";
        size->open.print((label + " open").c_str(), " s");
        size->save.print((label + " save").c_str(), " s");
        size->projection.print((label + " projection").c_str(), " s");
    }
    std::printf("growth_open_exponent %.2f\n", exponent(sizes, &Size::open));
    std::printf("growth_save_exponent %.2f\n", exponent(sizes, &Size::save));
    std::printf("growth_projection_exponent %.2f\n", exponent(sizes, &Size::projection));
    return 0;
}

} // namespace

HALVO_BENCH("growth", growth);
