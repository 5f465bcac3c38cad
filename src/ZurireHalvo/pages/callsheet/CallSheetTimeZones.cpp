#include "CallSheetTimeZones.h"

#include "model/Records.h"
#include "model/Schedule.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace halvo::pages::callsheet {

CallSheetTimeZones::CallSheetTimeZones(QObject *parent) : QAbstractListModel(parent) { rebuild(); }

QStringList CallSheetTimeZones::knownZones()
{
    static const QStringList zones = [] {
        QStringList list;
        for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
            const std::string text = id.toStdString();
            if (isTimeZoneID(text) && Calendar::zoneNamed(text).isValid())
                list << QString::fromLatin1(id);
        }
        return list;
    }();
    return zones;
}

int CallSheetTimeZones::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant CallSheetTimeZones::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QString &zone = m_zones[index.row()];
    switch (role) {
    case ZoneRole: return zone;
    case NameRole: return name(zone);
    case SelectedRole: return zone == m_selection;
    default: return {};
    }
}

QHash<int, QByteArray> CallSheetTimeZones::roleNames() const
{
    return {{ZoneRole, "zone"}, {NameRole, "name"}, {SelectedRole, "selected"}};
}

void CallSheetTimeZones::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    rebuild();
}

void CallSheetTimeZones::setSelection(const QString &selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    rebuild();
}

void CallSheetTimeZones::setEnglish(bool english)
{
    if (m_english == english)
        return;
    m_english = english;
    rebuild();
}

QString CallSheetTimeZones::name(const QString &zone) const
{
    QHash<QString, QString> &cache = m_names[m_english ? 1 : 0];
    const auto it = cache.constFind(zone);
    if (it != cache.cend())
        return *it;
    const QTimeZone tz = Calendar::zoneNamed(zone.toStdString());
    const QLocale locale(m_english ? QStringLiteral("en_US") : QStringLiteral("zh_CN"));
    QString text = tz.isValid() ? tz.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale) : QString();
    if (text.isEmpty())
        text = zone;
    cache.insert(zone, text);
    return text;
}

bool CallSheetTimeZones::matches(const QString &zone) const
{
    if (m_query.isEmpty())
        return true;
    QString spaced = zone;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return spaced.contains(m_query, Qt::CaseInsensitive) || name(zone).contains(m_query, Qt::CaseInsensitive);
}

void CallSheetTimeZones::rebuild()
{
    beginResetModel();
    m_zones.clear();
    for (const QString &zone : knownZones())
        if (matches(zone))
            m_zones << zone;
    std::stable_sort(m_zones.begin(), m_zones.end(), [this](const QString &a, const QString &b) {
        if ((a == m_selection) != (b == m_selection))
            return a == m_selection;
        return a < b;
    });
    endResetModel();
    Q_EMIT changed();
}

} // namespace halvo::pages::callsheet
