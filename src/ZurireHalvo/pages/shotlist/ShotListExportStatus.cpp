// What the export sheet shows of its translation run: the start button's title, the targets,
// the progress line and each text's status per target.

#include "ShotListExportModel.h"

namespace halvo::pages {

QString ShotListExportModel::startTitle() const
{
    return texts().value(m_run.total() > 0 ? QStringLiteral("retry") : QStringLiteral("start")).toString();
}

QString ShotListExportModel::targetsLine() const
{
    QStringList codes;
    for (const std::string &code : m_language.targets())
        codes.append(QString::fromStdString(code));
    return texts().value(QStringLiteral("targets")).toString() + codes.join(QStringLiteral(" + "));
}

QString ShotListExportModel::progress() const
{
    if (m_run.total() < 1)
        return {};
    const QString state = m_run.finished() ? pick("已就绪", "ready")
        : m_run.running()                  ? pick("正在翻译…", "translating…")
                                           : pick("未全部完成", "incomplete");
    return QStringLiteral("%1 / %2 %3").arg(m_run.completed()).arg(m_run.total()).arg(state);
}

QString ShotListExportModel::outcome(const QString &id, const QString &target) const
{
    const auto found = m_run.outcome(ShotListContent::resultKey(id.toStdString(), target.toStdString()));
    if (!found)
        return pick("尚未翻译", "Not translated");
    const QString text = QString::fromStdString(found->text);
    switch (found->kind) {
    case ShotTranslationOutcome::translated: return text;
    case ShotTranslationOutcome::unchanged:
        return pick("同语种，保留原文：", "Same language, original retained: ") + text;
    case ShotTranslationOutcome::failed: return pick("失败：", "Failed: ") + text;
    case ShotTranslationOutcome::cancelled: break;
    }
    return pick("已取消，尚未完成", "Cancelled, unfinished");
}

QVariantList ShotListExportModel::fields() const
{
    QVariantList list;
    if (!m_project || !m_translate)
        return list;
    const QString prefix = texts().value(QStringLiteral("sourcePrefix")).toString();
    for (const ShotListText &text : content().texts()) {
        const QString id = QString::fromStdString(text.id);
        QStringList lines;
        for (const std::string &code : m_language.targets()) {
            const QString target = QString::fromStdString(code);
            lines.append(target + QStringLiteral(": ") + outcome(id, target));
        }
        list.append(QVariantMap{{"id", id},
                                {"context", QString::fromStdString(text.context)},
                                {"source", prefix + QString::fromStdString(text.source)},
                                {"lines", lines}});
    }
    return list;
}

} // namespace halvo::pages
