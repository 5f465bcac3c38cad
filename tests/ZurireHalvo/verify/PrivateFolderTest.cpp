// The verification runs' folders lie in a per-user private place: $XDG_RUNTIME_DIR, else the
// shared temporary folder, where only a real folder of this user with mode 0700 is used.

#include "ScopedVariable.h"
#include "Verification.h"

#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace halvo;
using halvo::test::ScopedVariable;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

TEST(PrivateFolder, TheArtifactFolderLiesInTheRuntimeFolderWhenOneIsSet)
{
    QTemporaryDir runtime;
    const ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const ScopedVariable named("ZURIRE_HALVO_VERIFY_DIR", QByteArray());
    const QString folder = verify::Smoke::artifactFolder();
    EXPECT_EQ(folder, runtime.path() + QStringLiteral("/ZurireHalvo-Verification"));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(verify::Smoke::artifactFolder(), folder); // a later run uses it again
}

TEST(PrivateFolder, InTheSharedTemporaryFolderOnlyAPrivateFolderOfThisUserIsUsed)
{
    QTemporaryDir temp;
    const ScopedVariable tmpdir("TMPDIR", temp.path().toLocal8Bit());
    const ScopedVariable xdg("XDG_RUNTIME_DIR", QByteArray());
    const ScopedVariable named("ZURIRE_HALVO_VERIFY_DIR", QByteArray());
    const QString path = temp.path() + QStringLiteral("/ZurireHalvo-Verification");

    // Made when missing, 0700 whatever the umask.
    const mode_t mask = ::umask(0);
    const QString made = verify::Smoke::artifactFolder();
    ::umask(mask);
    EXPECT_EQ(made, path);
    EXPECT_EQ(modeOf(path), mode_t(0700));
    ASSERT_TRUE(QDir(path).removeRecursively());

    // Another user could have made these first: each is refused, and nothing is written into it.
    QTemporaryDir elsewhere;
    const struct {
        const char *what;
        std::function<void()> prepare;
    } cases[] = {
        {"a folder others may enter", [&] { QDir().mkdir(path); ::chmod(QFile::encodeName(path).constData(), 0755); }},
        {"a link to a private folder",
         [&] { QFile::link(elsewhere.path(), path); ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700); }},
        {"a file", [&] { QFile f(path); f.open(QIODevice::WriteOnly); }},
        {"a folder of another user", [&] {
             QDir().mkdir(path);
             ::chmod(QFile::encodeName(path).constData(), 0700);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
             }
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a folder of another user" && ::geteuid() != 0)
            continue; // only root can give a folder away
        c.prepare();
        EXPECT_THROW(verify::Smoke::artifactFolder(), std::runtime_error);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
}

TEST(PrivateFolder, RunFoldersTakeOneNameInsideThePlace)
{
    QTemporaryDir runtime;
    const ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(privateRunPlace(), runtime.path());
    EXPECT_EQ(privateRunFolder(QStringLiteral("HalvoLive-1")), runtime.path() + QStringLiteral("/HalvoLive-1"));
    for (const char *name : {"", ".", "..", "a/b"})
        EXPECT_THROW(privateRunFolder(QString::fromLatin1(name)), std::runtime_error) << name;
}

} // namespace
