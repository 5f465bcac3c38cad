#pragma once

#ifndef Q_MOC_RUN
#include "sync/SyncReview.h"
#endif

#include "KeyedRowsModel.h"
#include "StorePageModel.h"

namespace halvo::pages {

// The version review: the store's version differences that pass the filter, one card row per
// difference (keyed by its id) with its record, field, current content and versions; choosing a
// value asks for confirmation first and then settles that one field through the store. The
// operation log is reloaded on every change of the library and of the versions in conflict.
class SyncReviewModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool clearVisible READ clearVisible NOTIFY queryChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY rowsChanged)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY rowsChanged)
    Q_PROPERTY(bool allReviewed READ allReviewed NOTIFY rowsChanged)
    Q_PROPERTY(QObject *conflicts READ conflicts CONSTANT)
    Q_PROPERTY(bool confirming READ confirming NOTIFY choiceChanged)
    Q_PROPERTY(QVariantMap confirmation READ confirmation NOTIFY choiceChanged)
public:
    explicit SyncReviewModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool clearVisible() const { return !m_query.isEmpty(); }
    QString countText() const;
    bool noMatch() const { return total() > 0 && m_rows.count() == 0; }
    bool allReviewed() const { return total() == 0; }
    QObject *conflicts() { return &m_rows; }
    KeyedRowsModel &conflictRows() { return m_rows; }
    bool confirming() const { return m_confirming; }
    QVariantMap confirmation() const;
    QVariantMap texts() const override;
    const std::vector<SyncOperation> &operations() const { return m_operations; }

    // "use" with a version index, "keep" or "delete": asks for confirmation of that value.
    Q_INVOKABLE void ask(const QString &conflictID, const QString &action, int version = -1);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    // The preview of one version (see SyncPreview.h); empty when it is no longer in conflict.
    Q_INVOKABLE QVariantMap preview(const QString &conflictID, const QString &versionID) const;

    // One device deleted the record while another edited it.
    static bool isDeletion(const SyncConflict &c) { return c.path == "@deleted" || c.path == "@delete-edit"; }

Q_SIGNALS:
    void queryChanged();
    void rowsChanged();
    void choiceChanged();

protected:
    void refresh() override;

private:
    void watchStore();
    void load();
    void versionsChanged();
    void rebuild();
    int total() const;
    const SyncConflict *conflict(const QString &id) const;
    SyncValue currentOf(const SyncConflict &conflict) const;
    QString display(const SyncConflict &conflict, const SyncValue &value) const;
    bool passes(const SyncConflict &conflict, const QString &trimmed) const;
    QVariantMap cardRow(const SyncConflict &conflict) const;
    QVariantList versionRows(const SyncConflict &conflict, const SyncValue &current) const;
    std::vector<std::string> versionIDs() const;

    QString m_query;
    std::vector<SyncOperation> m_operations;
    std::optional<SyncReview> m_review;
    std::vector<std::string> m_versions;
    KeyedRowsModel m_rows;
    StoreWatch m_watch;
    bool m_loading = false;
    // The pending choice.
    std::optional<SyncConflict> m_choiceConflict;
    std::optional<SyncValue> m_choice;
    std::set<Uuid> m_expected;
    bool m_confirming = false;
};

} // namespace halvo::pages
