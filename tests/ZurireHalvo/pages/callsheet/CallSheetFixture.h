#pragma once

#include "store/StoreFixture.h"

#include "callsheet/CallSheetModel.h"
#include "model/Schedule.h"

#include <QTimeZone>

namespace halvo::test {

inline Date at(int y, int m, int d, int h, int min, const char *zone = "UTC")
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone(zone)));
}

inline CallSheet sheetOn(Date date, const char *zone = "UTC")
{
    CallSheet sheet = CallSheet::make(date);
    sheet.timeZoneID = zone;
    return sheet;
}

// A store with one project holding the given sheets.
class CallSheetStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = open();
        projectID = store->addProject("Harbour", "Ada");
    }

    Uuid addSheet(CallSheet sheet)
    {
        store->updateProject(projectID, [&](Project &p) {
            auto list = p.callSheets();
            list.push_back(sheet);
            p.setCallSheets(std::move(list));
        });
        return sheet.id;
    }

    CallSheet stored(const Uuid &sheetID) const
    {
        for (const CallSheet &s : store->project(projectID)->callSheets())
            if (s.id == sheetID)
                return s;
        return {};
    }

    void makeReadOnly() { store->sharing().updateAccess({accessFor(projectID, "viewer")}); }

    std::unique_ptr<HalvoStore> store;
    Uuid projectID;
};

inline QString qs(const Uuid &id) { return QString::fromStdString(id.text()); }

} // namespace halvo::test
