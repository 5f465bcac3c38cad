#pragma once

#include "model/Records.h"

#include <QString>

#include <optional>
#include <vector>

// The related files of a project as the library holds them now; no copies are kept.
namespace halvo::pages::RelatedRecords {

// The project's references in stored order; none when the project is missing.
std::vector<RelatedFile> of(const Library &library, const Uuid &projectID);
std::optional<RelatedFile> find(const Library &library, const Uuid &projectID, const QString &fileID);
// The name a reference gets when none is typed: its URL's host, else the URL's last path
// component, else its location.
std::string defaultName(const RelatedFile &file);
// Replaces the project's reference with the same id in place; false when there is none.
bool replace(Project &project, const RelatedFile &file);

} // namespace halvo::pages::RelatedRecords
