#pragma once

#ifndef Q_MOC_RUN
#include "documents/ScriptImport.h"
#include "store/HalvoStore.h"
#endif

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halvo::pages {

// What an import does with the editable text; any other value replaces it.
namespace ScriptImportMode {
inline constexpr int retainOriginalOnly = 0;
inline constexpr int appendText = 1;
inline constexpr int replaceText = 2;
} // namespace ScriptImportMode

// The import of a script file into one project: the open panel, the reading of the chosen file
// on a worker thread, the preview waiting for confirmation with the chosen mode, and the install
// through the store as one undoable step. Every failure becomes the store's error.
class ScriptImportFlow : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(QString name READ name NOTIFY pendingChanged)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY pendingChanged)
    Q_PROPERTY(bool canImportText READ canImportText NOTIFY pendingChanged)
    Q_PROPERTY(QString text READ text NOTIFY pendingChanged)
    Q_PROPERTY(QString counts READ counts NOTIFY changed)
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool replaceNote READ replaceNote NOTIFY modeChanged)
    Q_PROPERTY(QVariantList modeOptions READ modeOptions NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
public:
    explicit ScriptImportFlow(QObject *parent = nullptr) : QObject(parent) { }

    void attach(HalvoStore *store, const Uuid &projectID);
    // The library or the language changed: the counts, the options and the permission.
    void refreshShown() { Q_EMIT changed(); }

    bool busy() const { return m_busy; }
    bool pending() const { return m_preview.has_value(); }
    const std::optional<ScriptImportPreview> &preview() const { return m_preview; }
    QString name() const;
    QStringList warnings() const;
    bool canImportText() const { return m_preview && m_preview->canImportText(); }
    QString text() const { return m_previewText; }
    QString counts() const;
    int mode() const { return m_mode; }
    void setMode(int mode);
    bool replaceNote() const { return m_mode == ScriptImportMode::replaceText; }
    QVariantList modeOptions() const;
    bool confirmEnabled() const;

    // User-perceived characters, not bytes or code units.
    static qsizetype characterCount(const QString &text);

    // The open panel, then the read of the chosen file.
    Q_INVOKABLE void start();
    // Reads the file on a worker thread; `busy` until the preview or the failure arrives.
    void read(const QString &path);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void busyChanged();
    void pendingChanged();
    void modeChanged();
    void changed();

private:
    struct ReadResult {
        std::optional<ScriptImportPreview> preview;
        std::string error;
    };
    void finishRead(ReadResult result);
    void setBusy(bool busy);
    void setPreview(std::optional<ScriptImportPreview> preview);
    bool english() const { return m_store && m_store->preferences().english(); }

    QPointer<HalvoStore> m_store;
    Uuid m_project;
    bool m_busy = false;
    std::optional<ScriptImportPreview> m_preview;
    QString m_previewText;
    qsizetype m_importedCount = 0;
    int m_mode = ScriptImportMode::retainOriginalOnly;
};

} // namespace halvo::pages
