#pragma once

#ifndef Q_MOC_RUN
#include "model/Records.h"
#endif

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace halvo {

class HalvoStore;
struct ScriptImportPreview;

// The media files of one store's data folder and the edits that bring files in: checked media
// paths, storyboard images, the image import of a shot and the script import of a project. It
// works through the store's public interface only; the store owns it. A QObject so that QML
// items that only show media (`PageServices.media`) can hold it.
class StoreMedia final : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t maxImageBytes = 25'000'000;

    explicit StoreMedia(HalvoStore &store) : m_store(store) { }

    // The checked path of a media file of this data folder; none for a key that is no media key.
    // Every media key becomes a path only here.
    std::optional<QString> mediaPath(const std::string &key) const;
    // The image of the key from the media folder; a null image when missing or unreadable.
    QImage image(const std::optional<std::string> &key) const;
    // Asks for a picture file, keeps it under its content key and sets it as the shot's image;
    // failures become the store's error.
    void importImage(const Uuid &projectID, const Uuid &actID, const Uuid &shotID);
    // Keeps an imported script file under its content key in the media folder and commits the
    // script with it as one undoable step. `mode` 0 keeps the text, 1 appends the imported
    // text, anything else replaces it. Throws on every refusal, before anything is committed.
    void installScriptImport(const ScriptImportPreview &preview, const Uuid &projectID, int mode);

private:
    HalvoStore &m_store;
};

} // namespace halvo
