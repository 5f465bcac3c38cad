#include "ScriptImport.h"

#include "model/Text.h"

#include <QUrl>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace halvo {

namespace {

[[noreturn]] void unreadable()
{
    throw ScriptImportError(ScriptImportError::Case::unreadable);
}

// Little-endian reads that refuse to leave the bytes. Offsets are 64-bit throughout.
struct ZipBytes {
    const QByteArray &bytes;

    std::uint32_t u16(std::int64_t offset) const
    {
        if (offset < 0 || offset > std::int64_t(bytes.size()) - 2)
            unreadable();
        return std::uint32_t(std::uint8_t(bytes.at(qsizetype(offset))))
            | std::uint32_t(std::uint8_t(bytes.at(qsizetype(offset + 1)))) << 8;
    }
    std::uint32_t u32(std::int64_t offset) const { return u16(offset) | u16(offset + 2) << 16; }
};

constexpr std::uint32_t endSignature = 0x06054B50;
constexpr std::uint32_t centralSignature = 0x02014B50;
constexpr std::uint32_t localSignature = 0x04034B50;
constexpr std::int64_t maximumUncompressed = 10'000'000;
constexpr std::int64_t maximumCompressed = 25'000'000;
constexpr std::int64_t maximumEntries = 4096;

QByteArray inflateRaw(const char *data, std::int64_t size, std::int64_t expected)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        unreadable();
    QByteArray out(qsizetype(std::max<std::int64_t>(expected, 1)), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const auto produced = std::int64_t(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != expected)
        unreadable();
    out.truncate(qsizetype(expected));
    return out;
}

// One central directory entry, as far as the reader uses it.
struct ZipMember {
    std::uint32_t flags = 0;
    std::uint32_t method = 0;
    std::uint32_t crc = 0;
    std::int64_t compressed = 0;
    std::int64_t uncompressed = 0;
    std::int64_t localHeader = 0;
};

// The central directory by member name (the first entry of a name counts).
std::map<QByteArray, ZipMember> centralDirectory(const QByteArray &docx)
{
    const ZipBytes zip{docx};
    const std::int64_t n = docx.size();
    if (n < 22)
        unreadable();

    std::int64_t end = -1;
    for (std::int64_t offset = n - 22, last = std::max<std::int64_t>(0, n - 65557); offset >= last; --offset) {
        if (zip.u32(offset) == endSignature) {
            end = offset;
            break;
        }
    }
    if (end < 0)
        unreadable();

    const std::int64_t count = zip.u16(end + 10);
    if (count == 0 || count > maximumEntries)
        unreadable();

    std::map<QByteArray, ZipMember> members;
    std::int64_t header = zip.u32(end + 16);
    for (std::int64_t entry = 0; entry < count; ++entry) {
        if (zip.u32(header) != centralSignature)
            unreadable();
        ZipMember member;
        member.flags = zip.u16(header + 8);
        member.method = zip.u16(header + 10);
        member.crc = zip.u32(header + 16);
        member.compressed = zip.u32(header + 20);
        member.uncompressed = zip.u32(header + 24);
        const std::int64_t nameLength = zip.u16(header + 28);
        const std::int64_t extraLength = zip.u16(header + 30);
        const std::int64_t commentLength = zip.u16(header + 32);
        member.localHeader = zip.u32(header + 42);
        const std::int64_t headerEnd = header + 46 + nameLength + extraLength + commentLength;
        if (headerEnd > n)
            unreadable();
        members.try_emplace(docx.mid(qsizetype(header + 46), qsizetype(nameLength)), member);
        header = headerEnd;
    }
    return members;
}

QByteArray memberData(const QByteArray &docx, const ZipMember &member)
{
    const ZipBytes zip{docx};
    if ((member.flags & 1) != 0 || member.uncompressed > maximumUncompressed || member.compressed > maximumCompressed)
        unreadable();
    if (zip.u32(member.localHeader) != localSignature)
        unreadable();
    const std::int64_t dataStart =
        member.localHeader + 30 + zip.u16(member.localHeader + 26) + zip.u16(member.localHeader + 28);
    const std::int64_t dataEnd = dataStart + member.compressed;
    if (dataStart < 0 || dataEnd > docx.size())
        unreadable();

    QByteArray result;
    if (member.method == 8)
        result = inflateRaw(docx.constData() + dataStart, member.compressed, member.uncompressed);
    else if (member.method == 0)
        result = docx.mid(qsizetype(dataStart), qsizetype(member.compressed));
    else
        unreadable();

    const uLong actual = crc32(0L, reinterpret_cast<const Bytef *>(result.constData()), uInt(result.size()));
    if (result.size() != member.uncompressed || actual != member.crc)
        unreadable();
    return result;
}

// A relationship target as a member name: relative to the package root, "." and ".." resolved;
// none when it climbs out of the package.
std::optional<QByteArray> packageMemberName(QStringView target)
{
    QStringList kept;
    for (const QString &segment : target.toString().split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (kept.isEmpty())
                return std::nullopt;
            kept.removeLast();
        } else {
            kept << segment;
        }
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(u'/').toUtf8();
}

// The main document part that the package relationships name; none when there are no readable
// relationships or none of the main document's type.
std::optional<QByteArray> relationshipsMainPart(const QByteArray &docx, const std::map<QByteArray, ZipMember> &members)
{
    static const QLatin1String types[] = {
        QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"),
        QLatin1String("http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"),
    };
    const auto rels = members.find(QByteArrayLiteral("_rels/.rels"));
    if (rels == members.end())
        return std::nullopt;
    QByteArray xml;
    try {
        xml = memberData(docx, rels->second);
    } catch (const ScriptImportError &) {
        return std::nullopt;
    }
    if (!Text::isValidUtf8(std::string_view(xml.constData(), std::size_t(xml.size()))))
        return std::nullopt;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.qualifiedName();
            if (name.mid(name.lastIndexOf(u':') + 1) != u"Relationship")
                break;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.value(QLatin1String("TargetMode")) == u"External"
                || std::find(std::begin(types), std::end(types), attributes.value(QLatin1String("Type")))
                       == std::end(types))
                break;
            for (const QString &target : {attributes.value(QLatin1String("Target")).toString(),
                                          QUrl::fromPercentEncoding(attributes.value(QLatin1String("Target")).toUtf8())}) {
                const auto member = packageMemberName(target);
                if (member && members.contains(*member))
                    return member;
            }
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray ScriptImport::documentXML(const QByteArray &docx)
{
    const auto members = centralDirectory(docx);
    const QByteArray name = relationshipsMainPart(docx, members).value_or(QByteArrayLiteral("word/document.xml"));
    const auto member = members.find(name);
    if (member == members.end())
        unreadable();
    return memberData(docx, member->second);
}

bool WordText::append(std::string_view piece)
{
    byteCount += std::int64_t(piece.size());
    if (byteCount > ScriptImport::maximumTextBytes) {
        exceeded = true;
        return false;
    }
    result.append(piece);
    return true;
}

bool WordText::parse(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    const auto localName = [&reader] {
        const QStringView name = reader.qualifiedName();
        const auto colon = name.lastIndexOf(u':');
        return colon < 0 ? name : name.mid(colon + 1);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement: {
            const QStringView name = localName();
            if (name == u"document")
                isWordDocument = true;
            else if (name == u"t")
                inText = true;
            else if (name == u"tab" && !append("\t"))
                return false;
            else if ((name == u"br" || name == u"cr") && !append("\n"))
                return false;
            break;
        }
        case QXmlStreamReader::Characters:
            if (inText && !append(reader.text().toUtf8().toStdString()))
                return false;
            break;
        case QXmlStreamReader::EndElement: {
            const QStringView name = localName();
            if (name == u"t")
                inText = false;
            else if (name == u"p" && !append("\n"))
                return false;
            break;
        }
        default:
            break;
        }
    }
    return !reader.hasError();
}

} // namespace halvo
