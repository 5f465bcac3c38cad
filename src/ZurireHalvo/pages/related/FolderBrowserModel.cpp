#include "FolderBrowserModel.h"

#include "FoldSearch.h"
#include "RelatedFileAccess.h"
#include "RelatedTexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringMatcher>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <memory>

namespace halvo::pages {

void FolderRows::setEntries(std::vector<RelatedFileAccess::Entry> entries, std::vector<QString> folded,
                            const QString &query)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_folded = std::move(folded);
    m_shown = matching(query);
    endResetModel();
    Q_EMIT countChanged();
}

void FolderRows::filter(const QString &query)
{
    std::vector<std::size_t> shown = matching(query);
    if (shown == m_shown)
        return;
    // The rows change in place: the list keeps its delegates and only the rows whose entry
    // changed are told, then the tail grows or shrinks. A reset would make every visible
    // delegate anew on each keystroke.
    const std::size_t before = m_shown.size(), after = shown.size(), common = std::min(before, after);
    std::size_t first = 0, last = common;
    while (first < common && m_shown[first] == shown[first])
        ++first;
    while (last > first && m_shown[last - 1] == shown[last - 1])
        --last;
    if (after < before) {
        beginRemoveRows({}, int(after), int(before) - 1);
        m_shown = std::move(shown);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, int(before), int(after) - 1);
        m_shown = std::move(shown);
        endInsertRows();
    } else {
        m_shown = std::move(shown);
    }
    if (first < last)
        Q_EMIT dataChanged(index(int(first)), index(int(last) - 1));
    if (after != before)
        Q_EMIT countChanged();
}

std::vector<std::size_t> FolderRows::matching(const QString &query) const
{
    // One matcher for the whole list: QString::contains prepares its search anew on every call.
    const QStringMatcher matcher(fold(query));
    std::vector<std::size_t> shown;
    shown.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (query.isEmpty() || matcher.indexIn(m_folded[i]) >= 0)
            shown.push_back(i);
    return shown;
}

int FolderRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant FolderRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const RelatedFileAccess::Entry &e = entry(index.row());
    switch (role) {
    case Name: return e.name;
    case Path: return e.path;
    case IsFolder: return e.folder;
    case Openable: return e.textName;
    default: return {};
    }
}

QHash<int, QByteArray> FolderRows::roleNames() const
{
    return {{Name, "name"}, {Path, "path"}, {IsFolder, "isFolder"}, {Openable, "openable"}};
}

FolderBrowserModel::FolderBrowserModel(QObject *parent) : StorePageModel(parent) { }

QVariantMap FolderBrowserModel::texts() const { return RelatedTexts::folder(english()); }

void FolderBrowserModel::setFolder(const QString &path)
{
    // Rows of another folder never stand for this one, not even while it loads; a failed
    // re-listing of the same folder keeps what it showed.
    if (path != m_folder)
        m_rows.clear();
    m_folder = path;
    const quint64 listing = ++m_listing;
    m_loading = true;
    m_error.clear();
    Q_EMIT folderChanged();
    Q_EMIT listingChanged();
    // The worker reads and folds the names; it reports back through the main thread, where a
    // browser that went away in the meantime (or moved on to another folder) drops the result.
    QThreadPool::globalInstance()->start([path, listing, self = QPointer<FolderBrowserModel>(this)] {
        auto children = std::make_shared<std::vector<RelatedFileAccess::Entry>>();
        auto folded = std::make_shared<std::vector<QString>>();
        QString error;
        bool failed = false;
        try {
            *children = RelatedFileAccess::children(path);
            folded->reserve(children->size());
            for (const RelatedFileAccess::Entry &e : *children)
                folded->push_back(fold(e.name));
        } catch (const std::exception &e) {
            error = QString::fromStdString(e.what());
            failed = true;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [=] {
                if (self)
                    self->finish(listing, std::move(*children), std::move(*folded), error, failed);
            },
            Qt::QueuedConnection);
    });
}

void FolderBrowserModel::finish(quint64 listing, std::vector<RelatedFileAccess::Entry> children,
                                std::vector<QString> folded, const QString &error, bool failed)
{
    if (listing != m_listing)
        return;
    if (failed)
        m_error = error;
    else
        m_rows.setEntries(std::move(children), std::move(folded), m_query);
    m_loading = false;
    Q_EMIT listingChanged();
}

void FolderBrowserModel::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    m_rows.filter(m_query);
    Q_EMIT queryChanged();
}

} // namespace halvo::pages
