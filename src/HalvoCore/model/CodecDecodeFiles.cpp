#include "CodecDecodeValues.h"

namespace halvo::Codec {

using namespace decoding;

namespace {

void readBookmark(element e, std::optional<std::string> &out)
{
    if (e.is_null()) {
        out.reset();
        return;
    }
    std::string_view text;
    if (e.get_string().get(text))
        expected("base64 text");
    out = base64Decode(text);
    if (!out)
        jsondom::fail(": not base64");
}

namespace RelatedKey {
enum { bookmark, id, kind, location, name, notes };
}
constexpr auto relatedKeys = keys<6>({"bookmark", "id", "kind", "location", "name", "notes"}, {RelatedKey::bookmark});

namespace ScriptKey {
enum { originals, sourceKey, text, title };
}
constexpr auto scriptKeys = keys<4>({"originals", "sourceKey", "text", "title"}, {ScriptKey::sourceKey});

namespace OriginalKey {
enum { format, key, name };
}
constexpr auto originalKeys = keys<3>({"format", "key", "name"});

static_assert(ascending(relatedKeys) && ascending(scriptKeys) && ascending(originalKeys));

} // namespace

void read(element e, RelatedFile &out)
{
    readObject(e, relatedKeys, [&](int k, element v) {
        switch (k) {
        case RelatedKey::bookmark: readBookmark(v, out.bookmark); break;
        case RelatedKey::id: readValue(v, out.id); break;
        case RelatedKey::kind: readValue(v, out.kind); break;
        case RelatedKey::location: readValue(v, out.location); break;
        case RelatedKey::name: readValue(v, out.name); break;
        case RelatedKey::notes: readValue(v, out.notes); break;
        }
    });
}

void read(element e, ProjectScript &out)
{
    readObject(e, scriptKeys, [&](int k, element v) {
        switch (k) {
        case ScriptKey::originals: readValue(v, out.originals); break;
        case ScriptKey::sourceKey: readValue(v, out.sourceKey); break;
        case ScriptKey::text: readValue(v, out.text); break;
        case ScriptKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, ScriptOriginal &out)
{
    readObject(e, originalKeys, [&](int k, element v) {
        switch (k) {
        case OriginalKey::format: readValue(v, out.format); break;
        case OriginalKey::key: readValue(v, out.key); break;
        case OriginalKey::name: readValue(v, out.name); break;
        }
    });
}

} // namespace halvo::Codec
