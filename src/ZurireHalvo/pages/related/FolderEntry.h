#pragma once

#include <QString>

namespace halvo::pages::RelatedFileAccess {

// An entry of a folder as its listing read it, so that showing and filtering the entries never
// asks the file system again.
struct Entry {
    QString path, name;
    bool folder = false;
};

} // namespace halvo::pages::RelatedFileAccess
