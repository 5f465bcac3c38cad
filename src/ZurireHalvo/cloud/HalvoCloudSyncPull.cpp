#include "cloud/HalvoCloudSyncRun.h"

#include "model/Codec.h"
#include "model/CodecParallel.h"
#include "model/HalvoError.h"
#include "model/Records.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace halvo {

using namespace cloudsync;

// What a pull has read and not yet handed over to the store.
struct HalvoCloudSync::Pulled {
    std::int64_t start = 0; // the stored position the texts follow
    std::int64_t asked = 0; // the position the next page follows
    std::vector<std::string> texts;
    std::vector<SharedProjectUpdate> notices;
    std::size_t bytes = 0;
    int fullPages = 0;
    // How much of the above came from the held cache.
    bool cached = false;
    std::size_t cachedTexts = 0, cachedNotices = 0, cachedBytes = 0;
    std::int64_t cachedEnd = 0;

    // After a hand-over: what follows starts at `position`.
    void handedOver(std::int64_t position)
    {
        start = position;
        texts.clear();
        notices.clear();
        bytes = 0;
        fullPages = 0;
    }
};

namespace {

// One page of the pull answer, its members checked.
struct PullPage {
    JsonValue payloads;
    JsonValue updates;
    std::int64_t cursor = 0;
    std::size_t bytes = 0; // of the payload texts
};

PullPage fetchPullPage(HalvoCloudHTTP &http, const std::string &token, std::int64_t after)
{
    JsonValue body = JsonValue::object();
    body["after_seq"] = after;
    body["page_size"] = HalvoCloudSync::pageSize;
    JsonValue page = parseAnswer(
        http.request(QStringLiteral("rest/v1/rpc/halvo_sync_pull_review"), "POST", encodeBody(body), token));
    if (!page.is_object())
        throw DecodingError("pull: not an object");
    const auto payloads = page.find("payloads");
    const auto cursor = page.find("cursor");
    const auto updates = page.find("externalUpdates");
    if (payloads == page.end() || !payloads->is_array() || cursor == page.end() || !cursor->is_number_integer()
        || updates == page.end() || !updates->is_array())
        throw DecodingError("pull: missing or mistyped member");
    PullPage out{std::move(*payloads), std::move(*updates), cursor->get<std::int64_t>(), 0};
    if (out.cursor < after || out.payloads.size() > std::size_t(HalvoCloudSync::pageSize))
        throw SyncStoreError::archiveMismatch();
    for (const auto &p : out.payloads) {
        if (!p.is_string())
            throw DecodingError("pull: payload is no text");
        out.bytes += p.get_ref<const std::string &>().size();
    }
    return out;
}

} // namespace

void HalvoCloudSync::pull(Run &run)
{
    SyncDatabase *db = m_store ? m_store->database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    Pulled pulled;
    pulled.start = pulled.asked = db->cursor(run.account);
    takeHeldCache(run.account, pulled);
    const int deliveries = run.deliveries;
    const QPointer<HalvoCloudSync> self(this);
    try {
        while (!pullPage(run, pulled)) { }
    } catch (...) {
        if (self && run.deliveries == deliveries)
            restoreHeldCache(run.account, pulled);
        throw;
    }
}

// Operations kept for held projects follow the stored position: a pull from there starts after
// them.
void HalvoCloudSync::takeHeldCache(const std::string &account, Pulled &pulled)
{
    if (m_heldCache && m_heldCache->account == account && m_heldCache->start == pulled.start) {
        pulled.texts = std::move(m_heldCache->texts);
        pulled.notices = std::move(m_heldCache->notices);
        pulled.asked = m_heldCache->end;
        pulled.bytes = m_heldCache->bytes;
        pulled.cached = true;
    }
    m_heldCache.reset();
    pulled.cachedTexts = pulled.texts.size();
    pulled.cachedNotices = pulled.notices.size();
    pulled.cachedBytes = pulled.bytes;
    pulled.cachedEnd = pulled.asked;
}

// A pull that ends before handing anything over (cancelled, failed) keeps what was kept for held
// projects, which still follows the stored position, unless the account signed out meanwhile.
void HalvoCloudSync::restoreHeldCache(const std::string &account, Pulled &pulled)
{
    if (!pulled.cached || m_heldCache || !m_session || !sameAccount(m_session->user.id, account))
        return;
    pulled.texts.erase(pulled.texts.begin() + std::ptrdiff_t(pulled.cachedTexts), pulled.texts.end());
    pulled.notices.erase(pulled.notices.begin() + std::ptrdiff_t(pulled.cachedNotices), pulled.notices.end());
    m_heldCache = HeldCache{
        account,           pulled.start, pulled.cachedEnd, std::move(pulled.texts), std::move(pulled.notices),
        pulled.cachedBytes};
}

