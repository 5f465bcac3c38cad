#include "CallSheetSuggestions.h"

#include "CallSheetSites.h"
#include "model/Text.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace halvo::CallSheetSuggestions {

namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Case and diacritics removed: canonical decomposition without combining marks, case folded.
QString folded(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    return bare.normalized(QString::NormalizationForm_C).toCaseFolded();
}

qsizetype graphemeCount(const QString &text, qsizetype stopAfter)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        if (++count > stopAfter)
            break;
    return count;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Natural order: runs of digits compare by value, the text between them case-insensitively by
// the collator (which in the C locale compares code points, hence the case folding).
int naturalCompare(const QString &a, const QString &b, const QCollator &collator)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitsA = isAsciiDigit(a[i]);
        const bool digitsB = isAsciiDigit(b[j]);
        qsizetype endA = i;
        qsizetype endB = j;
        while (endA < a.size() && isAsciiDigit(a[endA]) == digitsA)
            ++endA;
        while (endB < b.size() && isAsciiDigit(b[endB]) == digitsB)
            ++endB;
        QStringView runA = QStringView(a).mid(i, endA - i);
        QStringView runB = QStringView(b).mid(j, endB - j);
        int order = 0;
        if (digitsA && digitsB) {
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            order = runA.size() != runB.size() ? (runA.size() < runB.size() ? -1 : 1) : runA.compare(runB);
        } else {
            order = collator.compare(runA.toString().toCaseFolded(), runB.toString().toCaseFolded());
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

template <typename List>
const List &orEmpty(const std::optional<List> &list)
{
    static const List none;
    return list ? *list : none;
}

void sheetPeople(std::vector<std::string> &out, const SharedList<CallSheet> &sheets,
                 std::string (*pick)(const CallSheetPerson &))
{
    for (const CallSheet &sheet : sheets)
        for (const CallSheetPerson &row : sheet.people)
            out.push_back(pick(row));
}

} // namespace

std::vector<std::string> values(const Project &project, std::string_view key)
{
    std::vector<std::string> out;
    // Read in place: these run on every keystroke of a suggesting input.
    const SharedList<CallSheet> &sheets = orEmpty(project.callSheetRecords);
    const std::vector<HalvoMember> &staff = orEmpty(project.halvoMembers);
    const std::vector<CastMember> &cast = orEmpty(project.castMembers);
    const std::optional<PersonContact> director = project.directorContact();

    if (key == "name") {
        sheetPeople(out, sheets, [](const CallSheetPerson &row) { return row.name; });
        for (const HalvoMember &member : staff)
            out.push_back(member.name);
        for (const CastMember &member : cast)
            out.push_back(member.actor);
        out.push_back(project.director);
    } else if (key == "role") {
        sheetPeople(out, sheets, [](const CallSheetPerson &row) { return row.role; });
        for (const HalvoMember &member : staff)
            out.push_back(member.title(false));
        for (const CastMember &member : cast)
            out.push_back(member.character);
    } else if (key == "phone") {
        sheetPeople(out, sheets, [](const CallSheetPerson &row) { return row.phone; });
        for (const HalvoMember &member : staff)
            out.push_back(member.phone());
        for (const CastMember &member : cast)
            out.push_back(member.phone());
        out.push_back(director ? director->phone : std::string());
    } else if (key == "email") {
        sheetPeople(out, sheets, [](const CallSheetPerson &row) { return row.email(); });
        for (const HalvoMember &member : staff)
            out.push_back(member.email());
        for (const CastMember &member : cast)
            out.push_back(member.email());
        out.push_back(director ? director->email : std::string());
    } else if (key == "address") {
        for (const CallSheet &sheet : sheets) {
            for (const CallSheetSite &site : sites(sheet))
                out.push_back(site["address"]);
            for (const CallSheetPlan &plan : plans(sheet))
                out.push_back(plan["address"]);
        }
    } else if (key == "siteName") {
        for (const CallSheet &sheet : sheets)
            for (const CallSheetSite &site : sites(sheet))
                out.push_back(site["name"]);
    } else if (key == "event") {
        for (const CallSheet &sheet : sheets)
            for (const CallSheetPlan &plan : plans(sheet))
                out.push_back(plan["event"]);
        for (const Act &act : project.acts)
            for (const Shot &shot : act.shots)
                out.push_back(shot.title);
    } else if (key == "people") {
        for (const CallSheet &sheet : sheets) {
            for (const CallSheetPlan &plan : plans(sheet))
                out.push_back(plan["people"]);
            for (const CallSheetPerson &row : sheet.people)
                out.push_back(row.name);
        }
        for (const CastMember &member : cast)
            out.push_back(member.actor);
        for (const HalvoMember &member : staff)
            out.push_back(member.name);
    } else if (key == "notes") {
        for (const CallSheet &sheet : sheets) {
            out.push_back(sheet["notes"]);
            for (const CallSheetMemo &memo : memos(sheet))
                out.push_back(memo.text);
            for (const CallSheetPlan &plan : plans(sheet))
                out.push_back(plan["notes"]);
            for (const CallSheetPerson &row : sheet.people)
                out.push_back(row.notes);
        }
    } else {
        const std::string field(key);
        for (const CallSheet &sheet : sheets) {
            out.push_back(sheet[field]);
            for (const CallSheetSite &site : sites(sheet))
                out.push_back(site[field]);
            for (const CallSheetPlan &plan : plans(sheet))
                out.push_back(plan[field]);
        }
    }
    return out;
}

std::vector<std::string> matches(std::string_view typed, const std::vector<std::string> &values, std::size_t limit)
{
    const QString query = qt(Text::trimmed(typed));
    if (query.isEmpty() || limit == 0)
        return {};
    const QString loweredQuery = query.toLower();

    struct Candidate {
        QString text;
        bool prefixed;
    };
    std::vector<Candidate> kept;
    QSet<QString> seen;
    for (const std::string &value : values) {
        const QString candidate = qt(Text::trimmed(value));
        if (candidate.isEmpty())
            continue;
        if (!candidate.contains(query, Qt::CaseInsensitive))
            continue;
        if (candidate.size() > 500 && graphemeCount(candidate, 500) > 500)
            continue;
        const QString key = folded(candidate);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back({candidate, candidate.toLower().startsWith(loweredQuery)});
    }

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(kept.begin(), kept.end(), [&](const Candidate &a, const Candidate &b) {
        if (a.prefixed != b.prefixed)
            return a.prefixed;
        return naturalCompare(a.text, b.text, collator) < 0;
    });

    std::vector<std::string> result;
    for (std::size_t i = 0; i < kept.size() && i < limit; ++i)
        result.push_back(kept[i].text.toStdString());
    return result;
}

} // namespace halvo::CallSheetSuggestions
