#pragma once

// The outcome of a people sync and its per-person report: which fields of which person changed,
// with each field's title in both languages (title) and its stored name (fieldFromRaw).

#include "model/Records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

struct CallSheetSyncDetail {
    enum class Kind { added, updated, removed, unchanged, dayOnly };
    enum class Field { name, role, isCast, phone, email, callTime, makeup, wardrobe, ready, notes };

    struct FieldChange {
        Field field = Field::name;
        std::string before;
        std::string after;
        friend bool operator==(const FieldChange &, const FieldChange &) = default;
    };

    Kind kind = Kind::unchanged;
    std::vector<CallSheetPerson> before; // the person's rows before the sync, in sheet order
    std::optional<CallSheetPerson> after; // absent for a removed row
    std::optional<CallSheetPerson> projectPerson; // the row the project gave in this sync
    bool linkedLegacy = false;

    static const std::array<Field, 10> allFields; // display order
    static std::string_view rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(std::string_view raw);
    static std::string_view rawValue(Field field);
    static std::optional<Field> fieldFromRaw(std::string_view raw);
    static std::string value(Field field, const CallSheetPerson &person);
    static std::string title(Field field, bool english);

    Uuid id() const; // after's id, else the first before row's
    const CallSheetPerson &person() const; // after, else the first before row
    std::int64_t merged() const; // before rows - 1, 0 without rows
    std::vector<FieldChange> changes() const;
    std::vector<FieldChange> keptContacts() const;
    std::vector<Field> dailyArrangements() const;

    // The records of one sync: one per row of `after`, in its order, then the removed rows.
    static std::vector<CallSheetSyncDetail> make(const std::vector<CallSheetPerson> &before,
                                                 const std::vector<CallSheetPerson> &associated,
                                                 const std::vector<CallSheetPerson> &after,
                                                 const std::vector<CallSheetPerson> &projectPeople);

    friend bool operator==(const CallSheetSyncDetail &, const CallSheetSyncDetail &) = default;
};

struct CallSheetSyncResult {
    std::int64_t added = 0;
    std::int64_t updated = 0;
    std::int64_t removed = 0;
    std::int64_t merged = 0;
    std::vector<CallSheetSyncDetail> details;

    bool changed() const { return added > 0 || updated > 0 || removed > 0 || merged > 0; }
    friend bool operator==(const CallSheetSyncResult &, const CallSheetSyncResult &) = default;
};

// JSON of the report (keys sorted; "after" and "projectPerson" only when present). Reading throws
// DecodingError for a missing required key, a wrong type or an unknown case name.
std::string encodeSyncDetail(const CallSheetSyncDetail &detail);
CallSheetSyncDetail decodeSyncDetail(std::string_view json);
std::string encodeFieldChange(const CallSheetSyncDetail::FieldChange &change);
CallSheetSyncDetail::FieldChange decodeFieldChange(std::string_view json);

} // namespace halvo
