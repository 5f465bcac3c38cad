#include "TreeRowModel.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using halvo::shell::TreeRowModel;

namespace {

// A row per letter: kind "k", id the letter, title the letter plus any suffix after ':'.
QVariantList rows(const QString &spec)
{
    QVariantList list;
    for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString id = item.section(QLatin1Char(':'), 0, 0);
        list.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("k")},
                                {QStringLiteral("id"), id},
                                {QStringLiteral("title"), item}});
    }
    return list;
}

QString shown(const TreeRowModel &model)
{
    QStringList titles;
    for (int i = 0; i < model.rowCount(); ++i)
        titles << model.data(model.index(i), Qt::UserRole + 1).toMap().value(QStringLiteral("title")).toString();
    return titles.join(QLatin1Char(' '));
}

struct Step {
    const char *name;
    const char *before;
    const char *after;
    const char *signals; // "+first-last", "-first-last", "~row", in order
};

TEST(TreeRowModelTest, AppliesEachNewListAsTheSmallestRunsOfChanges)
{
    const Step steps[] = {
        {"open a node", "P A S T", "P A S 1 2 N T", "+3-5"},
        {"close a node", "P A S 1 2 N T", "P A S T", "-3-5"},
        {"open at the end", "P A", "P A S T", "+2-3"},
        {"retitle a row", "P A S", "P A:renamed S", "~1"},
        {"a row moves", "A B C", "B C A", "-0-0 +2-2"},
        {"from nothing", "", "P A", "+0-1"},
        {"to nothing", "P A", "", "-0-1"},
        {"replace everything", "A B", "C D", "-0-1 +0-1"},
        {"remove and insert in one change", "P A S Q", "P Q R", "-1-2 +2-2"},
        {"nothing changes", "P A S", "P A S", ""},
    };
    for (const Step &step : steps) {
        TreeRowModel model;
        model.setRows(rows(QString::fromLatin1(step.before)));
        QStringList seen;
        QObject::connect(&model, &TreeRowModel::rowsInserted, [&](const QModelIndex &, int a, int b) {
            seen << QStringLiteral("+%1-%2").arg(a).arg(b);
        });
        QObject::connect(&model, &TreeRowModel::rowsRemoved, [&](const QModelIndex &, int a, int b) {
            seen << QStringLiteral("-%1-%2").arg(a).arg(b);
        });
        QObject::connect(&model, &TreeRowModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &) {
            seen << QStringLiteral("~%1").arg(a.row());
        });
        model.setRows(rows(QString::fromLatin1(step.after)));
        EXPECT_EQ(shown(model), QString::fromLatin1(step.after)) << step.name;
        EXPECT_EQ(seen.join(QLatin1Char(' ')), QString::fromLatin1(step.signals)) << step.name;
        EXPECT_EQ(model.rows(), rows(QString::fromLatin1(step.after))) << step.name;
    }
}

} // namespace
