#include "Codec.h"
#include "CodecDecodeValues.h"
#include "CodecParallel.h"
#include "CodecRead.h"
#include "CodecSplit.h"

#include "HalvoError.h"
#include "JsonDom.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <optional>
#include <type_traits>

namespace halvo::Codec {

using namespace decoding;

namespace {

namespace LibraryKey {
enum { format, projects, version };
}
constexpr auto libraryKeys = keys<3>({"format", "projects", "version"});

static_assert(ascending(libraryKeys));

template <class T>
const char *recordName();
template <>
const char *recordName<Library>()
{
    return "Library";
}
template <>
const char *recordName<Project>()
{
    return "Project";
}
template <>
const char *recordName<Act>()
{
    return "Act";
}
template <>
const char *recordName<Shot>()
{
    return "Shot";
}
template <>
const char *recordName<HalvoTake>()
{
    return "HalvoTake";
}
template <>
const char *recordName<Stroke>()
{
    return "Stroke";
}
template <>
const char *recordName<Point>()
{
    return "Point";
}
template <>
const char *recordName<ShotAction>()
{
    return "ShotAction";
}
template <>
const char *recordName<Parameters>()
{
    return "Parameters";
}
template <>
const char *recordName<HalvoMember>()
{
    return "HalvoMember";
}
template <>
const char *recordName<CastMember>()
{
    return "CastMember";
}
template <>
const char *recordName<PersonContact>()
{
    return "PersonContact";
}
template <>
const char *recordName<RelatedFile>()
{
    return "RelatedFile";
}
template <>
const char *recordName<ProjectScript>()
{
    return "ProjectScript";
}
template <>
const char *recordName<ScriptOriginal>()
{
    return "ScriptOriginal";
}
template <>
const char *recordName<CallSheet>()
{
    return "CallSheet";
}
template <>
const char *recordName<CallSheetPerson>()
{
    return "CallSheetPerson";
}

// readValue(e, projects) with the projects read on several threads.
void readProjectsInParallel(element e, SharedList<Project> &list)
{
    simdjson::dom::array array;
    if (e.get_array().get(array))
        expected("an array");
    std::vector<element> items;
    items.reserve(array.size());
    for (element item : array)
        items.push_back(item);
    std::vector<Project> out(items.size());
    parallel::forEach(items.size(), [&](std::size_t i) {
        try {
            // Read into a record of the thread's own, away from its neighbours' cache lines.
            Project project;
            readValue(items[i], project);
            out[i] = std::move(project);
        } catch (const DecodingError &inner) {
            rethrowInside("[" + std::to_string(i) + "]", inner);
        }
    });
    list = SharedList<Project>(std::move(out));
}

void readLibrary(element e, Library &out, bool inParallel)
{
    readObject(e, libraryKeys, [&](int k, element v) {
        switch (k) {
        case LibraryKey::format: readValue(v, out.format); break;
        case LibraryKey::projects:
            if (inParallel)
                readProjectsInParallel(v, out.projects);
            else
                readValue(v, out.projects);
            break;
        case LibraryKey::version: readValue(v, out.version); break;
        }
    });
}

} // namespace

void read(element e, Library &out) { readLibrary(e, out, false); }

namespace {

// The error the whole read gives when project i fails to read with `inner`: it is put inside the
// list, the library's key and the record as the readers of each would.
[[noreturn]] void failAsWholeRead(std::size_t i, const std::exception_ptr &inner)
{
    try {
        try {
            try {
                std::rethrow_exception(inner);
            } catch (const DecodingError &e) {
                rethrowInside("[" + std::to_string(i) + "]", e);
            }
        } catch (const DecodingError &e) {
            rethrowInside(libraryKeys.names[LibraryKey::projects], e);
        }
    } catch (const DecodingError &e) {
        rethrowInside(recordName<Library>(), e);
    }
}

// Grows the calling thread's heap by about `bytes` before many small allocations, then frees it.
// The allocator otherwise grows a thread's heap a page at a time, each step a change of the
// process's mappings that every other thread mapping memory meanwhile waits for; grown once, the
// heap keeps its reach when the memory is given back.
void growThreadHeap(std::size_t bytes)
{
#ifdef __GLIBC__
    constexpr std::size_t step = 96 * 1024; // under the allocator's threshold for a mapping of its own
    std::vector<void *> blocks;
    blocks.reserve(bytes / step + 1);
    for (std::size_t grown = 0; grown < bytes; grown += step)
        blocks.push_back(std::malloc(step));
    for (void *block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}

// A project's records take about this many bytes of memory for each byte of its text.
constexpr std::size_t recordBytesPerTextByte = 3;

// A large library with its projects parsed, not only read, on several threads, each with buffers
// of its own that go as soon as the project is read; once every project is parsed, `parsed` is
// called (the text is not needed after it). Nothing when the text is not of that plain shape or
// its outline or a project does not parse: the whole document is then read as one, for the error
// it gives. A text whose outline and projects all parse is a valid document: its value, or the
// error of the first project that does not read, is that of reading it whole.
template <class Parsed>
std::optional<Library> decodeByProject(std::string_view json, Parsed &&parsed)
{
    const std::optional<split::LibrarySpans> spans = split::projectSpans(json);
    if (!spans)
        return std::nullopt;
    Library value;
    try {
        const jsondom::Document outline(spans->outline);
        readLibrary(outline.root(), value, false);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
    const std::size_t count = spans->projects.size();
    std::vector<Project> projects(count);
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> parsedCount{0};
    parallel::forEach(count, [&](std::size_t i) {
        const split::Span span = spans->projects[i];
        const bool padded = span.end + simdjson::SIMDJSON_PADDING <= json.size();
        std::optional<jsondom::Document> document;
        try {
            document.emplace(span.of(json), jsondom::Document::Part{2, padded}); // two levels down
        } catch (const DecodingError &) {
            return;
        }
        if (++parsedCount == count)
            parsed();
        growThreadHeap(recordBytesPerTextByte * (span.end - span.begin));
        try {
            read(document->root(), projects[i]);
        } catch (const DecodingError &) {
            errors[i] = std::current_exception();
        }
    });
    if (parsedCount != count)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        if (errors[i])
            failAsWholeRead(i, errors[i]);
    value.projects = SharedList<Project>(std::move(projects));
    return value;
}

} // namespace

template <class T>
T decode(std::string_view json)
{
    if constexpr (std::is_same_v<T, Library>)
        if (json.size() >= parallel::minimumBytes)
            if (std::optional<Library> value = decodeByProject(json, [] {}))
                return std::move(*value);
    const jsondom::Document document(json);
    T value;
    try {
        if constexpr (std::is_same_v<T, Library>)
            readLibrary(document.root(), value, json.size() >= parallel::minimumBytes);
        else
            read(document.root(), value);
    } catch (const DecodingError &inner) {
        rethrowInside(recordName<T>(), inner);
    }
    return value;
}

Library decodeLibrary(std::string json)
{
    if (json.size() >= parallel::minimumBytes)
        if (std::optional<Library> value = decodeByProject(json, [&json] { std::string().swap(json); }))
            return std::move(*value);
    return decode<Library>(json);
}

template Library decode<Library>(std::string_view);
template Project decode<Project>(std::string_view);
template Act decode<Act>(std::string_view);
template Shot decode<Shot>(std::string_view);
template HalvoTake decode<HalvoTake>(std::string_view);
template Stroke decode<Stroke>(std::string_view);
template Point decode<Point>(std::string_view);
template ShotAction decode<ShotAction>(std::string_view);
template Parameters decode<Parameters>(std::string_view);
template HalvoMember decode<HalvoMember>(std::string_view);
template CastMember decode<CastMember>(std::string_view);
template PersonContact decode<PersonContact>(std::string_view);
template RelatedFile decode<RelatedFile>(std::string_view);
template ProjectScript decode<ProjectScript>(std::string_view);
template ScriptOriginal decode<ScriptOriginal>(std::string_view);
template CallSheet decode<CallSheet>(std::string_view);
template CallSheetPerson decode<CallSheetPerson>(std::string_view);

} // namespace halvo::Codec
