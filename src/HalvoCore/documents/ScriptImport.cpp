#include "ScriptImport.h"

#include "model/Codec.h"
#include "model/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>

namespace halvo {

namespace {

using Case = ScriptImportError::Case;

constexpr int maximumPdfPages = 1500;

const char *const pdfWarning =
    "PDF 仅提取可读文字，阅读顺序和版式可能不同；原版完整保留 / PDF extraction preserves readable text, not page "
    "layout or guaranteed reading order. The original remains intact.";
const char *const wordWarning =
    "导入 Word 正文段落；表格按文本顺序展开。样式、分页、页眉页脚、批注与脚注不保证转换；原件完整保留，不会重新生成 "
    "DOCX / Imports Word body paragraphs and table text in document order. Styles, pagination, headers/footers, "
    "comments and footnotes are not converted reliably. The intact DOCX is retained; DOCX regeneration is not "
    "offered.";

std::string pagesWithoutTextWarning(const std::vector<int> &pages)
{
    std::string numbers;
    for (int page : pages) {
        if (!numbers.empty())
            numbers += ", ";
        numbers += std::to_string(page);
    }
    return "以下页没有可提取文字（可能为扫描/空白页），未执行 OCR：" + numbers
        + " / Pages without extractable text; no OCR was performed.";
}

std::string extensionOf(const std::string &name)
{
    const auto slash = name.find_last_of('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const auto dot = file.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    return QString::fromStdString(file.substr(dot + 1)).toLower().toStdString();
}

void quiet(const std::string &, void *) { }

// Text through poppler, which expands ligature glyphs to their letters (the PDF's ToUnicode map
// gives "ffi" for one glyph), in reading order as pdftotext gives it.
void readPdf(const QByteArray &bytes, ScriptImportPreview &preview)
{
    static const bool silenced = (poppler::set_debug_error_function(quiet, nullptr), true);
    (void)silenced;
    // The document reads from `bytes`, which outlives it.
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
    if (!document || document->is_locked())
        throw ScriptImportError(Case::unreadable);
    const int pages = document->pages();
    if (pages < 1 || pages > maximumPdfPages)
        throw ScriptImportError(Case::unreadable);

    std::int64_t total = 0;
    std::string text;
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page)
            throw ScriptImportError(Case::unreadable);
        const poppler::byte_array raw =
            page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        std::string utf8(raw.begin(), raw.end());
        for (std::size_t at = utf8.find("\r\n"); at != std::string::npos; at = utf8.find("\r\n", at))
            utf8.erase(at, 1);
        while (!utf8.empty() && utf8.back() == '\f') // the page's end
            utf8.pop_back();
        if (Text::isBlank(utf8))
            preview.pagesWithoutText.push_back(i + 1);
        total += std::int64_t(utf8.size());
        if (total > ScriptImport::maximumTextBytes)
            throw ScriptImportError(Case::textTooLarge);
        if (i > 0)
            text += "\n\n";
        text += utf8;
    }
    preview.text = std::move(text);
    preview.warnings.push_back(pdfWarning);
    if (!preview.pagesWithoutText.empty())
        preview.warnings.push_back(pagesWithoutTextWarning(preview.pagesWithoutText));
}

void readDocx(const QByteArray &bytes, ScriptImportPreview &preview)
{
    // The declarations are looked for in the decoded text, whatever the part's encoding.
    const std::optional<QString> xml = ScriptImport::xmlText(ScriptImport::documentXML(bytes));
    if (!xml)
        throw ScriptImportError(Case::unreadable);
    if (xml->contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || xml->contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        throw ScriptImportError(Case::unreadable);

    WordText word;
    if (word.parse(*xml) && word.isWordDocument) {
        preview.text = std::move(word.result);
        preview.warnings.push_back(wordWarning);
        return;
    }
    throw ScriptImportError(word.exceeded ? Case::textTooLarge : Case::unreadable);
}

// The decoder lets unpaired surrogates through (they would print as "?"); such text is no UTF-16.
bool pairedSurrogates(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

void readText(const QByteArray &bytes, ScriptImportPreview &preview)
{
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    if (Text::isValidUtf8(view)) {
        preview.text = std::string(view);
        return;
    }
    const bool evenLength = bytes.size() % 2 == 0;
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    const bool bigEndian = bytes.startsWith("\xFE\xFF");
    if (evenLength && (littleEndian || bigEndian)) {
        QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes.mid(2));
        if (!decoder.hasError() && pairedSurrogates(text)) {
            preview.text = text.toStdString();
            return;
        }
    }
    throw ScriptImportError(Case::unreadable);
}

} // namespace

ScriptImportError::ScriptImportError(Case c) : std::runtime_error(description(c)), m_case(c) { }

std::string ScriptImportError::description(Case c)
{
    switch (c) {
    case Case::unsupported:
        return "请选择 PDF、Word .docx 或 TXT；旧版 .doc 请先另存为 DOCX / Choose PDF, Word .docx or TXT. Save legacy "
               ".doc as DOCX first.";
    case Case::oversized: return "剧本原件不能超过 25 MB / Script originals must be 25 MB or smaller.";
    case Case::unreadable:
        return "无法读取原件，文件可能已损坏、加密或格式不符；现有剧本未替换 / Cannot read this original: it may be "
               "damaged, encrypted or incorrectly formatted. Your script has not been replaced.";
    case Case::textTooLarge:
        return "可编辑文本超过 1 MB；请拆分文档后重试，现有剧本未替换 / Editable text exceeds 1 MB. Split the document "
               "and retry; your script has not been replaced.";
    case Case::emptyDraft:
        return "编辑稿没有正文，请先编写或单独导出原件 / The draft has no body. Write a script or export the original "
               "instead.";
    }
    return {};
}

bool ScriptImportPreview::canImportText() const { return !Text::isBlank(text); }

ScriptImportPreview ScriptImport::read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw ScriptImportError(Case::unreadable);
    if (info.size() > maximumBytes)
        throw ScriptImportError(Case::oversized);

    // A bounded read: a file that grows after the size check is still refused, never read past
    // the limit, and one that shrinks simply gives fewer bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    return decode(bytes, info.fileName().toStdString());
}

ScriptImportPreview ScriptImport::decode(const QByteArray &bytes, const std::string &name)
{
    if (bytes.size() > maximumBytes)
        throw ScriptImportError(Case::oversized);
    const std::string format = extensionOf(name);
    ScriptImportPreview preview;
    if (format == "pdf")
        readPdf(bytes, preview);
    else if (format == "docx")
        readDocx(bytes, preview);
    else if (format == "txt")
        readText(bytes, preview);
    else
        throw ScriptImportError(Case::unsupported);

    if (std::int64_t(preview.text.size()) > maximumTextBytes)
        throw ScriptImportError(Case::textTooLarge);
    preview.original.key = Codec::hash(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    preview.original.name = name;
    preview.original.format = format;
    preview.data = bytes;
    return preview;
}

} // namespace halvo
