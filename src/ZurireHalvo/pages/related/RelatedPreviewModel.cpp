#include "RelatedPreviewModel.h"

#include "RelatedDesktop.h"
#include "RelatedFileAccess.h"
#include "RelatedRecords.h"
#include "RelatedTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

namespace halvo::pages {

namespace {

constexpr qint64 textLimit = 256 * 1024;
constexpr qint64 pdfLimit = 256 * 1024 * 1024;

} // namespace

RelatedPreviewModel::RelatedPreviewModel(QObject *parent) : StorePageModel(parent) { newRevision(); }

QVariantMap RelatedPreviewModel::texts() const { return RelatedTexts::preview(english()); }
QVariantMap RelatedPreviewModel::webTexts() const { return RelatedTexts::web(english()); }

void RelatedPreviewModel::newRevision() { m_revision = QString::fromStdString(Uuid::random().text()); }

bool RelatedPreviewModel::begin(const QString &projectID, const QString &fileID)
{
    const std::optional<Uuid> project = parseId(projectID);
    m_file = store() && project ? RelatedRecords::find(*store(), *project, fileID) : std::nullopt;
    m_url = m_file ? RelatedFileAccess::resolve(*m_file) : QUrl();
    m_trail.clear();
    m_failure.clear();
    newRevision();
    Q_EMIT stateChanged();
    return m_file.has_value();
}

void RelatedPreviewModel::openItem(const QString &path)
{
    m_trail.append(m_url);
    m_url = QUrl::fromLocalFile(path);
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::back()
{
    if (m_trail.isEmpty())
        return;
    m_url = m_trail.takeLast();
    m_failure.clear();
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::reload()
{
    newRevision();
    m_failure.clear();
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::openDefault()
{
    if (m_url.isEmpty() || RelatedDesktop::current().open(m_url))
        return;
    m_failure = RelatedTexts::openFailed(english());
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::openInBrowser()
{
    if (!m_url.isEmpty())
        RelatedDesktop::current().open(m_url);
}

void RelatedPreviewModel::reveal()
{
    if (m_url.isLocalFile())
        RelatedDesktop::current().reveal(m_url.toLocalFile());
}

QString RelatedPreviewModel::title() const
{
    if (!m_trail.isEmpty() && !m_url.isEmpty())
        return QFileInfo(m_url.path()).fileName();
    return m_file ? QString::fromStdString(m_file->name) : QString();
}

QString RelatedPreviewModel::subtitle() const
{
    if (m_url.isLocalFile())
        return m_url.toLocalFile();
    if (!m_url.isEmpty())
        return m_url.toString();
    return m_file ? QString::fromStdString(m_file->location) : QString();
}

int RelatedPreviewModel::area() const
{
    if (m_url.isEmpty())
        return Loading;
    if (m_url.isLocalFile()) {
        const QString local = m_url.toLocalFile();
        if (!RelatedFileAccess::exists(local))
            return Missing;
        return RelatedFileAccess::isFolder(local) ? Folder : File;
    }
    const QString scheme = m_url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? Web : AppLink;
}

int RelatedPreviewModel::fileFormat() const
{
    if (area() != File)
        return Other;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path());
    if (type.inherits(QStringLiteral("application/pdf")))
        return Pdf;
    if (!QImageReader::imageFormat(path()).isEmpty())
        return Image;
    if (type.inherits(QStringLiteral("text/plain")))
        return PlainText;
    return Other;
}

QByteArray RelatedPreviewModel::fileBytes() const
{
    QFile file(path());
    if (fileFormat() != Pdf || file.size() > pdfLimit || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString RelatedPreviewModel::fileText() const
{
    QFile file(path());
    if (fileFormat() != PlainText || !file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not UTF-8 is shown with replacement marks, not guessed.
    return QStringDecoder(QStringDecoder::Utf8).decode(file.read(textLimit));
}

} // namespace halvo::pages
