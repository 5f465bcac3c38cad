#pragma once

#include "RecordListModel.h"
#include "ShotCard.h"
#include "StorePageModel.h"

#include <QHash>

namespace halvo::pages {

// The act page: the act's name and progress band and its shots in story order (one row per
// shot, keyed by shot id) with the per-shot actions: open, new take, move up and down, insert
// after, cancel or restore, and the drop of one shot onto another.
class ActPageModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeKey READ routeKey WRITE setRouteKey NOTIFY routeKeyChanged)
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString actID READ actText NOTIFY routeKeyChanged)
    Q_PROPERTY(QString projectRoute READ projectRoute NOTIFY routeKeyChanged)
    Q_PROPERTY(int completed READ completed NOTIFY changed)
    Q_PROPERTY(int active READ active NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QObject *shots READ shots CONSTANT)
    // Counts the changes of which shot stands where: bindings that read card() depend on it.
    Q_PROPERTY(int cardRevision READ cardRevision NOTIFY cardsChanged)
public:
    explicit ActPageModel(QObject *parent = nullptr);

    QString routeKey() const { return m_routeKey; }
    void setRouteKey(const QString &key); // "act/<P>/<A>"
    bool missing() const;
    QString title() const;
    QString actText() const { return idText(m_act); }
    QString projectRoute() const { return QStringLiteral("project/") + idText(m_project); }
    int completed() const;
    int active() const;
    QString progressText() const;
    bool empty() const { return m_shots.count() == 0; }
    QObject *shots() { return &m_shots; }
    RecordListModel &shotRows() { return m_shots; }
    QVariantMap texts() const override;
    int cardRevision() const { return m_cardRevision; }
    // The card of the shot at `index` in story order; the blank card past the end.
    Q_INVOKABLE halvo::pages::ShotCard *card(int index);

    // The act name exactly as typed; a refused write shows the stored name again.
    Q_INVOKABLE void setTitle(const QString &text);
    Q_INVOKABLE void addShot();
    Q_INVOKABLE void newTake(const QString &shotID);
    Q_INVOKABLE void insertAfter(const QString &shotID);
    Q_INVOKABLE void move(const QString &shotID, int step);
    Q_INVOKABLE void toggleCancelled(const QString &shotID);
    Q_INVOKABLE void open(const QString &shotID);
    // The drop of a dragged text on a shot: true when it named another shot of this act, which
    // now stands directly before the target.
    Q_INVOKABLE bool drop(const QString &text, const QString &targetShotID);

Q_SIGNALS:
    void routeKeyChanged();
    void cardsChanged();

protected:
    void refresh() override;

private:
    std::optional<Act> act() const;
    // `enlarge` is the storyboard frame's accessible label, the same for every shot.
    QVariantMap shotRow(const Shot &shot, const Act &act, const QString &enlarge) const;
    void navigateToShot(const Uuid &shotID);
    void refreshCards(const std::vector<QVariantMap> &rows);

    QString m_routeKey;
    Uuid m_project;
    Uuid m_act;
    RecordListModel m_shots;
    QHash<QString, ShotCard *> m_cards; // by shot id
    std::vector<ShotCard *> m_order;
    ShotCard m_blank;
    int m_cardRevision = 0;
};

} // namespace halvo::pages
