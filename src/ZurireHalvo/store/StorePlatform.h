#pragma once

#include "documents/PdfLanguage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSettings;

namespace halvo {

class HalvoStore;

// The sign-in session of the cloud client; the store reads only the user id.
struct CloudLoginSession {
    std::string accessToken;
    std::string refreshToken;
    std::optional<double> expiresAt;
    std::optional<double> expiresIn;
    std::string userID; // a UUID text
    std::optional<std::string> email;
};

// The cloud client of one store, as the store drives it. The store owns it; the client refers
// back to its store without owning it.
class CloudClient {
public:
    virtual ~CloudClient() = default;
    virtual void resume() = 0;
    virtual void schedule() = 0;
    virtual void suspend() = 0;
    virtual void pause() = 0;
    // Throws SyncStoreError::invalidSession when the session does not fit the folder.
    virtual void acceptLogin(const CloudLoginSession &session) = 0;
    // Points the client's back reference at another store (an account-space switch).
    virtual void attach(HalvoStore *store) = 0;
};

using CloudClientFactory = std::function<std::unique_ptr<CloudClient>(HalvoStore &store)>;

// Where the user chose to save a PDF, and in which language it is written.
struct PdfTarget {
    QString path;
    PDFLanguage language;
};

// File panels; tests replace them. An empty answer means the user cancelled.
class FilePanels {
public:
    // scriptOpen: a PDF, Word .docx or plain-text script; scriptSave: a file of the proposed
    // name's type (a kept script file or a script PDF).
    enum class Kind { image, backupOpen, backupSave, scriptOpen, scriptSave };
    virtual ~FilePanels() = default;
    virtual std::optional<QString> open(Kind kind) = 0;
    virtual std::optional<QString> save(Kind kind, const QString &proposedName) = 0;
    // The save panel of a PDF with its export-language choice, preselected from the interface
    // language ("en": English, else Chinese), which it never changes.
    virtual std::optional<PdfTarget> savePdf(const QString &proposedName, const std::string &interfaceLanguage)
    {
        (void)proposedName;
        (void)interfaceLanguage;
        return std::nullopt;
    }
    // The open panel of related files: files, or folders when `folders`; one item when `single`,
    // else several; `message` says what choosing does. Nothing chosen: cancelled.
    virtual QStringList openReferences(bool folders, bool single, const QString &message)
    {
        (void)folders;
        (void)single;
        (void)message;
        return {};
    }
};

// Whether the event being handled is an auto-repeated key press.
class InputState {
public:
    virtual ~InputState() = default;
    virtual bool isKeyRepeat() const = 0;
};

// What the store needs from its surroundings. Every member has a working default.
struct StorePlatform {
    std::shared_ptr<QSettings> settings; // user defaults
    std::shared_ptr<FilePanels> panels; // none: every panel is cancelled
    std::shared_ptr<InputState> input; // none: no key repeat
    std::function<double()> uptime; // monotonic seconds
    std::function<double()> doubleClickInterval; // seconds
    // Ends the current text edit: none without a key window, else whether it ended.
    std::function<std::optional<bool>()> endTextEditing;
    CloudClientFactory cloudFactory; // none: no cloud client
    // Opens a file the user just saved in the desktop's viewer (tests replace it: CI has no
    // desktop to open anything).
    std::function<void(const QString &path)> openFile;
    // Shows a folder in the desktop's file manager; false when the desktop could not.
    std::function<bool(const QString &path)> openFolder;

    // Defaults for the running application: QSettings(), the monotonic clock, the style hints,
    // the desktop's viewer.
    static StorePlatform system();
    // Fills every member left empty with its default.
    StorePlatform completed() const;
};

} // namespace halvo
