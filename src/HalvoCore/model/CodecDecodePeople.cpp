#include "CodecDecodeValues.h"

namespace halvo::Codec {

using namespace decoding;

namespace {

namespace MemberKey {
enum { customRole, emailAddress, id, name, personNotes, phoneNumber, role, roles };
}
constexpr auto memberKeys = keys<8>(
    {"customRole", "emailAddress", "id", "name", "personNotes", "phoneNumber", "role", "roles"},
    {MemberKey::emailAddress, MemberKey::personNotes, MemberKey::phoneNumber, MemberKey::roles});

namespace CastKey {
enum { actor, character, emailAddress, id, personNotes, phoneNumber };
}
constexpr auto castKeys = keys<6>({"actor", "character", "emailAddress", "id", "personNotes", "phoneNumber"},
                                  {CastKey::emailAddress, CastKey::personNotes, CastKey::phoneNumber});

namespace ContactKey {
enum { email, notes, phone };
}
constexpr auto contactKeys = keys<3>({"email", "notes", "phone"});

static_assert(ascending(memberKeys) && ascending(castKeys) && ascending(contactKeys));

} // namespace

void read(element e, HalvoMember &out)
{
    readObject(e, memberKeys, [&](int k, element v) {
        switch (k) {
        case MemberKey::customRole: readValue(v, out.customRole); break;
        case MemberKey::emailAddress: readValue(v, out.emailAddress); break;
        case MemberKey::id: readValue(v, out.id); break;
        case MemberKey::name: readValue(v, out.name); break;
        case MemberKey::personNotes: readValue(v, out.personNotes); break;
        case MemberKey::phoneNumber: readValue(v, out.phoneNumber); break;
        case MemberKey::role: readValue(v, out.role); break;
        case MemberKey::roles: readValue(v, out.roles); break;
        }
    });
}

void read(element e, CastMember &out)
{
    readObject(e, castKeys, [&](int k, element v) {
        switch (k) {
        case CastKey::actor: readValue(v, out.actor); break;
        case CastKey::character: readValue(v, out.character); break;
        case CastKey::emailAddress: readValue(v, out.emailAddress); break;
        case CastKey::id: readValue(v, out.id); break;
        case CastKey::personNotes: readValue(v, out.personNotes); break;
        case CastKey::phoneNumber: readValue(v, out.phoneNumber); break;
        }
    });
}

void read(element e, PersonContact &out)
{
    readObject(e, contactKeys, [&](int k, element v) {
        switch (k) {
        case ContactKey::email: readValue(v, out.email); break;
        case ContactKey::notes: readValue(v, out.notes); break;
        case ContactKey::phone: readValue(v, out.phone); break;
        }
    });
}

} // namespace halvo::Codec
