#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#endif

#include "RecordListModel.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halvo::pages {

// The kept source files of a project's script: one row per file (keyed by its content key),
// the viewer of one of them and their export. Every view and export re-reads the file from the
// media folder and checks its SHA-256 first; a file that fails is never shown or written.
class ScriptOriginalsModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)
    Q_PROPERTY(bool viewing READ viewing NOTIFY viewerChanged)
    Q_PROPERTY(QString viewedName READ viewedName NOTIFY viewerChanged)
    Q_PROPERTY(bool viewedIsPdf READ viewedIsPdf NOTIFY viewerChanged)
    // The checked bytes of a viewed PDF; empty for other formats.
    Q_PROPERTY(QByteArray viewedPdf READ viewedPdf NOTIFY viewerChanged)
public:
    // The viewer's item: a new id for every opening, the kept file and its checked bytes.
    struct Preview {
        Uuid id;
        ScriptOriginal original;
        QByteArray data;
    };

    explicit ScriptOriginalsModel(QObject *parent = nullptr);

    void attach(HalvoStore *store, const Uuid &projectID);
    void update(const ProjectScript &script);

    QObject *rows() { return &m_rows; }
    RecordListModel &rowList() { return m_rows; }
    bool empty() const { return m_rows.count() == 0; }
    bool viewing() const { return m_preview.has_value(); }
    const std::optional<Preview> &preview() const { return m_preview; }
    QString viewedName() const { return m_preview ? QString::fromStdString(m_preview->original.name) : QString(); }
    bool viewedIsPdf() const { return m_preview && m_preview->original.format == "pdf"; }
    QByteArray viewedPdf() const { return viewedIsPdf() ? m_preview->data : QByteArray(); }

    // Opens the viewer on the kept file with that key; a file that fails its check leaves the
    // fixed "unavailable" text in the store's error instead.
    Q_INVOKABLE void open(const QString &key);
    // Asks where to save the kept file under its stored name; the failure's own text otherwise.
    Q_INVOKABLE bool exportOriginal(const QString &key);
    Q_INVOKABLE void closeViewer();
    // The viewer's export button: closes the viewer, then exports the viewed file.
    Q_INVOKABLE bool exportViewed();

Q_SIGNALS:
    void rowsChanged();
    void viewerChanged();

private:
    std::optional<ScriptOriginal> original(const QString &key) const;
    void setPreview(std::optional<Preview> preview);

    QPointer<HalvoStore> m_store;
    Uuid m_project;
    RecordListModel m_rows;
    std::optional<Preview> m_preview;
};

} // namespace halvo::pages
