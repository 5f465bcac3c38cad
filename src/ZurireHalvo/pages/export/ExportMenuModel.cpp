#include "ExportMenuModel.h"

#include "PdfSaveFlow.h"

namespace halvo::pages {

void ExportMenuModel::setProjectText(const QString &id)
{
    m_project = parseId(id).value_or(Uuid());
    Q_EMIT projectChanged();
    notify();
}

QVariantList ExportMenuModel::callSheets() const
{
    QVariantList list;
    if (const auto p = store() ? store()->project(m_project) : std::nullopt)
        for (const CallSheet &sheet : PdfExport::sheetsByDate(*p))
            list.append(QVariantMap{{QStringLiteral("id"), idText(sheet.id)},
                                    {QStringLiteral("title"),
                                     PdfExport::callSheetDateText(sheet) + QStringLiteral(" · ")
                                         + QString::fromStdString(sheet["version"])}});
    return list;
}

bool ExportMenuModel::saveReport(bool report)
{
    const auto p = store() ? store()->project(m_project) : std::nullopt;
    return p && PdfExport::saveReport(*store(), *p, report);
}

bool ExportMenuModel::saveCallSheet(const QString &sheetID)
{
    const auto p = store() ? store()->project(m_project) : std::nullopt;
    if (!p)
        return false;
    for (const CallSheet &sheet : p->callSheets())
        if (idText(sheet.id) == sheetID.toUpper())
            return PdfExport::saveCallSheet(*store(), *p, sheet);
    return false;
}

QVariantMap ExportMenuModel::texts() const
{
    return {
        {QStringLiteral("menu"), pick("导出 PDF", "Export PDF")},
        {QStringLiteral("shotList"), QStringLiteral("Shot List PDF…")},
        {QStringLiteral("storyboard"), pick("分镜计划 PDF · 给 DP", "Storyboard PDF · for DP")},
        {QStringLiteral("report"), pick("拍摄报告 PDF · 给导演", "Shoot report PDF · for director")},
        {QStringLiteral("callSheet"), QStringLiteral("Call Sheet PDF")},
        {QStringLiteral("noSheets"), pick("请先新建通告单", "Create a call sheet first")},
    };
}

} // namespace halvo::pages
