#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

namespace halvo::pages {

// The project's Overview: the three counts (cancelled shots count nowhere), the acts with their
// progress, the people line and the first call sheet by date.
class ProjectOverviewModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(int plannedShots READ plannedShots NOTIFY changed)
    Q_PROPERTY(int completeShots READ completeShots NOTIFY changed)
    Q_PROPERTY(int recordedTakes READ recordedTakes NOTIFY changed)
    Q_PROPERTY(QString completeText READ completeText NOTIFY changed)
    Q_PROPERTY(int staffCount READ staffCount NOTIFY changed)
    Q_PROPERTY(int castCount READ castCount NOTIFY changed)
    Q_PROPERTY(QString peopleLine READ peopleLine NOTIFY changed)
    Q_PROPERTY(bool hasCallSheets READ hasCallSheets NOTIFY changed)
    Q_PROPERTY(QString firstSheetDate READ firstSheetDate NOTIFY changed)
    Q_PROPERTY(QString firstSheetCaption READ firstSheetCaption NOTIFY changed)
    Q_PROPERTY(QObject *acts READ acts CONSTANT)
public:
    explicit ProjectOverviewModel(QObject *parent = nullptr);

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    int plannedShots() const { return m_planned; }
    int completeShots() const { return m_complete; }
    int recordedTakes() const { return m_takes; }
    QString completeText() const { return QStringLiteral("%1 / %2").arg(m_complete).arg(m_planned); }
    int staffCount() const { return m_staff; }
    int castCount() const { return m_cast; }
    QString peopleLine() const;
    bool hasCallSheets() const { return m_firstSheet.has_value(); }
    QString firstSheetDate() const;
    QString firstSheetCaption() const;
    QObject *acts() { return &m_acts; }
    RecordListModel &actRows() { return m_acts; }
    QVariantMap texts() const override;

    // "%02d": 01 … 09, 10, 100.
    static QString badge(int position);

    Q_INVOKABLE void addAct();
    Q_INVOKABLE void openAct(const QString &actID);
    Q_INVOKABLE void openShot(const QString &actID, const QString &shotID);
    // Saves first; true when the page may switch to the Script section.
    Q_INVOKABLE bool openScript();

Q_SIGNALS:
    void projectChanged();

protected:
    void refresh() override;

private:
    void count(const Project &project);
    QVariantMap actRow(const Act &act, int position) const;

    Uuid m_project;
    int m_planned = 0, m_complete = 0, m_takes = 0, m_staff = 0, m_cast = 0;
    std::optional<CallSheet> m_firstSheet;
    RecordListModel m_acts;
};

} // namespace halvo::pages
