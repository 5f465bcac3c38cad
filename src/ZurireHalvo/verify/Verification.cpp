#include "Verification.h"

#include "BrandVerification.h"
#include "CalendarVerification.h"
#include "CallSheetVerification.h"
#include "ExportLanguageVerification.h"
#include "FontVerification.h"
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

#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace halvo::verify {

Failure::Failure(const std::string &text) : std::runtime_error("failed(\"" + text + "\")"), m_text(text) { }

namespace {

void check(bool condition, const char *broken)
{
    if (!condition)
        throw Failure(broken);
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

void Smoke::run()
{
    BrandVerification::run();
    FontVerification::run();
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
