#pragma once

#include "FolderEntry.h"
#include "StorePageModel.h"

#include <QAbstractListModel>

#include <vector>

namespace halvo::pages {

// The rows of the folder browser: the entries of the last listing that pass the search. The
// listing's entries, their types and their folded names are kept as the listing read them, so a
// search works on memory only.
class FolderRows final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { Name = Qt::UserRole, Path, IsFolder, Openable };

    // A new listing (each entry's name folded as the search folds), shown under the query.
    void setEntries(std::vector<RelatedFileAccess::Entry> entries, std::vector<QString> folded, const QString &query);
    void clear() { setEntries({}, {}, {}); }
    // Shows the entries whose folded name holds the folded query (all for an empty query).
    void filter(const QString &query);
    int total() const { return static_cast<int>(m_entries.size()); }
    int count() const { return static_cast<int>(m_shown.size()); }
    const RelatedFileAccess::Entry &entry(int row) const { return m_entries[m_shown[std::size_t(row)]]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    std::vector<std::size_t> matching(const QString &query) const;

    std::vector<RelatedFileAccess::Entry> m_entries;
    std::vector<QString> m_folded;
    std::vector<std::size_t> m_shown;
};

// The folder browser of the preview: the folder's visible entries, listed away from the main
// thread, narrowed by a search of their names. Choosing an entry is the preview's business;
// the browser changes nothing on disk.
class FolderBrowserModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listingChanged)
    Q_PROPERTY(QString error READ error NOTIFY listingChanged)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY listingChanged)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
public:
    explicit FolderBrowserModel(QObject *parent = nullptr);

    QString folder() const { return m_folder; }
    // Lists the folder anew; a listing still running for another folder is dropped.
    void setFolder(const QString &path);
    QString query() const { return m_query; }
    void setQuery(const QString &text);
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool showsEmpty() const { return !m_loading && m_rows.total() == 0 && m_error.isEmpty(); }
    QObject *rows() { return &m_rows; }
    FolderRows &rowList() { return m_rows; }
    QVariantMap texts() const override;

Q_SIGNALS:
    void folderChanged();
    void queryChanged();
    void listingChanged();

private:
    void finish(quint64 listing, std::vector<RelatedFileAccess::Entry> children, std::vector<QString> folded,
                const QString &error, bool failed);

    QString m_folder, m_query, m_error;
    bool m_loading = true;
    quint64 m_listing = 0;
    FolderRows m_rows;
};

} // namespace halvo::pages
