#include "sync/StoredLog.h"

#include "sync/LaterDisposal.h"
#include "sync/Sqlite.h"
#include "sync/SyncFlatProjection.h"
#include "sync/SyncOperationText.h"
#include "sync/SyncStoreError.h"

#include "model/HalvoError.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace halvo::storedlog {

namespace {

// One logged operation as the projection needs it: texts shared through the log's string table,
// parents in one array for the whole log.
struct StoredOp {
    Uuid id, deviceID, recordID, projectID;
    std::optional<Uuid> parentID;
    std::string_view kind, path;
    std::span<const Uuid> parents;
    // A string value stays in the log's text store until the projection asks for it.
    mutable bool pendingString = false;
    std::string_view stringValue;
    mutable SyncValue value;
};

const SyncValue &valueOf(const StoredOp &op)
{
    if (op.pendingString) {
        op.value = std::string(op.stringValue);
        op.pendingString = false;
    }
    return op.value;
}

SyncOperation toOperation(const StoredOp &op)
{
    SyncOperation out;
    out.id = op.id;
    out.deviceID = op.deviceID;
    out.recordID = op.recordID;
    out.projectID = op.projectID;
    out.parentID = op.parentID;
    out.kind = op.kind;
    out.path = op.path;
    out.parents.assign(op.parents.begin(), op.parents.end());
    out.value = valueOf(op);
    return out;
}

// Kinds and paths repeat on nearly every row: each distinct text is kept once.
class Strings {
public:
    std::string_view intern(std::string_view text)
    {
        if (text == m_last)
            return m_last;
        auto found = m_index.find(text);
        if (found == m_index.end()) {
            const std::string &kept = m_texts.emplace_back(text);
            found = m_index.emplace(kept, kept).first;
        }
        m_last = found->second;
        return m_last;
    }

private:
    std::deque<std::string> m_texts;
    std::unordered_map<std::string_view, std::string_view> m_index;
    std::string_view m_last;
};

constexpr std::size_t batchRows = 2048;
constexpr std::size_t batchBytes = batchRows * 512;
constexpr std::size_t maxHelpers = 3;

// A run of consecutive rows: their texts copied out of SQLite, then read into operations whose
// views point into the batch's own stores.
struct Batch {
    std::string texts;
    std::vector<std::size_t> ends;
    std::vector<StoredOp> ops;
    std::vector<Uuid> parents;
    std::string stringValues;
    Strings strings;
    std::exception_ptr error;

    void add(std::string_view text)
    {
        texts.append(text);
        ends.push_back(texts.size());
    }

    void read()
    {
        try {
            readTexts();
        } catch (const DecodingError &) {
            error = std::make_exception_ptr(SyncStoreError::archiveMismatch());
        } catch (const HalvoError &) {
            error = std::make_exception_ptr(SyncStoreError::archiveMismatch());
        } catch (...) {
            error = std::current_exception();
        }
        ends.clear();
    }

private:
    void readTexts()
    {
        thread_local syncop::StoredFields fields;
        struct Ranges {
            std::size_t parents, parentCount, value, valueSize;
        };
        std::vector<Ranges> ranges;
        ranges.reserve(ends.size());
        ops.reserve(ends.size());
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            syncop::readStored(std::string_view(texts).substr(begin, end - begin), fields, true);
            begin = end;
            ranges.push_back({parents.size(), fields.parents.size(), stringValues.size(), fields.stringValue.size()});
            parents.insert(parents.end(), fields.parents.begin(), fields.parents.end());
            if (fields.valueIsString)
                stringValues.append(fields.stringValue);
            ops.push_back({fields.id,
                           fields.deviceID,
                           fields.recordID,
                           fields.projectID,
                           fields.parentID,
                           strings.intern(fields.kind),
                           strings.intern(fields.path),
                           {},
                           fields.valueIsString,
                           {},
                           std::move(fields.value)});
        }
        // The stores are complete: the operations' views into them stay valid from here on.
        for (std::size_t i = 0; i < ops.size(); ++i) {
            StoredOp &op = ops[i];
            op.parents = {parents.data() + ranges[i].parents, ranges[i].parentCount};
            if (op.pendingString)
                op.stringValue = std::string_view(stringValues).substr(ranges[i].value, ranges[i].valueSize);
        }
    }
};

