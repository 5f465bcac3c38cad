#pragma once

// Key scheme helpers shared by the typed views over a call sheet's field store. Free functions
// here stand in for private members of CallSheet: familyIDs(sheet, "site") is entryIDs("site").

#include "model/Records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo::CallSheetKeys {

// The plain integer reading of call-sheet texts: an optional single '+' or '-', then one or more
// ASCII digits, nothing else, within the signed 64-bit range. No trimming.
std::optional<std::int64_t> readInteger(std::string_view text);
// The same reading after trimming white space and line breaks from both ends.
std::optional<std::int64_t> readTrimmedInteger(std::string_view text);

// Largest + 1, saturating at the largest 64-bit integer; 1 for no numbers.
std::int64_t nextOrder(const std::vector<std::int64_t> &orders);

// family + "." + id text + "." (id upper case, 36 characters).
std::string entryPrefix(std::string_view family, const Uuid &id);

// Ids of the entries of a family ("site", "plan", "memo", "backgroundRow", "advanceRow"): every
// key of the form family + "." + upper-case id text + "." + something. Keys whose id is not in
// the canonical upper-case form belong to no entry (they are never shown, edited or removed
// through the views, and stay untouched in the store). With requireColumn, the part after the id
// must not be empty. Sorted by the entry's "order" (plain integer reading, 0 when absent or
// unreadable), ties by id text.
std::vector<Uuid> familyIDs(const CallSheet &sheet, std::string_view family, bool requireColumn = false);

// Every key under family + "." + id text + ".", with that prefix cut off.
std::map<std::string, std::string> entryValues(const CallSheet &sheet, std::string_view family, const Uuid &id);

// Removes every key that begins with family + "." + id text + ".".
void removeEntry(CallSheet &sheet, std::string_view family, const Uuid &id);

// Decimal text of a 64-bit integer (digits only, '-' for negatives).
std::string decimal(std::int64_t value);

} // namespace halvo::CallSheetKeys
