#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#endif

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages::callsheet {

// The texts of one people sync's report. A card is {title, elements}; an element is
// {type, text} with type "status", "body", "caption", "heading" or "detail" (long text with a
// "Show full text" toggle), or {type: "group", text, elements} for the rows before merging.
class CallSheetSyncReport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a sync")
    Q_PROPERTY(bool english READ english CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString counts READ counts CONSTANT)
    Q_PROPERTY(QString checked READ checked CONSTANT)
    Q_PROPERTY(QString mergeHint READ mergeHint CONSTANT)
    Q_PROPERTY(QVariantList active READ active CONSTANT)
    Q_PROPERTY(QVariantList unchanged READ unchanged CONSTANT)
    Q_PROPERTY(QVariantList dayOnly READ dayOnly CONSTANT)
    Q_PROPERTY(QString unchangedLabel READ unchangedLabel CONSTANT)
    Q_PROPERTY(QString dayOnlyLabel READ dayOnlyLabel CONSTANT)
    Q_PROPERTY(QString emptyHint READ emptyHint CONSTANT)
    Q_PROPERTY(QString projectTitle READ projectTitle NOTIFY headerChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY headerChanged)
public:
    CallSheetSyncReport(CallSheetSyncResult result, HalvoStore *store, Uuid projectID, Uuid sheetID,
                        QObject *parent = nullptr);

    bool english() const { return m_english; }
    QVariantMap texts() const;
    QString title() const;
    QString counts() const;
    QString checked() const;
    QString mergeHint() const;
    QVariantList active() const;
    QVariantList unchanged() const;
    QVariantList dayOnly() const;
    QString unchangedLabel() const;
    QString dayOnlyLabel() const;
    QString emptyHint() const;
    QString projectTitle() const;
    QString dateText() const;

    // Longer than 60 characters or more than one line: the text gets its toggle.
    static bool needsToggle(const QString &text);
    QVariantMap card(const CallSheetSyncDetail &detail) const;

Q_SIGNALS:
    void headerChanged();

private:
    enum class Group { active, unchanged, dayOnly };
    static Group groupOf(const CallSheetSyncDetail &detail);
    QVariantList cards(Group group) const;
    QVariantList values(const CallSheetPerson &person) const;
    QString display(const std::string &value, CallSheetSyncDetail::Field field) const;
    QString t(const char *en, const char *zh) const;

    CallSheetSyncResult m_result;
    QPointer<HalvoStore> m_store;
    bool m_english;
    Uuid m_projectID;
    Uuid m_sheetID;
};

} // namespace halvo::pages::callsheet