// Batches read on helper threads while the calling thread steps through the rows; the calling
// thread reads what is left once the rows are done.
class Readers {
public:
    explicit Readers(std::size_t helpers)
    {
        for (std::size_t i = 0; i < helpers; ++i) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
                break; // the calling thread reads the rest
            }
        }
    }

    ~Readers() { finish(); }

    // A text buffer for the next batch: one a read batch gave back when there is one.
    std::string buffer()
    {
        std::lock_guard lock(m_mutex);
        if (m_spare.empty()) {
            std::string fresh;
            fresh.reserve(batchBytes);
            return fresh;
        }
        std::string spare = std::move(m_spare.back());
        m_spare.pop_back();
        return spare;
    }

    void submit(Batch *batch)
    {
        if (m_threads.empty()) {
            batch->read();
            giveBack(*batch);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(batch);
        }
        m_ready.notify_one();
    }

    // Reads the batches still queued, then waits for the helpers.
    void finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_all();
        work();
        for (std::thread &thread : m_threads)
            thread.join();
        m_threads.clear();
    }

private:
    void work()
    {
        for (;;) {
            Batch *batch = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_closed || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                batch = m_queue.front();
                m_queue.pop_front();
            }
            batch->read();
            giveBack(*batch);
        }
    }

    void giveBack(Batch &batch)
    {
        batch.texts.clear();
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(batch.texts));
    }

    std::mutex m_mutex;
    std::vector<std::string> m_spare;
    std::condition_variable m_ready;
    std::deque<Batch *> m_queue;
    bool m_closed = false;
    std::vector<std::thread> m_threads;
};

// The operations stay in their batches; `ops` lists them in log order.
struct Log {
    std::vector<std::unique_ptr<Batch>> batches;
    std::vector<const StoredOp *> ops;
};

void read(sqlite::Connection &db, const std::string &account, Log &log)
{
    // Helpers only for a log of more than two batches; counting the whole log would cost as
    // much as reading a good part of it.
    bool longLog = false;
    {
        auto statement = db.prepare("SELECT count(*) FROM (SELECT 1 FROM operations INDEXED BY operations_record "
                                    "WHERE account = ? LIMIT ?)");
        statement.bind(1, account).bind(2, std::int64_t(2 * batchRows + 1));
        longLog = statement.step() && statement.integer(0) > std::int64_t(2 * batchRows);
    }
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = longLog ? std::min(hardware - 1, maxHelpers) : 0;
    {
        Readers readers(helpers);
        auto statement = db.prepare("SELECT json FROM operations NOT INDEXED WHERE account = ? ORDER BY seq");
        statement.bind(1, account);
        Batch *batch = nullptr;
        while (statement.step()) {
            if (!batch) {
                log.batches.push_back(std::make_unique<Batch>());
                batch = log.batches.back().get();
                batch->texts = readers.buffer();
                batch->ends.reserve(batchRows);
            }
            // The text's bytes as stored: read as a blob, SQLite hands them over as they are.
            batch->add(statement.blob(0));
            if (batch->ends.size() == batchRows) {
                readers.submit(batch);
                batch = nullptr;
            }
        }
        if (batch)
            readers.submit(batch);
        readers.finish();
    }
    // The first broken text in log order decides the error.
    std::size_t total = 0;
    for (const auto &batch : log.batches) {
        if (batch->error)
            std::rethrow_exception(batch->error);
        total += batch->ops.size();
    }
    log.ops.reserve(total);
    for (const auto &batch : log.batches)
        for (const StoredOp &op : batch->ops)
            log.ops.push_back(&op);
}

// The read log is freed on a thread of its own: the caller goes on with its projection meanwhile.
void disposeLater(std::unique_ptr<Log> log)
{
    static LaterDisposal<Log> disposal;
    disposal.dispose(std::move(log));
}

} // namespace

SyncProjection project(sqlite::Connection &db, const std::string &account)
{
    auto log = std::make_unique<Log>();
    read(db, account, *log);
    SyncProjection projection = SyncGraph::flat::projectFlat<StoredOp>(log->ops);
    disposeLater(std::move(log));
    return projection;
}

} // namespace halvo::storedlog
