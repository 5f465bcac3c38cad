#include "CallSheetLocations.h"

#include "CallSheetLookups.h"
#include "CallSheetWorkspace.h"
#include "callsheet/CallSheetModel.h"
#include "model/Text.h"

#include <QDesktopServices>

namespace halvo::pages::callsheet {

namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

struct Input {
    const char *key, *en, *zh, *kind;
};

const Input mainInputs[] = {{"name", "Location name", "场地名称", "siteName"},
                            {"address", "Shoot address, including city", "拍摄地址（含城市）", "address"}};
const Input weatherInputs[] = {{"weather", "Weather / temperature", "天气／温度", "weather"},
                               {"temperature", "Separate temperature box", "独立温度栏", "temperature"}};
const Input detailInputs[] = {{"sunrise", "Sunrise", "日出", "sunrise"},
                              {"sunset", "Sunset", "日落", "sunset"},
                              {"hospital", "Nearby hospital", "附近医院名称", "hospital"},
                              {"hospitalAddress", "Hospital address", "医院地址", "address"},
                              {"hospitalPhone", "Hospital phone", "医院联系电话", "phone"}};

template <std::size_t N>
QVariantList inputList(const Input (&inputs)[N], const CallSheet &sheet, const Uuid &siteID, bool english)
{
    QVariantList list;
    for (const Input &input : inputs) {
        const QString key = q(siteKey(sheet, siteID, input.key));
        list.append(QVariantMap{{"key", key},
                                {"title", QString::fromUtf8(english ? input.en : input.zh)},
                                {"kind", QLatin1String(input.kind)},
                                {"identity", QStringLiteral("call-field-") + key}});
    }
    return list;
}

std::optional<CallSheetSite> siteOf(const CallSheet *sheet, const QString &siteId)
{
    const auto id = Uuid::parse(siteId.toStdString());
    if (!sheet || !id)
        return std::nullopt;
    for (CallSheetSite &site : halvo::sites(*sheet))
        if (site.id == *id)
            return std::move(site);
    return std::nullopt;
}

} // namespace

CallSheetLocations::CallSheetLocations(QObject *parent)
    : QObject(parent), m_sites(new CallSheetRows({"id", "title", "primary", "resolvedLine", "mapShown", "busy",
                                                  "syncLabel", "syncEnabled", "syncIdentity", "message", "hasMessage",
                                                  "weatherSource", "hospitalSource", "expanded"},
                                                 this))
{
}

void CallSheetLocations::setWorkspace(CallSheetWorkspace *workspace)
{
    if (m_workspace == workspace)
        return;
    disconnect(m_sheetConnection);
    m_workspace = workspace;
    if (workspace)
        m_sheetConnection = connect(workspace, &CallSheetWorkspace::sheetChanged, this, &CallSheetLocations::refresh);
    Q_EMIT sourcesChanged();
    refresh();
}

void CallSheetLocations::setLookups(CallSheetLookups *lookups)
{
    if (m_lookups == lookups)
        return;
    disconnect(m_lookupConnection);
    m_lookups = lookups;
    if (lookups)
        m_lookupConnection = connect(lookups, &CallSheetLookups::changed, this, &CallSheetLocations::refresh);
    Q_EMIT sourcesChanged();
    refresh();
}

bool CallSheetLocations::editable() const { return m_workspace && m_workspace->editable(); }

QVariantMap CallSheetLocations::texts() const
{
    const bool en = m_workspace && m_workspace->english();
    const auto t = [en](const char *english, const char *chinese) { return QString::fromUtf8(en ? english : chinese); };
    return {
        {"intro",
         t("Enter a full address to look up shoot-day weather and a nearby hospital. Manual entries are kept. "
           "Use Sync weather & hospital to retry.",
           "填入完整地址后会自动查询拍摄当天的天气与附近医院。手填信息优先保留；也可点击「同步天气与医院」重试。")},
        {"add", t("Add location", "添加地点")},
        {"transport", t("Transport & moves", "交通与转场")},
        {"viewInMaps", t("View in Maps", "在地图中查看")},
        {"details", t("Sunrise, sunset & hospital", "日出、日落与医院详情")},
        {"verify",
         t("Verify the map result before the shoot; it is not a confirmed emergency receiving facility. "
           "Missing phone numbers stay blank.",
           "地图查询结果仅供核对，不代表已确认的急诊接收点；电话查不到会留空。")},
        {"weatherLink", t("Weather data: Open-Meteo", "天气数据来源：Open-Meteo")},
        {"remove", t("Remove location", "移除此地点")},
    };
}

