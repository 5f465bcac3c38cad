#include "Palette.h"
#include "TestLibrary.h"
#include "TestWindow.h"

#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;

namespace {

using Window = test::TestWindow;

struct AlertLook {
    QColor background, title, message;
    QStringList buttons; // the shown buttons' texts, in order
};

AlertLook look(QObject *alert)
{
    AlertLook seen;
    auto colourOf = [&](const char *name, const char *property) {
        auto *item = alert->findChild<QQuickItem *>(QString::fromLatin1(name));
        if (!item) // header, content and background are items of the popup, not its children
            for (const char *part : {"background", "header", "contentItem"})
                if (auto *candidate = alert->property(part).value<QQuickItem *>();
                    candidate && candidate->objectName() == QLatin1String(name))
                    item = candidate;
        return item ? item->property(property).value<QColor>() : QColor();
    };
    seen.background = colourOf("alert-background", "color");
    seen.title = colourOf("alert-title", "color");
    seen.message = colourOf("alert-message", "color");
    auto *footer = alert->property("footer").value<QQuickItem *>();
    for (QQuickItem *child : footer ? footer->childItems() : QList<QQuickItem *>())
        if (child->isVisible() && child->property("text").isValid())
            seen.buttons.append(child->property("text").toString());
    return seen;
}

// Every alert follows the appearance and the interface language after the window was built.
TEST(WindowAlertsTest, AlertsTakeTheCurrentPaletteAndTheInterfaceLanguage)
{
    QTemporaryDir folder;
    const test::ShotLibrary f;
    test::writeLibrary(folder.path(), f.library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.store().preferences().setAppearance("light");
    QQuickItem *root = w.find(QStringLiteral("root-view"));
    QObject *error = root->findChild<QObject *>(QStringLiteral("error-alert"));
    QObject *deletion = root->findChild<QObject *>(QStringLiteral("deletion-alert"));
    QObject *notice = root->findChild<QObject *>(QStringLiteral("notice-alert"));
    ASSERT_TRUE(error && deletion && notice);
    Palette *palette = Palette::instance();

    struct Case {
        const char *appearance, *language;
        QStringList ok, deletionButtons;
    };
    const Case cases[] = {
        {"dark", "zh", {QStringLiteral("好")}, {QStringLiteral("取消"), QStringLiteral("确认删除")}},
        {"light", "en", {QStringLiteral("OK")}, {QStringLiteral("Cancel"), QStringLiteral("Delete")}},
        {"dark", "en", {QStringLiteral("OK")}, {QStringLiteral("Cancel"), QStringLiteral("Delete")}},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.appearance) + QLatin1Char('-') + QLatin1String(c.language);
        w.store().preferences().setAppearance(c.appearance);
        w.store().preferences().setLanguage(c.language);
        w.store().notices().setError(std::string("Disk full"));
        w.store().notices().setNotice(std::string("Backup exported"));
        w.shell()->alerts()->requestDeletion(QString::fromStdString(f.shot.text()));
        w.settle();
        for (QObject *alert : {error, deletion}) {
            ASSERT_TRUE(alert->property("visible").toBool()) << name.toStdString();
            const AlertLook seen = look(alert);
            const std::string which = alert->objectName().toStdString() + " " + name.toStdString();
            EXPECT_EQ(seen.background, palette->card()) << which;
            EXPECT_EQ(seen.title, palette->ink()) << which;
            EXPECT_EQ(seen.message, palette->ink()) << which;
            EXPECT_EQ(seen.buttons, alert == error ? c.ok : c.deletionButtons) << which;
        }
        w.grab(QStringLiteral("alerts-") + name);
        QMetaObject::invokeMethod(deletion, "reject");
        QMetaObject::invokeMethod(error, "accept");
        w.settle();
        ASSERT_TRUE(notice->property("visible").toBool()) << "the notice follows the error";
        EXPECT_EQ(look(notice).background, palette->card());
        EXPECT_EQ(look(notice).buttons, c.ok);
        QMetaObject::invokeMethod(notice, "accept");
        w.settle();
    }
    EXPECT_EQ(w.store().library().projects[0].acts[0].shots.size(), 1u) << "Cancel deleted nothing";
}

} // namespace
