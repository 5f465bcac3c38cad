#pragma once

#include <QString>

namespace halvo::pages::RelatedFileAccess {

// An entry of a folder as its listing read it, so that showing and filtering the entries never
// asks the file system again.
struct Entry {
    QString path, name;
    bool folder = false;
    // False when the name's bytes are not UTF-8 text: no text names the entry, so `path` (with
    // replacement marks) names nothing, and the entry can be neither opened nor linked.
    bool textName = true;
};

} // namespace halvo::pages::RelatedFileAccess
