#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// Tiles per row of an adaptive grid: as many tiles of at least `minimum` as fit `width` with
// `gap` between them, at least one.
int tileColumns(double width, double minimum, double gap);

// The shared page helpers for QML (see FoldSearch.h, DateText.h, DateTimeRules.h): what a
// page's QML needs without a model of its own. Zones are IANA names; an empty or unknown name
// is the local zone.
class PageKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString dateText(const QDateTime &instant, const QString &language, const QString &zone = {});
    Q_INVOKABLE static QString dayText(const QDateTime &instant, const QString &language, const QString &zone = {});
    Q_INVOKABLE static bool foldContains(const QString &text, const QString &query);
    Q_INVOKABLE static int tileColumns(double width, double minimum, double gap);
    // The rows of an adaptive grid: `count` items cut into rows of `columns` indexes.
    Q_INVOKABLE static QVariantList tileRows(int count, int columns);
    Q_INVOKABLE static QDateTime noonOf(const QDate &day, const QString &zone = {});
    Q_INVOKABLE static QDateTime dayAt(const QDate &day, int hour, int minute, const QString &zone = {});
    // The parts of an instant in a zone: {year, month (1...12), day, hour, minute}.
    Q_INVOKABLE static QVariantMap parts(const QDateTime &instant, const QString &zone = {});
    // "image://media/<key>", or empty for no key.
    Q_INVOKABLE static QString mediaSource(const QString &key);
    // The fixed texts of the shared pieces ("missing.title", ...), English for "en".
    Q_INVOKABLE static QString text(const QString &key, const QString &language);
};

} // namespace halvo::pages
