#include "CodecDecodeValues.h"

namespace halvo::Codec {

using namespace decoding;

namespace {

namespace ProjectKey {
enum {
    acts,
    callSheetRecords,
    castMembers,
    conflictKey,
    createdAt,
    defaults,
    director,
    directorEmailAddress,
    directorPersonNotes,
    directorPhoneNumber,
    halvoMembers,
    id,
    notes,
    relatedFileRecords,
    scriptDocument,
    title
};
}
constexpr auto projectKeys = keys<16>(
    {"acts", "callSheetRecords", "castMembers", "conflictKey", "createdAt", "defaults", "director",
     "directorEmailAddress", "directorPersonNotes", "directorPhoneNumber", "halvoMembers", "id", "notes",
     "relatedFileRecords", "scriptDocument", "title"},
    {ProjectKey::callSheetRecords, ProjectKey::castMembers, ProjectKey::conflictKey, ProjectKey::directorEmailAddress,
     ProjectKey::directorPersonNotes, ProjectKey::directorPhoneNumber, ProjectKey::halvoMembers,
     ProjectKey::relatedFileRecords, ProjectKey::scriptDocument});

namespace ActKey {
enum { conflictKey, id, shots, title };
}
constexpr auto actKeys = keys<4>({"conflictKey", "id", "shots", "title"}, {ActKey::conflictKey});

namespace ShotKey {
enum {
    actionRecords,
    cancelled,
    code,
    conflictKey,
    description,
    durationMinutes,
    framing,
    id,
    imageKey,
    movement,
    parameters,
    priorityValue,
    scheduledAt,
    shootingOrder,
    soundDescription,
    soundMode,
    strokes,
    takes,
    title
};
}
constexpr auto shotKeys = keys<19>({"actionRecords", "cancelled", "code", "conflictKey", "description",
                                    "durationMinutes", "framing", "id", "imageKey", "movement", "parameters",
                                    "priorityValue", "scheduledAt", "shootingOrder", "soundDescription", "soundMode",
                                    "strokes", "takes", "title"},
                                   {ShotKey::actionRecords, ShotKey::conflictKey, ShotKey::imageKey,
                                    ShotKey::priorityValue, ShotKey::scheduledAt, ShotKey::shootingOrder});

namespace TakeKey {
enum {
    cameraFile,
    cameraNumber,
    conflictKey,
    createdAt,
    id,
    mixerFile,
    notes,
    number,
    parameters,
    result,
    soundMode,
    soundNumber,
    stars
};
}
constexpr auto takeKeys = keys<13>({"cameraFile", "cameraNumber", "conflictKey", "createdAt", "id", "mixerFile",
                                    "notes", "number", "parameters", "result", "soundMode", "soundNumber", "stars"},
                                   {TakeKey::cameraNumber, TakeKey::conflictKey, TakeKey::soundNumber});

namespace StrokeKey {
enum { id, points };
}
constexpr auto strokeKeys = keys<2>({"id", "points"});

namespace PointKey {
enum { x, y };
}
constexpr auto pointKeys = keys<2>({"x", "y"});

namespace ActionKey {
enum { description, id };
}
constexpr auto actionKeys = keys<2>({"description", "id"});

constexpr auto parametersKeys = keys<1>({"values"});

static_assert(ascending(projectKeys) && ascending(actKeys) && ascending(shotKeys) && ascending(takeKeys)
              && ascending(strokeKeys) && ascending(pointKeys) && ascending(actionKeys));

} // namespace

void read(element e, Project &out)
{
    readObject(e, projectKeys, [&](int k, element v) {
        switch (k) {
        case ProjectKey::acts: readValue(v, out.acts); break;
        case ProjectKey::callSheetRecords: readValue(v, out.callSheetRecords); break;
        case ProjectKey::castMembers: readValue(v, out.castMembers); break;
        case ProjectKey::conflictKey: readValue(v, out.conflictKey); break;
        case ProjectKey::createdAt: readValue(v, out.createdAt); break;
        case ProjectKey::defaults: readValue(v, out.defaults); break;
        case ProjectKey::director: readValue(v, out.director); break;
        case ProjectKey::directorEmailAddress: readValue(v, out.directorEmailAddress); break;
        case ProjectKey::directorPersonNotes: readValue(v, out.directorPersonNotes); break;
        case ProjectKey::directorPhoneNumber: readValue(v, out.directorPhoneNumber); break;
        case ProjectKey::halvoMembers: readValue(v, out.halvoMembers); break;
        case ProjectKey::id: readValue(v, out.id); break;
        case ProjectKey::notes: readValue(v, out.notes); break;
        case ProjectKey::relatedFileRecords: readValue(v, out.relatedFileRecords); break;
        case ProjectKey::scriptDocument: readValue(v, out.scriptDocument); break;
        case ProjectKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, Act &out)
{
    readObject(e, actKeys, [&](int k, element v) {
        switch (k) {
        case ActKey::conflictKey: readValue(v, out.conflictKey); break;
        case ActKey::id: readValue(v, out.id); break;
        case ActKey::shots: readValue(v, out.shots); break;
        case ActKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, Shot &out)
{
    readObject(e, shotKeys, [&](int k, element v) {
        switch (k) {
        case ShotKey::actionRecords: readValue(v, out.actionRecords); break;
        case ShotKey::cancelled: readValue(v, out.cancelled); break;
        case ShotKey::code: readValue(v, out.code); break;
        case ShotKey::conflictKey: readValue(v, out.conflictKey); break;
        case ShotKey::description: readValue(v, out.description); break;
        case ShotKey::durationMinutes: readValue(v, out.durationMinutes); break;
        case ShotKey::framing: readValue(v, out.framing); break;
        case ShotKey::id: readValue(v, out.id); break;
        case ShotKey::imageKey: readValue(v, out.imageKey); break;
        case ShotKey::movement: readValue(v, out.movement); break;
        case ShotKey::parameters: readValue(v, out.parameters); break;
        case ShotKey::priorityValue: readValue(v, out.priorityValue); break;
        case ShotKey::scheduledAt: readValue(v, out.scheduledAt); break;
        case ShotKey::shootingOrder: readValue(v, out.shootingOrder); break;
        case ShotKey::soundDescription: readValue(v, out.soundDescription); break;
        case ShotKey::soundMode: readValue(v, out.soundMode); break;
        case ShotKey::strokes: readValue(v, out.strokes); break;
        case ShotKey::takes: readValue(v, out.takes); break;
        case ShotKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, HalvoTake &out)
{
    readObject(e, takeKeys, [&](int k, element v) {
        switch (k) {
        case TakeKey::cameraFile: readValue(v, out.cameraFile); break;
        case TakeKey::cameraNumber: readValue(v, out.cameraNumber); break;
        case TakeKey::conflictKey: readValue(v, out.conflictKey); break;
        case TakeKey::createdAt: readValue(v, out.createdAt); break;
        case TakeKey::id: readValue(v, out.id); break;
        case TakeKey::mixerFile: readValue(v, out.mixerFile); break;
        case TakeKey::notes: readValue(v, out.notes); break;
        case TakeKey::number: readValue(v, out.number); break;
        case TakeKey::parameters: readValue(v, out.parameters); break;
        case TakeKey::result: readValue(v, out.result); break;
        case TakeKey::soundMode: readValue(v, out.soundMode); break;
        case TakeKey::soundNumber: readValue(v, out.soundNumber); break;
        case TakeKey::stars: readValue(v, out.stars); break;
        }
    });
}

void read(element e, Stroke &out)
{
    readObject(e, strokeKeys, [&](int k, element v) {
        switch (k) {
        case StrokeKey::id: readValue(v, out.id); break;
        case StrokeKey::points: readValue(v, out.points); break;
        }
    });
}

void read(element e, Point &out)
{
    readObject(e, pointKeys, [&](int k, element v) {
        switch (k) {
        case PointKey::x: readValue(v, out.x); break;
        case PointKey::y: readValue(v, out.y); break;
        }
    });
}

void read(element e, ShotAction &out)
{
    readObject(e, actionKeys, [&](int k, element v) {
        switch (k) {
        case ActionKey::description: readValue(v, out.description); break;
        case ActionKey::id: readValue(v, out.id); break;
        }
    });
}

void read(element e, Parameters &out)
{
    readObject(e, parametersKeys, [&](int, element v) { readValue(v, out.values); });
}

} // namespace halvo::Codec
