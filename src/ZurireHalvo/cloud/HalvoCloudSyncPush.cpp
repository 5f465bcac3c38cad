#include "cloud/HalvoCloudSyncRun.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "model/Records.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace halvo {

using namespace cloudsync;

// What one push has learnt so far.
struct HalvoCloudSync::Pushing {
    QDir media;
    std::set<Uuid> skipped; // operations held for a missing image
    std::set<std::string> stored; // images known to be on the backend in this run
};

void HalvoCloudSync::push(Run &run)
{
    Pushing pushing{QDir(QDir(m_store->root()).filePath(QStringLiteral("Media"))), {}, {}};
    for (int counter = 0;;) {
        run.checkCancelled();
        const std::vector<PendingOperation> batch = pendingBatch(run, pushing.skipped, batchSize);
        if (batch.empty())
            return;
        const std::vector<PendingOperation> ready = readyToSend(run, pushing, batch);
        if (ready.empty())
            continue;
        sendBatch(run, ready);
        if (counter == m_environment.maxBatches - 1) {
            // The limit of one run: fail only when something is still waiting to go up.
            if (!pendingBatch(run, pushing.skipped, 1).empty())
                throw HalvoError::tooLarge();
            return;
        }
        ++counter;
    }
}

// Operations held for a missing image are passed over, however many there are.
std::vector<PendingOperation> HalvoCloudSync::pendingBatch(Run &run, const std::set<Uuid> &skipped, int limit)
{
    SyncDatabase *db = m_store ? m_store->database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    return db->pendingWritable(run.account, m_store->sharedProjects(), m_store->sharedProjectHints(), run.held, limit,
                               skipped);
}

// The operations of the batch whose images are all on the backend, uploading those that are not;
// one naming an image that is missing here is skipped from now on.
std::vector<PendingOperation> HalvoCloudSync::readyToSend(Run &run, Pushing &pushing,
                                                          const std::vector<PendingOperation> &batch)
{
    std::vector<PendingOperation> ready;
    for (const auto &entry : batch) {
        const std::optional<std::vector<std::pair<std::string, QByteArray>>> images = imagesOf(
            run, pushing, SyncOperation::decode(entry.text));
        if (!images) {
            pushing.skipped.insert(entry.id);
            continue;
        }
        for (const auto &[key, bytes] : *images) {
            if (pushing.stored.count(key))
                continue;
            uploadImage(run, key, bytes);
            pushing.stored.insert(key);
        }
        ready.push_back(entry);
    }
    return ready;
}

// The bytes of the images the operation names and this run has not uploaded; none when one is
// missing or does not match its key (every such key is noted as missing).
std::optional<std::vector<std::pair<std::string, QByteArray>>>
HalvoCloudSync::imagesOf(Run &run, const Pushing &pushing, const SyncOperation &op)
{
    std::vector<std::pair<std::string, QByteArray>> images;
    bool complete = true;
    for (const auto &key : op.referencedMediaKeys()) {
        if (!isMediaKey(key))
            throw HalvoError::invalidBackup();
        if (pushing.stored.count(key))
            continue;
        QFile file(pushing.media.filePath(QString::fromStdString(key)));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!file.isOpen() || bytes.size() > HalvoCloudHTTP::maxMediaBytes || Codec::hash(view(bytes)) != key) {
            run.missingMedia.push_back(key);
            complete = false;
            continue;
        }
        images.emplace_back(key, std::move(bytes));
    }
    if (!complete)
        return std::nullopt;
    return images;
}

// Uploads one image, resuming an upload an earlier run began; the upload's address is kept in
// the store while it is under way.
void HalvoCloudSync::uploadImage(Run &run, const std::string &key, const QByteArray &bytes)
{
    SyncDatabase *db = m_store ? m_store->database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    const std::string transferKey = "upload/" + run.account + "/" + key;
    std::optional<QUrl> progress;
    if (const auto saved = db->transferValue(transferKey)) {
        const QUrl u(QString::fromStdString(*saved), QUrl::StrictMode);
        if (u.isValid() && !u.isRelative())
            progress = u;
    }
    run.http.uploadImage(bytes, key, run.account, run.token, progress, [&](const std::optional<QUrl> &address) {
        SyncDatabase *current = m_store ? m_store->database() : nullptr;
        if (!current)
            throw SyncStoreError::concurrentEdit();
        current->setTransferValue(
            transferKey,
            address ? std::optional<std::string>(address->toString(QUrl::FullyEncoded).toStdString()) : std::nullopt);
    });
}

// Sends the operations and marks them uploaded once the backend acknowledges exactly them.
void HalvoCloudSync::sendBatch(Run &run, const std::vector<PendingOperation> &ready)
{
    JsonValue payloads = JsonValue::array();
    for (const auto &entry : ready)
        payloads.push_back(entry.text);
    JsonValue body = JsonValue::object();
    body["payloads"] = std::move(payloads);
    const JsonValue push = parseAnswer(
        run.http.request(QStringLiteral("rest/v1/rpc/halvo_sync_push"), "POST", encodeBody(body), run.token));
    const auto ack = push.is_object() ? push.find("acknowledged") : push.end();
    if (!push.is_object() || ack == push.end() || !ack->is_array())
        throw DecodingError("push: missing acknowledged");
    std::vector<Uuid> acknowledged;
    for (const auto &v : *ack) {
        const auto id = v.is_string() ? Uuid::parse(v.get<std::string>()) : std::nullopt;
        if (!id)
            throw DecodingError("push: acknowledged id is no UUID");
        acknowledged.push_back(*id);
    }
    std::set<Uuid> sent, got(acknowledged.begin(), acknowledged.end());
    for (const auto &entry : ready)
        sent.insert(entry.id);
    if (acknowledged.size() != ready.size() || got != sent)
        throw SyncStoreError::archiveMismatch();
    if (!m_store || !m_store->database())
        throw SyncStoreError::concurrentEdit();
    m_store->database()->acknowledge(run.account, acknowledged);
}

} // namespace halvo