void CallSheetLocations::refresh()
{
    const CallSheet *sheet = m_workspace ? m_workspace->sheet() : nullptr;
    std::vector<QVariantMap> rows;
    if (sheet) {
        const std::vector<CallSheetSite> list = halvo::sites(*sheet);
        for (std::size_t i = 0; i < list.size(); ++i)
            rows.push_back(row(list[i], int(i) + 1, i == 0));
    }
    m_sites->apply(std::move(rows));
    const std::pair<bool, bool> shown{m_workspace && m_workspace->english(), editable()};
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT textsChanged();
    }
}

QVariantMap CallSheetLocations::row(const CallSheetSite &site, int number, bool primary) const
{
    const bool en = m_workspace->english();
    const QString id = q(site.id.text());
    const bool running = m_lookups && m_lookups->busy(id);
    const std::string resolved = site["resolvedAddress"];
    return {{"id", id},
            {"title", (en ? QStringLiteral("Location ") : QStringLiteral("地点 ")) + QString::number(number)},
            {"primary", primary},
            {"resolvedLine",
             resolved.empty() ? QString()
                              : (en ? QStringLiteral("Map result: ") : QStringLiteral("地图识别：")) + q(resolved)},
            {"mapShown", mapLink(id).isValid()},
            {"busy", running},
            {"syncLabel",
             running ? (en ? QStringLiteral("Looking up…") : QStringLiteral("正在查询…"))
                     : (en ? QStringLiteral("Sync weather & hospital") : QStringLiteral("同步天气与医院"))},
            {"syncEnabled", editable() && !running && !Text::isBlank(site["address"])},
            {"syncIdentity", QStringLiteral("call-sync-") + id},
            {"message", m_lookups ? m_lookups->message(id) : QString()},
            {"hasMessage", m_lookups && m_lookups->hasMessage(id)},
            {"weatherSource", q(site["weatherSource"])},
            {"hospitalSource", q(site["hospitalSource"])},
            {"expanded", m_lookups && m_lookups->expanded(id)}};
}

QVariantList CallSheetLocations::inputs(const QString &siteId, const QString &part) const
{
    const CallSheet *sheet = m_workspace ? m_workspace->sheet() : nullptr;
    const auto site = siteOf(sheet, siteId);
    if (!site)
        return {};
    const bool en = m_workspace->english();
    if (part == QLatin1String("main"))
        return inputList(mainInputs, *sheet, site->id, en);
    if (part == QLatin1String("weather"))
        return inputList(weatherInputs, *sheet, site->id, en);
    return inputList(detailInputs, *sheet, site->id, en);
}

void CallSheetLocations::addLocation()
{
    if (m_workspace)
        m_workspace->addSite();
}

void CallSheetLocations::removeLocation(const QString &siteId)
{
    if (m_workspace)
        m_workspace->requestRemoval(QStringLiteral("site"), siteId);
}

void CallSheetLocations::startLookup(const QString &siteId)
{
    if (m_lookups)
        m_lookups->startLookup(siteId);
}

void CallSheetLocations::setExpanded(const QString &siteId, bool open)
{
    if (m_lookups)
        m_lookups->setExpanded(siteId, open);
}

QUrl CallSheetLocations::mapLink(const QString &siteId) const
{
    const auto site = siteOf(m_workspace ? m_workspace->sheet() : nullptr, siteId);
    if (!site || (*site)["address"].empty())
        return {};
    return CallSheetLookups::configuration().mapLink(q((*site)["address"]));
}

void CallSheetLocations::openMap(const QString &siteId) const
{
    if (const QUrl link = mapLink(siteId); link.isValid())
        QDesktopServices::openUrl(link);
}

void CallSheetLocations::openWeatherHome() const { QDesktopServices::openUrl(forecastHomePage()); }

} // namespace halvo::pages::callsheet
