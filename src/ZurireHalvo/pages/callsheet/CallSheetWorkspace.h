#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"
#endif

#include "CallSheetRows.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace halvo::pages::callsheet {

// The tabbed editor of one call sheet: holds the two ids, re-reads the sheet from the store on
// every change, and is the only path by which its tabs change the sheet (every edit clears the
// lookup results that no longer match, in the same store change). Also the editor window's rules.
class CallSheetWorkspace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY identityChanged)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY identityChanged)
    Q_PROPERTY(QString sheetId READ sheetId WRITE setSheetId NOTIFY identityChanged)
    Q_PROPERTY(int revision READ revision NOTIFY sheetChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY sheetChanged)
    Q_PROPERTY(bool english READ english NOTIFY languageChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageChanged)
    Q_PROPERTY(bool editable READ editable NOTIFY editableChanged)
    Q_PROPERTY(QString projectTitle READ projectTitle NOTIFY projectTitleChanged)
    Q_PROPERTY(QStringList titles READ titles NOTIFY languageChanged)
    Q_PROPERTY(int section READ section NOTIFY sectionChanged)
    Q_PROPERTY(int content READ content NOTIFY sectionChanged)
    // The QML file of the shown tab, and whether it takes the sheet's lookups (the locations tab).
    Q_PROPERTY(QUrl tabSource READ tabSource NOTIFY sectionChanged)
    Q_PROPERTY(bool tabTakesLookups READ tabTakesLookups NOTIFY sectionChanged)
    Q_PROPERTY(QString timeZoneId READ timeZoneId NOTIFY sheetChanged)
    Q_PROPERTY(QDate shootDay READ shootDay NOTIFY sheetChanged)
    Q_PROPERTY(QDateTime shootInstant READ shootInstant NOTIFY sheetChanged)
    Q_PROPERTY(bool callTimeValid READ callTimeValid NOTIFY sheetChanged)
    Q_PROPERTY(QString backgroundTotalLine READ backgroundTotalLine NOTIFY backgroundTotalLineChanged)
    Q_PROPERTY(bool removalPending READ removalPending NOTIFY removalChanged)
    Q_PROPERTY(bool choosingZone READ choosingZone WRITE setChoosingZone NOTIFY choosingZoneChanged)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *people READ people CONSTANT)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *shots READ shots CONSTANT)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *plans READ plans CONSTANT)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *memos READ memos CONSTANT)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *sites READ sites CONSTANT)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *backgroundRows READ backgroundRows CONSTANT)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *advanceRows READ advanceRows CONSTANT)

