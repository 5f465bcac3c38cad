#include "SearchRules.h"

#include "FoldSearch.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace halvo::pages {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

// The text cut into user-perceived characters.
QStringList graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype to = finder.position();
        parts.append(text.mid(from, to - from));
        from = to;
    }
    return parts;
}

// The first occurrence of the folded query as a half-open range of grapheme indexes.
std::optional<std::pair<qsizetype, qsizetype>> findGraphemes(const QStringList &parts, const QString &foldedQuery)
{
    QString folded;
    std::vector<qsizetype> owner; // grapheme index of every folded code unit
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString f = fold(parts[i]);
        folded += f;
        owner.insert(owner.end(), std::size_t(f.size()), i);
    }
    const qsizetype at = foldedQuery.isEmpty() ? -1 : folded.indexOf(foldedQuery);
    if (at < 0)
        return std::nullopt;
    const qsizetype last = at + foldedQuery.size() - 1;
    return std::pair{owner[std::size_t(at)], owner[std::size_t(last)] + 1};
}

QString excerptOf(const QString &source, const QString &foldedQuery)
{
    const QStringList parts = graphemes(source);
    const auto found = findGraphemes(parts, foldedQuery);
    if (!found)
        return parts.mid(0, 140).join(QString());
    const qsizetype start = std::max<qsizetype>(0, found->first - 40);
    const qsizetype end = std::min<qsizetype>(parts.size(), found->second + 90);
    QString text = parts.mid(start, end - start).join(QString());
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (start > 0)
        text.prepend(QStringLiteral("…"));
    if (end < parts.size())
        text.append(QStringLiteral("…"));
    return text;
}

} // namespace

QString trimmedQuery(const QString &raw) { return raw.trimmed(); }

QStringList projectCandidates(const Project &project)
{
    QStringList c{q(project.title), q(project.director), q(project.notes)};
    for (const HalvoMember &m : project.halvo())
        c << q(m.name) << q(m.title(false)) << q(m.title(true));
    for (const CastMember &m : project.cast())
        c << q(m.character) << q(m.actor);
    for (const RelatedFile &f : project.relatedFiles())
        c << q(f.name) << q(f.notes) << q(f.location);
    return c;
}

QStringList shotCandidates(const Shot &shot)
{
    QStringList c{q(shot.code),    q(shot.title),   q(shot.description), q(shot.soundDescription),
                  q(shot.framing), q(shot.movement)};
    for (const ShotAction &a : shot.actions())
        c << q(a.description);
    return c;
}

QStringList takeCandidates(const HalvoTake &take)
{
    const QString n = QString::number(take.number);
    const QString padded = QStringLiteral("%1").arg(take.number, 2, 10, QLatin1Char('0'));
    return {q(take.notes),
            q(take.cameraFile),
            q(take.mixerFile),
            QStringLiteral("Take ") + n,
            QStringLiteral("Take ") + padded,
            QStringLiteral("T") + n,
            QStringLiteral("T") + padded};
}

bool matchesFolded(const QStringList &candidates, const QString &foldedQuery)
{
    for (const QString &c : candidates) {
        if (!c.isEmpty() && fold(c).contains(foldedQuery))
            return true;
    }
    return false;
}

QString takeExcerpt(const HalvoTake &take, const QString &trimmed)
{
    const QString folded = fold(trimmed);
    const QStringList sources{q(take.notes), q(take.cameraFile), q(take.mixerFile)};
    for (const QString &s : sources) {
        if (!s.isEmpty() && fold(s).contains(folded))
            return excerptOf(s, folded);
    }
    for (const QString &s : sources) {
        if (!s.isEmpty())
            return excerptOf(s, folded);
    }
    return {};
}

} // namespace halvo::pages
