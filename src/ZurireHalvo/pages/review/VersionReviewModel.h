#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "VersionPreview.h"
#include "store/HalvoStore.h"
#endif

#include "KeyedRowsModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <set>

namespace halvo::pages {

class VersionPreviewModel;

// The sheet of version differences: the conflicts the store keeps, filtered by the search text,
// one card row each with its versions, the choice waiting for confirmation and the open preview.
// It settles nothing itself: a confirmed choice goes to the store's resolveCloud with the
// project's operation ids as last loaded, and the store's alert says when that was refused.
class VersionReviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(halvo::pages::KeyedRowsModel *conflicts READ conflicts CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool showNoMatch READ showNoMatch NOTIFY changed)
    Q_PROPERTY(bool showAllReviewed READ showAllReviewed NOTIFY changed)
    Q_PROPERTY(bool clearOffered READ clearOffered NOTIFY queryChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(bool confirming READ confirming NOTIFY choiceChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY choiceChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY choiceChanged)
    Q_PROPERTY(QString confirmButton READ confirmButton NOTIFY choiceChanged)
    Q_PROPERTY(bool confirmDestructive READ confirmDestructive NOTIFY choiceChanged)
    Q_PROPERTY(halvo::pages::VersionPreviewModel *preview READ preview CONSTANT)
    Q_PROPERTY(bool previewOpen READ previewOpen NOTIFY previewChanged)
public:
    explicit VersionReviewModel(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    const QString &query() const { return m_query; }
    void setQuery(const QString &text);
    KeyedRowsModel *conflicts() { return &m_rows; }
    QString countText() const;
    bool showNoMatch() const { return total() > 0 && m_visible.empty(); }
    bool showAllReviewed() const { return total() == 0; }
    bool clearOffered() const { return !m_query.isEmpty(); }
    QVariantMap texts() const;
    bool confirming() const { return m_choosing; }
    QString confirmTitle() const;
    QString confirmMessage() const;
    QString confirmButton() const;
    bool confirmDestructive() const;
    VersionPreviewModel *preview() const { return m_preview; }
    bool previewOpen() const { return m_previewVersion.has_value(); }

    const std::vector<SyncOperation> &operations() const { return m_operations; }
    const std::vector<SyncConflict> &visible() const { return m_visible; }
    const std::set<Uuid> &expected() const { return m_expected; }
    const std::optional<SyncValue> &choice() const { return m_choice; }

    // Reloads the review from the store: recomputes its conflicts, reads the account's log.
    Q_INVOKABLE void refresh();
    // Asks to confirm a version's value, keeping the record (false) or deleting it (true).
    Q_INVOKABLE void askVersion(const QString &conflictID, const QString &versionID);
    Q_INVOKABLE void askKeep(const QString &conflictID) { askDeletion(conflictID, false); }
    Q_INVOKABLE void askDelete(const QString &conflictID) { askDeletion(conflictID, true); }
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openPreview(const QString &conflictID, const QString &versionID);
    Q_INVOKABLE void closePreview();

Q_SIGNALS:
    void storeChanged();
    void queryChanged();
    void changed();
    void choiceChanged();
    void previewChanged();

private:
    int total() const;
    bool english() const;
    const SyncConflict *find(const QString &conflictID) const;
    void askDeletion(const QString &conflictID, bool remove);
    void ask(const SyncConflict &conflict, const SyncValue &value);
    void conflictsChanged();
    void rebuild();
    QVariantMap rowOf(const SyncReview &review, const SyncConflict &conflict) const;
    void updatePreview(const SyncReview &review);

    QPointer<HalvoStore> m_store;
    QString m_query;
    KeyedRowsModel m_rows;
    std::vector<SyncOperation> m_operations;
    std::vector<SyncConflict> m_visible;
    std::vector<std::vector<Uuid>> m_versionIDs;
    std::optional<SyncConflict> m_asked;
    std::optional<SyncValue> m_choice;
    std::set<Uuid> m_expected;
    bool m_choosing = false;
    bool m_refreshing = false;
    std::optional<std::pair<std::string, Uuid>> m_previewVersion; // conflict id, version id
    VersionPreviewModel *m_preview;
};

} // namespace halvo::pages