public:
    enum class Removal { site, plan, memo, person, table };

    explicit CallSheetWorkspace(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    QString projectId() const;
    void setProjectId(const QString &id);
    QString sheetId() const;
    void setSheetId(const QString &id);

    int revision() const { return m_revision; }
    bool exists() const { return sheet() != nullptr; }
    bool english() const { return m_store && m_store->preferences().english(); }
    QVariantMap texts() const; // the fixed texts of the window and its tabs
    bool editable() const;
    QString projectTitle() const;
    QStringList titles() const;
    int section() const { return m_section; }
    int content() const;
    QUrl tabSource() const;
    bool tabTakesLookups() const;
    QString timeZoneId() const;
    QDate shootDay() const;
    QDateTime shootInstant() const;
    bool callTimeValid() const;
    QString backgroundTotalLine() const;
    bool removalPending() const { return m_pending.has_value(); }
    bool choosingZone() const { return m_choosingZone; }
    void setChoosingZone(bool value);

    CallSheetRows *people() const { return m_people; }
    CallSheetRows *shots() const { return m_shots; }
    CallSheetRows *plans() const { return m_plans; }
    CallSheetRows *memos() const { return m_memos; }
    CallSheetRows *sites() const { return m_sites; }
    CallSheetRows *backgroundRows() const { return m_background; }
    CallSheetRows *advanceRows() const { return m_advance; }

    // The live sheet and project, or null; valid until the library next changes.
    const CallSheet *sheet() const;
    const Project *liveProject() const;
    // The live sheet's lookup context (empty when it is gone), worked out once per change.
    const std::string &lookupContext() const;

    // The one edit path: the change runs inside the store's edit of the project.
    void edit(const std::function<void(CallSheet &)> &change);

    Q_INVOKABLE QString field(const QString &key) const;
    Q_INVOKABLE void setField(const QString &key, const QString &text);
    // At most five candidates for the input, without the one equal to its current text.
    Q_INVOKABLE QStringList suggestions(const QString &key, const QString &kind, const QString &current) const;
    // Catalog inputs: {key, title, multiline}; "day", "shot:<id>", "cast:<person id>", "plan:<id>",
    // "instructions", "transport", "details:<section>", or a table name for its columns.
    Q_INVOKABLE QVariantList catalog(const QString &name) const;
    Q_INVOKABLE QVariantList detailSections() const;
    Q_INVOKABLE QString tableHint(const QString &table) const;

    // Saves first; the tab changes only when there is nothing left to save.
    Q_INVOKABLE bool selectSection(int index);
    // Saves what is pending; true when the window may close.
    Q_INVOKABLE bool settle();
    // The remembered tab of the sheet (0 when none).
    Q_INVOKABLE void restoreSection();
    // The scroll position of each tab while the workspace lives: keeps the one the tab shown until
    // now was left at, and returns the kept one of the tab shown now (0 when it has none).
    Q_INVOKABLE qreal enterTab(qreal leftAt);

    Q_INVOKABLE void setTimeZone(const QString &id);
    Q_INVOKABLE void setShootDay(const QDate &day);
    // The day of a picked instant in the sheet's zone.
    Q_INVOKABLE void setShootInstant(const QDateTime &instant);

    // A person's text by its property name ("name", "email", ..., "title" for the row's title);
    // empty when the person is gone.
    QString personText(const QString &personId, const QString &property) const;
    Q_INVOKABLE void setPersonText(const QString &personId, const QString &property, const QString &text);
    Q_INVOKABLE void setPersonCast(const QString &personId, bool cast);
    Q_INVOKABLE void setExpanded(const QString &group, const QString &id, bool open);

    Q_INVOKABLE void addPerson();
    Q_INVOKABLE void addPlan();
    Q_INVOKABLE void addMemo();
    Q_INVOKABLE void addSite();
    Q_INVOKABLE void addRow(const QString &table);

    // kind: "site", "plan", "memo", "person" or "table" (with the table's name).
    Q_INVOKABLE void requestRemoval(const QString &kind, const QString &id, const QString &table = {});
    Q_INVOKABLE void confirmRemoval();
    // Saves the sheet as PDF through the save panel; false when nothing was written.
    Q_INVOKABLE bool exportPdf();
    Q_INVOKABLE void cancelRemoval();

Q_SIGNALS:
    void identityChanged();
    // Every change of the library (and every refused edit): what is read from the sheet.
    void sheetChanged();
    void languageChanged();
    void editableChanged();
    void projectTitleChanged();
    void sectionChanged();
    void removalChanged();
    void choosingZoneChanged();
    void backgroundTotalLineChanged();

private:
    struct Pending {
        Removal kind;
        Uuid id;
        std::string table;
    };
    void refresh();
    void refreshFrame();
    void refreshRows(const CallSheet *sheet);
    void refreshPeople(const CallSheet *sheet);
    void refreshBackground(const CallSheet *sheet);
    bool addThrough(HalvoCreationAction action, const std::function<void(CallSheet &)> &change);
    void remove(const Pending &pending);

    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
    QMetaObject::Connection m_libraryConnection;
    std::optional<Uuid> m_projectID;
    std::optional<Uuid> m_sheetID;
    int m_revision = 0;
    bool m_editable = false;
    QString m_projectTitle;
    int m_section = 0;
    std::optional<int> m_shownTab;
    std::map<int, qreal> m_tabScroll;
    bool m_choosingZone = false;
    std::optional<Pending> m_pending;
    std::set<QString> m_expandedPeople;
    std::set<QString> m_expandedRows;
    // What the shown rows were built from: a keystroke rebuilds only the rows it changed.
    struct PersonRowSource {
        CallSheetPerson person;
        std::string department;
        bool expanded = false;
        bool english = false;
        QVariantMap row;
    };
    std::map<QString, PersonRowSource> m_personRows;
    struct TableRowSource {
        std::vector<std::pair<std::string, std::string>> fields;
        std::set<QString> expanded;
        bool english = false;
        std::vector<QVariantMap> rows;
    };
    std::optional<TableRowSource> m_backgroundRows;
    // The background total line and what it was worked out from (the table and the typed total).
    struct TotalLineSource {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string typed;
        bool english = false;
        QString line;
    };
    mutable std::optional<TotalLineSource> m_totalLine;
    // Cleared by every change of the library; an edit seeds it with the context it left.
    mutable std::optional<std::string> m_lookupContext;
    std::optional<std::string> m_editedContext;
    CallSheetRows *m_people;
    CallSheetRows *m_shots;
    CallSheetRows *m_plans;
    CallSheetRows *m_memos;
    CallSheetRows *m_sites;
    CallSheetRows *m_background;
    CallSheetRows *m_advance;
};

} // namespace halvo::pages::callsheet
