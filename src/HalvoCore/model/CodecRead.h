#pragma once

// Typed readers over a simdjson DOM element, for documents that embed library records
// (backups, transfer values). Each throws DecodingError naming the path of the first problem.

#include "Records.h"

#include <simdjson.h>

namespace halvo::Codec {

void read(simdjson::dom::element e, Library &out);
void read(simdjson::dom::element e, Project &out);
void read(simdjson::dom::element e, Act &out);
void read(simdjson::dom::element e, Shot &out);
void read(simdjson::dom::element e, HalvoTake &out);
void read(simdjson::dom::element e, Stroke &out);
void read(simdjson::dom::element e, Point &out);
void read(simdjson::dom::element e, ShotAction &out);
void read(simdjson::dom::element e, Parameters &out);
void read(simdjson::dom::element e, HalvoMember &out);
void read(simdjson::dom::element e, CastMember &out);
void read(simdjson::dom::element e, PersonContact &out);
void read(simdjson::dom::element e, RelatedFile &out);
void read(simdjson::dom::element e, ProjectScript &out);
void read(simdjson::dom::element e, ScriptOriginal &out);
void read(simdjson::dom::element e, CallSheet &out);
void read(simdjson::dom::element e, CallSheetPerson &out);

} // namespace halvo::Codec
