#include "CodecDecodeValues.h"

namespace halvo::Codec {

using namespace decoding;

namespace {

namespace SheetKey {
enum { date, fields, id, people, timeZoneID };
}
constexpr auto sheetKeys = keys<5>({"date", "fields", "id", "people", "timeZoneID"});

namespace PersonKey {
enum { callTime, emailAddress, id, isCast, makeup, name, notes, phone, ready, role, sourceID, syncedContact, wardrobe };
}
constexpr auto personKeys = keys<13>({"callTime", "emailAddress", "id", "isCast", "makeup", "name", "notes", "phone",
                                      "ready", "role", "sourceID", "syncedContact", "wardrobe"},
                                     {PersonKey::emailAddress, PersonKey::sourceID, PersonKey::syncedContact});

static_assert(ascending(sheetKeys) && ascending(personKeys));

} // namespace

void read(element e, CallSheet &out)
{
    readObject(e, sheetKeys, [&](int k, element v) {
        switch (k) {
        case SheetKey::date: readValue(v, out.date); break;
        case SheetKey::fields: readValue(v, out.fields); break;
        case SheetKey::id: readValue(v, out.id); break;
        case SheetKey::people: readValue(v, out.people); break;
        case SheetKey::timeZoneID: readValue(v, out.timeZoneID); break;
        }
    });
}

void read(element e, CallSheetPerson &out)
{
    readObject(e, personKeys, [&](int k, element v) {
        switch (k) {
        case PersonKey::callTime: readValue(v, out.callTime); break;
        case PersonKey::emailAddress: readValue(v, out.emailAddress); break;
        case PersonKey::id: readValue(v, out.id); break;
        case PersonKey::isCast: readValue(v, out.isCast); break;
        case PersonKey::makeup: readValue(v, out.makeup); break;
        case PersonKey::name: readValue(v, out.name); break;
        case PersonKey::notes: readValue(v, out.notes); break;
        case PersonKey::phone: readValue(v, out.phone); break;
        case PersonKey::ready: readValue(v, out.ready); break;
        case PersonKey::role: readValue(v, out.role); break;
        case PersonKey::sourceID: readValue(v, out.sourceID); break;
        case PersonKey::syncedContact: readValue(v, out.syncedContact); break;
        case PersonKey::wardrobe: readValue(v, out.wardrobe); break;
        }
    });
}

} // namespace halvo::Codec
