#pragma once

#include "FolderEntry.h"
#include "model/Records.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

// The file-system rules of related files, shared by the page, the previews and the folder
// browser. A bookmark is the item's absolute path with its device, inode and birth time, so that
// an item renamed in its folder is found again and a later file that reused the inode is not;
// nothing here changes a file, a folder or a bookmark.
namespace halvo::pages::RelatedFileAccess {

// The bookmark of the item at `path`; none when the item cannot be read.
std::optional<std::string> bookmark(const QString &path);
// Where the reference's item is now: the bookmarked item when it still exists (at its path, or
// renamed within its folder), else the reference's own URL, existing or not. An empty URL only
// for a web link whose location is not a valid link.
QUrl resolve(const RelatedFile &file);
// The folder's visible entries: folders first, then by name (digits by value, case ignored);
// hidden entries are left out. Throws std::runtime_error with the system's text.
std::vector<Entry> children(const QString &folder);
// True for a directory (a link to one included); false when it cannot be read.
bool isFolder(const QString &path);
// False for a path whose name was not UTF-8 text: it holds replacement marks and names nothing
// (file panels show such names so); a reference to it would never resolve.
bool linkable(const QString &path);
// True when an item exists at the path, a link followed to what it names: a link that names
// nothing, or loops, is missing.
bool exists(const QString &path);

} // namespace halvo::pages::RelatedFileAccess
