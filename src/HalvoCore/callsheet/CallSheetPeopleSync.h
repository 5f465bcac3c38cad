#pragma once

// People rows kept in step with the project's director, staff and cast.
// sheet.addProjectPeople(project, english) is addProjectPeople(sheet, project, english);
// CallSheet.newForProject(project, date, english) is newForProject(project, date, english);
// sheet.syncProjectPeople(project, english) is syncProjectPeople(sheet, project, english).
// Merging one person's rows is the model's CallSheet::coalescePeople.

#include "CallSheetSyncDetails.h"
#include "model/Records.h"

#include <string>
#include <string_view>

namespace halvo {

// Appends a row for every named project person without a linked row: director, staff, cast.
void addProjectPeople(CallSheet &sheet, const Project &project, bool english);

// A new shoot day's sheet: "version" is "Draft" / "草稿"; people from the project for the first
// sheet, else inherited from the last stored sheet (day values cleared) and synced.
CallSheet newForProject(const Project &project, Date date, bool english);

CallSheetSyncResult syncProjectPeople(CallSheet &sheet, const Project &project, bool english);

// The comparison form used to link day-only rows: trimmed, NFC, Unicode default lower case.
std::string matchKey(std::string_view text);

} // namespace halvo
