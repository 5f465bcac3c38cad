#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace halvo::shell {

// Texts of the window's deletion confirmation and of the delete button.
std::string deleteButtonTitle(bool english);
std::string deletionAlertTitle(const std::string &recordTitle, bool english);
// "Will delete: " + "<count> <kind name>" per kind, keys ascending, then the sync sentence.
std::string deletionMessage(const std::map<std::string, std::int64_t> &counts, bool english);
std::string deleteRecordIdentifier(const std::string &uuidText); // "delete-record-" + id

} // namespace halvo::shell
