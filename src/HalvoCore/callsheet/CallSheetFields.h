#pragma once

// The call sheet's field catalogs: CallSheetFields.sections, .castDetails, ... are the functions
// CallSheetFields::sections(), castDetails(), ...; each list is built once and shared read-only.

#include <string>
#include <string_view>
#include <vector>

namespace halvo {

struct CallSheetField {
    std::string key;
    std::string zh;
    std::string en;
    bool multiline = false;

    const std::string &label(bool english) const { return english ? en : zh; }
    friend bool operator==(const CallSheetField &, const CallSheetField &) = default;
};

struct CallSheetSection {
    std::string zh;
    std::string en;
    std::vector<CallSheetField> fields;

    const std::string &title(bool english) const { return english ? en : zh; }
};

struct CallSheetDepartment {
    std::string key;
    std::string zh;
    std::string en;

    const std::string &label(bool english) const { return english ? en : zh; }
};

namespace CallSheetFields {

const std::vector<CallSheetSection> &sections(); // six sections, 54 plain keys
const std::vector<CallSheetField> &castDetails(); // "person." + row id + "." + key
const std::vector<CallSheetField> &shotDetails(); // "shot." + shot id + "." + key
const std::vector<CallSheetField> &planDetails(); // "plan." + entry id + "." + key
const std::vector<CallSheetField> &backgroundDetails(); // columns of "backgroundRow"
const std::vector<CallSheetField> &advanceDetails(); // columns of "advanceRow"
const std::vector<CallSheetField> &instructions(); // "instruction." + department word
const std::vector<CallSheetDepartment> &departments(); // values of "person.<id>.department"

// The catalog entry of a plain day field or an instruction key, or null.
const CallSheetField *plainField(std::string_view key);
// The department with that key, or null.
const CallSheetDepartment *department(std::string_view key);

} // namespace CallSheetFields

} // namespace halvo
