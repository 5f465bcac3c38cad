#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

namespace halvo::pages {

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
    bool showsEmpty() const { return !m_loading && m_children.isEmpty() && m_error.isEmpty(); }
    QObject *rows() { return &m_rows; }
    RecordListModel &rowList() { return m_rows; }
    QVariantMap texts() const override;

Q_SIGNALS:
    void folderChanged();
    void queryChanged();
    void listingChanged();

private:
    void finish(quint64 listing, const QStringList &children, const QString &error, bool failed);
    void showRows();

    QString m_folder, m_query, m_error;
    QStringList m_children;
    bool m_loading = true;
    quint64 m_listing = 0;
    RecordListModel m_rows;
};

} // namespace halvo::pages
