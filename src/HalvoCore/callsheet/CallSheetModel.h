#pragma once

// Everything of the call sheet model beyond the record itself (model/Records.h). Members of the
// CallSheet type are free functions in namespace halvo taking the sheet as first argument.

#include "CallSheetDays.h"
#include "CallSheetEditing.h"
#include "CallSheetFields.h"
#include "CallSheetKeys.h"
#include "CallSheetLookup.h"
#include "CallSheetPeopleSync.h"
#include "CallSheetSites.h"
#include "CallSheetSuggestions.h"
#include "CallSheetSyncDetails.h"
#include "CallSheetTables.h"
