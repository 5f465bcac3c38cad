#pragma once

#include "ScriptImportFlow.h"
#include "ScriptOriginalsModel.h"
#include "ScriptTexts.h"
#include "StorePageModel.h"

#include <QTimer>

namespace halvo::pages {

// The Script section of a project: the script's title and body as stored (the empty script
// when the project has none), the save status, whether the account may change the script, the
// action row's state and the script PDF export. Typing goes through the store's edit entry
// point without an undo checkpoint; the import and the kept files have models of their own.
class ScriptWorkspaceModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(QString scriptTitle READ scriptTitle NOTIFY changed)
    Q_PROPERTY(QString scriptText READ scriptText NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(bool bodyEmpty READ bodyEmpty NOTIFY changed)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    Q_PROPERTY(QString saveState READ saveStateText NOTIFY statusChanged)
    Q_PROPERTY(bool saveFailed READ saveFailed NOTIFY statusChanged)
    Q_PROPERTY(bool importEnabled READ importEnabled NOTIFY importStateChanged)
    Q_PROPERTY(bool importBusy READ importBusy NOTIFY importStateChanged)
    // 0: Chinese headings, 1: English.
    Q_PROPERTY(int headingLanguage READ headingLanguage WRITE setHeadingLanguage NOTIFY headingLanguageChanged)
    Q_PROPERTY(QVariantList headingOptions READ headingOptions CONSTANT)
    Q_PROPERTY(halvo::pages::ScriptImportFlow *importFlow READ importFlow CONSTANT)
    Q_PROPERTY(halvo::pages::ScriptOriginalsModel *originals READ originals CONSTANT)
public:
    using SaveState = ScriptTexts::SaveState;

    explicit ScriptWorkspaceModel(QObject *parent = nullptr);

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    QString scriptTitle() const { return m_title; }
    QString scriptText() const { return m_text; }
    bool editable() const { return m_editable; }
    bool bodyEmpty() const { return m_bodyEmpty; }
    QString sourceLabel() const { return m_source; }
    SaveState saveState() const;
    QString saveStateText() const { return ScriptTexts::saveState(saveState(), english()); }
    bool saveFailed() const { return saveState() == SaveState::failed; }
    bool importBusy() const { return m_import.busy(); }
    bool importEnabled() const { return m_editable && !m_import.busy(); }
    int headingLanguage() const { return m_headingEnglish ? 1 : 0; }
    void setHeadingLanguage(int value);
    static QVariantList headingOptions() { return ScriptTexts::headingOptions(); }
    ScriptImportFlow *importFlow() { return &m_import; }
    ScriptOriginalsModel *originals() { return &m_originals; }
    QVariantMap texts() const override { return ScriptTexts::workspace(english()); }

    // Each keystroke of the title field and the editor; no undo checkpoint.
    Q_INVOKABLE void setTitle(const QString &title);
    Q_INVOKABLE void setText(const QString &text);
    // The save button, and leaving the section: saves at once.
    Q_INVOKABLE void save();
    // The section is shown: the heading language follows the interface language again.
    Q_INVOKABLE void appeared();
    // Saves, renders the script PDF in the chosen heading language and asks where to save it.
    Q_INVOKABLE bool exportScript();

Q_SIGNALS:
    void projectChanged();
    void statusChanged();
    void importStateChanged();
    void headingLanguageChanged();

protected:
    void refresh() override;

private:
    void watchStore();
    void write(const std::function<void(ProjectScript &)> &change);

    Uuid m_project;
    QString m_title, m_text, m_source;
    bool m_editable = true;
    bool m_bodyEmpty = true;
    bool m_headingEnglish = false;
    quint64 m_refreshes = 0;
    StoreWatch m_watch;
    QTimer m_statusPoll;
    ScriptImportFlow m_import;
    ScriptOriginalsModel m_originals;
};

} // namespace halvo::pages
