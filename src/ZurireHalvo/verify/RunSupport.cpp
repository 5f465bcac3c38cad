#include "RunSupport.h"

#include "Verification.h"

#include "store/HalvoStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>

#include <stdexcept>

namespace halvo::verify {

void check(bool condition, const char *broken)
{
    if (!condition)
        throw Failure(broken);
}

PdfReadBack PdfReadBack::of(const std::string &bytes)
{
    QBuffer buffer;
    buffer.setData(QByteArray(bytes.data(), qsizetype(bytes.size())));
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    PdfReadBack read;
    if (document.status() != QPdfDocument::Status::Ready)
        return read;
    read.opened = true;
    read.pages = document.pageCount();
    QStringList pages;
    for (int page = 0; page < read.pages; ++page)
        pages.append(document.getAllText(page).text());
    read.text = pages.join(QLatin1Char('\n'));
    return read;
}

void makeArtifactFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw Failure("Artifact folder could not be created");
}

void writeArtifact(const QString &path, const std::string &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("Could not write " + path.toStdString() + ": " + file.errorString().toStdString());
}

ScratchFolder::~ScratchFolder() { QDir(path).removeRecursively(); }

RestoredLanguage::RestoredLanguage(HalvoStore &store) : store(store), language(store.preferences().language()) { }

RestoredLanguage::~RestoredLanguage() { store.preferences().setLanguage(language); }

SharedProjectAccess viewerAccess(const Uuid &project)
{
    SharedProjectAccess access;
    access.sharedID = Uuid::random();
    access.projectID = project;
    access.ownerID = Uuid::random();
    access.role = "viewer";
    access.active = true;
    access.revision = 1;
    return access;
}

} // namespace halvo::verify
