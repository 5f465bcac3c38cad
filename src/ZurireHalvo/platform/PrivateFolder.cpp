#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace halvo {

namespace {

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? QDir::cleanPath(runtime) : QString();
}

} // namespace

QString privateRunPlace()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QDir::cleanPath(QDir::tempPath()) : runtime;
}

QString privateRunFolder(const QString &name)
{
    const bool shared = runtimeFolder().isEmpty();
    const QString path = privateRunPlace() + QLatin1Char('/') + name;
    const QByteArray native = QFile::encodeName(path);
    const auto refuse = [&](const char *why) {
        throw std::runtime_error("Not a private folder of this user (" + std::string(why) + "): " + path.toStdString());
    };
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        refuse("bad name");
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        refuse("cannot be created");
    struct stat info { };
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        refuse("not a folder");
    if (info.st_uid != ::geteuid())
        refuse("owned by another user");
    if (shared && (info.st_mode & 07777) != 0700)
        refuse("mode is not 0700");
    return path;
}

} // namespace halvo
