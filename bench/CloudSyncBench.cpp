// halvo-bench sync: a first full sync of the large library to an empty account on a throw-away
// development backend and back into a second empty data folder, against the backend's own push and
// pull of the same operation texts (batches of 100, pages of 500) sent without the client.

#include "Bench.h"
#include "BenchLibrary.h"
#include "CloudTestSupport.h"

#include "cloud/CloudHttp.h"
#include "sync/SyncDatabase.h"

#include <chrono>
#include <cstdio>

using namespace halvo;
using namespace halvo::test;

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs until nothing is pending. One run pushes at most 500 batches and then ends with the
// size-limit text while operations remain; the next run goes on.
int syncUntilSent(Space &space, const std::string &account)
{
    const std::string limit = HalvoError::tooLarge().what();
    int runs = 0;
    do {
        space.run(false);
        ++runs;
        if (space.store->state == QStringLiteral("offline")
            && space.store->detail.toStdString() != limit) {
            std::fprintf(stderr, "sync: run failed: %s\n", space.store->detail.toStdString().c_str());
            return -1;
        }
    } while (!space.store->database()->pending(account, 1).empty() && runs < 100);
    return runs;
}

struct Bare {
    double push = -1;
    double pull = -1;
};

// The same texts pushed and pulled with bare requests on a fresh backend and account.
Bare bareExchange(const std::vector<std::string> &texts)
{
    DevBackend backend;
    if (!backend.ok())
        return {};
    CloudNetwork network;
    network.ssl = backend.ssl();
    HalvoCloudHTTP http(backend.configuration(), network);
    const auto session = http.authenticate(uniqueEmail("bare"), password, true);
    const std::string token = session->access_token;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < texts.size(); i += 100) {
        JsonValue payloads = JsonValue::array();
        for (std::size_t j = i; j < std::min(texts.size(), i + 100); ++j)
            payloads.push_back(texts[j]);
        JsonValue body = JsonValue::object();
        body["payloads"] = std::move(payloads);
        http.request(QStringLiteral("rest/v1/rpc/halvo_sync_push"), "POST",
                     QByteArray::fromStdString(encodeJson(body)), token);
    }
    const double push = seconds(start);
    std::size_t pulled = 0;
    for (std::int64_t cursor = 0;;) {
        JsonValue body = JsonValue::object();
        body["after_seq"] = cursor;
        body["page_size"] = 500;
        const QByteArray answer = http.request(QStringLiteral("rest/v1/rpc/halvo_sync_pull_review"), "POST",
                                               QByteArray::fromStdString(encodeJson(body)), token);
        const JsonValue page = parseJson(std::string_view(answer.constData(), std::size_t(answer.size())));
        pulled += page["payloads"].size();
        cursor = page["cursor"].get<std::int64_t>();
        if (page["payloads"].size() < 500)
            break;
    }
    const double elapsed = seconds(start);
    if (pulled != texts.size())
        std::fprintf(stderr, "sync: bare pull read %zu of %zu\n", pulled, texts.size());
    return {push, elapsed - push};
}

// The generated library names images it has no bytes for; the exchange measured is that of the
// operations, so the image references are left out.
Library withoutImages(Library library)
{
    for (auto &p : library.projects)
        for (auto &a : p.acts)
            for (auto &s : a.shots)
                s.imageKey.reset();
    return library;
}

int syncBench(const std::vector<std::string> &)
{
    qputenv("HALVO_DEV_BACKEND_SECONDS", "3600");
    const Library library = withoutImages(bench::largeLibrary());
    DevBackend backend;
    if (!backend.ok()) {
        std::fprintf(stderr, "sync: the development backend did not start\n");
        return 1;
    }
    Space a(backend);
    a.store->edit([&](Library &l) { l = library; });
    const QString email = uniqueEmail("bench");
    a.signIn(email, password, true);
    const std::string account = a.store->account.toStdString();
    std::vector<std::string> texts;
    for (const auto &op : a.store->database()->operations(account))
        texts.push_back(op.encode());
    std::printf("operations %zu\n", texts.size());

    auto start = std::chrono::steady_clock::now();
    const int pushRuns = syncUntilSent(a, account);
    const double up = seconds(start);
    if (pushRuns < 0)
        return 1;
    Space b(backend);
    b.signIn(email, password, false);
    start = std::chrono::steady_clock::now();
    b.run(false);
    const double down = seconds(start);
    if (b.store->state == QStringLiteral("offline") || !(b.store->library == a.store->library)) {
        std::fprintf(stderr, "sync: second folder did not converge (%s)\n", b.store->detail.toStdString().c_str());
        return 1;
    }
    const Bare exchange = bareExchange(texts);
    if (exchange.push < 0)
        return 1;
    const double bare = exchange.push + exchange.pull;
    bench::report("client: upload (runs)", up);
    std::printf("upload runs %d\n", pushRuns);
    bench::report("client: download into a new folder", down);
    bench::report("bare push", exchange.push);
    bench::report("bare pull", exchange.pull);
    bench::report("bare push and pull", bare);
    std::printf("sync_ratio %.2f\n", (up + down) / bare);
    return 0;
}

// A new member's automatic runs while the whole shared project (about 100,000 operations) is held
// back: the first run reads the whole log from the stored position; later runs of the same client
// read only what came after the operations it keeps; a new client (as after a restart) reads
// everything again, as every run would without the kept operations.
int heldBench(const std::vector<std::string> &)
{
    qputenv("HALVO_DEV_BACKEND_SECONDS", "3600");
    DevBackend backend;
    if (!backend.ok())
        return 1;
    bench::LibraryShape shape;
    shape.projects = 1;
    shape.callSheets = 0;
    const Library library = withoutImages(bench::largeLibrary(shape));
    Space owner(backend);
    owner.store->edit([&](Library &l) { l = library; });
    owner.signIn(uniqueEmail("owner"), password, true);
    const std::string ownerAccount = owner.store->account.toStdString();
    if (syncUntilSent(owner, ownerAccount) < 0)
        return 1;
    const Uuid project = library.projects[0].id;
    owner.sync->publishProject(project);
    const Uuid shared = owner.store->access.at(0).sharedID;
    Space member(backend);
    const QString email = uniqueEmail("crew");
    member.signIn(email, password, true);
    owner.sync->setMember(shared, email, QStringLiteral("editor"));
    std::printf("operations of the project %d\n", backend.count("ops"));

    owner.store->edit([&](Library &l) { l.projects[0].notes = "held"; });
    owner.run(false);
    const auto timedRun = [&](const char *label) {
        member.trace.clear();
        const double t = bench::timed([&] { member.run(false); });
        std::printf("%s: %.3f ms, state %s, pull requests %zu\n", label, t * 1000,
                    member.store->state.toStdString().c_str(),
                    member.requests(QStringLiteral("/halvo_sync_pull_review")).size());
        return t;
    };
    timedRun("held: first automatic run");
    // Pairs of a new client's first run (as after a restart) and that client's next run.
    const bench::Paired paired = bench::interleaved(
        bench::minimumPairs,
        [&] {
            member.makeClient();
            return timedRun("held: next run, new client");
        },
        [&] { return timedRun("held: next run, same client"); });
    bench::reportPaired("held: next run, new client", "held: next run, same client", "syncheld_ratio", paired);
    return 0;
}

} // namespace

HALVO_BENCH("sync", syncBench);
HALVO_BENCH("syncheld", heldBench);
