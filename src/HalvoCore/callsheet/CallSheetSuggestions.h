#pragma once

// Input suggestions for call-sheet fields, drawn from the project (no stored state).

#include "model/Records.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halvo::CallSheetSuggestions {

// Candidate texts for a kind of field: "name", "role", "phone", "email", "address", "siteName",
// "event", "people", "notes", or any field key; unfiltered, in project order.
std::vector<std::string> values(const Project &project, std::string_view key);

// The trimmed candidates that contain the typed text (case-insensitive), at most 500 characters,
// without repeats that differ only in case or diacritics; those beginning with the typed text
// first, each group in natural order; at most `limit`.
std::vector<std::string> matches(std::string_view typed, const std::vector<std::string> &values, std::size_t limit);

} // namespace halvo::CallSheetSuggestions
