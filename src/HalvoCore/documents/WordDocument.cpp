#include "ScriptImport.h"

#include "model/Text.h"

#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace halvo {

namespace {

[[noreturn]] void unreadable() { throw ScriptImportError(ScriptImportError::Case::unreadable); }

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
    const std::int64_t dataStart = member.localHeader + 30 + zip.u16(member.localHeader + 26)
        + zip.u16(member.localHeader + 28);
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
    const std::optional<QString> text = ScriptImport::xmlText(xml);
    if (!text)
        return std::nullopt;
    QXmlStreamReader reader(*text);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference: return std::nullopt;
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.qualifiedName();
            if (name.mid(name.lastIndexOf(u':') + 1) != u"Relationship")
                break;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.value(QLatin1String("TargetMode")) == u"External"
                || std::find(std::begin(types), std::end(types), attributes.value(QLatin1String("Type")))
                    == std::end(types))
                break;
            for (const QString &target :
                 {attributes.value(QLatin1String("Target")).toString(),
                  QUrl::fromPercentEncoding(attributes.value(QLatin1String("Target")).toUtf8())}) {
                const auto member = packageMemberName(target);
                if (member && members.contains(*member))
                    return member;
            }
            break;
        }
        default: break;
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

namespace {

// Namespaces an alternate-content branch may require for this reader to take it: WordprocessingML
// and the later Word extensions whose shapes, groups and canvases hold their text as
// WordprocessingML paragraphs.
bool understoodNamespace(QStringView uri)
{
    static const QLatin1String known[] = {
        QLatin1String("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
        QLatin1String("http://purl.oclc.org/ooxml/wordprocessingml/main"),
        QLatin1String("http://schemas.microsoft.com/office/word/2010/wordml"),
        QLatin1String("http://schemas.microsoft.com/office/word/2012/wordml"),
        QLatin1String("http://schemas.microsoft.com/office/word/2010/wordprocessingShape"),
        QLatin1String("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"),
        QLatin1String("http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"),
        QLatin1String("http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"),
    };
    return std::find(std::begin(known), std::end(known), uri) != std::end(known);
}

using Prefixes = std::vector<std::pair<QString, QString>>; // in scope, innermost last

bool understood(QStringView required, const Prefixes &prefixes)
{
    for (const QStringView prefix : required.split(u' ', Qt::SkipEmptyParts)) {
        const auto declared = std::find_if(prefixes.rbegin(), prefixes.rend(),
                                           [&](const auto &p) { return p.first == prefix; });
        if (declared == prefixes.rend() || !understoodNamespace(declared->second))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> ScriptImport::xmlText(const QByteArray &bytes)
{
    const auto starts = [&bytes](const char *prefix, qsizetype n) { return bytes.startsWith(QByteArray(prefix, n)); };
    QByteArray body = bytes;
    QByteArray encoding;
    if (starts("\xEF\xBB\xBF", 3)) {
        encoding = "UTF-8";
        body = bytes.mid(3);
    } else if (starts("\xFF\xFE\0\0", 4) || starts("<\0\0\0", 4)) {
        encoding = "UTF-32LE";
        body = starts("<", 1) ? bytes : bytes.mid(4);
    } else if (starts("\0\0\xFE\xFF", 4) || starts("\0\0\0<", 4)) {
        encoding = "UTF-32BE";
        body = starts("\0", 1) && bytes.at(3) == '<' ? bytes : bytes.mid(4);
    } else if (starts("\xFF\xFE", 2) || starts("<\0", 2)) {
        encoding = "UTF-16LE";
        body = starts("<", 1) ? bytes : bytes.mid(2);
    } else if (starts("\xFE\xFF", 2) || starts("\0<", 2)) {
        encoding = "UTF-16BE";
        body = starts("\0", 1) ? bytes : bytes.mid(2);
    } else {
        // An encoding that agrees with ASCII: the declaration names it, UTF-8 without one.
        encoding = "UTF-8";
        if (bytes.startsWith("<?xml")) {
            const qsizetype close = bytes.indexOf("?>");
            const QByteArray declaration = bytes.left(close < 0 ? 0 : close);
            const qsizetype at = declaration.indexOf("encoding");
            if (at >= 0) {
                qsizetype quote = at + 8;
                while (quote < declaration.size() && (declaration[quote] == ' ' || declaration[quote] == '='))
                    ++quote;
                if (quote < declaration.size() && (declaration[quote] == '"' || declaration[quote] == '\'')) {
                    const qsizetype end = declaration.indexOf(declaration[quote], quote + 1);
                    if (end < 0)
                        return std::nullopt;
                    encoding = declaration.mid(quote + 1, end - quote - 1).toUpper();
                }
            }
        }
        // UTF-16 declared in bytes that agree with ASCII has lost its byte-order mark.
        if (encoding.startsWith("UTF-16") || encoding.startsWith("UTF-32"))
            return std::nullopt;
    }
    if (encoding == "UTF-8" || encoding == "US-ASCII" || encoding == "ASCII") {
        if (!Text::isValidUtf8(std::string_view(body.constData(), std::size_t(body.size()))))
            return std::nullopt;
        return QString::fromUtf8(body);
    }
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return text;
}

bool WordText::parse(const QString &xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    const auto localName = [&reader] {
        const QStringView name = reader.qualifiedName();
        const auto colon = name.lastIndexOf(u':');
        return colon < 0 ? name : name.mid(colon + 1);
    };
    Prefixes prefixes;
    std::vector<std::size_t> scopes; // where each open element's declarations start
    std::vector<bool> runs; // per open element: it is a run
    std::vector<bool> branchTaken; // per open alternate-content block
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference: return false;
        case QXmlStreamReader::StartElement: {
            const QStringView name = localName();
            const QXmlStreamAttributes attributes = reader.attributes();
            // One branch of an alternate-content block: the first choice whose requirements are
            // understood, else the fallback. The others are skipped whole.
            if ((name == u"Choice" || name == u"Fallback") && !branchTaken.empty()) {
                Prefixes inScope = prefixes;
                for (const QXmlStreamAttribute &attribute : attributes)
                    if (attribute.qualifiedName().startsWith(u"xmlns:"))
                        inScope.emplace_back(attribute.qualifiedName().mid(6).toString(), attribute.value().toString());
                const bool take = !branchTaken.back()
                    && (name == u"Fallback" || understood(attributes.value(QLatin1String("Requires")), inScope));
                if (!take) {
                    reader.skipCurrentElement();
                    break;
                }
                branchTaken.back() = true;
            }
            const bool inRun = !runs.empty() && runs.back();
            scopes.push_back(prefixes.size());
            for (const QXmlStreamAttribute &attribute : attributes)
                if (attribute.qualifiedName().startsWith(u"xmlns:"))
                    prefixes.emplace_back(attribute.qualifiedName().mid(6).toString(), attribute.value().toString());
            runs.push_back(name == u"r");
            if (name == u"AlternateContent")
                branchTaken.push_back(false);
            else if (name == u"document")
                isWordDocument = true;
            else if (name == u"t")
                inText = true;
            // A tab inside a run; a paragraph's tab-stop definitions (w:tabs/w:tab) are no text.
            else if (name == u"tab" && inRun && !append("\t"))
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
            if (!scopes.empty()) {
                prefixes.resize(scopes.back());
                scopes.pop_back();
                runs.pop_back();
            }
            if (name == u"AlternateContent" && !branchTaken.empty())
                branchTaken.pop_back();
            else if (name == u"t")
                inText = false;
            else if (name == u"p" && !append("\n"))
                return false;
            break;
        }
        default: break;
        }
    }
    return !reader.hasError();
}

} // namespace halvo