// Reads the page after the asked position and hands what was read over to the store at the end
// of the log or at a limit of one hand-over; true at the end of the log.
bool HalvoCloudSync::pullPage(Run &run, Pulled &pulled)
{
    PullPage page = fetchPullPage(run.http, run.token, pulled.asked);
    if (pulled.bytes + page.bytes > maxPullBytes) {
        // A log larger than one pull may hold: what was read so far is handed over first when
        // none of it is held back (otherwise the limit ends the pull).
        if (page.bytes > maxPullBytes || pulled.texts.empty())
            throw HalvoError::tooLarge();
        deliver(run, pulled.texts, pulled.notices, pulled.start, pulled.asked, true);
        pulled.handedOver(pulled.asked);
    }
    pulled.bytes += page.bytes;
    for (auto &p : page.payloads)
        pulled.texts.push_back(std::move(p.get_ref<std::string &>()));
    for (const auto &u : page.updates)
        pulled.notices.push_back(SharedProjectJson::update(u));
    if (page.payloads.size() < std::size_t(pageSize)) {
        deliver(run, pulled.texts, pulled.notices, pulled.start, page.cursor, false);
        return true;
    }
    if (++pulled.fullPages == maxFullPages) {
        deliver(run, pulled.texts, pulled.notices, pulled.start, page.cursor, true);
        pulled.handedOver(page.cursor);
    }
    pulled.asked = page.cursor;
    return false;
}

void HalvoCloudSync::deliver(Run &run, std::vector<std::string> &texts, std::vector<SharedProjectUpdate> &notices,
                             std::int64_t start, std::int64_t end, bool partial)
{
    // A long pull's texts are decoded on several threads; the first that does not decode throws.
    std::vector<SyncOperation> operations(texts.size());
    Codec::parallel::forEachRange(texts.size(), 1024, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            operations[i] = SyncOperation::decode(texts[i]);
    });

    std::vector<SharedProjectUpdate> combined = notices;
    combined.insert(combined.end(), run.overviewUpdates.begin(), run.overviewUpdates.end());
    const auto seen = SharedProjectReview::effectiveSeen(m_store->sharedSeen(), m_store->sharedOverview());
    const std::set<Uuid> heldNow = SharedProjectReview::held(combined, seen, run.userInitiated, run.project);

    std::vector<SyncOperation> kept;
    bool anyHeld = false;
    for (auto &op : operations) {
        if (heldNow.count(op.projectID))
            anyHeld = true;
        else
            kept.push_back(std::move(op));
    }
    if (partial && anyHeld)
        throw HalvoError::tooLarge();
    run.held.insert(heldNow.begin(), heldNow.end());
    for (const auto &n : notices)
        if (!heldNow.count(n.projectID))
            run.received.push_back(n);
    m_store->rememberSharedUpdates(notices);

    const QDir media(QDir(m_store->root()).filePath(QStringLiteral("Media")));
    if (!media.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create the Media folder");
    std::set<std::string> keys;
    for (const auto &op : kept)
        for (auto &k : op.referencedMediaKeys())
            keys.insert(std::move(k));
    for (const auto &key : keys) {
        if (!isMediaKey(key))
            throw HalvoError::invalidBackup();
        const QString path = media.filePath(QString::fromStdString(key));
        if (QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(file.errorString().toStdString());
            if (Codec::hash(view(file.readAll())) != key)
                throw HalvoError::missingMedia();
            continue;
        }
        const auto bytes = run.http.image(key, run.account, run.token, true);
        if (!bytes)
            throw HalvoError::missingMedia();
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
            throw std::runtime_error(out.errorString().toStdString());
    }
    run.checkCancelled();
    flushStore();
    m_store->receiveCloud(kept, anyHeld ? start : end, run.account);
    ++run.deliveries;
    if (anyHeld) {
        std::size_t total = 0;
        for (const auto &t : texts)
            total += t.size();
        m_heldCache = HeldCache{run.account, start, end, std::move(texts), std::move(notices), total};
    }
}

} // namespace halvo
