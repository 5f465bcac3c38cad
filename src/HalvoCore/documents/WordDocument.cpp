#include "ScriptImport.h"

#include <QXmlStreamReader>

#include <zlib.h>

#include <cstring>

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

} // namespace

QByteArray ScriptImport::documentXML(const QByteArray &docx)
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

    std::int64_t header = zip.u32(end + 16);
    for (std::int64_t entry = 0; entry < count; ++entry) {
        if (zip.u32(header) != centralSignature)
            unreadable();
        const std::uint32_t flags = zip.u16(header + 8);
        const std::uint32_t method = zip.u16(header + 10);
        const std::uint32_t crc = zip.u32(header + 16);
        const std::int64_t compressed = zip.u32(header + 20);
        const std::int64_t uncompressed = zip.u32(header + 24);
        const std::int64_t nameLength = zip.u16(header + 28);
        const std::int64_t extraLength = zip.u16(header + 30);
        const std::int64_t commentLength = zip.u16(header + 32);
        const std::int64_t localHeader = zip.u32(header + 42);
        const std::int64_t headerEnd = header + 46 + nameLength + extraLength + commentLength;
        if (headerEnd > n)
            unreadable();

        const QByteArray name = docx.mid(qsizetype(header + 46), qsizetype(nameLength));
        if (name != "word/document.xml") {
            header = headerEnd;
            continue;
        }

        if ((flags & 1) != 0 || uncompressed > maximumUncompressed || compressed > maximumCompressed)
            unreadable();
        if (zip.u32(localHeader) != localSignature)
            unreadable();
        const std::int64_t dataStart = localHeader + 30 + zip.u16(localHeader + 26) + zip.u16(localHeader + 28);
        const std::int64_t dataEnd = dataStart + compressed;
        if (dataStart < 0 || dataEnd > n)
            unreadable();

        QByteArray result;
        if (method == 8)
            result = inflateRaw(docx.constData() + dataStart, compressed, uncompressed);
        else if (method == 0)
            result = docx.mid(qsizetype(dataStart), qsizetype(compressed));
        else
            unreadable();

        const uLong actual = crc32(0L, reinterpret_cast<const Bytef *>(result.constData()), uInt(result.size()));
        if (result.size() != uncompressed || actual != crc)
            unreadable();
        return result;
    }
    unreadable();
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
