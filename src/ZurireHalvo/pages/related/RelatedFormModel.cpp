#include "RelatedFormModel.h"

#include "RelatedRecords.h"
#include "RelatedTexts.h"

#include "model/Text.h"

namespace halvo::pages {

RelatedFormModel::RelatedFormModel(QObject *parent) : StorePageModel(parent) { }

QString RelatedFormModel::title() const
{
    return texts().value(m_original ? QStringLiteral("editTitle") : QStringLiteral("addTitle")).toString();
}

QVariantMap RelatedFormModel::texts() const { return RelatedTexts::form(english()); }

void RelatedFormModel::begin(const QString &projectID, const QString &fileID)
{
    m_project = parseId(projectID).value_or(Uuid());
    m_original = store() ? RelatedRecords::find(store()->library(), m_project, fileID) : std::nullopt;
    m_name = m_original ? QString::fromStdString(m_original->name) : QString();
    m_location = m_original ? QString::fromStdString(m_original->location) : QString();
    m_notes = m_original ? QString::fromStdString(m_original->notes) : QString();
    Q_EMIT fieldsChanged();
}

void RelatedFormModel::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT fieldsChanged();
}

bool RelatedFormModel::fail(const QString &text)
{
    m_error = text;
    Q_EMIT errorChanged();
    return false;
}

bool RelatedFormModel::isDuplicate(const RelatedFile &file) const
{
    const std::string identity = file.identity();
    for (const RelatedFile &other : RelatedRecords::of(store()->library(), m_project))
        if (other.id != file.id && other.kind == file.kind && other.identity() == identity)
            return true;
    return false;
}

bool RelatedFormModel::save()
{
    if (!store())
        return false;
    RelatedFile file = m_original.value_or(
        RelatedFile{Uuid::random(), RelatedFileKind::link, {}, {}, std::nullopt, {}});
    if (isLink()) {
        const std::optional<std::string> link = RelatedFile::linkURL(m_location.toStdString());
        if (!link)
            return fail(RelatedTexts::invalidLink(english()));
        file.location = *link;
    }
    file.name = std::string(Text::trimmed(m_name.toStdString()));
    if (file.name.empty())
        file.name = RelatedRecords::defaultName(file);
    file.notes = m_notes.toStdString();
    if (isDuplicate(file))
        return fail(RelatedTexts::duplicate(english()));
    store()->checkpoint();
    store()->updateProject(m_project, [&](Project &p) {
        if (!RelatedRecords::replace(p, file))
            p.attach(file);
    });
    if (!store()->flush())
        return fail(RelatedTexts::saveFailed(english()));
    fail(QString());
    return true;
}

} // namespace halvo::pages
