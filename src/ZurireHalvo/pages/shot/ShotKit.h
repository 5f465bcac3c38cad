#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// Choices and small rules the shot and take controls bind to (see ShotRules.h).
class ShotKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // {value, title} of sync, MOS, room tone.
    Q_INVOKABLE static QVariantList soundOptions(const QString &language);
    Q_INVOKABLE static QString soundLabel(const QString &language);
    Q_INVOKABLE static QString soundHelp(const QString &language);
    // {value, title} of pending, good, NG.
    Q_INVOKABLE static QVariantList resultOptions(const QString &language);
    Q_INVOKABLE static int starsAfterPress(int current, int n);
    // The accessible texts of star n at a rating: {name, value, hint}.
    Q_INVOKABLE static QVariantMap starTexts(int n, int value, const QString &language);
    Q_INVOKABLE static QString parameterSummary(const QVariantMap &parameters);
    Q_INVOKABLE static QVariantMap storyboardTexts(const QString &language);
};

} // namespace halvo::pages
