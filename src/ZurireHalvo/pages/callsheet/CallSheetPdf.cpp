#include "CallSheetPdf.h"

#include "CallSheetRules.h"
#include "documents/CallSheetDocument.h"

#include <QDesktopServices>
#include <QSaveFile>
#include <QUrl>

#include <exception>

namespace halvo::pages::callsheet::CallSheetPdf {

namespace {
Panel &panel()
{
    static Panel p;
    return p;
}

std::function<void(const QString &)> &opener()
{
    static std::function<void(const QString &)> open = [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

bool write(const QString &path, const std::string &bytes, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

void setPanel(Panel p) { panel() = std::move(p); }
void setOpener(std::function<void(const QString &)> open) { opener() = std::move(open); }

QString proposedName(const Project &project, const CallSheet &sheet)
{
    QString title = QString::fromStdString(project.title);
    title.replace(QLatin1Char('/'), QLatin1Char('-'));
    return title + "-" + QString::fromStdString(dateText(sheet)) + "-CallSheet.pdf";
}

bool save(HalvoStore &store, const Project &project, const CallSheet &sheet)
{
    if (!store.flush() || !panel())
        return false;
    const std::optional<Choice> choice = panel()(proposedName(project, sheet), store.english());
    if (!choice || choice->path.isEmpty())
        return false;
    QString error;
    try {
        if (!write(choice->path, CallSheetDocument::render(project, sheet, choice->english), error)) {
            store.setError(error.toStdString());
            return false;
        }
    } catch (const std::exception &e) {
        store.setError(std::string(e.what()));
        return false;
    }
    opener()(choice->path);
    return true;
}

} // namespace halvo::pages::callsheet::CallSheetPdf
