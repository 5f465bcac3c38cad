#include "FolderBrowserModel.h"

#include "FoldSearch.h"
#include "RelatedFileAccess.h"
#include "RelatedTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <exception>

namespace halvo::pages {

FolderBrowserModel::FolderBrowserModel(QObject *parent)
    : StorePageModel(parent), m_rows({QStringLiteral("name"), QStringLiteral("path"), QStringLiteral("isFolder")})
{
}

QVariantMap FolderBrowserModel::texts() const { return RelatedTexts::folder(english()); }

void FolderBrowserModel::setFolder(const QString &path)
{
    // Rows of another folder never stand for this one, not even while it loads; a failed
    // re-listing of the same folder keeps what it showed.
    if (path != m_folder) {
        m_children.clear();
        showRows();
    }
    m_folder = path;
    const quint64 listing = ++m_listing;
    m_loading = true;
    m_error.clear();
    Q_EMIT folderChanged();
    Q_EMIT listingChanged();
    // The worker reports back through the main thread, where a browser that went away in the
    // meantime (or moved on to another folder) drops the result.
    QThreadPool::globalInstance()->start([path, listing, self = QPointer<FolderBrowserModel>(this)] {
        QStringList children;
        QString error;
        bool failed = false;
        try {
            children = RelatedFileAccess::children(path);
        } catch (const std::exception &e) {
            error = QString::fromStdString(e.what());
            failed = true;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [=] {
            if (self)
                self->finish(listing, children, error, failed);
        }, Qt::QueuedConnection);
    });
}

void FolderBrowserModel::finish(quint64 listing, const QStringList &children, const QString &error, bool failed)
{
    if (listing != m_listing)
        return;
    if (failed)
        m_error = error;
    else
        m_children = children;
    m_loading = false;
    showRows();
    Q_EMIT listingChanged();
}

void FolderBrowserModel::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    showRows();
    Q_EMIT queryChanged();
}

void FolderBrowserModel::showRows()
{
    std::vector<QVariantMap> rows;
    for (const QString &path : std::as_const(m_children)) {
        const QString name = QFileInfo(path).fileName();
        if (m_query.isEmpty() || foldContains(name, m_query))
            rows.push_back({{QStringLiteral("id"), path}, {QStringLiteral("name"), name},
                            {QStringLiteral("path"), path},
                            {QStringLiteral("isFolder"), RelatedFileAccess::isFolder(path)}});
    }
    m_rows.apply(rows);
}

} // namespace halvo::pages
