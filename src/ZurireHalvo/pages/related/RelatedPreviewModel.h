#pragma once

#include "StorePageModel.h"

#include <QUrl>

#include <optional>

namespace halvo::pages {

// The large preview of one reference: where it points now, the preview that suits that
// location (decided anew on each read, from the disk as it is), the trail of folders left by
// opening items inside them, and the header's actions. It never changes the project or the
// items it shows.
class RelatedPreviewModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    Q_PROPERTY(int area READ area NOTIFY stateChanged)
    Q_PROPERTY(QString areaKey READ areaKey NOTIFY stateChanged)
    Q_PROPERTY(int fileFormat READ fileFormat NOTIFY stateChanged)
    Q_PROPERTY(QString readError READ readError NOTIFY stateChanged)
    Q_PROPERTY(QString url READ urlText NOTIFY stateChanged)
    Q_PROPERTY(QString path READ path NOTIFY stateChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stateChanged)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY stateChanged)
    Q_PROPERTY(bool canReveal READ canReveal NOTIFY stateChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap webTexts READ webTexts NOTIFY changed)
    Q_PROPERTY(QString webMessage READ webMessage NOTIFY stateChanged)
public:
    // What the preview area shows, in the order the location is tested.
    enum Area { Loading, Folder, File, Missing, Web, AppLink };
    Q_ENUM(Area)
    // How an existing file is shown: as an image, page by page, as text, or by a plain panel;
    // Reading while a worker reads it, Unreadable when that failed (readError says why).
    enum Format { Image, Pdf, PlainText, Other, Reading, Unreadable };
    Q_ENUM(Format)

    explicit RelatedPreviewModel(QObject *parent = nullptr);

    // The sheet opens on the project's reference with that id; false when there is none.
    Q_INVOKABLE bool begin(const QString &projectID, const QString &fileID);
    // An item chosen in the folder browser; the folder shown joins the trail.
    Q_INVOKABLE void openItem(const QString &path);
    Q_INVOKABLE void back();
    Q_INVOKABLE void reload();
    // Each shows its failure on the failure line, as the desktop reports it.
    Q_INVOKABLE void openDefault();
    // Hands only a web page to the browser; any other scheme is refused on the web status line.
    Q_INVOKABLE void openInBrowser();
    Q_INVOKABLE void reveal();
    // The shown file's bytes for a PDF, the start of its text for a text file, as read.
    Q_INVOKABLE QByteArray fileBytes() const { return m_bytes; }
    Q_INVOKABLE QString fileText() const { return m_text; }

    QString title() const;
    QString subtitle() const;
    int area() const;
    QString areaKey() const { return urlText() + m_revision; }
    int fileFormat() const { return m_format; }
    QString readError() const { return m_readError; }
    QString urlText() const { return m_url.toString(); }
    QString path() const { return m_url.isLocalFile() ? m_url.toLocalFile() : QString(); }
    bool canGoBack() const { return !m_trail.isEmpty(); }
    bool canOpen() const { return !m_url.isEmpty(); }
    bool canReveal() const { return m_url.isLocalFile(); }
    QString failure() const { return m_failure; }
    QString webMessage() const { return m_webMessage; }
    QVariantMap texts() const override;
    QVariantMap webTexts() const;
    const QList<QUrl> &trail() const { return m_trail; }

Q_SIGNALS:
    void stateChanged();

private:
    void newRevision();
    // What the desktop's answer does: `text` on the failure line when it failed, unless the
    // sheet has moved on to another reference since.
    std::function<void(bool)> failureShown(const QString &text);
    // Reads the shown file, when it is a regular file, on a worker; the rest gets the plain panel.
    void read();
    struct Read;
    static Read readFile(const QString &path);
    void finishRead(quint64 reading, Read result);

    std::optional<RelatedFile> m_file;
    QUrl m_url;
    QList<QUrl> m_trail;
    QString m_revision, m_failure, m_webMessage;
    quint64 m_session = 0;
    int m_format = Other;
    QByteArray m_bytes;
    QString m_text, m_readError;
    quint64 m_reading = 0;
};

} // namespace halvo::pages
