#include "CloudBackendTest.h"
#include "CloudFakeServer.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/SyncStoreError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using CloudMedia = BackendTest;

namespace {

QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(rng.generate() & 0xff);
    return bytes;
}

std::string keyOf(const QByteArray &bytes)
{
    return Codec::hash(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

struct Account {
    HalvoCloudSession session;
    std::string id;
};

Account signUp(HalvoCloudHTTP &http)
{
    const auto s = http.authenticate(uniqueEmail("media"), password, true);
    return {*s, lowerText(s->user.id)};
}

} // namespace

TEST_F(CloudMedia, ChunkedUploadSurvivesADroppedConnectionAndResumes)
{
    Link link(backend);
    HalvoCloudHTTP &http = link.http;
    std::vector<CloudTrace> &trace = link.trace;
    const Account a = signUp(http);

    const QByteArray image = randomBytes(13'000'000, 7);
    const std::string key = keyOf(image);
    std::optional<QUrl> kept;
    std::vector<std::optional<QUrl>> progress;
    const auto save = [&](const std::optional<QUrl> &u) {
        progress.push_back(u);
        kept = u;
    };

    trace.clear();
    {
        // The first chunk goes through; every later one loses its connection part-way.
        bool armed = false;
        link.onTrace = [&](const CloudTrace &t) {
            if (!armed && t.method == "PATCH" && t.status == 204) {
                armed = true;
                backend.setFaults(QJsonObject{{QStringLiteral("dropPatchAfterBytes"), 100'000},
                                              {QStringLiteral("dropPatchCount"), 20}});
            }
        };
        EXPECT_ANY_THROW(http.uploadImage(image, key, a.id, a.session.access_token, kept, save));
        link.onTrace = {};
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(progress.size(), 1u);
    backend.setFaults({});

    // The next attempt asks where the upload stands and sends only what is missing.
    trace.clear();
    http.uploadImage(image, key, a.id, a.session.access_token, kept, save);
    EXPECT_FALSE(kept);
    std::vector<QByteArray> offsets;
    bool head = false, created = false;
    for (const auto &t : trace) {
        if (t.method == "PATCH")
            offsets.push_back(t.uploadOffset);
        head = head || t.method == "HEAD";
        created = created || (t.method == "POST" && t.path.endsWith(QStringLiteral("/resumable")));
    }
    EXPECT_TRUE(head);
    EXPECT_FALSE(created);
    EXPECT_EQ(offsets, (std::vector<QByteArray>{"6291456", "12582912"}));

    // Proven download; a stored image is never sent again.
    EXPECT_EQ(http.image(key, a.id, a.session.access_token, false), std::optional<QByteArray>(image));
    trace.clear();
    http.uploadImage(image, key, a.id, a.session.access_token, std::nullopt, save);
    for (const auto &t : trace)
        EXPECT_NE(t.method, QByteArray("PATCH"));
}

TEST_F(CloudMedia, RefusalsLimitsAndTheSharedFallback)
{
    Link link(backend);
    HalvoCloudHTTP &http = link.http;
    std::vector<CloudTrace> &trace = link.trace;
    const Account a = signUp(http);
    const auto noSave = [](const std::optional<QUrl> &) {};

    // Over the limit or not matching the key: refused before any request.
    const QByteArray big(25'000'001, 'x');
    trace.clear();
    EXPECT_THROW(http.uploadImage(big, keyOf(big), a.id, a.session.access_token, std::nullopt, noSave), HalvoError);
    EXPECT_THROW(http.uploadImage("abc", keyOf("abd"), a.id, a.session.access_token, std::nullopt, noSave), HalvoError);
    EXPECT_TRUE(trace.empty());
    EXPECT_THROW(http.image("ABC", a.id, a.session.access_token, false), HalvoError);

    // An absent object is none; a Location on another host is never followed.
    const QByteArray small = randomBytes(1000, 3);
    EXPECT_FALSE(http.image(keyOf(small), a.id, a.session.access_token, true));
    backend.setFaults(QJsonObject{{QStringLiteral("locationOrigin"), QStringLiteral("https://127.0.0.2:1")}});
    std::optional<QUrl> kept;
    try {
        http.uploadImage(small, keyOf(small), a.id, a.session.access_token, std::nullopt,
                         [&](const std::optional<QUrl> &u) { kept = u; });
        ADD_FAILURE();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }
    ASSERT_TRUE(kept);
    // A kept address the server dropped (410) is replaced by a new upload.
    const QByteArray mid = randomBytes(300000, 5);
    backend.setFaults(QJsonObject{{QStringLiteral("dropPatchAfterBytes"), 100000},
                                  {QStringLiteral("dropPatchCount"), 20}});
    kept.reset();
    EXPECT_ANY_THROW(http.uploadImage(mid, keyOf(mid), a.id, a.session.access_token, std::nullopt,
                                      [&](const std::optional<QUrl> &u) { kept = u; }));
    ASSERT_TRUE(kept);
    const QUrl dropped = *kept;
    backend.setFaults(QJsonObject{{QStringLiteral("headStatus"), 410}});
    std::vector<std::optional<QUrl>> progress;
    http.uploadImage(mid, keyOf(mid), a.id, a.session.access_token, dropped,
                     [&](const std::optional<QUrl> &u) { progress.push_back(u); });
    ASSERT_EQ(progress.size(), 2u);
    ASSERT_TRUE(progress[0]);
    EXPECT_NE(*progress[0], dropped);
    EXPECT_FALSE(progress[1]);
    backend.setFaults({});
    EXPECT_TRUE(http.image(keyOf(mid), a.id, a.session.access_token, false));

    // Another account cannot read it, not even through the shared path.
    const Account b = signUp(http);
    EXPECT_FALSE(http.image(keyOf(small), b.id, b.session.access_token, true));
}

// A service address with a path of its own: every call goes below it, image uploads included,
// whether the server names the upload by a full address or by one relative to the service.
TEST(CloudMediaBasePath, EveryCallGoesBelowTheServicePath)
{
    for (const char *mode : {"absolute", "relative"}) {
        SCOPED_TRACE(mode);
        DevBackend backend(QJsonObject{{QStringLiteral("locationMode"), QString::fromLatin1(mode)}});
        ASSERT_TRUE(backend.ok());
        FakeTlsServer fake;
        ASSERT_TRUE(fake.ok());
        fake.upstream = QUrl(backend.url());
        fake.upstreamSsl = backend.ssl();
        fake.basePath = "/base";
        Space space(backend);
        space.route(R"({"protocolVersion":1,"publishableKey":")" + backend.key().toUtf8()
                        + R"(","serviceURL":")" + fake.url().toString().toUtf8() + R"(/base"})",
                    fake.clientSsl());
        ASSERT_TRUE(space.sync->config());

        Project project = sampleProject("Based", 1, 1);
        project.acts[0].shots[0].imageKey = space.store->addImage(randomBytes(70000, 11));
        space.store->edit([&](Library &l) { l.projects.push_back(project); });
        space.signIn(uniqueEmail("base"), password, true);
        space.run();
        EXPECT_EQ(space.store->state, QStringLiteral("synced")) << space.store->detail.toStdString();
        EXPECT_EQ(backend.count("objects"), 1);
        ASSERT_FALSE(fake.requests.empty());
        bool patched = false;
        for (const FakeRequest &r : fake.requests) {
            EXPECT_TRUE(r.target.startsWith("/base/")) << r.target.toStdString();
            patched = patched || r.method == "PATCH";
        }
        EXPECT_TRUE(patched);
    }
}
