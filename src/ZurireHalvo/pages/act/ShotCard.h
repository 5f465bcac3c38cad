#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// What a row or tile of the act board shows of one shot, as one object per shot that lives as
// long as the shot stays in the act: a tile handed another shot reads plain properties instead
// of building a script object per shot. `changed` follows any change of the shot's row.
class ShotCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards come from the act page's model")
    Q_PROPERTY(QString id READ id NOTIFY changed FINAL)
    Q_PROPERTY(QString code READ code NOTIFY changed FINAL)
    // The code as read out: "Shot 12" / "镜号 12".
    Q_PROPERTY(QString spokenCode READ spokenCode NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(QString takesText READ takesText NOTIFY changed FINAL)
    Q_PROPERTY(QString starsText READ starsText NOTIFY changed FINAL)
    Q_PROPERTY(QString status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed FINAL)
    Q_PROPERTY(QString priorityLabel READ priorityLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString priorityName READ priorityName NOTIFY changed FINAL)
    Q_PROPERTY(QString scheduleText READ scheduleText NOTIFY changed FINAL)
    Q_PROPERTY(QString imageKey READ imageKey NOTIFY changed FINAL)
    // The image provider's address of the storyboard, or "".
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed FINAL)
    // The storyboard frame's accessible name: "Enlarge storyboard · 12".
    Q_PROPERTY(QString enlargeName READ enlargeName NOTIFY changed FINAL)
    Q_PROPERTY(bool hasStrokes READ hasStrokes NOTIFY changed FINAL)
    Q_PROPERTY(QVariant strokes READ strokes NOTIFY changed FINAL)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY changed FINAL)
    Q_PROPERTY(bool firstShot READ firstShot NOTIFY changed FINAL)
    Q_PROPERTY(bool lastShot READ lastShot NOTIFY changed FINAL)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY changed FINAL)
public:
    explicit ShotCard(QObject *parent = nullptr) : QObject(parent) { }

    // The shot's row of the act's list (see ActPageModel); an empty row is the blank card.
    void setRow(const QVariantMap &row);

    QString id() const { return text("id"); }
    QString code() const { return text("code"); }
    QString spokenCode() const { return text("spokenCode"); }
    QString title() const { return text("title"); }
    QString description() const { return text("description"); }
    QString takesText() const { return text("takesText"); }
    QString starsText() const { return text("starsText"); }
    QString status() const { return text("status"); }
    QString statusText() const { return text("statusText"); }
    QString priorityLabel() const { return text("priorityLabel"); }
    QString priorityName() const { return text("priorityName"); }
    QString scheduleText() const { return text("scheduleText"); }
    QString imageKey() const { return text("imageKey"); }
    QString imageSource() const { return text("imageSource"); }
    QString enlargeName() const { return text("enlargeName"); }
    bool hasStrokes() const { return flag("hasStrokes"); }
    QVariant strokes() const { return m_row.value(QStringLiteral("strokes")); }
    bool cancelled() const { return flag("cancelled"); }
    bool firstShot() const { return flag("firstShot"); }
    bool lastShot() const { return flag("lastShot"); }
    QString cancelText() const { return text("cancelText"); }

Q_SIGNALS:
    void changed();

private:
    QString text(const char *key) const { return m_row.value(QLatin1String(key)).toString(); }
    bool flag(const char *key) const { return m_row.value(QLatin1String(key)).toBool(); }

    QVariantMap m_row;
};

} // namespace halvo::pages
