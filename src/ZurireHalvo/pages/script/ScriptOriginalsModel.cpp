#include "ScriptOriginalsModel.h"

#include "ScriptFiles.h"
#include "ScriptTexts.h"

#include <QFileInfo>

#include <exception>

namespace halvo::pages {

ScriptOriginalsModel::ScriptOriginalsModel(QObject *parent)
    : QObject(parent), m_rows({QStringLiteral("name"), QStringLiteral("format")})
{
}

void ScriptOriginalsModel::attach(HalvoStore *store, const Uuid &projectID)
{
    m_store = store;
    m_project = projectID;
    setPreview(std::nullopt);
}

void ScriptOriginalsModel::update(const ProjectScript &script)
{
    const bool wasEmpty = empty();
    std::vector<QVariantMap> rows;
    for (const ScriptOriginal &o : script.originals)
        rows.push_back({{QStringLiteral("id"), QString::fromStdString(o.key)},
                        {QStringLiteral("name"), QString::fromStdString(o.name)},
                        {QStringLiteral("format"), QString::fromStdString(o.format)}});
    m_rows.apply(rows);
    if (wasEmpty != empty())
        Q_EMIT rowsChanged();
}

std::optional<ScriptOriginal> ScriptOriginalsModel::original(const QString &key) const
{
    if (!m_store)
        return std::nullopt;
    for (const ScriptOriginal &o : ScriptFiles::scriptOf(*m_store, m_project).originals)
        if (QString::fromStdString(o.key) == key)
            return o;
    return std::nullopt;
}

void ScriptOriginalsModel::open(const QString &key)
{
    const std::optional<ScriptOriginal> o = original(key);
    if (!o)
        return;
    try {
        setPreview(Preview{Uuid::random(), *o, ScriptFiles::readKept(m_store->media(), *o)});
    } catch (const std::exception &) {
        m_store->notices().setError(ScriptTexts::originalUnavailable(m_store->preferences().english()).toStdString());
    }
}

bool ScriptOriginalsModel::exportOriginal(const QString &key)
{
    const std::optional<ScriptOriginal> o = original(key);
    if (!o)
        return false;
    QByteArray bytes;
    try {
        bytes = ScriptFiles::readKept(m_store->media(), *o);
    } catch (const std::exception &e) {
        m_store->notices().setError(std::string(e.what()));
        return false;
    }
    // The stored name may come from another device: only its last component is proposed, so it
    // cannot point the save panel at another folder.
    const QString name = QFileInfo(QString::fromStdString(o->name)).fileName();
    return ScriptFiles::exportBytes(*m_store, name, bytes.toStdString());
}

void ScriptOriginalsModel::closeViewer() { setPreview(std::nullopt); }

bool ScriptOriginalsModel::exportViewed()
{
    if (!m_preview)
        return false;
    const QString key = QString::fromStdString(m_preview->original.key);
    setPreview(std::nullopt);
    return exportOriginal(key);
}

void ScriptOriginalsModel::setPreview(std::optional<Preview> preview)
{
    if (!preview && !m_preview)
        return;
    m_preview = std::move(preview);
    Q_EMIT viewerChanged();
}

} // namespace halvo::pages
