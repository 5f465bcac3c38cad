#pragma once

#include "PropertyAnnouncer.h"
#include "RecordPageModel.h"

#include <QVariantList>

namespace halvo::pages {

// Previous / choose / next among the shots of the route's project (the route's shot, or the
// shot of a take route). Gives the routes to go to; the page navigates through the shell, which
// saves first and stays put when the save fails.
class ShotNavigationModel : public RecordPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString previousRoute READ previousRoute NOTIFY previousRouteChanged)
    Q_PROPERTY(QString nextRoute READ nextRoute NOTIFY nextRouteChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionTextChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentTextChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
public:
    explicit ShotNavigationModel(QObject *parent = nullptr);

    QString previousRoute() const { return stepRoute(-1); }
    QString nextRoute() const { return stepRoute(1); }
    // "3 / 12" (cancelled shots counted); empty when the shot is not in the project.
    QString positionText() const;
    // "code · title" of the current shot, or "Choose shot" / "选择分镜".
    QString currentText() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    // The picker's list: {kind: "act", title} headers, then {kind: "shot", code, title,
    // cancelled, current, route} rows of the shots that match, or one {kind: "empty", title}.
    QVariantList rows() const;
    QVariantMap texts() const;

    // Whether a shot passes the search text (trimmed; empty passes all): its code, its title or
    // its act's title holds it, ignoring case, diacritics and width.
    static bool matches(const Shot &shot, const Act &act, const QString &query);

    // Opening the picker always starts with an empty search.
    Q_INVOKABLE void openPicker() { setQuery(QString()); }

Q_SIGNALS:
    // Each only when its value changed: typing a title changes the current text alone.
    void previousRouteChanged();
    void nextRouteChanged();
    void positionTextChanged();
    void currentTextChanged();
    void queryChanged();
    void rowsChanged();

private:
    QString stepRoute(int step) const;
    QVariant shownState() const override;
    QString m_query;
    PropertyAnnouncer m_announcer;
};

} // namespace halvo::pages
