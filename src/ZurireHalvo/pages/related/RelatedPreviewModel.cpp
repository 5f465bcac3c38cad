#include "RelatedPreviewModel.h"

#include "RelatedDesktop.h"
#include "RelatedFileAccess.h"
#include "RelatedRecords.h"
#include "RelatedTexts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace halvo::pages {

// What the worker read of the shown file.
struct RelatedPreviewModel::Read {
    int format = Other;
    QByteArray bytes;
    QString text, error;
};

namespace {

// A text file shows its start; a PDF or an image is shown only up to this size.
constexpr qint64 textLimit = 256 * 1024;
constexpr qint64 readLimit = 256 * 1024 * 1024;

bool isRegularFile(const QString &path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

RelatedPreviewModel::RelatedPreviewModel(QObject *parent) : StorePageModel(parent) { newRevision(); }

QVariantMap RelatedPreviewModel::texts() const { return RelatedTexts::preview(english()); }
QVariantMap RelatedPreviewModel::webTexts() const { return RelatedTexts::web(english()); }

void RelatedPreviewModel::newRevision()
{
    m_revision = QString::fromStdString(Uuid::random().text());
    m_webMessage.clear();
}

std::function<void(bool)> RelatedPreviewModel::failureShown(const QString &text)
{
    return [self = QPointer<RelatedPreviewModel>(this), session = m_session, text](bool done) {
        if (done || !self || self->m_session != session)
            return;
        self->m_failure = text;
        Q_EMIT self->stateChanged();
    };
}

bool RelatedPreviewModel::begin(const QString &projectID, const QString &fileID)
{
    const std::optional<Uuid> project = parseId(projectID);
    m_file = store() && project ? RelatedRecords::find(store()->library(), *project, fileID) : std::nullopt;
    ++m_session;
    m_url = m_file ? RelatedFileAccess::resolve(*m_file) : QUrl();
    m_trail.clear();
    m_failure.clear();
    newRevision();
    read();
    Q_EMIT stateChanged();
    return m_file.has_value();
}

void RelatedPreviewModel::openItem(const QString &path)
{
    m_trail.append(m_url);
    m_url = QUrl::fromLocalFile(path);
    read();
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::back()
{
    if (m_trail.isEmpty())
        return;
    m_url = m_trail.takeLast();
    m_failure.clear();
    read();
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::reload()
{
    newRevision();
    m_failure.clear();
    read();
    Q_EMIT stateChanged();
}

void RelatedPreviewModel::openDefault()
{
    if (!m_url.isEmpty())
        RelatedDesktop::current().open(m_url, failureShown(RelatedTexts::openFailed(english())));
}

void RelatedPreviewModel::openInBrowser()
{
    if (m_url.isEmpty())
        return;
    const QString scheme = m_url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // The refused link is handed to no application.
        m_webMessage = RelatedTexts::refusedScheme();
        Q_EMIT stateChanged();
        return;
    }
    RelatedDesktop::current().open(m_url, failureShown(RelatedTexts::openFailed(english())));
}

void RelatedPreviewModel::reveal()
{
    if (m_url.isLocalFile())
        RelatedDesktop::current().reveal(m_url.toLocalFile(), failureShown(RelatedTexts::revealFailed(english())));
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

// Reads a regular file only. Anything else (a FIFO, a socket, a device) would block or never
// end, and gets the plain panel; the file is opened without waiting, so that a FIFO put at the
// path since it was looked at is refused too.
RelatedPreviewModel::Read RelatedPreviewModel::readFile(const QString &path)
{
    using Preview = RelatedPreviewModel;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {Preview::Unreadable, {}, {}, qt_error_string(errno)};
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Preview::Unreadable, {}, {}, file.errorString()};
    }
    const auto failed = [&file] { return Preview::Read{Preview::Unreadable, {}, {}, file.errorString()}; };
    const QByteArray head = file.read(textLimit);
    if (file.error() != QFileDevice::NoError)
        return failed();
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(path, head);
    if (type.inherits(QStringLiteral("application/pdf"))) {
        if (info.st_size > readLimit)
            return {};
        const QByteArray rest = file.read(readLimit - head.size());
        return file.error() == QFileDevice::NoError ? Preview::Read{Preview::Pdf, head + rest, {}, {}} : failed();
    }
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    if (!QImageReader::imageFormat(&buffer).isEmpty())
        return info.st_size > readLimit ? Preview::Read{} : Preview::Read{Preview::Image, {}, {}, {}};
    if (type.inherits(QStringLiteral("text/plain")))
        // Text that is not UTF-8 is shown with replacement marks, not guessed.
        return {Preview::PlainText, {}, QStringDecoder(QStringDecoder::Utf8).decode(head), {}};
    return {};
}

void RelatedPreviewModel::read()
{
    const quint64 reading = ++m_reading;
    m_bytes.clear();
    m_text.clear();
    m_readError.clear();
    m_format = Other;
    if (area() != File || !isRegularFile(path()))
        return;
    // Even a regular file's read can block (a network or removable volume): it runs on a worker,
    // and a result for a location or revision no longer shown is dropped.
    m_format = Reading;
    QThreadPool::globalInstance()->start([path = path(), reading, self = QPointer<RelatedPreviewModel>(this)] {
        auto result = std::make_shared<Read>(readFile(path));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [=] {
                if (self)
                    self->finishRead(reading, std::move(*result));
            },
            Qt::QueuedConnection);
    });
}

void RelatedPreviewModel::finishRead(quint64 reading, Read result)
{
    if (reading != m_reading)
        return;
    m_format = result.format;
    m_bytes = std::move(result.bytes);
    m_text = std::move(result.text);
    m_readError = std::move(result.error);
    Q_EMIT stateChanged();
}

} // namespace halvo::pages
