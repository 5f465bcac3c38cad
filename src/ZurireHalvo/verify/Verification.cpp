#include "Verification.h"

#include "BrandVerification.h"
#include "CalendarVerification.h"
#include "CallSheetVerification.h"
#include "ExportLanguageVerification.h"
#include "InteractionVerification.h"
#include "LayoutVerification.h"
#include "ParagraphVerification.h"
#include "PeopleContactVerification.h"
#include "SharingVerification.h"
#include "SmokeCallSheetChecks.h"
#include "SmokeRecordChecks.h"

#include "ShellTexts.h"

#include "model/Records.h"
#include "sync/RecordRemoval.h"
#include "sync/SyncDatabase.h"
#include "store/HalvoStore.h"
#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include "HalvoType.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace halvo::verify {

Failure::Failure(const std::string &text)
    : std::runtime_error("failed(\"" + text + "\")"), m_text(text)
{
}

namespace {

void check(bool condition, const char *broken)
{
    if (!condition)
        throw Failure(broken);
}

void pass(const char *line)
{
    std::printf("PASS: %s\n", line);
    std::fflush(stdout);
}

// Removes a folder on every way out; a failure to remove it is ignored.
struct RemovedFolder {
    QString path;
    ~RemovedFolder()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

} // namespace

QString Smoke::artifactFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZURIRE_HALVO_VERIFY_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return privateRunFolder(QStringLiteral("ZurireHalvo-Verification"));
}

namespace {

// Each interface face is among the program's font files and loads as that face of Inter.
void fontCheck()
{
    const QStringList folders = design::fontFolders();
    for (const auto &name : design::families()) {
        const QString face = QString::fromLatin1(name.data(), qsizetype(name.size()));
        QString path;
        for (const QString &folder : folders)
            for (const QString &extension : {QStringLiteral(".otf"), QStringLiteral(".ttf")})
                if (path.isEmpty() && QFile::exists(QDir(folder).filePath(face + extension)))
                    path = QDir(folder).filePath(face + extension);
        check(!path.isEmpty(), ("Missing bundled font: " + face.toStdString()).c_str());
        const QRawFont font(path, 16);
        const QString style = QString(font.styleName()).remove(QLatin1Char(' '));
        check(font.isValid() && font.familyName() == QStringLiteral("Inter")
                  && style == face.section(QLatin1Char('-'), 1),
              ("Inter font failed to load: " + face.toStdString()).c_str());
        check(QFontDatabase::families().contains(QStringLiteral("Inter")),
              ("Inter font failed to load: " + face.toStdString()).c_str());
    }
    pass("bundled Inter Regular / Medium / SemiBold / Bold available");
}

} // namespace

void Smoke::run()
{
    BrandVerification::run();
    fontCheck();
    CalendarVerification::run();
    CallSheetVerification::run();
    ExportLanguageVerification::run();
    PeopleContactVerification::run();
    ParagraphVerification::run();
    LayoutVerification::run();
    InteractionVerification::run();
    SharingVerification::run();
    ReviewDeletionVerification::run();

    const QString artifacts = artifactFolder();
    check(QDir().mkpath(artifacts), "Artifact folder could not be created");

    RemovedFolder scratch{QDir::tempPath() + QStringLiteral("/HalvoSmoke-")
                          + QString::fromStdString(Uuid::random().text())};
    verifyStoreState(scratch.path + QStringLiteral("/StateChecks"));
    verifyAccountSpaces(scratch.path + QStringLiteral("/AccountSpaces"));
    SmokeProduction production = SmokeRecordChecks::run(scratch.path);
    SmokeCallSheetChecks::run(production, artifacts);
}

} // namespace halvo::verify
