#include "RelatedFilesModel.h"

#include "FoldSearch.h"
#include "RelatedDesktop.h"
#include "RelatedFileAccess.h"
#include "RelatedRecords.h"
#include "RelatedTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace halvo::pages {

namespace {

const char *kindName(RelatedFileKind kind)
{
    switch (kind) {
    case RelatedFileKind::folder: return "folder";
    case RelatedFileKind::link: return "link";
    case RelatedFileKind::file: break;
    }
    return "file";
}

bool matches(const RelatedFile &f, const QString &query)
{
    if (query.isEmpty())
        return true;
    for (const std::string *field : {&f.name, &f.location, &f.notes})
        if (foldContains(QString::fromStdString(*field), query))
            return true;
    return false;
}

} // namespace

RelatedFilesModel::RelatedFilesModel(QObject *parent)
    : StorePageModel(parent), m_rows({QStringLiteral("name"), QStringLiteral("location"), QStringLiteral("notes"),
                                      QStringLiteral("kind"), QStringLiteral("isLink"), QStringLiteral("menuName")})
{
    // Sharing changes decide whether the project may be edited.
    connect(this, &StorePageModel::storeChanged, this, [this] {
        QObject::disconnect(m_sharing);
        if (store())
            m_sharing = connect(&store()->sharing(), &StoreSharing::accessListChanged, this,
                                &RelatedFilesModel::notify);
    });
}

QVariantMap RelatedFilesModel::texts() const { return RelatedTexts::page(english()); }

void RelatedFilesModel::setProjectText(const QString &id)
{
    m_project = parseId(id).value_or(Uuid());
    notify();
}

void RelatedFilesModel::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    notify();
    Q_EMIT queryChanged();
}

QVariantMap RelatedFilesModel::rowOf(const RelatedFile &f) const
{
    const QString name = QString::fromStdString(f.name);
    return {{QStringLiteral("id"), QString::fromStdString(f.id.text())},
            {QStringLiteral("name"), name},
            {QStringLiteral("location"), QString::fromStdString(f.location)},
            {QStringLiteral("notes"), QString::fromStdString(f.notes)},
            {QStringLiteral("kind"), QString::fromLatin1(kindName(f.kind))},
            {QStringLiteral("isLink"), f.kind == RelatedFileKind::link},
            {QStringLiteral("menuName"), RelatedTexts::rowMenu(name, english())}};
}

void RelatedFilesModel::refresh()
{
    const std::vector<RelatedFile> files = store() ? RelatedRecords::of(store()->library(), m_project)
                                                   : std::vector<RelatedFile>();
    std::vector<QVariantMap> rows;
    for (const RelatedFile &f : files)
        if (matches(f, m_query))
            rows.push_back(rowOf(f));
    m_rows.apply(rows);
    m_total = static_cast<int>(files.size());
    m_editable = !store() || store()->sharing().canEdit(m_project);
}

void RelatedFilesModel::choose(bool folder, const QString &replacingID)
{
    if (!store() || !store()->platform().panels)
        return;
    const QStringList paths = store()->platform().panels->openReferences(
        folder, !replacingID.isEmpty(), texts().value(QStringLiteral("panelMessage")).toString());
    if (!paths.isEmpty())
        applySelection(paths, folder, replacingID);
}

RelatedFile RelatedFilesModel::made(const QString &path, bool folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return {Uuid::random(),
            folder ? RelatedFileKind::folder : RelatedFileKind::file,
            QFileInfo(clean).fileName().toStdString(),
            clean.toStdString(),
            RelatedFileAccess::bookmark(clean),
            {}};
}

bool RelatedFilesModel::relink(Project &project, const RelatedFile &made, const Uuid &replacing)
{
    std::vector<RelatedFile> files = project.relatedFiles();
    for (RelatedFile &f : files)
        if (f.id == replacing) {
            f.location = made.location;
            f.bookmark = made.bookmark;
            project.setRelatedFiles(std::move(files));
            return true;
        }
    return false;
}

void RelatedFilesModel::applySelection(const QStringList &paths, bool folder, const QString &replacingID)
{
    if (!store())
        return;
    const std::optional<Uuid> replacing = replacingID.isEmpty() ? std::nullopt : parseId(replacingID);
    std::vector<RelatedFile> chosen;
    int refused = 0;
    for (const QString &path : paths) {
        if (RelatedFileAccess::linkable(path))
            chosen.push_back(made(path, folder));
        else
            ++refused;
    }
    const QString notText = refused > 0 ? RelatedTexts::notText(refused, english()) : QString();
    if (chosen.empty() && !replacingID.isEmpty()) {
        m_status = notText;
        Q_EMIT importStatusChanged();
        return;
    }
    // One checkpoint and one edit: the whole selection is one undo step.
    store()->checkpoint();
    int added = 0;
    store()->updateProject(m_project, [&](Project &p) {
        added = 0;
        for (const RelatedFile &f : chosen)
            added += (replacing && relink(p, f, *replacing)) || p.attach(f) ? 1 : 0;
    });
    m_status = replacingID.isEmpty() ? RelatedTexts::added(added, english()) : RelatedTexts::relinked(english());
    if (!notText.isEmpty())
        m_status += QLatin1Char(' ') + notText;
    Q_EMIT importStatusChanged();
}

void RelatedFilesModel::reveal(const QString &fileID)
{
    const std::optional<RelatedFile> f = store() ? RelatedRecords::find(store()->library(), m_project, fileID)
                                                 : std::nullopt;
    if (!f || f->kind == RelatedFileKind::link)
        return;
    const QUrl url = RelatedFileAccess::resolve(*f);
    if (!url.isLocalFile())
        return;
    RelatedDesktop::current().reveal(url.toLocalFile(), [self = QPointer<RelatedFilesModel>(this)](bool done) {
        if (done || !self)
            return;
        self->m_status = RelatedTexts::revealFailed(self->english());
        Q_EMIT self->importStatusChanged();
    });
}

void RelatedFilesModel::remove(const QString &fileID)
{
    const std::optional<Uuid> id = parseId(fileID);
    if (!store() || !id)
        return;
    store()->checkpoint();
    store()->updateProject(m_project, [&](Project &p) {
        std::vector<RelatedFile> files = p.relatedFiles();
        std::erase_if(files, [&](const RelatedFile &f) { return f.id == *id; });
        p.setRelatedFiles(std::move(files));
    });
}

QString RelatedFilesModel::removeQuestion() const { return texts().value(QStringLiteral("removeQuestion")).toString(); }

} // namespace halvo::pages
